#include "app/ViewWidget.h"

#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QWheelEvent>

TViewWidget::TViewWidget(ViewEvents& events, QWidget* parent)
    : QOpenGLWidget(parent), events_(events) {
  // The scene is drawn with fixed-function calls, so the context must keep them.
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  setFormat(format);
  // A frame that draws nothing keeps the one before: the view shows the
  // earlier model while a new one is copied to the GL.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

bool TViewWidget::MakeCurrent() {
  if (!isValid()) return false;
  makeCurrent();
  return true;
}

void TViewWidget::initializeGL() { events_.pnlOpenGLInit(); }

void TViewWidget::resizeGL(int width, int height) { events_.pnlOpenGLResize(width, height); }

void TViewWidget::paintGL() { events_.pnlOpenGLPaint(); }

void TViewWidget::mousePressEvent(QMouseEvent* event) { events_.pnlOpenGLMouseDown(*event); }

void TViewWidget::mouseMoveEvent(QMouseEvent* event) { events_.pnlOpenGLMouseMove(*event); }

void TViewWidget::mouseReleaseEvent(QMouseEvent* event) { events_.pnlOpenGLMouseUp(*event); }

void TViewWidget::wheelEvent(QWheelEvent* event) { events_.pnlOpenGLMouseWheel(*event); }
