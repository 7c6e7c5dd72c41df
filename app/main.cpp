// Start-up: the application, its four windows in order, the event loop.

#include <exception>

#include "app/Application.h"
#include "app/ProgramWindows.h"
#include "app/VersionOption.h"
#include "core/MallocArena.h"

int main(int argc, char* argv[]) {
  if (PrintVersionIfAsked(argc, argv)) return 0;
  UseOneMallocArena();
  TApplication app(argc, argv);
  try {
    TProgramWindows windows(app.arguments().mid(1));
    windows.Main().show();
    app.exec();
  } catch (const std::exception& e) {
    app.ReportError(QString::fromStdString(e.what()));
  }
  return 0;
}
