// Screenshots of the main window's view: sizes, file types by extension,
// the save dialog and write errors.

#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QOpenGLWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AppTests.h"
#include "ViewTesting.h"
#include "WindowTesting.h"
#include "app/Mainwindow.h"
#include "core/ScriptedInteraction.h"

namespace {

// The type the file's first bytes tell, whatever its name says.
QString FileType(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "missing";
  const QByteArray start = file.read(3);
  if (start == "\xFF\xD8\xFF") return "JPEG";
  if (start.startsWith("BM")) return "BMP";
  return "other";
}

// Saves through the screenshot menu's item, confirming `path` in the save dialog.
void SaveThroughMenu(TFrmMain& window, const char* item, const QString& path) {
  WhenModalShown([path](QWidget& modal) {
    auto* save = qobject_cast<QFileDialog*>(&modal);
    if (!save) qFatal("expected the save dialog, got %s", modal.metaObject()->className());
    if (path.isEmpty()) {
      save->reject();
      return;
    }
    save->selectFile(path);
    static_cast<QDialog*>(save)->accept();
  });
  Find<QAction>(window, item)->trigger();
}

// Device pixels per view pixel: the screen's scale factor.
qreal DeviceScale(TFrmMain& window) {
  return Find<QOpenGLWidget>(window, "pnlOpenGL")->devicePixelRatio();
}

// Gives the view a client area of `size` through its panel.
void SetViewSize(TFrmMain& window, QSize size) {
  auto* panel = Find<QFrame>(window, "pnlView");
  panel->setFixedSize(panel->size() + size - Find<QOpenGLWidget>(window, "pnlOpenGL")->size());
  window.layout()->activate();
}

}  // namespace

class MainwindowScreenshotsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString quad_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    quad_ = dir_.filePath("quad.ar");
    WriteQuadVehicle(quad_, {"BODY_H"}, {"body"}, 1, {{"texture/body.tga", SolidTga(Qt::yellow)}});
  }

  void saveDialog() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    auto* dialog = Find<QFileDialog>(window, "sdJPG");
    QCOMPARE(dialog->nameFilters(), QStringList({"JPEG Image (*.jpg)", "BMP Image (*.bmp)"}));
    QCOMPARE(dialog->defaultSuffix(), "jpg");
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
  }

  void normalSizeIsOnePixelSmaller() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    OpenThroughDialog(window, "btnOpen", quad_);
    LookAtQuad(window);
    SetViewSize(window, {400, 300});
    const QString path = dir_.filePath("normal.bmp");
    SaveThroughMenu(window, "miNormalSize", path);

    // In device pixels: 399 x 299 on a screen without scaling.
    const QSize expected = QSize(400, 300) * DeviceScale(window) - QSize(1, 1);
    const QImage saved(path);
    QCOMPARE(saved.size(), expected);
    // The picture on screen, from its top-left corner.
    QImage view = ViewFrame(window).convertToFormat(QImage::Format_RGB32);
    view.setDevicePixelRatio(1);
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), view.copy(QRect(QPoint(0, 0), expected)));
    QVERIFY(ui.Messages.empty());
  }

  void smallIs128AndTheViewComesBack() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    OpenThroughDialog(window, "btnOpen", quad_);
    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    const QSize before = view->size();
    const QString path = dir_.filePath("preview.jpg");
    SaveThroughMenu(window, "miSmall", path);

    QCOMPARE(FileType(path), "JPEG");
    QCOMPARE(QImage(path).size(), QSize(128, 128));
    QCOMPARE(view->size(), before);
    QCOMPARE(ViewFrame(window).size(), before * DeviceScale(window));
  }

  void cancelWritesNothing() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    const QSize before = Find<QOpenGLWidget>(window, "pnlOpenGL")->size();
    const QStringList files = QDir(dir_.path()).entryList();
    for (const char* item : {"miNormalSize", "miSmall"}) SaveThroughMenu(window, item, "");
    QCOMPARE(QDir(dir_.path()).entryList(), files);
    QCOMPARE(Find<QOpenGLWidget>(window, "pnlOpenGL")->size(), before);
  }

  void fileTypeFollowsTheExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addRow("jpg") << "shot.jpg"
                         << "JPEG";
    QTest::addRow("JPG in capitals") << "shot.JPG"
                                     << "JPEG";
    QTest::addRow("jpeg is not jpg") << "shot.jpeg"
                                     << "BMP";
    QTest::addRow("png") << "shot.png"
                         << "BMP";
    QTest::addRow("no extension") << "shot"
                                  << "BMP";
    QTest::addRow("a dot in the directory only") << "dir.jpg/shot"
                                                 << "BMP";
  }

  void fileTypeFollowsTheExtension() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    QVERIFY(QDir(dir_.path()).mkpath("dir.jpg"));
    const QString path = dir_.filePath(name);
    WriteFile(path, "an older file, replaced without a question");
    window.SaveScreenshot(path.toStdString());
    QCOMPARE(FileType(path), type);
    const QSize view = Find<QOpenGLWidget>(window, "pnlOpenGL")->size() * DeviceScale(window);
    QCOMPARE(QImage(path, type.toLatin1()).size(), view - QSize(1, 1));
    QVERIFY(ui.Messages.empty());
  }

  void writeErrorIsShown() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    for (const QString& path :
         {dir_.filePath("missing/shot.jpg"), dir_.filePath("missing/shot.bmp")})
      window.SaveScreenshot(path.toStdString());
    QCOMPARE(ui.Messages.size(), size_t(2));
    for (const std::string& message : ui.Messages) QVERIFY(!message.empty());
  }
};

int RunMainwindowScreenshotsTests(int argc, char** argv) {
  MainwindowScreenshotsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowScreenshotsTest.moc"
