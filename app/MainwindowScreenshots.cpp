// The main window's screenshots: the view as a JPEG, PNG or BMP file, at its
// own size or at 128 x 128 pixels.

#include <QCursor>
#include <QFrame>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <cmath>
#include <filesystem>
#include <span>

#include "app/Mainwindow.h"
#include "app/OverwriteQuestion.h"
#include "app/SaveDialog.h"
#include "textures/PictureFiles.h"

namespace {

constexpr int kSmallSide = 128;

// Nothing, and the refusal shown, for a name of no screenshot format.
std::optional<PictureFormat> ScreenshotFormat(const std::string& path, UserInteraction& ui) {
  const std::optional<PictureFormat> format = PictureFormatOf(path);
  if (!format) {
    ui.ShowMessage("Cannot save \"" + std::filesystem::path(path).filename().string() +
                   "\": a screenshot is saved as JPEG (.jpg or .jpeg), PNG (.png) or BMP (.bmp).");
  }
  return format;
}

// The view is opaque on screen, whatever alpha its drawing leaves in the
// frame (the clear colour's is one half). Where the window's pixel format has
// an alpha channel, as Windows' has, the frame comes back marked as
// premultiplied by that alpha, and converting it would divide the colours by
// it: the colours are taken as drawn, the alpha dropped.
QImage OpaqueFrame(QImage frame) {
  if (frame.format() == QImage::Format_ARGB32_Premultiplied)
    frame.reinterpretAsFormat(QImage::Format_RGB32);
  else if (frame.format() == QImage::Format_RGBA8888_Premultiplied)
    frame.reinterpretAsFormat(QImage::Format_RGBX8888);
  return frame;
}

std::optional<std::string> WriteScreenshot(const std::string& path, PictureFormat format,
                                           const QImage& picture) {
  const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
  const CPixelView pixels{std::span(rgba.constBits(), static_cast<size_t>(rgba.sizeInBytes())),
                          static_cast<uint32_t>(rgba.width()), static_cast<uint32_t>(rgba.height()),
                          4};
  return WritePicture(path, format, pixels);
}

}  // namespace

void TFrmMain::btnScreenClick() { pmScreenshot->popup(QCursor::pos()); }

std::optional<std::string> TFrmMain::ChooseScreenshotPath() {
  std::optional<std::string> path = ChooseSavePath(*sdJPG);
  if (!path || !ScreenshotFormat(*path, ui_) || !MayWriteFile(*path, ui_)) return std::nullopt;
  return path;
}

void TFrmMain::miNormalSizeClick() {
  if (const auto path = ChooseScreenshotPath()) SaveScreenshot(*path);
}

void TFrmMain::miSmallClick() {
  const auto path = ChooseScreenshotPath();
  if (!path) return;
  const QSize minimum = pnlView->minimumSize();
  const QSize maximum = pnlView->maximumSize();
  // One pixel more than the picture each way, in device pixels, whatever
  // the screen's scale; the capture drops the last column and row.
  const int side = static_cast<int>(std::ceil((kSmallSide + 1) / pnlOpenGL->devicePixelRatioF()));
  SetViewClientSize(QSize(side, side));
  SaveScreenshot(*path, QSize(kSmallSide, kSmallSide));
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
  const std::optional<PictureFormat> format = ScreenshotFormat(path, ui_);
  if (!format) return;
  const QImage frame = OpaqueFrame(GrabView());
  const QSize size = (frame.size() - QSize(1, 1)).boundedTo(limit);
  if (const auto error = WriteScreenshot(path, *format, frame.copy(QRect(QPoint(0, 0), size))))
    ui_.ShowMessage(*error);
}
