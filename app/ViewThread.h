#pragma once
// A load runs on a thread of its own while the window goes on drawing; what
// it asks of the person and what it changes of the slots run on the
// window's thread, while the load waits for them.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "core/UserInteraction.h"

// Runs `work` on the thread of `context` and waits for it; in place when
// called there. What `work` raises is raised again here.
void RunOnThreadOf(QObject& context, const std::function<void()>& work);

// The person's answers, asked for on the thread of `context`, in the order
// the load asks.
class TViewThreadInteraction : public UserInteraction {
 public:
  TViewThreadInteraction(QObject& context, UserInteraction& ui) : context_(context), ui_(ui) {}

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  int ChooseModel(const std::vector<std::string>& rows) override;
  int ChoosePaintjob(int current, int count) override;

 private:
  QObject& context_;
  UserInteraction& ui_;
};
