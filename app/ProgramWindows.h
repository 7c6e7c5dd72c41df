#pragma once
// The program's four windows, made in the order start-up makes them and
// wired to each other: the main window with the person's answers, the About
// box, and the two choice windows the answers are asked in.

#include <QStringList>

#include "app/Aboutwindow.h"
#include "app/GuiInteraction.h"
#include "app/Mainwindow.h"
#include "app/Paintjobswindow.h"
#include "app/Selectwindow.h"

class TProgramWindows {
 public:
  // `arguments` are the command-line arguments without the program name.
  explicit TProgramWindows(const QStringList& arguments);

  TFrmMain& Main() { return main_; }

 private:
  TGuiInteraction gui_;
  TFrmMain main_;
  TFrmAbout about_;
  TFrmSelect select_;
  TFrmPaintjobs paintjobs_;
};
