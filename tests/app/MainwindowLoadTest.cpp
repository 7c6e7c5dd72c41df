// What the main window makes of a load: labels, object list, buttons and
// the busy panel. A scripted load stands in for the core where the outcome
// matters; the core itself runs where the window's wiring to it matters.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "AppTests.h"
#include "WindowTesting.h"
#include "app/Mainwindow.h"
#include "core/Errors.h"
#include "core/ScriptedInteraction.h"
#include "demo/ZipWriter.h"

namespace {

// One scripted load result.
struct Outcome {
  int Polygons = 0;  // 0: nothing loaded, the slot stays as it was
  // Become the model's meshes in this order. They get names only and no faces; the polygon count
  // is scripted separately.
  std::vector<std::string> Meshes;
  int Paintjobs = 1;  // entries of the first material's PaintjobNames; 0: no material
  // Handed on as LoadResult::Dashboard. The tests expect it to set the session's DashMode and, for
  // a vehicle, to keep the paintjob button off.
  bool Dash = false;
  std::string Error;  // raised after the busy state has begun
};

// What the window looked like while a load ran.
struct LoadCall {
  // 0 is the vehicle, 1 the background.
  int Slot;
  std::string ArchivePath;
  bool Busy;
  bool PanelShown;
};

// Takes the place of the core's load. Each call uses up the next of Outcomes and adds an entry to
// Calls, so tests can check both what the window passed in and what it made of the result. Window
// must be set before the first load runs, as Run looks at the window while it is busy.
class ScriptedLoads {
 public:
  std::deque<Outcome> Outcomes;
  std::vector<std::string> Unread;  // entries every load could not read
  std::vector<LoadCall> Calls;
  TFrmMain* Window = nullptr;

  TFrmMain::CoreLoad Function() {
    // The function keeps a pointer to this object, so the object must stay where it is and live as
    // long as the window can start a load.
    return [this](const TMyZIP& archive, C3DModel& model, int slot, const LoadRequest& request,
                  UserInteraction&, TextureStore&) { return Run(archive, model, slot, request); };
  }

 private:
  LoadResult Run(const TMyZIP& archive, C3DModel& model, int slot, const LoadRequest& request) {
    // front() on an empty deque is undefined, so a test must push one outcome for each load before
    // it starts it.
    const Outcome outcome = Outcomes.front();
    Outcomes.pop_front();
    // Comes before the entry in Calls, so that the entry shows the window as it is during a load:
    // busy, with the panel up.
    request.SetBusy(true);
    Calls.push_back({slot, archive.ArchiveName(), Window->IsBusy(),
                     !Find<QLabel>(*Window, "pnlInfo")->isHidden()});
    // Leaves without SetBusy(false), so the window itself has to end the busy state after an
    // error. failedLoadKeepsThePreviousVehicle checks that it does.
    if (!outcome.Error.empty()) throw KarveloError(outcome.Error);
    LoadResult result;
    result.Polygons = outcome.Polygons;
    // The model is not touched on this path, so the slot keeps its earlier vehicle.
    if (outcome.Polygons == 0) result.Failure = {LoadFailureKind::NoGeometry, kNoPkgMessage};
    if (result.Loaded()) {
      // A load that succeeds replaces what the slot held; without clearing, a second load would
      // add its meshes to the first one's.
      model.ClearMaterials();
      model.ClearMeshes();
      for (const std::string& name : outcome.Meshes) model.Meshes.Emplace(name);
      if (outcome.Paintjobs > 0) {
        CMaterial& first = model.Materials.Emplace();
        for (int i = 0; i < outcome.Paintjobs; ++i) first.PaintjobNames.Emplace("paint");
      }
      result.Dashboard = outcome.Dash;
      // Unread is shared by all outcomes and stays set, unlike the outcomes, which are used up one
      // by one.
      result.UnreadEntries = Unread;
    }
    request.SetBusy(false);
    return result;
  }
};

// A window started with an archive on the command line, and its loads scripted.
struct LoadingWindow {
  // The pointer is set only once the window is built, so no load may run inside the window's
  // constructor. Tests start it with RunAutoLoad.
  explicit LoadingWindow(const QString& archive) : window({archive}, ui, loads.Function()) {
    loads.Window = &window;
  }

  bool Enabled(const char* button) { return Find<QPushButton>(window, button)->isEnabled(); }
  QString Polygons() { return Find<QLabel>(window, "lblPolygons")->text(); }
  QString Objects() { return ItemTexts(*Find<QListWidget>(window, "lbObjects")).join(","); }
  bool PanelShown() { return !Find<QLabel>(window, "pnlInfo")->isHidden(); }

  // The order of these members matters: the window's constructor takes ui and loads.Function(), so
  // both must exist before it, and they are destroyed after it.
  ScriptedInteraction ui;
  ScriptedLoads loads;
  TFrmMain window;
};

}  // namespace

class MainwindowLoadTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString vehicle_;
  QString background_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    vehicle_ = dir_.filePath("van.ar");
    background_ = dir_.filePath("road.ar");
    // The scripted load reads no more than the archive's name, so the two letters that begin a zip
    // file are enough contents.
    WriteFile(vehicle_, "PK");
    WriteFile(background_, "PK");
  }

  // The paintjob button is expected only where there is something to choose: at least two
  // paintjobs, and no dashboard.
  void vehicleLoadUpdatesTheWindow_data() {
    QTest::addColumn<int>("paintjobs");
    QTest::addColumn<bool>("dash");
    QTest::addColumn<bool>("paintjobButton");
    QTest::addRow("one paintjob") << 1 << false << false;
    QTest::addRow("three paintjobs") << 3 << false << true;
    QTest::addRow("two paintjobs") << 2 << false << true;
    QTest::addRow("no material") << 0 << false << false;
    // The same three paintjobs that turn the button on above; the dashboard alone makes the
    // difference.
    QTest::addRow("dashboard with paintjobs") << 3 << true << false;
  }

  void vehicleLoadUpdatesTheWindow() {
    QFETCH(int, paintjobs);
    QFETCH(bool, dash);
    QFETCH(bool, paintjobButton);
    LoadingWindow w(vehicle_);
    w.loads.Outcomes.push_back({12, {"body_h", "headlight_h"}, paintjobs, dash, ""});
    QVERIFY(RunAutoLoad(w.window));

    QCOMPARE(w.loads.Calls.size(), size_t(1));
    const LoadCall& call = w.loads.Calls[0];
    QCOMPARE(call.Slot, 0);
    QCOMPARE(call.ArchivePath, vehicle_.toStdString());
    // Recorded inside the load. The same two states are checked again below, after the load, when
    // both must be off.
    QVERIFY(call.Busy && call.PanelShown);

    QCOMPARE(w.Polygons(), "Polygons count: 12");
    QCOMPARE(w.Objects(), "body_h,headlight_h");
    // One entry per mesh, in list order: body_h starts checked and headlight_h does not, so the
    // mesh's name decides its first state.
    QCOMPARE(w.window.ObjectChecks(), std::vector<uint8_t>({1, 0}));
    QVERIFY(w.Enabled("btnSelect"));
    QCOMPARE(w.Enabled("btnChoosePaintjob"), paintjobButton);
    QVERIFY(!w.Enabled("btnReload"));
    QVERIFY(!w.window.IsBusy() && !w.PanelShown());
    QCOMPARE(w.window.Session().VehiclePath(), vehicle_.toStdString());
    QVERIFY(w.ui.Messages.empty());
  }

  // Two ways to fail: an empty error gives a result without geometry, a text is thrown as an
  // exception in the middle of the load.
  void failedLoadKeepsThePreviousVehicle_data() {
    QTest::addColumn<QString>("error");
    QTest::addRow("nothing loaded") << "";
    QTest::addRow("error raised") << "Cannot open file \"van.ar\".";
  }

  void failedLoadKeepsThePreviousVehicle() {
    QFETCH(QString, error);
    LoadingWindow w(vehicle_);
    w.loads.Outcomes.push_back({12, {"body_h", "wheel_h"}, 3, false, ""});
    QVERIFY(RunAutoLoad(w.window));
    // Zero polygons make this a failed load. If an error is given, it is thrown before the count
    // is even looked at.
    w.loads.Outcomes.push_back({0, {}, 1, false, error.toStdString()});
    OpenThroughDialog(w.window, "btnOpen", background_);

    QCOMPARE(w.loads.Calls.size(), size_t(2));
    QCOMPARE(w.loads.Calls[1].ArchivePath, background_.toStdString());
    QCOMPARE(w.Polygons(), "Polygons count: 12");
    QCOMPARE(w.Objects(), "body_h,wheel_h");
    // Count and list still show the first vehicle, yet both buttons end up disabled after a failed
    // load, even though that vehicle has three paintjobs.
    QVERIFY(!w.Enabled("btnSelect"));
    QVERIFY(!w.Enabled("btnChoosePaintjob"));
    QVERIFY(!w.window.IsBusy() && !w.PanelShown());
    // The path stays with the vehicle that is still loaded, not with the archive tried last.
    QCOMPARE(w.window.Session().VehiclePath(), vehicle_.toStdString());
    // A load that loads nothing says why, as a real one does.
    const std::string message = error.isEmpty() ? kNoPkgMessage : error.toStdString();
    QCOMPARE(w.ui.Messages, std::vector{message});
  }

  void backgroundLoadLeavesTheVehicleControls() {
    LoadingWindow w(vehicle_);
    w.loads.Outcomes.push_back({12, {"body_h"}, 3, false, ""});
    QVERIFY(RunAutoLoad(w.window));
    // Polygon count, meshes and dashboard all differ from the vehicle's, so any of them reaching
    // the vehicle's controls would show below.
    w.loads.Outcomes.push_back({40, {"road", "kerb"}, 1, true, ""});
    OpenThroughDialog(w.window, "miOpenBackground", background_);

    QCOMPARE(w.loads.Calls.size(), size_t(2));
    QCOMPARE(w.loads.Calls[1].Slot, 1);
    QCOMPARE(w.window.Session().Background().Model.Meshes.Count(), 2);
    QCOMPARE(w.Polygons(), "Polygons count: 12");
    QCOMPARE(w.Objects(), "body_h");
    QVERIFY(w.Enabled("btnSelect"));
    QVERIFY(w.Enabled("btnChoosePaintjob"));
    // The session takes its dashboard mode from the background too, while the paintjob button,
    // which a dashboard vehicle would turn off, stays on.
    QVERIFY(w.window.Session().DashMode());
    // The two paths part here: ArchivePath follows the archive opened last, VehiclePath remains
    // with the vehicle.
    QCOMPARE(w.window.Session().ArchivePath(), background_.toStdString());
    QCOMPARE(w.window.Session().VehiclePath(), vehicle_.toStdString());
  }

  // Clearing empties the object list only; the count of 12 and both buttons stay as the load left
  // them.
  void clearingTheVehicleKeepsCountAndButtons() {
    LoadingWindow w(vehicle_);
    w.loads.Outcomes.push_back({12, {"body_h"}, 3, false, ""});
    QVERIFY(RunAutoLoad(w.window));
    QTest::mouseClick(Find<QPushButton>(w.window, "btnClearModel"), Qt::LeftButton);
    QCOMPARE(w.Objects(), "");
    QCOMPARE(w.Polygons(), "Polygons count: 12");
    QVERIFY(w.Enabled("btnSelect"));
    QVERIFY(w.Enabled("btnChoosePaintjob"));
  }

  void partialLoadIsReportedInOneBoxAfterTheLoad() {
    LoadingWindow w(vehicle_);
    w.loads.Outcomes.push_back({2, {"body_h"}, 1, false, ""});
    // Two unread entries must still give a single message, with one line for each entry under the
    // heading. The load counts as successful, so the polygon count is updated as well.
    w.loads.Unread = {"a.mtx is damaged", "b.tga too"};
    QVERIFY(RunAutoLoad(w.window));
    QCOMPARE(w.ui.Messages, std::vector<std::string>{
                                "The model loaded without these entries of its archive:\n"
                                "a.mtx is damaged\nb.tga too"});
    QCOMPARE(w.Polygons(), "Polygons count: 2");
    QVERIFY(!w.window.IsBusy());
  }

  // From here on the core's own load sequence runs.

  void refusedFileIsReported() {
    const QString path = dir_.filePath("dave.ar");
    WriteFile(path, "DAVE and the rest of a file");
    ScriptedInteraction ui;
    // No load function is passed, so the window uses the core's own.
    TFrmMain window({path}, ui);
    QVERIFY(RunAutoLoad(window));
    QCOMPARE(ui.Messages, std::vector<std::string>{"This file cannot be opened"});
    QCOMPARE(Find<QLabel>(window, "lblPolygons")->text(), "Polygons count: 0");
    QVERIFY(!Find<QPushButton>(window, "btnSelect")->isEnabled());
    QVERIFY(!Find<QPushButton>(window, "btnChoosePaintjob")->isEnabled());
    QVERIFY(!window.IsBusy());
  }

  void archiveWithoutGeometryLoadsNothing() {
    const QString path = dir_.filePath("textures only.ar");
    // Both entries hold junk, but no geometry package is there at all. The one message must be
    // about that, not about the damaged entries.
    WriteZipFile(path.toStdString(), {{"texture/body.tex", BytesOf("not a texture")},
                                      {"geometry/van_body.mtx", BytesOf("short")}});
    ScriptedInteraction ui;
    TFrmMain window({path}, ui);
    QVERIFY(RunAutoLoad(window));
    QCOMPARE(ui.Messages, std::vector<std::string>{kNoPkgMessage});
    // The archive could be opened, so its path is kept even though nothing was loaded from it.
    QCOMPARE(window.Session().ArchivePath(), path.toStdString());
    QCOMPARE(Find<QLabel>(window, "lblPolygons")->text(), "Polygons count: 0");
    QCOMPARE(Find<QListWidget>(window, "lbObjects")->count(), 0);
    QVERIFY(!Find<QPushButton>(window, "btnSelect")->isEnabled());
    QVERIFY(!window.IsBusy());
    QVERIFY(Find<QLabel>(window, "pnlInfo")->isHidden());
  }
};

int RunMainwindowLoadTests(int argc, char** argv) {
  MainwindowLoadTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowLoadTest.moc"
