// One executable for every window test, run inside the program's own
// application object so that its error report is the one under test.

#include <QTest>

#include "AppTests.h"
#include "WindowTesting.h"
#include "app/Application.h"

int main(int argc, char** argv) {
  // Dialogs the tests answer must be Qt's own, whatever the desktop offers.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  TApplication app(argc, argv);
  app.SetErrorReport(FailingErrorReport());
  int failures = 0;
  for (auto run :
       {RunApplicationTests, RunDialogsTests, RunMainwindowTests, RunMainwindowLoadTests,
        RunMainwindowViewTests, RunMainwindowTexturesTests, RunMainwindowScreenshotsTests,
        RunMainwindowExportTests, RunMainwindowCommandLineTests, RunMainwindowDropTests,
        RunMainwindowWatchTests})
    failures += run(argc, argv);
  return failures == 0 ? 0 : 1;
}
