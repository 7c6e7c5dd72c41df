#pragma once
// Answers the core's questions from a script instead of a person, and keeps
// every message it was shown. Used by the tests and the command-line tool.

#include <string>
#include <vector>

#include "core/UserInteraction.h"

class ScriptedInteraction : public UserInteraction {
 public:
  bool TrailerAnswer = false;
  int ModelChoice = 0;     // row index returned by ChooseModel
  int PaintjobChoice = -1; // -1: keep the preselected paintjob

  std::vector<std::string> Messages;
  std::vector<std::string> Questions;
  std::vector<std::vector<std::string>> ModelLists;
  std::vector<std::pair<int, int>> PaintjobRequests;  // (current, count)

  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  bool AskYesNo(const std::string& question) override {
    Questions.push_back(question);
    return TrailerAnswer;
  }
  int ChooseModel(const std::vector<std::string>& rows) override {
    ModelLists.push_back(rows);
    return ModelChoice;
  }
  int ChoosePaintjob(int current, int count) override {
    PaintjobRequests.emplace_back(current, count);
    return PaintjobChoice < 0 ? current : PaintjobChoice;
  }
};
