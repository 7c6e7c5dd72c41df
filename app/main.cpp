// Start-up: the application, its four windows in order, the event loop.

#include <exception>

#include "app/Aboutwindow.h"
#include "app/Application.h"
#include "app/GuiInteraction.h"
#include "app/Mainwindow.h"
#include "app/Paintjobswindow.h"
#include "app/Selectwindow.h"
#include "app/VersionOption.h"
#include "core/MallocArena.h"

int main(int argc, char* argv[]) {
  // Answered before the application object or any window is built.
  if (PrintVersionIfAsked(argc, argv)) return 0;
  UseOneMallocArena();
  TApplication app(argc, argv);
  try {
    // Destruction runs in reverse order, so the windows go before gui, and gui before app.
    TGuiInteraction gui;
    TFrmMain frmMain(app.arguments().mid(1), gui);
    TFrmAbout frmAbout;
    TFrmSelect frmSelect;
    TFrmPaintjobs frmPaintjobs;
    // Attach needs both choice windows built, and must come before the event loop starts.
    gui.Attach(frmSelect, frmPaintjobs);
    QObject::connect(&frmMain, &TFrmMain::AboutRequested, &frmAbout, &QDialog::exec);
    frmMain.show();
    app.exec();
  } catch (const std::exception& e) {
    // app stands outside the try block, so it still exists here.
    app.ReportError(QString::fromStdString(e.what()));
  }
  return 0;
}
