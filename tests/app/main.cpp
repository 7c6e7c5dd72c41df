// One executable for every window test, run inside the program's own
// application object so that its error report is the one under test.

#include <QOpenGLContext>
#include <QTest>
#include <cstdio>

#include "AppTests.h"
#include "NoGl.h"
#include "WindowTesting.h"
#include "app/Application.h"

namespace {

struct Suite {
  const char* Name;
  int (*Run)(int argc, char** argv);
  bool ShowsTheView = true;  // needs OpenGL
};

const Suite kSuites[] = {
    {"Application", RunApplicationTests, false},
    {"Dialogs", RunDialogsTests, false},
    {"Mainwindow", RunMainwindowTests},
    {"MainwindowLoad", RunMainwindowLoadTests, false},
    {"MainwindowView", RunMainwindowViewTests},
    {"MainwindowTextures", RunMainwindowTexturesTests},
    {"MainwindowScreenshots", RunMainwindowScreenshotsTests},
    {"MainwindowExport", RunMainwindowExportTests},
    {"MainwindowCommandLine", RunMainwindowCommandLineTests},
    {"MainwindowDrop", RunMainwindowDropTests},
    {"MainwindowWatch", RunMainwindowWatchTests},
};

// What the executable returns when suites were skipped and the rest passed;
// CTest counts the run as skipped.
constexpr int kSkippedExit = 77;

// KARVELO_APP_SUITES, when set, names the suites to run, separated by
// commas; the Windows build runs those that need no Linux tool.
bool Chosen(const Suite& suite) {
  const QByteArray chosen = qgetenv("KARVELO_APP_SUITES");
  return chosen.isEmpty() || chosen.split(',').contains(suite.Name);
}

// Without a context Qt crashes on the first paint of a window with a view,
// so the suites that show one are not started.
bool CanMakeGlContext() {
  QOpenGLContext context;
  return context.create();
}

}  // namespace

int main(int argc, char** argv) {
  // Dialogs the tests answer must be Qt's own, whatever the desktop offers.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  TApplication app(argc, argv);
  app.SetErrorReport(FailingErrorReport());
  const bool gl = CanMakeGlContext();
  int failures = 0;
  int run = 0;
  int skipped = 0;
  for (const Suite& suite : kSuites) {
    if (!Chosen(suite)) continue;
    if (suite.ShowsTheView && !gl) {
      const bool skip = RunsWithoutGl();
      std::fprintf(stderr, "%s: %s: no OpenGL context%s %s=1\n", skip ? "SKIP" : "FAIL",
                   suite.Name, skip ? ", and" : "; a run without OpenGL sets", kNoGlVariable);
      (skip ? skipped : failures) += 1;
      continue;
    }
    failures += suite.Run(argc, argv);
    ++run;
  }
  if (failures > 0) return 1;
  if (skipped > 0) return kSkippedExit;
  // A list that names no suite ran nothing, which is no pass.
  return run > 0 ? 0 : 1;
}
