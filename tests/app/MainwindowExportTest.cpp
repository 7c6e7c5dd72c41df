// The window's glTF export: what the view shows, the background too, the
// same file the command-line tool writes after the same load, the save dialog, nothing to
// export, the question before a .gltf's files are replaced, and write
// errors. The question before one file is replaced is tested with the
// screenshots'.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "AppTests.h"
#include "GltfClients.h"
#include "GltfReadBack.h"
#include "ViewTesting.h"
#include "WindowTesting.h"
#include "app/Mainwindow.h"
#include "core/ScriptedInteraction.h"

namespace {

// A file that cannot be opened reads as the word "missing", so a comparison with expected
// contents, or a check for a leading "glTF", fails with no special case in the test.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// The meshes the view draws: checked, with a face.
std::vector<std::string> DrawnMeshes(const C3DModel& model, const std::vector<uint8_t>& checks) {
  // Checks and meshes are paired by position. With checks {1, 0, 1} and face counts {4, 6, 0} only
  // the first name is returned: the second mesh is unchecked and the third has no face.
  std::vector<std::string> names;
  // The index advances inside the condition, before the face count is looked at, so it stays in
  // step for meshes that are left out. at() throws if there are fewer checks than meshes.
  size_t i = 0;
  for (const CMesh& mesh : model.Meshes)
    if (checks.at(i++) && mesh.Faces.Count() > 0) names.push_back(mesh.Name);
  return names;
}

void UncheckFirstChecked(TFrmMain& window) {
  auto* list = Find<QListWidget>(window, "lbObjects");
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->checkState() == Qt::Checked) {
      list->item(i)->setCheckState(Qt::Unchecked);
      return;
    }
  }
  // QVERIFY would only return from this helper and let the test go on with nothing unchecked;
  // qFatal ends the program instead.
  qFatal("no checked object");
}

void UncheckAll(TFrmMain& window) {
  auto* list = Find<QListWidget>(window, "lbObjects");
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
}

// The names come in the order of the scene's root list, so a comparison with them tests the order
// of vehicle and background as well as the names.
std::vector<std::string> RootNames(const tinygltf::Model& gltf) {
  std::vector<std::string> names;
  for (const int root : gltf.scenes.at(0).nodes) names.push_back(gltf.nodes[static_cast<size_t>(root)].name);
  return names;
}

// The read-back's checks report through GoogleTest; outside a GoogleTest
// test their failures land in its ad hoc result.
bool ReadBackFailed() { return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(); }

// The tool's export of the demo van with these options, to `file`.
void ExportWithTheTool(const QString& file, const QStringList& options) {
  QProcess cli;
  // With error output merged into standard output, readAll() below gives everything the tool said,
  // which becomes the failure message.
  cli.setProcessChannelMode(QProcess::MergedChannels);
  cli.start(KARVELO_CLI, QStringList({"export", KARVELO_DEMO_VAN, "-o", file}) + options);
  // Waits at most two minutes (120000 ms). A failure marks the running test as failed but returns
  // only from this helper, not from its caller.
  QVERIFY2(cli.waitForFinished(120000) && cli.exitCode() == 0, cli.readAll().constData());
}

std::vector<std::string> ObjectNames(const tinygltf::Model& gltf) {
  std::vector<std::string> names;
  for (const int node : ObjectNodes(gltf)) names.push_back(gltf.nodes[static_cast<size_t>(node)].name);
  return names;
}

// A window with the demo van loaded, no trailer, the first paintjob; the
// load's question forgotten.
void OpenVan(TFrmMain& window, ScriptedInteraction& ui) {
  QVERIFY(ShowAndWait(window));
  OpenThroughDialog(window, "btnOpen", KARVELO_DEMO_VAN);
  // Later checks compare ui.Questions with exact counts, so what the load asked must not be among
  // them.
  ui.Questions.clear();
}

}  // namespace

// Each test makes its own window and ScriptedInteraction, but dir_ lasts as long as the test
// object. File names used in it must therefore differ between tests: a leftover would bring up the
// question about replacing, or break a check that no file was written. Tests that look at a whole
// folder make one of their own.
class MainwindowExportTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // Only a loaded vehicle or background is there to export.
  void entryAndDialog() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    auto* entry = Find<QAction>(window, "miExportGltf");
    QVERIFY(!entry->isEnabled());
    OpenVan(window, ui);
    QVERIFY(entry->isEnabled());
    // No background is loaded yet, so clearing the vehicle leaves nothing to export. The next
    // steps do the same with a background alone, to show that either one is enough.
    Find<QPushButton>(window, "btnClearModel")->click();
    QVERIFY(!entry->isEnabled());
    OpenThroughDialog(window, "miOpenBackground", KARVELO_DEMO_VAN);
    QVERIFY(entry->isEnabled());
    Find<QPushButton>(window, "btnClearBg")->click();
    QVERIFY(!entry->isEnabled());
    auto* dialog = Find<QFileDialog>(window, "sdGltf");
    QCOMPARE(dialog->nameFilters(), QStringList({"glTF binary (*.glb)", "glTF (*.gltf)"}));
    QCOMPARE(dialog->defaultSuffix(), "glb");
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The window asks about replacing files itself, once it knows the complete name and the files
    // beside a .gltf. With the dialog's own question left on, the user could be asked twice.
    QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
  }

  // First compares an untouched load with the tool's file byte for byte, then unchecks one object
  // and reads the second file back to see that just the drawn meshes are in it.
  void exportsWhatTheViewShowsAsTheToolDoes() {
    ScriptedInteraction ui;
    ui.TrailerAnswer = true;
    ui.PaintjobChoice = 1;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    OpenThroughDialog(window, "btnOpen", KARVELO_DEMO_VAN);
    QCOMPARE(window.Session().PaintjobIndex(), 1);
    QCOMPARE(ui.Questions.size(), size_t(1));  // the trailer, answered yes

    // As loaded, the view shows what the tool exports with the same answers.
    SaveThroughMenu(window, "miExportGltf", dir_.filePath("start"));
    const QString tool = dir_.filePath("tool.glb");
    // The tool counts paintjobs from 1 and the window from 0, so "2" here is the PaintjobChoice of
    // 1 above. --trailer matches the yes given to the trailer question.
    ExportWithTheTool(tool, {"--trailer", "--paintjob", "2"});
    // Not QCOMPARE: a difference would print both files.
    QVERIFY2(FileBytes(dir_.filePath("start.glb")) == FileBytes(tool),
             "the window's file is not the tool's");

    UncheckFirstChecked(window);
    // Taken after the object was unchecked, so that the expected names below follow the list as it
    // stands when the export runs.
    const std::vector<uint8_t> checks = window.ObjectChecks();
    SaveThroughMenu(window, "miExportGltf", dir_.filePath("window"));
    QVERIFY(ui.Messages.empty());
    // Still just the trailer question from the load: window.glb is a new name, so the export had
    // nothing to ask.
    QCOMPARE(ui.Questions.size(), size_t(1));
    const QString written = dir_.filePath("window.glb");

    const auto valid = ValidGltf(written.toStdString());
    QVERIFY2(valid, valid.message());
    tinygltf::Model gltf;
    const auto read = ReadGltf(written.toStdString(), gltf);
    QVERIFY2(read, read.message());
    QCOMPARE(ObjectNames(gltf), DrawnMeshes(window.Session().Vehicle().Model, checks));
    QVERIFY(!gltf.images.empty());
  }

  // The paintjob button changes what the export takes as chosen.
  void exportsThePaintjobChosenAfterTheLoad() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    OpenVan(window, ui);
    // Set after OpenVan, so the load itself took the first paintjob and only the button's click
    // below can bring in index 2.
    ui.PaintjobChoice = 2;
    Find<QPushButton>(window, "btnChoosePaintjob")->click();
    SaveThroughMenu(window, "miExportGltf", dir_.filePath("third.glb"));
    tinygltf::Model gltf;
    const auto read = ReadGltf(dir_.filePath("third.glb").toStdString(), gltf);
    QVERIFY2(read, read.message());
    // Follows the indices from the first object's node to its mesh, to that mesh's first primitive
    // and on to the material, whose name tells the paintjob.
    const tinygltf::Node& body = gltf.nodes.at(static_cast<size_t>(ObjectNodes(gltf).at(0)));
    const int material = gltf.meshes.at(static_cast<size_t>(body.mesh)).primitives.at(0).material;
    // The letter follows the paintjob index: 0 gives van_body_a and 2 gives van_body_c. An export
    // that still used the load's paintjob would end in "a".
    QCOMPARE(gltf.materials.at(static_cast<size_t>(material)).name, std::string("van_body_c"));
  }

  // The background is a root of its own where the view draws it, after the
  // mouse moved and turned it; "Solid background" hides it from the export
  // as from the view.
  void exportsTheBackgroundWhereTheViewDrawsIt() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    OpenVan(window, ui);
    OpenThroughDialog(window, "miOpenBackground", KARVELO_DEMO_VAN);
    ui.Questions.clear();
    SaveThroughMenu(window, "miExportGltf", dir_.filePath("scene.glb"));
    const QString tool = dir_.filePath("scene_tool.glb");
    // Neither --trailer nor --paintjob is passed, because OpenVan loads the van without its
    // trailer and with the first paintjob.
    ExportWithTheTool(tool, {"--background", KARVELO_DEMO_VAN});
    QVERIFY2(FileBytes(dir_.filePath("scene.glb")) == FileBytes(tool),
             "the window's file is not the tool's");

    // Changes the model's data directly instead of sending mouse events. The 35 is added to each
    // mesh's angle, so whatever angle a mesh had before is kept.
    window.Session().Background().Model.Translate(1.5f, -0.25f, 4);
    for (CMesh& mesh : window.Session().Background().Model.Meshes) mesh.Transformation.Angle += 35;
    window.Session().Background().ModelChanged();
    const std::string moved = dir_.filePath("moved.glb").toStdString();
    SaveThroughMenu(window, "miExportGltf", QString::fromStdString(moved));
    QVERIFY(ui.Messages.empty());
    const auto valid = ValidGltf(moved);
    QVERIFY2(valid, valid.message());
    tinygltf::Model gltf;
    const auto read = ReadGltf(moved, gltf);
    QVERIFY2(read, read.message());
    // Both slots hold the same archive, so both roots would be called "van"; the second one gets a
    // number. The vehicle comes first.
    QCOMPARE(RootNames(gltf), (std::vector<std::string>{"van", "van 2"}));
    // The expected scene is built here from the window's own models, with the archive opened anew.
    // One archive serves both sources because vehicle and background come from the same file.
    TMyZIP archive;
    QVERIFY(archive.Open(KARVELO_DEMO_VAN));
    const ExportSource vehicle(window.Session().Vehicle(), window.ObjectChecks(), archive,
                               window.Session().PaintjobIndex());
    // No checks and paintjob 0: the object list and the paintjob button belong to the vehicle.
    const ExportSource background(window.Session().Background(), {}, archive, 0);
    const ExportSource* const models[] = {&vehicle, &background};
    ExpectSceneOf(gltf, models);
    // ExpectSceneOf reports nothing to QtTest, so without this line a wrong scene would leave the
    // test passing.
    QVERIFY2(!ReadBackFailed(), "the file is not what the view shows; see above");

    Find<QCheckBox>(window, "cbSolid")->click();
    SaveThroughMenu(window, "miExportGltf", dir_.filePath("solid.glb"));
    tinygltf::Model solid;
    QVERIFY(ReadGltf(dir_.filePath("solid.glb").toStdString(), solid));
    QCOMPARE(RootNames(solid), std::vector<std::string>{"van"});
    // The background is still loaded but hidden, and now the vehicle is gone too. The export must
    // then say so and write no file, rather than write an empty scene.
    Find<QPushButton>(window, "btnClearModel")->click();
    SaveThroughMenu(window, "miExportGltf", dir_.filePath("hidden.glb"));
    QCOMPARE(ui.Messages, std::vector<std::string>{"Nothing to export"});
    QVERIFY(!QFile::exists(dir_.filePath("hidden.glb")));
  }

  // Here a vehicle is loaded but none of its objects is checked, so what counts is what is drawn,
  // not what is loaded.
  void nothingCheckedIsSaid() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    OpenVan(window, ui);
    UncheckAll(window);
    SaveThroughMenu(window, "miExportGltf", dir_.filePath("nothing.glb"));
    QCOMPARE(ui.Messages, std::vector<std::string>{"Nothing to export"});
    QVERIFY(!QFile::exists(dir_.filePath("nothing.glb")));
  }

  // Every file a .gltf export writes is asked about, the ones beside it too.
  void replacingAGltfsFilesIsAsked() {
    // A folder of its own, because the first export must find none of its files there and ask
    // nothing.
    QTemporaryDir files;
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    OpenVan(window, ui);
    SaveThroughMenu(window, "miExportGltf", files.filePath("van.gltf"), "glTF (*.gltf)");
    QVERIFY(ui.Questions.empty());
    QVERIFY(QFile::exists(files.filePath("van.bin")));
    // Takes away the main file and leaves those beside it, so the next question can only come from
    // van.bin and the pictures.
    QVERIFY(QFile::remove(files.filePath("van.gltf")));
    // Known contents, to tell later whether the export touched the file: after "no" they must
    // still be there, after "yes" they must be gone.
    WriteFile(files.filePath("van.bin"), "kept");

    SaveThroughMenu(window, "miExportGltf", files.filePath("van.gltf"), "glTF (*.gltf)");
    QCOMPARE(ui.Questions.size(), size_t(1));  // answered no
    const QString question = QString::fromStdString(ui.Questions[0]);
    // The question names the files that exist and would be lost. van.gltf was removed above, so it
    // must not be listed.
    QVERIFY2(question.contains("van.bin") && question.contains("van_body_a.png") &&
                 !question.contains("van.gltf"),
             ui.Questions[0].c_str());
    QCOMPARE(FileBytes(files.filePath("van.bin")), QByteArray("kept"));
    // A "no" stops the whole export: the main file is not written either, although nothing stood
    // in its way.
    QVERIFY(!QFile::exists(files.filePath("van.gltf")));

    // TrailerAnswer is the scripted answer to every Yes/No question, not just to the one about the
    // trailer.
    ui.TrailerAnswer = true;  // yes
    SaveThroughMenu(window, "miExportGltf", files.filePath("van.gltf"), "glTF (*.gltf)");
    QCOMPARE(ui.Questions.size(), size_t(2));
    QVERIFY(QFile::exists(files.filePath("van.gltf")));
    QVERIFY(FileBytes(files.filePath("van.bin")) != QByteArray("kept"));
  }

  void nameFollowsTheFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");  // empty: refused
    // The first bytes show which format was really written: a binary glTF file starts with "glTF",
    // the text form with the "{" of its JSON.
    QTest::addColumn<QByteArray>("start");
    const QString glb = "glTF binary (*.glb)";
    const QString gltf = "glTF (*.gltf)";
    QTest::addRow("no extension, binary") << "a" << glb << "a.glb" << QByteArray("glTF");
    QTest::addRow("no extension, JSON") << "a" << gltf << "a.gltf" << QByteArray("{");
    // A typed extension wins over the chosen filter, in this row and the next. The filter decides
    // only when the name has none, as in the two rows above.
    QTest::addRow("gltf under the binary filter") << "a.gltf" << glb << "a.gltf" << QByteArray("{");
    QTest::addRow("GLB in capitals") << "a.GLB" << gltf << "a.GLB" << QByteArray("glTF");
    QTest::addRow("obj refused") << "a.obj" << glb << "" << QByteArray();
  }

  void nameFollowsTheFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QTemporaryDir files;
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    OpenVan(window, ui);
    SaveThroughMenu(window, "miExportGltf", files.filePath(typed), filter);
    QVERIFY(ui.Questions.empty());
    if (written.isEmpty()) {
      // A refused name must leave the folder empty, so neither "a.obj" nor a corrected "a.obj.glb"
      // may appear.
      QCOMPARE(QDir(files.path()).entryList(QDir::Files), QStringList());
      QCOMPARE(ui.Messages.size(), size_t(1));
      QVERIFY(QString::fromStdString(ui.Messages[0]).contains(".glb or .gltf"));
      return;
    }
    QVERIFY(ui.Messages.empty());
    QVERIFY(FileBytes(files.filePath(written)).startsWith(start));
  }

  void writeErrorIsShown() {
    QTemporaryDir files;
    // "file" is an ordinary file, so "file/van.glb" below cannot be created, whatever rights the
    // user running the test has.
    WriteFile(files.filePath("file"), "a file, not a folder");
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    OpenVan(window, ui);
    SaveThroughMenu(window, "miExportGltf", files.filePath("file/van.glb"));
    QCOMPARE(ui.Messages.size(), size_t(1));
    QVERIFY(QString::fromStdString(ui.Messages[0]).contains("van.glb"));
  }
};

// qExec returns the number of failed tests, so 0 means that all of them passed.
int RunMainwindowExportTests(int argc, char** argv) {
  MainwindowExportTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowExportTest.moc"
