// The main window's glTF export: the vehicle as the view shows it now, the
// checked objects with the pictures of every paintjob.

#include <QFileDialog>
#include <exception>

#include "app/Mainwindow.h"
#include "app/OverwriteQuestion.h"
#include "app/SaveDialog.h"
#include "export/GltfExport.h"

void TFrmMain::miExportGltfClick() {
  const std::optional<std::string> path = ChooseSavePath(*sdGltf);
  if (!path) return;
  try {
    // A name the export refuses is not asked about; the export says why.
    RequireGltfFormat(*path);
    BeginBusy();
    TMyZIP archive;
    OpenArchive(archive, VehicleArchivePath, false);
    const ExportSource source(VehicleSlot, ObjectChecks(), archive, State.PaintjobIndex);
    GltfScene scene = BuildGltfScene(source, ui_);
    EndBusy();
    if (!MayWriteFiles(GltfFilesOf(*path, scene), ui_)) return;
    BeginBusy();
    WriteGltf(*path, scene);
    EndBusy();
  } catch (const std::exception& e) {
    EndBusy();
    ui_.ShowMessage(e.what());
  }
}
