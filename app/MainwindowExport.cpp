// The main window's glTF export: the vehicle as the view shows it now, the
// checked objects with the pictures the renderer holds for their materials.

#include <QFileDialog>

#include "app/Mainwindow.h"
#include "app/OverwriteQuestion.h"
#include "app/SaveDialog.h"
#include "core/Errors.h"
#include "export/GltfExport.h"

namespace {

// Per material of the model in slot 0, the picture the view draws it with.
MaterialPictures ShownPictures(TViewWidget& view, COpenGL& renderer, const C3DModel& model) {
  MaterialPictures pictures;
  // The pictures live in the view's context; before it exists the
  // materials keep their colours.
  if (!view.MakeCurrent()) return pictures;
  for (int material = 0; material < model.Materials.Count(); ++material)
    pictures.push_back(renderer.ReadTexture(0, material));
  return pictures;
}

}  // namespace

void TFrmMain::miExportGltfClick() {
  const std::optional<std::string> path = ChooseSavePath(*sdGltf);
  if (!path) return;
  // A name the export refuses is not asked about; the export says why.
  if (GltfFormatOf(*path) && !MayWriteFile(*path, ui_)) return;
  try {
    ExportGltf(*path, VehicleModel, ObjectChecks(),
               ShownPictures(*pnlOpenGL, Renderer, VehicleModel), ui_);
  } catch (const KarveloError& e) {
    ui_.ShowMessage(e.what());
  }
}
