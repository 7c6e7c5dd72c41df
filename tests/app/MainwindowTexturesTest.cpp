// The main window's textures: the textures directory with its night pass,
// the paintjob button, and a new load that keeps no picture of the last.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "AppTests.h"
#include "ViewTesting.h"
#include "WindowTesting.h"
#include "app/Mainwindow.h"
#include "core/ScriptedInteraction.h"
#include "load/TextureDirectories.h"

namespace {

// Loads archives into the main window and judges the textures by what the view draws, mostly by
// the colour at its centre. The three strong colours stand for different pictures, so one pixel
// tells which texture is in use. The test files are written once into a temporary directory before
// the first test, and every test then opens its own window on them or on the demo van. Modal
// dialogs block the click that opens them, so their answers are registered before that click.
const QColor kArchiveRed(200, 0, 0);
const QColor kDayGreen(0, 200, 0);
const QColor kNightBlue(0, 0, 200);

// What the folder chooser showed.
struct ChooserSeen {
  QString Title;
  QString Start;
};

// Answers the folder chooser with `directory`, or cancels it when empty.
void AnswerFolderChooser(ChooserSeen& seen, const QString& directory) {
  // The directory is captured by copy because this function returns before the dialog appears. The
  // record is captured by reference and must outlive the dialog.
  WhenModalShown([&seen, directory](QWidget& modal) {
    auto* chooser = qobject_cast<QFileDialog*>(&modal);
    // Ends the run with the class name of the unexpected dialog, since the lines below use the
    // pointer.
    if (!chooser) qFatal("expected the folder chooser, got %s", modal.metaObject()->className());
    // Recorded before setDirectory moves the chooser, so Start is the folder it opened in.
    seen = {chooser->windowTitle(), chooser->directory().absolutePath()};
    if (directory.isEmpty()) {
      chooser->reject();
      return;
    }
    chooser->setDirectory(directory);
    // QFileDialog declares accept() as protected, while QDialog has it public. The call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(chooser)->accept();
  });
}

// Closes the modal window that `act` opens, if any; true when there was one.
bool OpensModal(const std::function<void()>& act) {
  bool opened = false;
  // A zero timer fires as soon as an event loop runs. When the action opens a modal window, that
  // is the window's own loop, so the window gets closed and the action can return.
  QTimer::singleShot(0, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = true;
      modal->close();
    }
  });
  act();
  // When no modal window opened, the timer is still pending. It has to run now, while the flag it
  // refers to still exists.
  QCoreApplication::processEvents();
  return opened;
}

// Notes whether the window was busy whenever a paintjob was asked for.
class WatchingInteraction : public ScriptedInteraction {
 public:
  // Set after construction, as the window itself needs the interaction first. It must be set
  // before anything asks for a paintjob, because it is used there without a check.
  TFrmMain* Window = nullptr;
  std::vector<bool> BusyWhenAsked;

  int ChoosePaintjob(int current, int count) override {
    // Counts as busy only when the flag is set and the "please wait" panel is shown as well. The
    // state is taken before the base class answers, so it is the state the user would be asked in.
    BusyWhenAsked.push_back(Window->IsBusy() && !Find<QLabel>(*Window, "pnlInfo")->isHidden());
    return ScriptedInteraction::ChoosePaintjob(current, count);
  }
};

}  // namespace

// The files behind the three paths are shared by the tests and must not be changed by them; the
// test that deletes an archive makes its own copy first.
class MainwindowTexturesTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString textured_;   // one material "van_body_A", red in the archive
  QString textures_;   // the directory: day green, night blue
  QString paintjobs_;  // three paintjobs: red, green, blue

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    textured_ = dir_.filePath("textured.ar");
    // The material is named "van_body_A" but its picture is stored as "van_body_a.tga", so the
    // load has to find it in spite of the different case.
    WriteQuadVehicle(textured_, {"BODY_H"}, {"van_body_A"}, 1,
                     {{"texture/van_body_a.tga", SolidTga(kArchiveRed)}});
    textures_ = dir_.filePath("textures");
    QVERIFY(QDir().mkpath(textures_));
    const auto put = [&](const char* name, const QColor& colour) {
      const std::vector<uint8_t> bytes = SolidTga(colour);
      // QByteArray copies the bytes, so the local vector may go out of scope afterwards.
      WriteFile(textures_ + "/" + name,
                QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    };
    // In the directory, "#" takes the place of the paintjob letter: "van_body_A" is looked up as
    // "van_body_#", and "_ni" marks the night picture.
    put("van_body_#.tga", kDayGreen);
    put("van_body_#_ni.tga", kNightBlue);
    paintjobs_ = dir_.filePath("paintjobs.ar");
    // Three materials for three paintjobs, so the chosen index decides both the material name and
    // the colour: index 1 gives paint2 and green.
    WriteQuadVehicle(paintjobs_, {"BODY_H"}, {"paint1", "paint2", "paint3"}, 3,
                     {{"texture/paint1.tga", SolidTga(kArchiveRed)},
                      {"texture/paint2.tga", SolidTga(kDayGreen)},
                      {"texture/paint3.tga", SolidTga(kNightBlue)}});
  }

  // Follows one material through the red archive picture, the green day picture and the blue night
  // picture, cancelling the chooser once before and once after a directory is set.
  void texturesDirectoryWithNightPass() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    OpenThroughDialog(window, "btnOpen", textured_);
    LookAtQuad(window);
    QVERIFY(Near(CentreColour(window), kArchiveRed));
    auto* select = Find<QPushButton>(window, "btnSelect");
    auto* reload = Find<QPushButton>(window, "btnReload");
    auto* night = Find<QCheckBox>(window, "cbNight");
    auto* dark = Find<QCheckBox>(window, "cbDark");

    // Cancelled: nothing changes.
    ChooserSeen seen;
    // An empty answer cancels the chooser.
    AnswerFolderChooser(seen, "");
    select->click();
    QCOMPARE(seen.Title, "Choose directory contains textures");
    QVERIFY(window.Session().TexturesDir().empty());
    QVERIFY(!reload->isEnabled());
    QCOMPARE(window.Session().Vehicle().Model.Materials[0].TextureName, "van_body_A");

    AnswerFolderChooser(seen, textures_);
    select->click();
    // The session keeps the path with a slash at its end, so the comparison has to add one.
    QCOMPARE(window.Session().TexturesDir(), (textures_ + "/").toStdString());
    // Choosing a directory renames the material from "van_body_A" to "van_body_#", the name under
    // which the directory holds its picture.
    QCOMPARE(window.Session().Vehicle().Model.Materials[0].TextureName, "van_body_#");
    QVERIFY(reload->isEnabled());
    QVERIFY(!dark->isEnabled());
    QVERIFY(Near(CentreColour(window), kDayGreen));

    night->click();
    // Dark can be used only while Night is checked, so it follows both clicks.
    QVERIFY(dark->isEnabled());
    QVERIFY(Near(CentreColour(window), kNightBlue));
    night->click();
    QVERIFY(!dark->isEnabled());
    QVERIFY(Near(CentreColour(window), kDayGreen));

    // The chooser starts where the last choice was; a cancel keeps it.
    AnswerFolderChooser(seen, "");
    select->click();
    QCOMPARE(seen.Start, QDir(textures_).absolutePath());
    QCOMPARE(window.Session().TexturesDir(), (textures_ + "/").toStdString());
    QVERIFY(ui.Messages.empty());
  }

  void paintjobButtonAndTheDirectoryRefusal() {
    WatchingInteraction ui;
    TFrmMain window({}, ui);
    ui.Window = &window;
    QVERIFY(ShowAndWait(window));
    OpenThroughDialog(window, "btnOpen", paintjobs_);
    LookAtQuad(window);
    // Loading an archive with several paintjobs asks by itself, with 0 as the current index and 3
    // as the count.
    QCOMPARE(ui.PaintjobRequests, (std::vector<std::pair<int, int>>{{0, 3}}));
    QVERIFY(Near(CentreColour(window), kArchiveRed));
    auto* paintjobs = Find<QPushButton>(window, "btnChoosePaintjob");
    QVERIFY(paintjobs->isEnabled());

    ui.PaintjobChoice = 1;
    paintjobs->click();
    // The current index is still 0 when the question is put; it becomes 1 with the answer.
    QCOMPARE(ui.PaintjobRequests.back(), (std::pair<int, int>{0, 3}));
    QCOMPARE(window.Session().PaintjobIndex(), 1);
    QCOMPARE(window.Session().Vehicle().Model.Materials[0].TextureName, "paint2");
    QVERIFY(Near(CentreColour(window), kDayGreen));
    QVERIFY(!window.IsBusy() && Find<QLabel>(window, "pnlInfo")->isHidden());

    ui.PaintjobChoice = -1;
    paintjobs->click();
    // The request now carries 1 as the current index, so the previous choice was kept.
    QCOMPARE(ui.PaintjobRequests.back(), (std::pair<int, int>{1, 3}));
    // The three entries are the question during the load and the two from the button.
    QCOMPARE(ui.BusyWhenAsked, std::vector<bool>({true, true, true}));

    // Directory textures are named after the first paintjob's.
    QVERIFY(!OpensModal([&] { Find<QPushButton>(window, "btnSelect")->click(); }));
    QCOMPARE(ui.Messages, std::vector<std::string>{kPaintjobFirstMessage});
    auto* night = Find<QCheckBox>(window, "cbNight");
    night->click();
    QCOMPARE(ui.Messages.size(), size_t(2));
    // The box keeps its new state although the request is refused, while Dark stays disabled.
    QVERIFY(night->isChecked());
    QVERIFY(!Find<QCheckBox>(window, "cbDark")->isEnabled());
    QVERIFY(window.Session().TexturesDir().empty());
  }

  // The background archive, opened last, holds a white picture that is also called paint2. Reading
  // from the latest archive instead of the vehicle's would turn the centre white, so green proves
  // the right source.
  void paintjobButtonReadsTheVehiclesArchive() {
    const QString ground = dir_.filePath("ground.ar");
    WriteQuadVehicle(ground, {"GROUND_H"}, {"paint2"}, 1,
                     {{"texture/paint2.tga", SolidTga(Qt::white)}});
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    OpenThroughDialog(window, "btnOpen", paintjobs_);
    OpenThroughDialog(window, "miOpenBackground", ground);
    LookAtQuad(window);
    Find<QCheckBox>(window, "cbSolid")->click();

    ui.PaintjobChoice = 1;
    Find<QPushButton>(window, "btnChoosePaintjob")->click();
    QVERIFY(Near(CentreColour(window), kDayGreen));
    QVERIFY(ui.Messages.empty());
  }

  // The dashboard's needles and gear lever find no texture in the archive;
  // after the van they must not show the van's pictures at their indices.
  void dashboardAfterTheVanDrawsAsAFreshLoad() {
    ScriptedInteraction ui;
    ui.PaintjobChoice = 0;  // "Colour 1"
    QImage afterVan;
    {
      TFrmMain window({}, ui);
      QVERIFY(ShowAndWait(window));
      OpenThroughDialog(window, "btnOpen", KARVELO_DEMO_VAN);
      QCOMPARE(ui.ModelLists.size(), size_t(1));
      const std::vector<std::string>& rows = ui.ModelLists[0];
      // The dashboard is looked up in the list the load offered, so the test does not depend on
      // its position there.
      const auto dash = std::find(rows.begin(), rows.end(), "geometry/van_dash.pkg");
      QVERIFY(dash != rows.end());
      ui.ModelChoice = int(dash - rows.begin());
      OpenThroughDialog(window, "btnOpen", KARVELO_DEMO_VAN);
      QVERIFY(window.Session().DashMode());
      afterVan = ViewFrame(window);
    }
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    // The interaction still holds the dashboard's index, so this window loads it directly and
    // never shows the van.
    OpenThroughDialog(window, "btnOpen", KARVELO_DEMO_VAN);
    const QImage fresh = ViewFrame(window);
    QCOMPARE(afterVan.size(), fresh.size());
    // The images must match in every pixel, so any picture left over from the van shows up as a
    // difference.
    QVERIFY2(afterVan == fresh, "the dashboard after the van differs from a fresh load of it");
    QVERIFY(ui.Messages.empty());
  }

  // The paintjobs come from the archive the vehicle was loaded from, though
  // its file is gone since.
  void paintjobButtonReadsTheLoadedArchive() {
    const QString vanishing = dir_.filePath("vanishing.ar");
    // Works on a copy, because the archive is deleted below and other tests need the original.
    QVERIFY(QFile::copy(paintjobs_, vanishing));
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    OpenThroughDialog(window, "btnOpen", vanishing);
    LookAtQuad(window);
    // Deleted after the load and before the click, so the new paintjob cannot come from the file
    // on disk.
    QVERIFY(QFile::remove(vanishing));
    ui.PaintjobChoice = 1;
    Find<QPushButton>(window, "btnChoosePaintjob")->click();
    QVERIFY(ui.Messages.empty());
    QCOMPARE(window.Session().PaintjobIndex(), 1);
    QVERIFY(Near(CentreColour(window), kDayGreen));
    QVERIFY(!window.IsBusy() && Find<QLabel>(window, "pnlInfo")->isHidden());
  }
};

// Returns Qt Test's result for this class, 0 when everything passed.
int RunMainwindowTexturesTests(int argc, char** argv) {
  MainwindowTexturesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowTexturesTest.moc"
