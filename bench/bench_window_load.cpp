// The window while it loads a large archive, under a display (Xvfb will do):
//   bench_window_load ARCHIVE
// The view is asked for a frame every few milliseconds throughout; prints
// the longest gap between two frames from the load's start to its end, and
// the time from the program's start to the first frame of the loaded model
// with all its pictures.
#include <QLabel>
#include <QOpenGLWidget>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/Application.h"
#include "app/Mainwindow.h"
#include "core/ScriptedInteraction.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_window_load ARCHIVE\n");
    return 2;
  }
  TApplication app(argc, argv);
  ScriptedInteraction ui;  // the first model, no trailer, the first paintjob
  TFrmMain window({QString::fromLocal8Bit(argv[1])}, ui);
  auto* view = window.findChild<QOpenGLWidget*>("pnlOpenGL");
  auto* polygons = window.findChild<QLabel*>("lblPolygons");
  auto* autoLoad = window.findChild<QTimer*>("autoLoad");

  std::vector<Clock::time_point> frames;
  Clock::time_point loadStart{}, loadEnd{};
  // The load starts once the window shows, so that every frame it could
  // have drawn meanwhile is counted.
  autoLoad->stop();
  QObject::connect(view, &QOpenGLWidget::frameSwapped, [&] {
    const Clock::time_point now = Clock::now();
    // The window's own handler of the timer runs the whole load, ahead of
    // any handler added here: the load starts when the timer is due.
    if (frames.empty()) {
      autoLoad->start();
      loadStart = now + std::chrono::milliseconds(autoLoad->interval());
    }
    frames.push_back(now);
    // The window shows the count once the loaded model is in its slots; the
    // view draws it once its pictures are all on the GL.
    if (loadEnd == Clock::time_point{} && polygons->text() != "Polygons count: 0" &&
        !window.ViewBehind()) {
      loadEnd = now;
      QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
  });
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, view, qOverload<>(&QWidget::update));
  ticker.start(4);
  window.show();
  app.exec();

  double longest = 0;
  for (size_t i = 1; i < frames.size(); ++i)
    if (frames[i] > loadStart && frames[i - 1] < loadEnd)
      longest = std::max(longest, Milliseconds(frames[i] - std::max(frames[i - 1], loadStart)));
  std::printf("load: %.0f ms, longest gap between frames during it: %.0f ms\n",
              Milliseconds(loadEnd - loadStart), longest);
  std::printf("first frame of the loaded model: %.0f ms after start\n",
              Milliseconds(loadEnd - start));
  return 0;
}
