// The main window as a drop target: one vehicle archive dropped opens as
// the vehicle, or with Shift held as the background, exactly as the buttons
// would open it. Anything else is not taken.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "app/Mainwindow.h"

QString TFrmMain::DroppedArchive(const QMimeData& data) const {
  // A load in progress owns the models until it ends.
  if (Busy || !data.hasUrls() || data.urls().size() != 1) return {};
  const QUrl url = data.urls().first();
  if (!url.isLocalFile()) return {};
  const QFileInfo file(url.toLocalFile());
  if (!file.isFile() || file.suffix().compare("ar", Qt::CaseInsensitive) != 0) return {};
  return file.filePath();
}

void TFrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedArchive(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TFrmMain::dropEvent(QDropEvent* event) {
  const QString archive = DroppedArchive(*event->mimeData());
  if (archive.isEmpty()) return;
  event->acceptProposedAction();
  SetArchivePath(archive);
  if (event->modifiers().testFlag(Qt::ShiftModifier)) {
    OpenBackground();
  } else {
    OpenVehicle();
  }
}
