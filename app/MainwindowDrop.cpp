// The main window as a drop target: one vehicle archive, or a glTF file
// packed into one, dropped opens as the vehicle, or with Shift held at the
// drop as the background, exactly as the buttons would open it. Anything
// else is not taken.

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/Mainwindow.h"

QString TFrmMain::DroppedArchive(const QMimeData& data) const {
  // A load in progress owns the models until it ends.
  if (busy_ || !data.hasUrls() || data.urls().size() != 1) return {};
  const QUrl url = data.urls().first();
  if (!url.isLocalFile()) return {};
  const QFileInfo file(url.toLocalFile());
  const QString suffix = file.suffix().toLower();
  if (!file.isFile() || (suffix != "ar" && suffix != "glb" && suffix != "gltf")) return {};
  return file.filePath();
}

// The archive is only read, whatever the source proposes: a source that
// turns the drag into a move while Shift is pressed still finds it taken.
void TFrmMain::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TFrmMain::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedArchive(*event->mimeData()).isEmpty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TFrmMain::dropEvent(QDropEvent* event) {
  const QString archive = DroppedArchive(*event->mimeData());
  if (archive.isEmpty()) return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // Shift counts as it is when the button is released, however the drag began.
  const bool background = event->modifiers().testFlag(Qt::ShiftModifier) ||
                          QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  // The load runs after the drop has returned, so that the source's drag
  // ends now and not after the load's questions; a drag that arrives while
  // they are open finds the window busy and is refused.
  QTimer::singleShot(0, this, [this, archive, background] {
    if (busy_) return;
    const std::string path = ArchivePathOf(archive);
    if (background) {
      OpenBackground(path);
    } else {
      OpenVehicle(path);
    }
  });
}
