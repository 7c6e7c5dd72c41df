#include "load/LoadSequence.h"

#include "archive/Zipviewer.h"

int LoadModel(C3DModel& /*model*/, int /*slot*/, ViewerState& state, UserInteraction& ui,
              LoadHost& host) {
  if (IsRefusedArchive(state.ArchivePath)) {
    ui.ShowMessage(kRefusedMessage);
    return 0;
  }
  state.PaintjobIndex = 0;
  host.BeginBusy();
  try {
    TMyZIP archive;
    archive.Open(state.ArchivePath);
  } catch (...) {
    host.EndBusy();
    throw;
  }
  host.EndBusy();
  return 0;
}
