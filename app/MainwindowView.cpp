// The main window's view and camera: the view's events, the mouse, the
// reset button, the view check boxes and the background colour.

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/ColourSwatch.h"
#include "app/Mainwindow.h"
#include "render/ScenePainter.h"

namespace {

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
  lblResolution->setText(QString("Resolution: %1x%2").arg(width).arg(height));
}

void TFrmMain::pnlOpenGLPaint() {
  const PaintState state{.Busy = Busy,
                         .Light = cbLight->isChecked(),
                         .ShowAxis = cbShowAxis->isChecked(),
                         .Solid = cbSolid->isChecked()};
  PaintScene(Renderer, VehicleModel, BackgroundModel, state, ObjectChecks(), ObjectSelections());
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

void TFrmMain::cbLightClick() {
  const uint32_t colour = ColourValue(cdColor->currentColor());
  if (pnlOpenGL->MakeCurrent()) {
    ApplyViewSettings(Renderer, {.Light = cbLight->isChecked(),
                                 .Night = cbNight->isChecked(),
                                 .Dark = cbDark->isChecked(),
                                 .Colour = colour});
  }
  cbShowAxis->setEnabled(!cbLight->isChecked());
  pnlBackground->SetColour(ColourFromValue(colour));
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
  if (pnlOpenGL->MakeCurrent()) ApplyBackgroundColour(ColourValue(chosen));
  RepaintView();
}
