/*
 * Wraps Qt's event dispatch in a try block and turns an escaped exception into a call of the
 * replaceable errorReport_.
 */
#include "app/Application.h"

#include <QMessageBox>
#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Only the name: a display name would be appended to every window title.
  setApplicationName("Karvelo");
  // Set before any event is dispatched, because calling an empty std::function would itself throw.
  errorReport_ = [](const QString& text) {
    QMessageBox::critical(activeWindow(), applicationDisplayName(), text);
  };
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportError(QString::fromStdString(e.what()));
  } catch (...) {
    ReportError("Unknown error");
  }
  // The handler did not finish, so the event counts as not handled.
  return false;
}

void TApplication::ReportError(const QString& text) const { errorReport_(text); }

void TApplication::SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }
