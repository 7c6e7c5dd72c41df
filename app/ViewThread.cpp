/*
 * Runs work on the thread an object lives in and waits for it, so that a worker thread can put
 * questions to the user and use the answers. The waiting lets the work refer to the caller's local
 * variables.
 */
#include "app/ViewThread.h"

#include <QThread>
#include <exception>

void RunOnThreadOf(QObject& context, const std::function<void()>& work) {
  // A blocking queued call to the caller's own thread would deadlock, so the work runs directly.
  if (QThread::currentThread() == context.thread()) {
    work();
    return;
  }
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      &context,
      [&] {
        try {
          work();
        } catch (...) {
          // Kept here and thrown again on the calling thread, as an exception must not pass
          // through Qt's event loop.
          error = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (error) std::rethrow_exception(error);
}

void TViewThreadInteraction::ShowMessage(const std::string& text) {
  RunOnThreadOf(context_, [&] { ui_.ShowMessage(text); });
}

bool TViewThreadInteraction::AskYesNo(const std::string& question) {
  bool answer = false;
  RunOnThreadOf(context_, [&] { answer = ui_.AskYesNo(question); });
  return answer;
}

int TViewThreadInteraction::ChooseModel(const std::vector<std::string>& rows) {
  int row = 0;
  RunOnThreadOf(context_, [&] { row = ui_.ChooseModel(rows); });
  return row;
}

int TViewThreadInteraction::ChoosePaintjob(int current, int count) {
  int chosen = 0;
  RunOnThreadOf(context_, [&] { chosen = ui_.ChoosePaintjob(current, count); });
  return chosen;
}
