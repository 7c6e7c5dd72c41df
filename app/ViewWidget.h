#pragma once
// The OpenGL view. It owns the context and hands every event to the window,
// which decides what is drawn and what the mouse does.

#include <QOpenGLWidget>

class QMouseEvent;
class QWheelEvent;

// What the window does with the view's events.
class ViewEvents {
 public:
  virtual ~ViewEvents() = default;
  virtual void pnlOpenGLInit() = 0;
  virtual void pnlOpenGLResize(int width, int height) = 0;
  virtual void pnlOpenGLPaint() = 0;
  virtual void pnlOpenGLMouseDown(QMouseEvent& event) = 0;
  virtual void pnlOpenGLMouseMove(QMouseEvent& event) = 0;
  virtual void pnlOpenGLMouseUp(QMouseEvent& event) = 0;
  virtual void pnlOpenGLMouseWheel(QWheelEvent& event) = 0;
};

class TViewWidget : public QOpenGLWidget {
 public:
  explicit TViewWidget(ViewEvents& events, QWidget* parent = nullptr);

  // Makes the view's context current for GL calls outside painting. False,
  // and nothing current, before the context exists.
  bool MakeCurrent();

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  ViewEvents& events_;
};
