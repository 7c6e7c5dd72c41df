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
  miExportGltf->setEnabled(!session_.Vehicle().Model.Meshes.Empty() ||
                           !session_.Background().Model.Meshes.Empty());
}

void TFrmMain::miExportGltfClick() {
  if (busy_) return;
  const std::optional<std::string> path = ChooseSavePath(*sdGltf);
  if (!path) return;
  try {
    // A name the export refuses is not asked about; the export says why.
    RequireGltfFormat(*path);
    BeginBusy();
    // The archives the slots were loaded from, whatever became of their files.
    const TMyZIP vehicleArchive = session_.VehicleArchive();
    const TMyZIP backgroundArchive = session_.BackgroundArchive();
    std::optional<ExportSource> vehicle, background;
    std::vector<const ExportSource*> models;
    if (!session_.Vehicle().Model.Meshes.Empty())
      models.push_back(&vehicle.emplace(session_.Vehicle(), ObjectChecks(), vehicleArchive,
                                        session_.PaintjobIndex()));
    // "Solid background" hides it from the view, and so from the export.
    if (!session_.Background().Model.Meshes.Empty() && !View.Solid)
      models.push_back(
          &background.emplace(session_.Background(), MeshFlags{}, backgroundArchive, 0));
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
