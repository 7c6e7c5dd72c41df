// The window while it loads a large archive, under a display (Xvfb will do):
//   bench_window_load ARCHIVE [START_NS]
// The program starts as `karvelo ARCHIVE` does, with its windows and its
// heap, and opens the archive on the window's own timer; the view is asked
// for a frame every few milliseconds throughout.
// Prints the longest gap between two frames from the load's start to its
// end, and the time to the first frame of the loaded model with all its
// pictures: from START_NS when given (the system clock's nanoseconds since
// the epoch, taken by whoever started this program, so that the program's
// own start counts), else from the start of main.
#include <QEvent>
#include <QLabel>
#include <QOpenGLWidget>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Application.h"
#include "app/ProgramWindows.h"
#include "core/MallocArena.h"

namespace {

using Clock = std::chrono::system_clock;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Sees the timer's tick before the window's handler, which runs the whole
// load, does.
class TickWatch : public QObject {
 public:
  Clock::time_point Tick{};

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Timer && Tick == Clock::time_point{}) Tick = Clock::now();
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  Clock::time_point start = Clock::now();
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: bench_window_load ARCHIVE [START_NS]\n");
    return 2;
  }
  if (argc == 3)
    start = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(std::strtoll(argv[2], nullptr, 10))));
  UseOneMallocArena();
  TApplication app(argc, argv);
  // The archive asks nothing: one model, no trailer, one paintjob.
  TProgramWindows windows({QString::fromLocal8Bit(argv[1])});
  TFrmMain& window = windows.Main();
  auto* view = window.findChild<QOpenGLWidget*>("pnlOpenGL");
  auto* polygons = window.findChild<QLabel*>("lblPolygons");
  TickWatch load;
  window.findChild<QTimer*>("autoLoad")->installEventFilter(&load);

  std::vector<Clock::time_point> frames;
  Clock::time_point loadEnd{};
  QObject::connect(view, &QOpenGLWidget::frameSwapped, [&] {
    const Clock::time_point now = Clock::now();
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

  // Before the window's first frame there is nothing on screen to go stale.
  double longest = 0;
  for (size_t i = 1; i < frames.size(); ++i)
    if (frames[i] > load.Tick && frames[i - 1] < loadEnd)
      longest = std::max(longest, Milliseconds(frames[i] - std::max(frames[i - 1], load.Tick)));
  std::printf("load: %.0f ms, longest gap between frames during it: %.0f ms\n",
              Milliseconds(loadEnd - load.Tick), longest);
  std::printf("first frame of the loaded model: %.0f ms after start\n",
              Milliseconds(loadEnd - start));
  return 0;
}
