#pragma once
// The core's questions answered by a person: message boxes and the two
// choice windows.

#include "core/UserInteraction.h"

class TFrmPaintjobs;
class TFrmSelect;

class TGuiInteraction : public UserInteraction {
 public:
  // The choice windows are created after the main window, which already
  // needs the messages; they are attached once they exist.
  void Attach(TFrmSelect& select, TFrmPaintjobs& paintjobs);

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  int ChooseModel(const std::vector<std::string>& rows) override;
  int ChoosePaintjob(int current, int count) override;

 private:
  TFrmSelect* select_ = nullptr;
  TFrmPaintjobs* paintjobs_ = nullptr;
};
