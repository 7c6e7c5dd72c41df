// One executable for every window test, run inside the program's own
// application object so that its error report is the one under test.

#include <QTest>

#include "AppTests.h"
#include "WindowTesting.h"
#include "app/Application.h"

namespace {

struct Suite {
  const char* Name;
  int (*Run)(int argc, char** argv);
};

const Suite kSuites[] = {
    {"Application", RunApplicationTests},
    {"Dialogs", RunDialogsTests},
    {"Mainwindow", RunMainwindowTests},
    {"MainwindowLoad", RunMainwindowLoadTests},
    {"MainwindowView", RunMainwindowViewTests},
    {"MainwindowTextures", RunMainwindowTexturesTests},
    {"MainwindowScreenshots", RunMainwindowScreenshotsTests},
    {"MainwindowExport", RunMainwindowExportTests},
    {"MainwindowCommandLine", RunMainwindowCommandLineTests},
    {"MainwindowDrop", RunMainwindowDropTests},
    {"MainwindowWatch", RunMainwindowWatchTests},
};

// KARVELO_APP_SUITES, when set, names the suites to run, separated by
// commas; the Windows build runs those that need no Linux tool.
bool Chosen(const Suite& suite) {
  const QByteArray chosen = qgetenv("KARVELO_APP_SUITES");
  return chosen.isEmpty() || chosen.split(',').contains(suite.Name);
}

}  // namespace

int main(int argc, char** argv) {
  // Dialogs the tests answer must be Qt's own, whatever the desktop offers.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  TApplication app(argc, argv);
  app.SetErrorReport(FailingErrorReport());
  int failures = 0;
  int run = 0;
  for (const Suite& suite : kSuites) {
    if (!Chosen(suite)) continue;
    failures += suite.Run(argc, argv);
    ++run;
  }
  // A list that names no suite ran nothing, which is no pass.
  return failures == 0 && run > 0 ? 0 : 1;
}
