// The command-line tool's picture against the window's screenshot: with the
// same archive, answers and size and the settings both start with, the two
// draw the same pixels, the screenshot one column and one row short.

#include <QFrame>
#include <QLayout>
#include <QOpenGLWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "AppTests.h"
#include "ViewTesting.h"
#include "WindowTesting.h"
#include "app/Mainwindow.h"
#include "core/ScriptedInteraction.h"

namespace {

const QColor kClearColour(0, 76, 0);
const QSize kViewSize(400, 300);

// Gives the view a client area of `size` through its panel.
void SetViewSize(TFrmMain& window, QSize size) {
  auto* panel = Find<QFrame>(window, "pnlView");
  panel->setFixedSize(panel->size() + size - Find<QOpenGLWidget>(window, "pnlOpenGL")->size());
  window.layout()->activate();
}

QImage Comparable(QImage picture) {
  picture = picture.convertToFormat(QImage::Format_RGB32);
  picture.setDevicePixelRatio(1);
  return picture;
}

}  // namespace

class MainwindowCommandLineTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // karvelo-cli render with its defaults but the size; an empty picture
  // when it fails, its output then logged.
  QImage RenderWithTool(QSize size) {
    const QString out = dir_.filePath("cli.bmp");
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(KARVELO_CLI, {"render", KARVELO_DEMO_VAN, "-o", out, "--size",
                             QString("%1x%2").arg(size.width()).arg(size.height())});
    // Generous: a loaded machine may be slow to start and draw.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
      qWarning("karvelo-cli failed: %s", tool.readAll().constData());
      return {};
    }
    return QImage(out, "BMP");
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void toolDrawsTheViewsPicture() {
    ScriptedInteraction ui;
    // The tool's answers: no trailer, the first model, paintjob 1.
    ui.TrailerAnswer = false;
    ui.ModelChoice = 0;
    ui.PaintjobChoice = 0;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    SetViewSize(window, kViewSize);
    OpenThroughDialog(window, "btnOpen", KARVELO_DEMO_VAN);
    QCOMPARE(ui.ModelLists.size(), size_t(1));
    QCOMPARE(ui.ModelLists[0].at(0), "geometry/van.pkg");
    QVERIFY2(ui.Messages.empty(), ui.Messages.empty() ? "" : ui.Messages.front().c_str());

    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    QCOMPARE(view->size(), kViewSize);
    // The tool draws in pixels, the view's framebuffer is in device pixels.
    const QSize drawn = kViewSize * view->devicePixelRatio();
    const QString saved = dir_.filePath("view.bmp");
    SaveThroughMenu(window, "miNormalSize", saved);
    const QImage frame = Comparable(QImage(saved, "BMP"));
    QCOMPARE(frame.size(), drawn - QSize(1, 1));

    const QImage tool = RenderWithTool(drawn);
    QVERIFY2(!tool.isNull(), "the tool wrote no picture");
    const QImage picture = Comparable(tool).copy(frame.rect());

    const int pixels = frame.width() * frame.height();
    QVERIFY2(CountColour(frame, kClearColour) < pixels * 9 / 10,
             "the view shows little besides the background");

    int differing = 0;
    QString first;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        const QRgb shown = frame.pixel(x, y);
        const QRgb drawn = picture.pixel(x, y);
        if (shown == drawn) continue;
        if (differing++ == 0) {
          first = QString("first at (%1, %2): view %3, tool %4")
                      .arg(x)
                      .arg(y)
                      .arg(QColor(shown).name(), QColor(drawn).name());
        }
      }
    }
    QVERIFY2(differing == 0,
             qPrintable(QString("%1 of %2 pixels differ; %3").arg(differing).arg(pixels).arg(first)));
  }
};

int RunMainwindowCommandLineTests(int argc, char** argv) {
  MainwindowCommandLineTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowCommandLineTest.moc"
