// The main window's textures: the paintjob button, the textures directory
// and its reload.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <exception>

#include "app/Mainwindow.h"

// The choice is made in the session. If it throws, the message is shown and the view is left
// unpainted; otherwise the repaint shows the result.
void TFrmMain::btnChoosePaintjobClick() {
  if (busy_) return;
  try {
    session_.ChoosePaintjob(ui_);
  } catch (const std::exception& e) {
    ui_.ShowMessage(e.what());
    return;
  }
  RepaintView();
}

void TFrmMain::btnSelectClick() {
  if (busy_) return;
  if (!session_.AllowsTexturesDirectory(ui_)) return;
  QFileDialog chooser(this, "Choose directory contains textures",
                      QFile::decodeName(session_.TexturesDir().c_str()));
  chooser.setObjectName("Choose directory");
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly);
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  // The path is stored in the file system's encoding, which is what decodeName undoes when the
  // chooser next opens at this directory.
  const QString chosen = QDir::toNativeSeparators(chooser.selectedFiles().first());
  session_.SetTexturesDirectory(QFile::encodeName(chosen).toStdString());
  btnReload->setEnabled(true);
  btnReloadClick();
}

void TFrmMain::btnReloadClick() {
  if (busy_) return;
  if (!session_.ReloadTextures(cbNight->isChecked(), ui_)) return;
  // The watch is renewed only after a reload that succeeded. cbLightClick then applies the check
  // boxes to the view and asks for the repaint.
  WatchModel();
  cbDark->setEnabled(DarkEnabled(Controls()));
  cbLightClick();
}
