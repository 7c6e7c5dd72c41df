#pragma once
// Everything the core asks of the person using the program. The window answers
// with dialogs; tests and the command-line tool answer from a script.

#include <string>
#include <vector>

class UserInteraction {
 public:
  virtual ~UserInteraction() = default;
  // An information box that waits for OK.
  virtual void ShowMessage(const std::string& text) = 0;
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;
  // Lists the rows with the first highlighted; returns the row highlighted
  // when the choice closes. There is no cancel.
  virtual int ChooseModel(const std::vector<std::string>& rows) = 0;
  // Offers "Colour 1" .. "Colour count" with current preselected; returns
  // the chosen index, 0 when the choice was closed without selecting.
  virtual int ChoosePaintjob(int current, int count) = 0;
};
