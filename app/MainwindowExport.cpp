// The main window's glTF export: the vehicle as the view shows it now, the
// checked objects with the pictures of their materials.

#include <QFileDialog>

#include "app/Mainwindow.h"
#include "app/OverwriteQuestion.h"
#include "app/SaveDialog.h"
#include "core/Errors.h"
#include "export/GltfExport.h"

void TFrmMain::miExportGltfClick() {
  const std::optional<std::string> path = ChooseSavePath(*sdGltf);
  if (!path) return;
  // A name the export refuses is not asked about; the export says why.
  if (GltfFormatOf(*path) && !MayWriteFile(*path, ui_)) return;
  try {
    ExportGltf(*path, VehicleModel, ObjectChecks(), VehicleSlot.Pictures(), ui_);
  } catch (const KarveloError& e) {
    ui_.ShowMessage(e.what());
  }
}
