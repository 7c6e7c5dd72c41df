// The main window's view: what it draws, and how the mouse, the reset
// button, the view check boxes, the colour swatch and the object list
// change it.

#include <QCheckBox>
#include <QLabel>
#include <QColorDialog>
#include <QListWidget>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "AppTests.h"
#include "ViewTesting.h"
#include "WindowTesting.h"
#include "app/Mainwindow.h"
#include "core/ScriptedInteraction.h"

namespace {

// The background before any colour is chosen or dimmed. It, kTexel and the red of highlight and
// axis lie further apart than the tolerance of 2 in at least one channel, so a pixel never counts
// as two of them.
const QColor kClearColour(0, 76, 0);
const QColor kTexel(255, 255, 128);

// The camera value a drag is expected to change.
float CameraValue(const CCamera& camera, const QString& name) {
  // Built anew on each call, so it holds the camera's values of that moment. A name outside this
  // list makes at() throw, so a new data row may need an entry here.
  const std::map<QString, float> values = {
      {"RotX", camera.RotX}, {"RotY", camera.RotY},   {"CamX", camera.CamX},  {"CamY", camera.CamY},
      {"CamZ", camera.CamZ}, {"AxisX", camera.AxisX}, {"AxisZ", camera.AxisZ}};
  return values.at(name);
}

// Sends one press event per button in the set, left before right, so a drag with both buttons
// reaches the view as two presses. Release keeps the same order.
void Press(QWidget* view, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, QPoint at) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
    if (buttons.testFlag(button)) QTest::mousePress(view, button, keys, at);
}

void Release(QWidget* view, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, QPoint at) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
    if (buttons.testFlag(button)) QTest::mouseRelease(view, button, keys, at);
}

// Runs `act` on the colour dialog when it comes up; reports what it showed.
void AnswerColourDialog(QColor& shown, std::function<void(QColorDialog&)> act) {
  // Must be set up before the click that opens the dialog, because that click does not return
  // while the modal dialog runs. `shown` is held by reference and has to outlive the dialog.
  WhenModalShown([&shown, act = std::move(act)](QWidget& modal) {
    auto* dialog = qobject_cast<QColorDialog*>(&modal);
    if (!dialog) qFatal("expected the colour dialog, got %s", modal.metaObject()->className());
    // Read before `act` runs, since `act` changes the dialog's current colour.
    shown = dialog->currentColor();
    act(*dialog);
  });
}

}  // namespace

// QTest runs the private slots, and a slot with a partner ending in _data once for each of its
// rows. Every test builds its own ScriptedInteraction and window, the interaction first because
// the window is given a reference to it. What the tests share is the quad archive, written once
// and afterwards only read.
class MainwindowViewTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString quad_;

  // Shows the one-quad vehicle from the front, light off; false when the
  // view does not show its texture.
  bool ShowQuad(TFrmMain& window) {
    // The window has to be on screen with a valid GL view before anything is loaded or compared.
    // LookAtQuad then puts the quad's middle at the view's centre, so one pixel there tells
    // whether the texture arrived.
    if (!ShowAndWait(window)) return false;
    OpenThroughDialog(window, "btnOpen", quad_);
    LookAtQuad(window);
    return Near(CentreColour(window), kTexel);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    quad_ = dir_.filePath("quad.ar");
    // One mesh, one texture name and one paintjob. The extra entry carries the picture for the
    // texture name "body", in a single colour, so it does not matter which texel the centre pixel
    // hits.
    WriteQuadVehicle(quad_, {"BODY_H"}, {"body"}, 1, {{"texture/body.tga", SolidTga(kTexel)}});
  }

  void demoVanIsDrawn() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    const QImage empty = ViewFrame(window);
    // With no vehicle loaded and the light on, every pixel is background, which gives the later
    // count its meaning.
    QCOMPARE(CountColour(empty, kClearColour), int(empty.width() * empty.height()));

    OpenThroughDialog(window, "btnOpen", KARVELO_DEMO_VAN);
    QCOMPARE(ui.ModelLists.size(), size_t(1));
    const QImage van = ViewFrame(window);
    // The van fills a good part of the view from the start.
    QVERIFY2(CountColour(van, kClearColour) < van.width() * van.height() * 9 / 10,
             "the view shows little besides the background");
  }

  // While a load changes the models the view draws none of them: it keeps
  // the frame it has, or shows none where the toolkit gives it a new buffer
  // as the busy panel appears over it. A camera moved meanwhile shows once
  // the load has ended.
  void busyLeavesThePreviousFrame() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowQuad(window));
    const QImage before = ViewFrame(window);
    window.Session().SetBusy(true);
    // Moves the camera while busy, so that a view which wrongly drew the models would give a
    // picture unlike `before`.
    window.Renderer.CamX += 0.25f;
    const QImage busy = ViewFrame(window);
    QVERIFY(!Find<QLabel>(window, "pnlInfo")->isHidden());
    window.Session().SetBusy(false);
    // Rules out the one bad case, the quad drawn at its new place: that frame would differ from
    // `before` and still hold texture pixels.
    QVERIFY(busy == before || CountColour(busy, kTexel) == 0);
    const QImage after = ViewFrame(window);
    // A shift of 0.25 is less than half the unit quad's width, so part of the quad must still be
    // in view.
    QVERIFY(after != before && CountColour(after, kTexel) > 0);
  }

  // A load runs aside: the view goes on drawing the model it has, as the
  // person moves it, while the busy panel names the stage.
  void viewDrawsDuringALongLoad() {
    ScriptedInteraction ui;
    // Stays false for the load inside ShowQuad and is set just before the second one, so only that
    // load is drawn out. The lambda holds both flags by reference, so they are declared before the
    // window.
    bool slow = false;
    // Atomic because the load sets it on its own thread while the timer's handler reads it.
    std::atomic<bool> loading = false;
    const auto load = [&](const TMyZIP& archive, C3DModel& model, int slot,
                          const LoadRequest& request, UserInteraction& asked,
                          TextureStore& store) {
      if (slow) {
        loading = true;
        request.SetBusy(true);
        // Far longer than the 300 ms of the timer below, which leaves the view over a second to
        // show the moved camera before the load ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        request.SetBusy(false);
      }
      LoadResult result = LoadModel(archive, model, slot, request, asked, store);
      loading = false;
      return result;
    };
    TFrmMain window({}, ui, load);
    QVERIFY(ShowQuad(window));
    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    const QImage before = SettledOnScreen(*view);

    bool drawnDuringLoad = false;
    QString panel;
    // Started before the dialog is opened, because the checks follow directly on
    // OpenThroughDialog: the handler has to run in the event loop inside that call.
    QTimer::singleShot(300, &window, [&] {
      panel = Find<QLabel>(window, "pnlInfo")->text();
      window.Renderer.CamX += 0.25f;
      view->update();
      // The order matters: `loading` is read after the wait, so a change that reaches the screen
      // only once the load is over does not count.
      drawnDuringLoad = ScreenChangesFrom(*view, before) && loading;
    });
    slow = true;
    OpenThroughDialog(window, "btnOpen", quad_);
    QVERIFY(drawnDuringLoad);
    QVERIFY2(panel.startsWith("Please wait... "), qPrintable(panel));
    // The camera may have been moved by the timer, so the quad need not cover the centre; texture
    // pixels anywhere will do.
    QVERIFY(Near(CentreColour(window), kTexel) || CountColour(ViewFrame(window), kTexel) > 0);
  }

  void firstFrameAndResetShowTheResetCamera() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    // The first pass checks the camera the window starts with, the second the same values after a
    // drag and a click on the reset button.
    for (bool afterDrag : {false, true}) {
      if (afterDrag) {
        auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
        Press(view, Qt::LeftButton | Qt::RightButton, Qt::ControlModifier, {50, 50});
        QTest::mouseEvent(QTest::MouseMove, view, Qt::NoButton, Qt::ControlModifier, {90, 20});
        Release(view, Qt::LeftButton | Qt::RightButton, Qt::ControlModifier, {90, 20});
        // Proves that the drag did move the axis; otherwise the zero checked after the reset would
        // say nothing.
        QVERIFY(window.Renderer.AxisX != 0.0f);
        QTest::mouseClick(Find<QPushButton>(window, "btnReset"), Qt::LeftButton);
      }
      const CCamera& camera = window.Renderer;
      QCOMPARE(camera.RotX, 20.0f);
      QCOMPARE(camera.RotY, 145.0f);
      // QCOMPARE allows floats a relative difference, which shrinks to nothing at zero: the values
      // expected to be 0 must be exactly 0.
      QCOMPARE(camera.RotZ, 0.0f);
      QCOMPARE(camera.CamScale, 1.0f);
      QCOMPARE(camera.CamX, 0.3f);
      QCOMPARE(camera.CamY, -0.4f);
      QCOMPARE(camera.CamZ, -7.0f);
      QCOMPARE(camera.AxisX, 0.0f);
      QCOMPARE(camera.AxisY, 0.0f);
      QCOMPARE(camera.AxisZ, 0.0f);
    }
  }

  // Each row gives absolute positions in the view, not steps, and the one camera value to check
  // afterwards. A row needs at least one move, as the button is released at the last position.
  void mouseDragMovesTheCamera_data() {
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QList<QPoint>>("moves");  // from a press at (100, 100)
    QTest::addColumn<QString>("value");
    QTest::addColumn<float>("expected");
    const Qt::MouseButtons left = Qt::LeftButton;
    const Qt::KeyboardModifiers none;
    // From the camera of LookAtQuad.
    QTest::addRow("left, 10 px right turns about Y")
        << left << none << QList<QPoint>{{110, 100}} << "RotY" << 10.0f;
    // Together with the next row this pins down the rounding: 3 px in one move give 1 degree, but
    // three moves of 1 px give 0, so what is left of a degree is not carried to the next move.
    QTest::addRow("left, 3 px down in one move tilts 1 degree")
        << left << none << QList<QPoint>{{100, 103}} << "RotX" << 1.0f;
    QTest::addRow("left, 1 px down per move never tilts")
        << left << none << QList<QPoint>{{100, 101}, {100, 102}, {100, 103}} << "RotX" << 0.0f;
    // From CamZ -2, 10 px at 0.1 each give -1.
    QTest::addRow("right, 10 px down comes nearer") << Qt::MouseButtons(Qt::RightButton) << none
                                                    << QList<QPoint>{{100, 110}} << "CamZ" << -1.0f;
    // From CamY -0.5, 10 px up at 0.01 each give -0.4.
    QTest::addRow("both buttons, 10 px up moves the camera")
        << (Qt::LeftButton | Qt::RightButton) << none << QList<QPoint>{{100, 90}} << "CamY"
        << -0.4f;
    // The axis starts at 0 and goes to -0.1 for 10 px to the right, the opposite way to the mouse.
    QTest::addRow("Ctrl and both buttons move the models against the axis")
        << (Qt::LeftButton | Qt::RightButton) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QList<QPoint>{{110, 100}} << "AxisX" << -0.1f;
  }

  void mouseDragMovesTheCamera() {
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QString, value);
    QFETCH(float, expected);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowQuad(window));
    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    // Taken before the press, so that any repaint caused by the drag shows as a difference.
    const QImage before = SettledOnScreen(*view);

    Press(view, buttons, keys, {100, 100});
    QVERIFY(window.CameraControl.MouseDown);
    // One event per position, since the tilt depends on how the way is split into moves.
    for (QPoint to : moves) QTest::mouseEvent(QTest::MouseMove, view, Qt::NoButton, keys, to);
    Release(view, buttons, keys, moves.last());
    QVERIFY(!window.CameraControl.MouseDown);
    QCOMPARE(CameraValue(window.Renderer, value), expected);
    // Only the drag that never tilts leaves the picture as it was.
    const bool turnedOrMoved = !(value == "RotX" && expected == 0.0f);
    // Waiting for a change in the row that never tilts would only run into the timeout and fail.
    if (turnedOrMoved) QVERIFY(ScreenChangesFrom(*view, before));
  }

  void wheelNotchComesNearer() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowQuad(window));
    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    const QImage before = SettledOnScreen(*view);
    const QPointF at(100, 100);
    // An angle delta of 120 is one notch of a common wheel; the pixel delta is left empty.
    // sendEvent delivers it at once, so CamZ can be checked on the next line: -2 + 1 = -1.
    QWheelEvent notch(at, view->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &notch);
    // As a 10-pixel drag down with the right button.
    QCOMPARE(window.Renderer.CamZ, -1.0f);
    QVERIFY(ScreenChangesFrom(*view, before));
  }

  // The axis box is enabled only with the light off, and the axis is drawn only when that box is
  // checked as well, which it is from the start.
  void viewCheckBoxes_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("axisEnabled");
    QTest::addColumn<bool>("axisDrawn");
    QTest::addRow("light on") << QStringList{} << false << false;
    QTest::addRow("light off") << QStringList{"cbLight"} << true << true;
    QTest::addRow("light off, axis unchecked")
        << QStringList{"cbLight", "cbShowAxis"} << true << false;
    QTest::addRow("light off and on again") << QStringList{"cbLight", "cbLight"} << false << false;
    QTest::addRow("solid background") << QStringList{"cbSolid"} << false << false;
  }

  void viewCheckBoxes() {
    QFETCH(QStringList, clicks);
    QFETCH(bool, axisEnabled);
    QFETCH(bool, axisDrawn);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    const QImage before = SettledOnScreen(*view);
    // The order of the clicks counts: click() does nothing on a disabled box, so cbLight has to
    // come before cbShowAxis.
    for (const QString& box : clicks) Find<QCheckBox>(window, qPrintable(box))->click();
    QCOMPARE(Find<QCheckBox>(window, "cbShowAxis")->isEnabled(), axisEnabled);
    if (axisDrawn) QVERIFY(ScreenChangesFrom(*view, before));
    const QImage frame = ViewFrame(window);
    QCOMPARE(CountColour(frame, Qt::red) > 0, axisDrawn);
    // No vehicle is loaded, so any pixel unlike the background belongs to the axis; without it the
    // whole frame must be background.
    QCOMPARE(CountColour(frame, kClearColour) < frame.width() * frame.height(), axisDrawn);
  }

  void nightTexturesDimTheBackground() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    auto* night = Find<QCheckBox>(window, "cbNight");
    auto* dark = Find<QCheckBox>(window, "cbDark");
    auto* swatch = Find<QWidget>(window, "pnlBackground");
    // The box starts unchecked: the first click turns night textures on, the second off again.
    for (bool checked : {true, false}) {
      night->click();
      QCOMPARE(dark->isEnabled(), checked);
      // A tenth of the brightness, the swatch unchanged.
      const QColor expected = checked ? QColor(0, 8, 0) : kClearColour;
      // 76 / 10 = 7.6, which rounds to 8.
      QVERIFY2(Near(CentreColour(window), expected, 1), qPrintable(CentreColour(window).name()));
      QCOMPARE(swatch->palette().color(QPalette::Window), kClearColour);
    }
    QVERIFY(ui.Messages.empty());
  }

  void backgroundColourSwatch() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    auto* swatch = Find<QWidget>(window, "pnlBackground");
    auto* dialog = Find<QColorDialog>(window, "cdColor");
    QCOMPARE(dialog->currentColor(), kClearColour);
    // Night textures go on before a colour is chosen, so the steps below can tell the chosen
    // colour from the dimmed one.
    Find<QCheckBox>(window, "cbNight")->click();

    QColor shown;
    const QColor chosen(200, 100, 50);
    AnswerColourDialog(shown, [chosen](QColorDialog& d) {
      d.setCurrentColor(chosen);
      d.accept();
    });
    QTest::mouseClick(swatch, Qt::LeftButton);
    // The dialog opens with the full colour, not with the dimmed one the view shows at this point.
    QCOMPARE(shown, kClearColour);
    QCOMPARE(swatch->palette().color(QPalette::Window), chosen);
    // Full brightness although night textures are on, until a check box runs.
    QVERIFY(Near(CentreColour(window), chosen));
    Find<QCheckBox>(window, "cbSolid")->click();
    // The check box brings the dimming back: 200, 100, 50 become 20, 10, 5. The swatch keeps the
    // full colour.
    QVERIFY(Near(CentreColour(window), QColor(20, 10, 5), 1));
    QCOMPARE(swatch->palette().color(QPalette::Window), chosen);

    // A cancelled dialog must leave no trace: blue is set before the reject, yet swatch, view and
    // the dialog's own colour have to stay at the earlier choice.
    AnswerColourDialog(shown, [](QColorDialog& d) {
      d.setCurrentColor(Qt::blue);
      d.reject();
    });
    QTest::mouseClick(swatch, Qt::LeftButton);
    QCOMPARE(shown, chosen);
    QCOMPARE(swatch->palette().color(QPalette::Window), chosen);
    QCOMPARE(dialog->currentColor(), chosen);
    QVERIFY(Near(CentreColour(window), QColor(20, 10, 5), 1));
  }

  void objectListDecidesWhatIsDrawn_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QColor>("centre");
    QTest::addRow("click selects: highlight") << "click" << QColor(Qt::red);
    QTest::addRow("keyboard selects: highlight") << "key down" << QColor(Qt::red);
    QTest::addRow("space unchecks: hidden") << "space" << kClearColour;
    QTest::addRow("check mark removed: hidden") << "uncheck" << kClearColour;
  }

  void objectListDecidesWhatIsDrawn() {
    QFETCH(QString, action);
    QFETCH(QColor, centre);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowQuad(window));
    auto* list = Find<QListWidget>(window, "lbObjects");
    QListWidgetItem* body = list->item(0);
    list->setFocus();
    // Makes the item current without selecting it, so the space key has an item to act on and no
    // highlight comes first.
    if (action == "space") list->setCurrentItem(body, QItemSelectionModel::NoUpdate);
    auto* view = Find<QOpenGLWidget>(window, "pnlOpenGL");
    // What the screen shows lags behind the drawing, more so on a loaded or
    // instrumented build: wait for the textured quad to be presented first,
    // so that reaching the expected colour afterwards proves a repaint.
    const auto centreOnScreen = [view] {
      const QImage shown = OnScreen(*view);
      return shown.pixelColor(shown.rect().center());
    };
    QVERIFY2(QTest::qWaitFor([&] { return Near(centreOnScreen(), kTexel); }, 5000),
             qPrintable(centreOnScreen().name()));
    // Mouse events of an item view go to its viewport, and visualItemRect is in the viewport's
    // coordinates. The middle of the row is clear of the check mark at its edge.
    if (action == "click")
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(body).center());
    if (action == "key down") QTest::keyClick(list, Qt::Key_Down);
    if (action == "space") QTest::keyClick(list, Qt::Key_Space);
    // Changes the item from code, without mouse or keyboard, so the view has to follow the item's
    // state and not just the input.
    if (action == "uncheck") body->setCheckState(Qt::Unchecked);
    QVERIFY2(QTest::qWaitFor([&] { return Near(centreOnScreen(), centre); }, 5000),
             qPrintable(centreOnScreen().name()));
  }
};

// Returns nonzero when a test failed. The archive's temporary folder goes with `test` at the end.
int RunMainwindowViewTests(int argc, char** argv) {
  MainwindowViewTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowViewTest.moc"
