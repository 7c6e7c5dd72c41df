// The main window's screenshots: the view as a JPEG or BMP file, at its own
// size or at 128 x 128 pixels.

#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <cmath>
#include <optional>
#include <span>

#include "app/Mainwindow.h"
#include "core/Text.h"
#include "textures/BmpWriter.h"
#include "textures/JpegCodec.h"

namespace {

constexpr int kSmallSide = 128;

// The text from the last "." of the file name on.
std::string ExtensionOf(const std::string& path) {
  const size_t name = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (name != std::string::npos && dot < name)) return {};
  return path.substr(dot);
}

std::optional<std::string> WritePicture(const std::string& path, const QImage& picture) {
  const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
  const CPixelView pixels{std::span(rgba.constBits(), static_cast<size_t>(rgba.sizeInBytes())),
                          static_cast<uint32_t>(rgba.width()), static_cast<uint32_t>(rgba.height()),
                          4};
  if (AsciiLower(ExtensionOf(path)) == ".jpg") return WriteJpegFile(path, pixels, 100);
  return WriteBmpFile(path, pixels);
}

}  // namespace

void TFrmMain::btnScreenClick() { pmScreenshot->popup(QCursor::pos()); }

bool TFrmMain::ChooseScreenshotPath(std::string& path) {
  if (sdJPG->exec() != QDialog::Accepted || sdJPG->selectedFiles().isEmpty()) return false;
  path = QFile::encodeName(sdJPG->selectedFiles().first()).toStdString();
  return true;
}

void TFrmMain::miNormalSizeClick() {
  std::string path;
  if (ChooseScreenshotPath(path)) SaveScreenshot(path);
}

void TFrmMain::miSmallClick() {
  std::string path;
  if (!ChooseScreenshotPath(path)) return;
  const QSize minimum = pnlView->minimumSize();
  const QSize maximum = pnlView->maximumSize();
  // One pixel more than the picture each way, in device pixels, whatever
  // the screen's scale; the capture drops the last column and row.
  const int side = static_cast<int>(std::ceil((kSmallSide + 1) / pnlOpenGL->devicePixelRatioF()));
  SetViewClientSize(QSize(side, side));
  SaveScreenshot(path, QSize(kSmallSide, kSmallSide));
  pnlView->setMinimumSize(minimum);
  pnlView->setMaximumSize(maximum);
  layout()->activate();
}

// The window's layout places the view's panel; the view fills it.
void TFrmMain::SetViewClientSize(const QSize& size) {
  pnlView->setFixedSize(pnlView->size() + size - pnlOpenGL->size());
  layout()->activate();
}

void TFrmMain::SaveScreenshot(const std::string& path, QSize limit) {
  // Drawn anew, in device pixels.
  const QImage frame = pnlOpenGL->grabFramebuffer();
  const QSize size = (frame.size() - QSize(1, 1)).boundedTo(limit);
  if (const auto error = WritePicture(path, frame.copy(QRect(QPoint(0, 0), size))))
    ui_.ShowMessage(*error);
}
