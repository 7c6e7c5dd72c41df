#include "WindowTesting.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "app/Mainwindow.h"

TApplication::ErrorReport FailingErrorReport() {
  return [](const QString& text) { qFatal("error report: %s", qPrintable(text)); };
}

void WhenModalShown(std::function<void(QWidget& modal)> act) {
  QTimer::singleShot(0, [act = std::move(act)]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible())
      act(*modal);
    else
      WhenModalShown(std::move(act));
  });
}

bool RunAutoLoad(TFrmMain& window) {
  auto* timer = Find<QTimer>(window, "autoLoad");
  if (!timer->isActive()) return false;
  QSignalSpy fired(timer, &QTimer::timeout);
  // Generous: the timer is due after 100 ms, a loaded machine may be slow.
  return fired.wait(10000);
}

void OpenThroughDialog(TFrmMain& window, const char* button, const QString& path) {
  auto* dialog = Find<QFileDialog>(window, "odModel");
  // The widget dialog can be driven from here; a desktop's own cannot.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  WhenModalShown([path](QWidget& modal) {
    auto* open = qobject_cast<QFileDialog*>(&modal);
    if (!open) qFatal("expected the open dialog, got %s", modal.metaObject()->className());
    // Whole, with its drive on Windows: the dialog takes a name starting
    // with a slash there for one of its own folder, which it does not find.
    open->selectFile(QFileInfo(path).absoluteFilePath());
    static_cast<QDialog*>(open)->accept();
  });
  Find<QPushButton>(window, button)->click();
}

void SaveThroughMenu(TFrmMain& window, const char* item, const QString& path,
                     const QString& filter) {
  WhenModalShown([path, filter](QWidget& modal) {
    auto* save = qobject_cast<QFileDialog*>(&modal);
    if (!save) qFatal("expected the save dialog, got %s", modal.metaObject()->className());
    if (path.isEmpty()) {
      save->reject();
      return;
    }
    if (!filter.isEmpty()) {
      save->selectNameFilter(filter);
      // Selecting from code does not tell, a person's choice in the list does.
      emit save->filterSelected(filter);
    }
    save->selectFile(path);
    static_cast<QDialog*>(save)->accept();
  });
  Find<QAction>(window, item)->trigger();
}

QStringList ItemTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}
