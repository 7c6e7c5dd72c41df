// Screenshots of the main window's view: sizes, file types by name, the
// save dialog, the question before a file is replaced (asked by every entry
// of the menu, the glTF export too), and write errors.

#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include "AppTests.h"
#include "ViewTesting.h"
#include "WindowTesting.h"
#include "app/Mainwindow.h"
#include "core/ScriptedInteraction.h"
#include "render/ViewSettings.h"

namespace {

// The type the file's first bytes tell, whatever its name says.
QString FileType(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "missing";
  // A file shorter than four bytes gives fewer here; unless it starts like a JPEG or BMP it ends
  // as "other".
  const QByteArray start = file.read(4);
  // Only the first three bytes of a JPEG are the same in every file, so this is a prefix test; PNG
  // and glTF are compared by all four bytes.
  if (start.startsWith("\xFF\xD8\xFF")) return "JPEG";
  if (start == "\x89PNG") return "PNG";
  if (start.startsWith("BM")) return "BMP";
  if (start == "glTF") return "glTF";
  return "other";
}

// Device pixels per view pixel: the screen's scale factor.
qreal DeviceScale(TFrmMain& window) {
  return Find<QOpenGLWidget>(window, "pnlOpenGL")->devicePixelRatio();
}

// Gives the view a client area of `size` through its panel.
void SetViewSize(TFrmMain& window, QSize size) {
  auto* panel = Find<QFrame>(window, "pnlView");
  // Adds what the view lacks to the panel's size, which keeps the panel's border out of the sum.
  // With a panel of 604 x 454 around a view of 600 x 450, asking for 400 x 300 makes the panel 404
  // x 304.
  panel->setFixedSize(panel->size() + size - Find<QOpenGLWidget>(window, "pnlOpenGL")->size());
  // Lays the window out at once; otherwise the view would keep its old size until the event loop
  // runs.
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
    // The solid yellow texture gives the quad a colour of its own, so the saved picture holds more
    // than background.
    WriteQuadVehicle(quad_, {"BODY_H"}, {"body"}, 1, {{"texture/body.tga", SolidTga(Qt::yellow)}});
  }

  void saveDialog() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    auto* dialog = Find<QFileDialog>(window, "sdJPG");
    QCOMPARE(dialog->nameFilters(),
             QStringList({"JPEG Image (*.jpg)", "BMP Image (*.bmp)", "PNG Image (*.png)"}));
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
    // BMP loses nothing, so the saved picture can be compared with the view pixel by pixel.
    const QString path = dir_.filePath("normal.bmp");
    SaveThroughMenu(window, "miNormalSize", path);

    // In device pixels: 399 x 299 on a screen without scaling.
    const QSize expected = QSize(400, 300) * DeviceScale(window) - QSize(1, 1);
    const QImage saved(path);
    QCOMPARE(saved.size(), expected);
    // The picture on screen, from its top-left corner: opaque there, so the
    // colours as drawn, whatever alpha the frame holds (Windows' has one).
    QImage view = ViewFrame(window);
    // Reinterpreting only relabels the pixels and leaves their colour values alone. Converting
    // straight to RGB32 would first divide the colours by the alpha, which at one half would about
    // double them.
    if (view.format() == QImage::Format_ARGB32_Premultiplied)
      view.reinterpretAsFormat(QImage::Format_RGB32);
    else if (view.format() == QImage::Format_RGBA8888_Premultiplied)
      view.reinterpretAsFormat(QImage::Format_RGBX8888);
    view = view.convertToFormat(QImage::Format_RGB32);
    // The file is read back with a ratio of 1, so the frame's is set to the same before pixels are
    // cut out and compared.
    view.setDevicePixelRatio(1);
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), view.copy(QRect(QPoint(0, 0), expected)));
    QVERIFY(ui.Messages.empty());
  }

  // The drawing leaves the frame's alpha at one half; a window whose pixels
  // have an alpha channel, as Windows' have, must still save the colours the
  // screen shows.
  void coloursAreTheViewsWhateverTheAlpha_data() {
    QTest::addColumn<int>("alphaBits");
    QTest::addRow("no alpha channel") << 0;
    QTest::addRow("an alpha channel") << 8;
  }

  void coloursAreTheViewsWhateverTheAlpha() {
    QFETCH(int, alphaBits);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    QSurfaceFormat format = view->format();
    format.setAlphaBufferSize(alphaBits);
    // Must happen before the window is shown, because a QOpenGLWidget takes its format when its
    // context is created.
    view->setFormat(format);
    QVERIFY(ShowAndWait(window));
    // Makes sure the platform gave the format asked for; otherwise both rows would test the same
    // kind of window.
    QCOMPARE(view->format().hasAlpha(), alphaBits > 0);
    QTemporaryDir files;
    for (const char* name : {"background.png", "background.bmp", "background.jpg"}) {
      const QString path = files.filePath(name);
      SaveThroughMenu(window, "miNormalSize", path);
      const QImage saved(path);
      QCOMPARE(saved.size(), view->size() * DeviceScale(window) - QSize(1, 1));
      // Only green is taken from the colour constant, from bits 8 to 15; red and blue are expected
      // to be 0. A constant of 0x004000, for example, would give green 64.
      const QColor background(0, (kStartBackgroundColour >> 8) & 255, 0);
      // Nothing is loaded, so every pixel must have the background colour, in the JPEG as well.
      QCOMPARE(CountColour(saved, background), saved.width() * saved.height());
    }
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
    // Always 128 pixels, whatever the screen's scale factor, unlike the normal size.
    QCOMPARE(QImage(path).size(), QSize(128, 128));
    QCOMPARE(view->size(), before);
    // The frame is measured as well as the widget, since the widget could have its old size back
    // while the drawing is still 128 pixels wide.
    QCOMPARE(ViewFrame(window).size(), before * DeviceScale(window));
  }

  void cancelWritesNothing() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    const QSize before = Find<QOpenGLWidget>(window, "pnlOpenGL")->size();
    const QStringList files = QDir(dir_.path()).entryList();
    // The empty name stands for a dialog that was cancelled. The small size is tried too, as it
    // must not leave the view shrunk.
    for (const char* item : {"miNormalSize", "miSmall"}) SaveThroughMenu(window, item, "");
    QCOMPARE(QDir(dir_.path()).entryList(), files);
    QCOMPARE(Find<QOpenGLWidget>(window, "pnlOpenGL")->size(), before);
  }

  void fileTypeFollowsTheName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");  // empty: refused
    QTest::addColumn<QString>("type");
    const QString jpeg = "JPEG Image (*.jpg)";
    const QString bmp = "BMP Image (*.bmp)";
    const QString png = "PNG Image (*.png)";
    QTest::addRow("jpg") << "a.jpg" << jpeg << "a.jpg" << "JPEG";
    QTest::addRow("JPEG in capitals") << "a.JPEG" << jpeg << "a.JPEG" << "JPEG";
    // The typed extension decides, here and in the next row; the filter is used only for names
    // without one.
    QTest::addRow("png under the JPEG filter") << "a.png" << jpeg << "a.png" << "PNG";
    QTest::addRow("bmp") << "a.bmp" << png << "a.bmp" << "BMP";
    QTest::addRow("no extension, JPEG") << "a" << jpeg << "a.jpg" << "JPEG";
    QTest::addRow("no extension, BMP") << "a" << bmp << "a.bmp" << "BMP";
    QTest::addRow("no extension, PNG") << "a" << png << "a.png" << "PNG";
    // Only the file's own name is searched for an extension: the ".jpg" of the folder must not
    // count, so the filter adds ".bmp".
    QTest::addRow("a dot in the directory only") << "dir.jpg/a" << bmp << "dir.jpg/a.bmp" << "BMP";
    QTest::addRow("gif refused") << "a.gif" << jpeg << "" << "";
  }

  void fileTypeFollowsTheName() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QString, type);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    // Measured once, before the loop, so the expected size does not depend on what an earlier save
    // did to the view.
    const QSize view = Find<QOpenGLWidget>(window, "pnlOpenGL")->size() * DeviceScale(window);
    for (const auto& [item, size] :
         {std::pair{"miNormalSize", view - QSize(1, 1)}, std::pair{"miSmall", QSize(128, 128)}}) {
      // A new folder for each menu entry; in a shared one the second save would find the first
      // one's file and ask about replacing it.
      QTemporaryDir files;
      QVERIFY(QDir(files.path()).mkpath("dir.jpg"));
      const QStringList before = QDir(files.path()).entryList();
      SaveThroughMenu(window, item, files.filePath(typed), filter);
      if (written.isEmpty()) {
        QCOMPARE(QDir(files.path()).entryList(), before);
        QCOMPARE(ui.Messages.size(), size_t(1));
        // The refusal has to name all three formats the user can choose from.
        for (const char* format : {"JPEG", "PNG", "BMP"})
          QVERIFY(QString::fromStdString(ui.Messages[0]).contains(format));
        // The second menu entry expects exactly one message again, and the end of the test expects
        // none.
        ui.Messages.clear();
        continue;
      }
      const QString path = files.filePath(written);
      QCOMPARE(FileType(path), type);
      // The type is passed on so that the picture is read as that format, and not as one guessed
      // from its name.
      QCOMPARE(QImage(path, type.toLatin1()).size(), size);
    }
    QVERIFY(ui.Questions.empty());
    QVERIFY(ui.Messages.empty());
    // The system's own dialog, Windows' above all, would add the filter's
    // extension to a name that has another one.
    QVERIFY(Find<QFileDialog>(window, "sdJPG")->testOption(QFileDialog::DontUseNativeDialog));
  }

  // The question comes after the name is complete, so a name typed without
  // its extension is asked about too.
  void replacingAFileAsksFirst_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("type");  // of the file replacing it
    QTest::addColumn<bool>("yes");
    const QString bmp = "BMP Image (*.bmp)";
    QTest::addRow("Normal size, yes") << "miNormalSize" << "old.bmp" << bmp << "old.bmp" << "BMP"
                                      << true;
    // The name typed is "old", but the file at risk is "old.bmp": the question must be about the
    // completed name.
    QTest::addRow("Normal size, no") << "miNormalSize" << "old" << bmp << "old.bmp" << "BMP"
                                     << false;
    QTest::addRow("128x128, yes") << "miSmall" << "old" << bmp << "old.bmp" << "BMP" << true;
    QTest::addRow("128x128, no") << "miSmall" << "old.bmp" << bmp << "old.bmp" << "BMP" << false;
    // No filter is chosen for glTF, so the dialog's default applies and "old" becomes "old.glb".
    QTest::addRow("glTF, yes") << "miExportGltf" << "old" << "" << "old.glb" << "glTF" << true;
    QTest::addRow("glTF, no") << "miExportGltf" << "old.glb" << "" << "old.glb" << "glTF" << false;
  }

  void replacingAFileAsksFirst() {
    QFETCH(QString, item);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, existing);
    QFETCH(QString, type);
    QFETCH(bool, yes);
    QTemporaryDir files;
    const QString path = files.filePath(existing);
    // Starts like none of the types FileType knows, so finding the expected type afterwards proves
    // that the file was replaced.
    const QByteArray old = "the user's own file, not a picture";
    WriteFile(path, old);
    ScriptedInteraction ui;
    ui.TrailerAnswer = yes;  // the answer to every Yes/No question
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    const QSize view = Find<QOpenGLWidget>(window, "pnlOpenGL")->size();
    // Only a loaded vehicle can be exported.
    if (item == "miExportGltf") {
      OpenThroughDialog(window, "btnOpen", KARVELO_DEMO_VAN);
      // The load's own question would otherwise stand before the one compared below.
      ui.Questions.clear();
    }

    SaveThroughMenu(window, item.toLatin1().constData(), files.filePath(typed), filter);
    // The question gives the file's name without its folder.
    QCOMPARE(ui.Questions, std::vector<std::string>{existing.toStdString() +
                                                    " already exists.\nDo you want to replace it?"});
    if (yes) {
      QCOMPARE(FileType(path), type);
    } else {
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), old);
    }
    // No second file may be left, neither a plain "old" without extension nor a temporary one.
    QCOMPARE(QDir(files.path()).entryList(QDir::Files), QStringList{existing});
    // Holds for the 128x128 rows too: whether the answer is yes or no, the view must have its size
    // back.
    QCOMPARE(Find<QOpenGLWidget>(window, "pnlOpenGL")->size(), view);
    QVERIFY(ui.Messages.empty());
  }

  void writeErrorIsShown() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    // The folder "missing" is never made, so every write fails. SaveScreenshot is called directly,
    // without the dialog, once for each file type.
    for (const char* name : {"missing/shot.jpg", "missing/shot.bmp", "missing/shot.png"})
      window.SaveScreenshot(dir_.filePath(name).toStdString());
    // One message per failed file, so no format fails silently.
    QCOMPARE(ui.Messages.size(), size_t(3));
    for (const std::string& message : ui.Messages) QVERIFY(!message.empty());
  }
};

int RunMainwindowScreenshotsTests(int argc, char** argv) {
  MainwindowScreenshotsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowScreenshotsTest.moc"
