// The main window before and without any load: its controls, the command
// line, the object list and the view.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppTests.h"
#include "WindowTesting.h"
#ifndef _WIN32
#include "X11Title.h"
#endif
#include "app/Mainwindow.h"
#include "core/ScriptedInteraction.h"
#include "core/Version.h"

// Builds a real TFrmMain in each test and compares its widgets, looked up by object name, with
// fixed expectations. Slots ending in _data fill a table, and Qt Test runs the slot of the same
// name once per row. The window and its ScriptedInteraction are local to each test, so no widget
// state carries over; the interaction is declared first and so outlives the window that uses it.
// Tests that need pixels, popups or a native title show the window and wait for exposure, while
// the rest work on a window that was never shown.
class MainwindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The ampersand marks the mnemonic key and is part of what text() returns, so captions are
  // listed with it. The three rows with false are the buttons that work on textures, which have
  // nothing to act on before a load.
  void initialControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("btnOpen") << "btnOpen"
                             << "&Open model..." << true;
    QTest::addRow("btnClearModel") << "btnClearModel"
                                   << "Clear" << true;
    QTest::addRow("miOpenBackground") << "miOpenBackground"
                                      << "Open &background..." << true;
    QTest::addRow("btnClearBg") << "btnClearBg"
                                << "Clear" << true;
    QTest::addRow("btnSelect") << "btnSelect"
                               << "&Select textures directory..." << false;
    QTest::addRow("btnReload") << "btnReload"
                               << "&Reload textures" << false;
    QTest::addRow("btnChoosePaintjob") << "btnChoosePaintjob"
                                       << "&Paintjobs" << false;
    QTest::addRow("btnReset") << "btnReset"
                              << "R&eset camera settings" << true;
    QTest::addRow("btnScreen") << "btnScreen"
                               << "Make a scree&nshot" << true;
    QTest::addRow("btnAbout") << "btnAbout"
                              << "&About..." << true;
  }

  void initialControls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    // The temporary behind qPrintable lives until the end of this statement, long enough for the
    // lookup.
    auto* button = Find<QPushButton>(window, qPrintable(name));
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->isEnabled(), enabled);
  }

  // Checked and enabled are separate columns because they vary independently: cbDark and
  // cbShowAxis start checked but disabled, while cbNight and cbSolid start unchecked but usable.
  void initialCheckBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("cbLight") << "cbLight"
                             << "Use &light" << true << true;
    QTest::addRow("cbShowAxis") << "cbShowAxis"
                                << "Show a&xis" << true << false;
    QTest::addRow("cbNight") << "cbNight"
                             << "Night textures" << false << true;
    QTest::addRow("cbDark") << "cbDark"
                            << "Dark" << true << false;
    QTest::addRow("cbSolid") << "cbSolid"
                             << "Solid background" << false << true;
  }

  void initialCheckBoxes() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    auto* box = Find<QCheckBox>(window, qPrintable(name));
    QCOMPARE(box->text(), caption);
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(box->isEnabled(), enabled);
  }

  void initialWindow() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QCOMPARE(window.windowTitle(), QString("Karvelo ") + kKarveloVersion);
    QCOMPARE(Find<QLabel>(window, "lblPolygons")->text(), "Polygons count: 0");
    QCOMPARE(Find<QLabel>(window, "lblResolution")->text(), "Resolution: 0x0");
    QCOMPARE(Find<QListWidget>(window, "lbObjects")->count(), 0);
    // isHidden() is true only for a widget that is hidden itself. isVisible() would prove nothing
    // here, as every child of a window not yet shown is invisible.
    QVERIFY(Find<QLabel>(window, "pnlInfo")->isHidden());
    QCOMPARE(Find<QLabel>(window, "pnlInfo")->text(), "Please wait...");
    // The timer exists even when no file was given; what the command line decides is whether it
    // runs.
    QVERIFY(!Find<QTimer>(window, "autoLoad")->isActive());
    QVERIFY(!window.IsBusy());
    QVERIFY(!window.CameraControl.MouseDown);
    QVERIFY(!window.Session().DebugMode);
    QVERIFY(window.Session().TexturesDir().empty());
    QVERIFY(ui.Messages.empty());

    auto* swatch = Find<QWidget>(window, "pnlBackground");
    QCOMPARE(swatch->toolTip(), "Background color");
    // The swatch shows the same colour that viewClearsToTheBackgroundColour expects in the
    // rendered frame, so a new default has to change in both tests.
    QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0, 76, 0));

    QStringList items;
    // The texts are gathered in menu order, so moving an action fails the comparison just as
    // renaming it does.
    for (QAction* item : Find<QMenu>(window, "pmScreenshot")->actions()) items << item->text();
    QCOMPARE(items, QStringList({"Normal size", "128x128", "Export as glTF..."}));
  }

#ifndef _WIN32
  // Asks the X server's side instead of windowTitle(), because Qt can append the application
  // display name to the title it gives the platform while windowTitle() stays unchanged. The
  // window must be exposed first so that the native window exists.
  void x11TitleIsTheCaptionAlone() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(X11Title(window), QString("Karvelo ") + kKarveloVersion);
  }
#endif

  void screenshotButtonOpensItsMenu_data() {
    QTest::addColumn<bool>("rightClick");
    QTest::addRow("click") << false;
    QTest::addRow("context menu") << true;
  }

  // Both ways of asking for the menu must show the same pmScreenshot object. The check after the
  // click is reached with the menu still open, so the button has to open it without waiting for a
  // choice.
  void screenshotButtonOpensItsMenu() {
    QFETCH(bool, rightClick);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* button = Find<QPushButton>(window, "btnScreen");
    auto* menu = Find<QMenu>(window, "pmScreenshot");
    if (rightClick) {
      const QPoint at = button->rect().center();
      // The event carries the point twice, in the button's coordinates and in screen coordinates,
      // and the two must agree for a handler that places the menu by either.
      QContextMenuEvent request(QContextMenuEvent::Mouse, at, button->mapToGlobal(at));
      // sendEvent delivers at once, so the menu can be checked without running the event loop.
      QCoreApplication::sendEvent(button, &request);
    } else {
      QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(menu->isVisible());
    // Closes the popup, which would otherwise still be open while the window is torn down.
    menu->hide();
  }

  // The dialog belongs to the window from construction on, so its settings can be read without
  // opening it. The default suffix completes a name typed without one: "van" becomes "van.ar".
  void openDialogAcceptsExistingArchivesOnly() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    auto* dialog = Find<QFileDialog>(window, "odModel");
    QCOMPARE(dialog->nameFilters(),
             (QStringList{"AR Archive (*.ar)", "glTF model, packed to preview (*.glb *.gltf)"}));
    QCOMPARE(dialog->defaultSuffix(), "ar");
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
  }

  // A name typed quickly and taken with Enter can close the dialog while its
  // completion list is open; the list is a window of its own and would stay.
  void noCompletionListOutlivesTheOpenDialog() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dialog = Find<QFileDialog>(window, "odModel");
    // A native dialog has no Qt children, so the search for completers below would find nothing in
    // it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QList<QWidget*> lists;
    // Registered before the click, because the click does not return until the modal dialog has
    // closed. The lambda fills the list by reference, which is sound since it runs during that
    // click.
    WhenModalShown([&lists](QWidget& modal) {
      for (QCompleter* completer : modal.findChildren<QCompleter*>()) {
        // Opens the completion list by hand, which gives the state that fast typing would produce
        // without depending on its timing.
        completer->popup()->show();
        lists << completer->popup();
      }
      // The cast is needed because reject() belongs to QDialog and the callback receives a plain
      // QWidget.
      static_cast<QDialog&>(modal).reject();
    });
    Find<QPushButton>(window, "btnOpen")->click();
    // Without this check the loop below would pass with no list to look at.
    QVERIFY(!lists.isEmpty());
    for (QWidget* list : lists) QVERIFY(!list->isVisible());
  }

  // Walks the focus chain once round from btnOpen and compares the order of the named controls.
  // Labels, containers and other widgets in the chain are passed over, so adding one does not
  // break the test.
  void tabOrderFollowsTheColumn() {
    const QStringList expected = {"btnOpen",   "btnClearModel", "miOpenBackground",  "btnClearBg",
                                  "btnSelect", "btnReload",     "btnChoosePaintjob", "btnReset",
                                  "btnScreen", "cbLight",       "cbShowAxis",        "cbNight",
                                  "cbDark",    "cbSolid",       "btnAbout",          "lbObjects"};
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QStringList order;
    QWidget* first = Find<QWidget>(window, "btnOpen");
    QWidget* widget = first;
    do {
      if (expected.contains(widget->objectName())) order << widget->objectName();
      widget = widget->nextInFocusChain();
    } while (widget != first && order.size() < 2 * expected.size());
    QCOMPARE(order, expected);
  }

  // The rows pin two rules: "-debug" is matched with its case, and a file is loaded only when it
  // is the first argument. So {"missing.ar", "van.ar"} starts no load although van.ar exists.
  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("existing");  // a file made in the working directory
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("autoLoad");
    QTest::addRow("none") << QStringList{} << "" << false << false;
    QTest::addRow("-debug") << QStringList{"-debug"} << "" << true << false;
    // The switch takes the first place, so the file after it is not loaded even though it exists.
    QTest::addRow("-debug before a file")
        << QStringList{"-debug", "van.ar"} << "van.ar" << true << false;
    QTest::addRow("-DEBUG, no such file") << QStringList{"-DEBUG"} << "" << false << false;
    // In upper case the argument is no switch but an ordinary file name, and it loads because a
    // file of that name is there.
    QTest::addRow("-DEBUG names a file") << QStringList{"-DEBUG"} << "-DEBUG" << false << true;
    QTest::addRow("existing file") << QStringList{"van.ar"} << "van.ar" << false << true;
    QTest::addRow("file after something else")
        << QStringList{"missing.ar", "van.ar"} << "van.ar" << false << false;
    // The path exists but is a directory, so existence alone is not enough to start a load.
    QTest::addRow("a directory") << QStringList{"."} << "" << false << false;
  }

  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, existing);
    QFETCH(bool, debug);
    QFETCH(bool, autoLoad);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two bytes are enough, since the event loop is not run here and the timer never gets to fire.
    if (!existing.isEmpty()) WriteFile(dir.filePath(existing), "PK");
    const QString previous = QDir::currentPath();
    // Relative names are resolved while the window is constructed, so the working directory is
    // changed just for that. It is restored before the comparisons because a failing one returns
    // from the test at once, which would leave the process in a directory about to be deleted.
    QDir::setCurrent(dir.path());

    ScriptedInteraction ui;
    TFrmMain window(arguments, ui);
    QDir::setCurrent(previous);

    QCOMPARE(window.Session().DebugMode, debug);
    QCOMPARE(Find<QTimer>(window, "autoLoad")->isActive(), autoLoad);
    // Debug mode announces itself with one message during construction; in the other rows the
    // window must stay silent.
    const std::vector<std::string> messages =
        debug ? std::vector<std::string>{"DEBUG Mode Enabled"} : std::vector<std::string>{};
    QCOMPARE(ui.Messages, messages);
  }

  void autoLoadFiresOnceAfterAShortDelay() {
    QTemporaryDir dir;
    const QString path = dir.filePath("van.ar");
    WriteFile(path, "PK");
    ScriptedInteraction ui;
    int loads = 0;
    // The third argument takes the place of the real loader. It counts its calls and returns an
    // empty result, so the file needs no valid archive content.
    TFrmMain window(
        {path}, ui,
        [&](const TMyZIP&, C3DModel&, int, const LoadRequest&, UserInteraction&, TextureStore&) {
          ++loads;
          return LoadResult{};
        });
    auto* timer = Find<QTimer>(window, "autoLoad");
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 100);
    // Construction only starts the timer; the load itself waits for the event loop.
    QCOMPARE(loads, 0);
    QVERIFY(RunAutoLoad(window));
    QCOMPARE(loads, 1);
    QVERIFY(!timer->isActive());
  }

  // A mesh starts unchecked when its name contains, in either case, light, hitch, _l, _m, _vl, brn
  // or srn. The match may sit anywhere in the name: "body_low" is unchecked because of its "_l",
  // while "wheel" has an l without the underscore and stays checked.
  void objectListCheckRule_data() {
    QTest::addColumn<QString>("mesh");
    QTest::addColumn<bool>("checked");
    QTest::addRow("plain body") << "BODY_H" << true;
    QTest::addRow("wheel") << "wheel_fl" << true;
    QTest::addRow("light, upper case") << "HEADLIGHT_H" << false;
    QTest::addRow("light, mixed case") << "Light" << false;
    QTest::addRow("hitch") << "hitch" << false;
    QTest::addRow("hitch inside") << "TrailerHitch01" << false;
    QTest::addRow("_l suffix") << "WHL_L" << false;
    QTest::addRow("_l inside a word") << "body_low" << false;
    QTest::addRow("_m") << "mirror_M" << false;
    QTest::addRow("_vl") << "door_VL" << false;
    QTest::addRow("brn") << "BRN_lamp" << false;
    QTest::addRow("srn") << "SRN_H" << false;
    QTest::addRow("l without underscore") << "wheel" << true;
    QTest::addRow("underscore elsewhere") << "door_r" << true;
    // An empty name contains none of the parts, so it is checked, and it still gets a row of its
    // own.
    QTest::addRow("empty name") << "" << true;
  }

  void objectListCheckRule() {
    QFETCH(QString, mesh);
    QFETCH(bool, checked);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    // A first mesh that is always checked puts the tested one at index 1, which shows that the
    // rule is applied per mesh and that the order is kept.
    window.Session().Vehicle().Model.Meshes.Emplace("BODY_H");
    window.Session().Vehicle().Model.Meshes.Emplace(mesh.toStdString());
    window.FillObjectList();
    auto* list = Find<QListWidget>(window, "lbObjects");
    QCOMPARE(ItemTexts(*list), QStringList({"BODY_H", mesh}));
    QCOMPARE(window.ObjectChecks(), std::vector<uint8_t>({1, checked}));
    QVERIFY(ui.Messages.empty());
  }

  void objectListFollowsTheMeshesAndTheUser() {
    ScriptedInteraction ui;
    TFrmMain window({"-debug"}, ui);
    // Drops the message that "-debug" produced during construction, so that the next comparison
    // sees just what filling the list adds.
    ui.Messages.clear();
    for (const char* name : {"body_h", "light_h", "wheel_h"})
      window.Session().Vehicle().Model.Meshes.Emplace(name);
    window.FillObjectList();
    QCOMPARE(ui.Messages, std::vector<std::string>{"DEBUG: Model OK"});

    auto* list = Find<QListWidget>(window, "lbObjects");
    // Selecting and checking are independent. Row 2 is selected and stays checked, row 0 is
    // unchecked without being selected, and row 1 was unchecked from the start by its name, which
    // gives {0, 0, 1} for both.
    list->item(2)->setSelected(true);
    list->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(window.ObjectChecks(), std::vector<uint8_t>({0, 0, 1}));
    QCOMPARE(window.ObjectSelections(), std::vector<uint8_t>({0, 0, 1}));

    // A rebuild starts from the meshes again.
    window.Session().Vehicle().Model.Meshes.Emplace("roof_h");
    // Rebuilding discards what the user did: body_h returns to checked by its name and the
    // selection of wheel_h is gone.
    window.FillObjectList();
    QCOMPARE(ItemTexts(*list), QStringList({"body_h", "light_h", "wheel_h", "roof_h"}));
    QCOMPARE(window.ObjectChecks(), std::vector<uint8_t>({1, 0, 1, 1}));
    QCOMPARE(window.ObjectSelections(), std::vector<uint8_t>({0, 0, 0, 0}));
  }

  // Fills both slots directly, without a load, then clears one at a time and checks that the other
  // keeps its mesh.
  void clearButtonsEmptyTheirSlotOnly() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    window.Session().Vehicle().Model.Meshes.Emplace("body_h");
    window.Session().Vehicle().Model.Materials.Emplace();
    window.Session().Background().Model.Meshes.Emplace("ground");
    window.Session().Background().Model.Materials.Emplace();
    window.FillObjectList();

    QTest::mouseClick(Find<QPushButton>(window, "btnClearBg"), Qt::LeftButton);
    QVERIFY(window.Session().Background().Model.Meshes.Empty());
    QVERIFY(window.Session().Background().Model.Materials.Empty());
    QCOMPARE(window.Session().Vehicle().Model.Meshes.Count(), 1);
    // The list shows the vehicle's meshes alone, so clearing the background leaves its single row
    // in place.
    QCOMPARE(Find<QListWidget>(window, "lbObjects")->count(), 1);

    // The background was emptied above and needs a mesh again, or the last check could not show
    // that clearing the vehicle spares it.
    window.Session().Background().Model.Meshes.Emplace("ground");
    QTest::mouseClick(Find<QPushButton>(window, "btnClearModel"), Qt::LeftButton);
    QVERIFY(window.Session().Vehicle().Model.Meshes.Empty());
    QVERIFY(window.Session().Vehicle().Model.Materials.Empty());
    QCOMPARE(Find<QListWidget>(window, "lbObjects")->count(), 0);
    QCOMPARE(window.Session().Background().Model.Meshes.Count(), 1);
  }

  void viewClearsToTheBackgroundColour() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    // Renders the view and reads it back; the image is null when no OpenGL context could be made.
    const QImage frame = view->grabFramebuffer();
    QVERIFY2(!frame.isNull(), "no OpenGL context: run under xvfb-run with the xcb platform");
    QCOMPARE(Find<QLabel>(window, "lblResolution")->text(),
             QString("Resolution: %1x%2").arg(view->width()).arg(view->height()));
    // One step of tolerance per channel for the float round trip.
    for (QPoint at : {QPoint(0, 0), frame.rect().center(), frame.rect().bottomRight()}) {
      const QColor pixel = frame.pixelColor(at);
      // The green channel 76 is handed to OpenGL as a float and rounded on the way back, so 75 to
      // 77 are accepted, and 0 or 1 for red and blue.
      QVERIFY2(qAbs(pixel.red()) <= 1 && qAbs(pixel.green() - 76) <= 1 && qAbs(pixel.blue()) <= 1,
               qPrintable(pixel.name()));
    }
  }

  void resizingTheWindowReportsTheViewSize() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    // Renders once before the size is noted, so that the view is laid out and initialised when the
    // resize starts.
    view->grabFramebuffer();
    const QSize before = view->size();
    window.resize(window.width() + 60, window.height() + 40);
    // The layout places the view when the resize is handled.
    QCoreApplication::processEvents();
    view->grabFramebuffer();
    // Asks for growth rather than exactly 60 by 40, because the layout decides how much of the
    // extra space the view receives. The label must then match whatever size the view got.
    QVERIFY(view->width() > before.width() && view->height() > before.height());
    QCOMPARE(Find<QLabel>(window, "lblResolution")->text(),
             QString("Resolution: %1x%2").arg(view->width()).arg(view->height()));
  }
};

// Returns Qt Test's result, which is 0 when everything passed. The arguments go through unchanged,
// so single tests can be chosen by name.
int RunMainwindowTests(int argc, char** argv) {
  MainwindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowTest.moc"
