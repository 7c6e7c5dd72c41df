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
    OpenArchive(archive, VehicleArchivePath, false);
    const TextureRequest request{
        .Slot = 0, .DashMode = State.DashMode, .PaintjobIndex = State.PaintjobIndex};
    State.PaintjobIndex =
        LoadModelTextures(archive, VehicleModel, request, ui_, VehicleSlot).PaintjobIndex;
  } catch (const std::exception& e) {
    EndBusy();
    ui_.ShowMessage(e.what());
    return;
  }
  EndBusy();
  RepaintView();
}

bool TFrmMain::RefusedForPaintjob() {
  if (TexturesDirectoryAllowed(State.PaintjobIndex)) return false;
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
  NameTexturesForDirectory(VehicleModel);
  btnReload->setEnabled(true);
  btnReloadClick();
}

void TFrmMain::btnReloadClick() {
  if (RefusedForPaintjob()) return;
  ReloadDirectoryTextures(VehicleModel, TexturesDir, cbNight->isChecked(), VehicleSlot, ui_);
  cbDark->setEnabled(DarkEnabled(Controls()));
  cbLightClick();
}
