// The application's last line of defence: an error escaping a handler is
// reported and the program carries on.

#include <QTest>

#include "AppTests.h"
#include "WindowTesting.h"
#include "app/Application.h"
#include "core/Errors.h"

namespace {

class ThrowingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    // Throws for User events alone, so the same object can later show that another event passes
    // through normally.
    if (event->type() == QEvent::User) throw KarveloError("List index out of bounds (3)");
    return QObject::event(event);
  }
};

// The cast is unchecked: the running application object has to be a TApplication.
TApplication& App() { return *static_cast<TApplication*>(QCoreApplication::instance()); }

}  // namespace

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void escapingErrorIsReported_data() {
    QTest::addColumn<bool>("posted");
    QTest::addRow("sent event") << false;
    QTest::addRow("posted event, through the event loop") << true;
  }

  void escapingErrorIsReported() {
    QFETCH(bool, posted);
    QStringList reports;
    App().SetErrorReport([&](const QString& text) { reports << text; });
    ThrowingObject target;
    if (posted) {
      // The event queue takes ownership of a posted event and deletes it, hence the heap here and
      // the stack for the sent one.
      QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
      QCoreApplication::processEvents();
    } else {
      QEvent event(QEvent::User);
      // An event whose handler threw comes back as not handled.
      QVERIFY(!QCoreApplication::sendEvent(&target, &event));
    }
    QCOMPARE(reports, QStringList{"List index out of bounds (3)"});

    // Dispatch goes on normally afterwards.
    QEvent harmless(QEvent::Timer);
    QCoreApplication::sendEvent(&target, &harmless);
    QCOMPARE(reports.size(), 1);
  }

  // Runs after each test function, failed ones too, and replaces the handler that refers to that
  // function's local list.
  void cleanup() { App().SetErrorReport(FailingErrorReport()); }

  void applicationIsNamed() { QCOMPARE(QGuiApplication::applicationDisplayName(), "Karvelo"); }
};

int RunApplicationTests(int argc, char** argv) {
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
