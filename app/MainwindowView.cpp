// The main window's view and camera: the view's events, the mouse, the
// reset button, the view check boxes and the background colour.

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <chrono>

#include "app/ColourSwatch.h"
#include "app/Mainwindow.h"
#include "render/ScenePainter.h"

namespace {

// What copying pictures to the GL may add to one frame: a 1024 x 1024
// picture takes a few milliseconds with a software rasteriser.
constexpr std::chrono::milliseconds kCopyPerFrame{25};

MouseState StateOf(const QMouseEvent& event) {
  const Qt::KeyboardModifiers keys = event.modifiers();
  return {.Shift = keys.testFlag(Qt::ShiftModifier),
          .Alt = keys.testFlag(Qt::AltModifier),
          .Ctrl = keys.testFlag(Qt::ControlModifier),
          .Left = event.buttons().testFlag(Qt::LeftButton),
          .Right = event.buttons().testFlag(Qt::RightButton)};
}

}  // namespace

void TFrmMain::pnlOpenGLInit() {
  Renderer.InitGL();
  btnResetClick();
}

void TFrmMain::pnlOpenGLResize(int width, int height) {
  Renderer.Resize(width, height);
  viewResized_ = true;
  lblResolution->setText(QString("Resolution: %1x%2").arg(width).arg(height));
}

void TFrmMain::pnlOpenGLPaint() {
  // A paintjob choice or an export is changing or reading the models: the
  // view keeps the frame it shows. A load aside changes them only between
  // two frames.
  if (busy_ && !loading_) return;
  // A new model's pictures reach the GL a frame's share at a time, so that
  // no frame waits for all of them; the view keeps its last frame meanwhile
  // and draws the model once it is whole. A grab, or a resize that lost the
  // last frame, draws at once.
  if (!wholeFrame_ && !viewResized_ && !CopyToView()) {
    QMetaObject::invokeMethod(this, &TFrmMain::RepaintView, Qt::QueuedConnection);
    return;
  }
  PaintScene(Renderer, session_.Vehicle(), session_.Background(), View, ObjectChecks(),
             ObjectSelections());
  viewResized_ = false;
}

bool TFrmMain::CopyToView() {
  const auto until = std::chrono::steady_clock::now() + kCopyPerFrame;
  const bool vehicle = Renderer.SyncUntil(session_.Vehicle(), until);
  const bool background = Renderer.SyncUntil(session_.Background(), until);
  return vehicle && background;
}

bool TFrmMain::ViewBehind() const {
  return !Renderer.HasWhole(session_.Vehicle()) || !Renderer.HasWhole(session_.Background());
}

QImage TFrmMain::GrabView() {
  wholeFrame_ = true;
  QImage frame = pnlOpenGL->grabFramebuffer();
  wholeFrame_ = false;
  return frame;
}

void TFrmMain::pnlOpenGLMouseDown(QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  CameraControl.Press(at.x(), at.y());
}

void TFrmMain::pnlOpenGLMouseMove(QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  if (CameraControl.Move(at.x(), at.y(), StateOf(event))) RepaintView();
}

void TFrmMain::pnlOpenGLMouseUp(QMouseEvent&) { CameraControl.Release(); }

void TFrmMain::pnlOpenGLMouseWheel(QWheelEvent& event) {
  if (CameraControl.Wheel(event.angleDelta().y())) RepaintView();
}

void TFrmMain::btnResetClick() {
  ResetView(Renderer);
  RepaintView();
}

ViewControls TFrmMain::Controls() const {
  ViewControls controls;
  for (const ViewCheckBox& box : kViewCheckBoxes)
    controls.*box.Value = findChild<QCheckBox*>(box.Control)->isChecked();
  controls.Colour = ColourValue(cdColor->currentColor());
  return controls;
}

void TFrmMain::cbLightClick() {
  const ViewControls controls = Controls();
  ApplyViewControls(controls, View);
  cbShowAxis->setEnabled(ShowAxisEnabled(controls));
  pnlBackground->SetColour(ColourFromValue(controls.Colour));
  RepaintView();
}

void TFrmMain::pnlBackgroundClick() {
  cdColor->setCurrentColor(pnlBackground->Colour());
  if (cdColor->exec() != QDialog::Accepted) {
    // The dialog's colour goes back to what it was given, whatever was tried in it.
    cdColor->setCurrentColor(pnlBackground->Colour());
    return;
  }
  const QColor chosen = cdColor->currentColor();
  pnlBackground->SetColour(chosen);
  // The new colour shows at full brightness, even with night textures, until
  // a check box is clicked again.
  View.Colour = ColourValue(chosen);
  View.DimColour = false;
  RepaintView();
}
