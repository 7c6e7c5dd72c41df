#pragma once
// The application object. Its event dispatch is the last stop for an error
// that escapes a handler: the text goes to the user and the program runs on.

#include <QApplication>
#include <functional>

class TApplication : public QApplication {
 public:
  using ErrorReport = std::function<void(const QString& text)>;

  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the text as the program's error report.
  void ReportError(const QString& text) const;
  // Replaces the message box, so that tests can read the report.
  void SetErrorReport(ErrorReport report);

 private:
  ErrorReport errorReport_;
};
