// The main window's glTF export: the vehicle and the background as the view
// shows them now, the checked objects with the pictures of every paintjob.

#include <QAction>
#include <QFileDialog>
#include <exception>
#include <optional>
#include <vector>

#include "app/Mainwindow.h"
#include "app/OverwriteQuestion.h"
#include "app/SaveDialog.h"
#include "export/GltfExport.h"

void TFrmMain::EnableExport() {
  miExportGltf->setEnabled(!VehicleModel.Meshes.Empty() || !BackgroundModel.Meshes.Empty());
}

void TFrmMain::miExportGltfClick() {
  const std::optional<std::string> path = ChooseSavePath(*sdGltf);
  if (!path) return;
  try {
    // A name the export refuses is not asked about; the export says why.
    RequireGltfFormat(*path);
    BeginBusy();
    TMyZIP vehicleArchive, backgroundArchive;
    std::optional<ExportSource> vehicle, background;
    std::vector<const ExportSource*> models;
    if (!VehicleModel.Meshes.Empty()) {
      OpenArchive(vehicleArchive, VehicleArchivePath, false);
      models.push_back(
          &vehicle.emplace(VehicleSlot, ObjectChecks(), vehicleArchive, State.PaintjobIndex));
    }
    // "Solid background" hides it from the view, and so from the export.
    if (!BackgroundModel.Meshes.Empty() && !View.Solid) {
      OpenArchive(backgroundArchive, BackgroundArchivePath, false);
      models.push_back(&background.emplace(BackgroundSlot, MeshFlags{}, backgroundArchive, 0));
    }
    GltfScene scene = BuildGltfScene(models, ui_);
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
