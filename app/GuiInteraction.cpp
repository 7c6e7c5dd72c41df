/*
 * Answers the core's questions with modal message boxes and with two windows it borrows through
 * Attach. It does not own those windows, so they must outlive its use of them.
 */
#include "app/GuiInteraction.h"

#include <QApplication>
#include <QMessageBox>
#include <cassert>

#include "app/Paintjobswindow.h"
#include "app/Selectwindow.h"

void TGuiInteraction::Attach(TFrmSelect& select, TFrmPaintjobs& paintjobs) {
  select_ = &select;
  paintjobs_ = &paintjobs;
}

void TGuiInteraction::ShowMessage(const std::string& text) {
  QMessageBox::information(QApplication::activeWindow(), "Karvelo", QString::fromStdString(text));
}

// Escape counts as No, the box's only rejecting button.
bool TGuiInteraction::AskYesNo(const std::string& question) {
  return QMessageBox::question(QApplication::activeWindow(), "Karvelo",
                               QString::fromStdString(question),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int TGuiInteraction::ChooseModel(const std::vector<std::string>& rows) {
  // Attach must have run before the first choice; messages and yes-or-no questions work without
  // it.
  assert(select_);
  const int row = select_->ChooseModel(rows);
  // Lets the main window repaint where the choice window was before the load goes on.
  QApplication::processEvents();
  return row;
}

int TGuiInteraction::ChoosePaintjob(int current, int count) {
  assert(paintjobs_);
  return paintjobs_->ChoosePaintjob(current, count);
}
