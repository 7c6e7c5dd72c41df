/*
 * Builds the windows and connects them.
 */
#include "app/ProgramWindows.h"

TProgramWindows::TProgramWindows(const QStringList& arguments) : main_(arguments, gui_) {
  // gui_ went to main_ before these two were constructed.
  gui_.Attach(select_, paintjobs_);
  QObject::connect(&main_, &TFrmMain::AboutRequested, &about_, &QDialog::exec);
}
