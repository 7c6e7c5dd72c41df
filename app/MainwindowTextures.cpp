// The main window's textures: the paintjob button, the textures directory
// and its reload.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <exception>

#include "app/Mainwindow.h"
#include "load/TextureDirectories.h"
#include "load/TextureStage.h"

void TFrmMain::btnChoosePaintjobClick() {
  BeginBusy();
  try {
    // The vehicle's own archive, even when a background was opened after it.
    TMyZIP archive;
    archive.Open(VehicleArchivePath);
    TViewTextureStore store(*pnlOpenGL, Renderer);
    const TextureRequest request{
        .Slot = 0, .DashMode = State.DashMode, .PaintjobIndex = State.PaintjobIndex};
    State.PaintjobIndex =
        LoadModelTextures(archive, VehicleModel, request, ui_, store).PaintjobIndex;
  } catch (const std::exception& e) {
    EndBusy();
    ui_.ShowMessage(e.what());
    return;
  }
  EndBusy();
  RepaintView();
}

// Directory textures are named after the first paintjob's.
bool TFrmMain::RefusedForPaintjob() {
  if (State.PaintjobIndex == 0) return false;
  ui_.ShowMessage(kPaintjobFirstMessage);
  return true;
}

void TFrmMain::btnSelectClick() {
  if (RefusedForPaintjob()) return;
  QFileDialog chooser(this, "Choose directory contains textures",
                      QFile::decodeName(TexturesDir.c_str()));
  chooser.setObjectName("Choose directory");
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly);
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  const QString chosen = QDir::toNativeSeparators(chooser.selectedFiles().first());
  TexturesDir = WithTrailingSeparator(QFile::encodeName(chosen).toStdString());
  for (CMaterial& material : VehicleModel.Materials)
    material.TextureName = TextureNameForDirectory(material.TextureName);
  btnReload->setEnabled(true);
  btnReloadClick();
}

void TFrmMain::btnReloadClick() {
  if (RefusedForPaintjob()) return;
  const std::vector<std::string> directories = {TexturesDir};
  std::vector<std::string> names = VehicleModel.TextureNameList();
  TViewTextureStore store(*pnlOpenGL, Renderer);
  LoadTexturesFromDirectories(names, directories, 0, store, ui_);
  if (cbNight->isChecked()) {
    // Night pictures replace the day ones where the directory has them.
    for (std::string& name : names) name += "_ni";
    LoadTexturesFromDirectories(names, directories, 0, store, ui_);
  }
  cbDark->setEnabled(cbNight->isChecked());
  cbLightClick();
}
