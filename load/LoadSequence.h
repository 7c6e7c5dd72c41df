#pragma once
// The load of one vehicle archive into one model slot, as a sequence of
// named steps. It runs without any toolkit: everything it needs from the
// window comes through UserInteraction and LoadHost.

#include <string>

#include "core/UserInteraction.h"
#include "model/Uni3d.h"

// The window state that a load reads and writes.
struct ViewerState {
  bool DebugMode = false;
  bool DashMode = false;
  int PaintjobIndex = 0;
  std::string ArchivePath;  // the archive opened last, in either slot
};

// What a load asks of the window beyond questions and messages.
class LoadHost {
 public:
  virtual ~LoadHost() = default;
  // Sets Busy, shows "Please wait..." and lets pending events run once.
  virtual void BeginBusy() = 0;
  // Clears Busy and hides "Please wait...".
  virtual void EndBusy() = 0;
  virtual void SetCameraRotY(float degrees) = 0;
  virtual void SetDepthTest(bool enabled) = 0;
  // The texture stage for the model just loaded.
  virtual void LoadTextures(C3DModel& model, int slot) = 0;
};

inline constexpr const char* kNoPkgMessage = "No PKG in archive";

// Loads the archive named by state.ArchivePath into `model`; returns the
// polygon count, 0 when nothing was loaded. Errors of the layers below end
// the load with Busy cleared and travel on to the caller.
int LoadModel(C3DModel& model, int slot, ViewerState& state, UserInteraction& ui, LoadHost& host);
