#pragma once
// Helpers for driving the windows from a test without a person.

#include <QString>
#include <QWidget>
#include <functional>

#include "app/Application.h"

class QListWidget;
class TFrmMain;

// An error report during a test is a failure: a box would wait for a person.
TApplication::ErrorReport FailingErrorReport();

// The named child; the test stops with a clear message when it is missing.
template <class T>
T* Find(const QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(name);
  if (!child) qFatal("no child named %s", name);
  return child;
}

// Runs `act` on the next modal window as soon as it is on screen.
void WhenModalShown(std::function<void(QWidget& modal)> act);

// Waits for the one-shot autoLoad timer to fire and its load to finish.
// False when it was not running or did not fire.
bool RunAutoLoad(TFrmMain& window);

// Clicks the named button and confirms `path` in the open dialog it shows.
void OpenThroughDialog(TFrmMain& window, const char* button, const QString& path);

// Saves through the screenshot menu's item, confirming `path` in the save
// dialog with `filter` chosen as a person chooses it (the first when empty);
// cancels for no path.
void SaveThroughMenu(TFrmMain& window, const char* item, const QString& path,
                     const QString& filter = {});

// The texts of the list's items, in order.
QStringList ItemTexts(const QListWidget& list);

// Writes `bytes` to `path`.
void WriteFile(const QString& path, const QByteArray& bytes);
