// Archives dropped on the main window: one vehicle archive (or glTF file,
// packed as one) opens as the vehicle, with Shift as the background;
// anything else is not taken.

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <utility>

#include "AppTests.h"
#include "ViewTesting.h"
#include "app/Mainwindow.h"
#include "VehicleFixtures.h"
#include "core/ScriptedInteraction.h"
#include "export/GltfExport.h"
#include "model/PkgImport.h"

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Runs `During` once when the load asks for the paintjob, as a person's
// second drag would arrive while that question is open.
class DragDuringQuestion : public ScriptedInteraction {
 public:
  std::function<void()> During;

  int ChoosePaintjob(int current, int count) override {
    if (During) std::exchange(During, nullptr)();
    return ScriptedInteraction::ChoosePaintjob(current, count);
  }
};

// Three quads exported as the model "quad".
void WriteQuadGltf(const QString& path) {
  C3DModel model;
  CMemoryStream stream(QuadPkg({"BODY_H", "DOOR_H", "ROOF_H"}));
  ImportPKG(stream, model, "H", 0, true);
  ScriptedInteraction ui;
  const ExportSource source(model, MeshFlags(3, 1), MaterialPictures(1), "quad");
  GltfScene scene = BuildGltfScene(source, ui);
  WriteGltf(path.toStdString(), scene);
}

}  // namespace

class MainwindowDropTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  struct DropAnswer {
    bool EnterAccepted = false;
    bool DropAccepted = false;
  };

  // Sends the drag, entering without keys, and the drop with `keys` held.
  static DropAnswer SendDrop(TFrmMain& window, const QStringList& names,
                             Qt::KeyboardModifiers keys, const QDir& dir) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& name : names) urls.append(QUrl::fromLocalFile(dir.filePath(name)));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::MoveAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(&window, &drop);
    return {enter.isAccepted(), drop.isAccepted()};
  }

  // SendDrop, then the events that follow; true when the window took both.
  // The drop has ended before the load begins.
  static bool Drop(TFrmMain& window, const QStringList& names, Qt::KeyboardModifiers keys,
                   const QDir& dir) {
    const int meshesBefore =
        window.Session().Vehicle().Model.Meshes.Count() + window.Session().Background().Model.Meshes.Count();
    const DropAnswer answer = SendDrop(window, names, keys, dir);
    const bool loadedDuringDrop =
        window.Session().Vehicle().Model.Meshes.Count() + window.Session().Background().Model.Meshes.Count() != meshesBefore;
    QCoreApplication::processEvents();
    return answer.EnterAccepted && answer.DropAccepted && !loadedDuringDrop;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const QDir dir(dir_.path());
    WriteQuadVehicle(dir.filePath("quad.ar"), {"BODY_H"}, {"body"}, 1, {});
    WriteQuadVehicle(dir.filePath("QUAD2.AR"), {"BODY_H", "DOOR_H"}, {"body"}, 1, {});
    WriteQuadVehicle(dir.filePath("quad.zip"), {"BODY_H"}, {"body"}, 1, {});
    WriteQuadVehicle(dir.filePath("paints.ar"), {"BODY_H"}, {"red", "blue"}, 2, {});
    QVERIFY(dir.mkdir("folder.ar"));
    WriteQuadGltf(dir.filePath("quad.glb"));
    WriteQuadGltf(dir.filePath("quad.gltf"));
    WriteBytesFile(dir.filePath("broken.glb").toStdString(), BytesOf("glTF but not one"));
  }

  void dropOpensOneArchive_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("vehicleMeshes");
    QTest::addColumn<int>("backgroundMeshes");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("vehicle") << QStringList{"quad.ar"} << none << false << 1 << 0;
    QTest::newRow("extension in capitals") << QStringList{"QUAD2.AR"} << none << false << 2 << 0;
    QTest::newRow("shift: background")
        << QStringList{"quad.ar"} << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << 0 << 1;
    QTest::newRow("glTF binary, packed") << QStringList{"quad.glb"} << none << false << 3 << 0;
    QTest::newRow("glTF text, shift: background")
        << QStringList{"quad.gltf"} << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << 0 << 3;
    QTest::newRow("two archives") << QStringList{"quad.ar", "QUAD2.AR"} << none << false << 0 << 0;
    QTest::newRow("other file") << QStringList{"quad.zip"} << none << false << 0 << 0;
    QTest::newRow("folder") << QStringList{"folder.ar"} << none << false << 0 << 0;
    QTest::newRow("missing") << QStringList{"gone.ar"} << none << false << 0 << 0;
    QTest::newRow("while loading") << QStringList{"quad.ar"} << none << true << 0 << 0;
  }

  // Taken as a glTF file, refused by the pack with its reason: nothing loads.
  void droppedGltfThatDoesNotPackShowsWhy() {
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    QVERIFY(Drop(window, {"broken.glb"}, Qt::NoModifier, QDir(dir_.path())));
    QCOMPARE(window.Session().Vehicle().Model.Meshes.Count(), 0);
    QCOMPARE(ui.Messages.size(), size_t{1});
    QVERIFY2(!ui.Messages[0].empty(), "the pack's reason");
  }

  void dropOpensOneArchive() {
    QFETCH(QStringList, names);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(bool, busy);
    QFETCH(int, vehicleMeshes);
    QFETCH(int, backgroundMeshes);
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    window.Session().SetBusy(busy);
    const bool taken = Drop(window, names, keys, QDir(dir_.path()));
    window.Session().SetBusy(false);
    QCOMPARE(taken, vehicleMeshes + backgroundMeshes > 0);
    QCOMPARE(window.Session().Vehicle().Model.Meshes.Count(), vehicleMeshes);
    QCOMPARE(window.Session().Background().Model.Meshes.Count(), backgroundMeshes);
    QVERIFY(ui.Messages.empty());
  }

  // A drag that arrives while a drop's load asks its question is refused,
  // so that its source's drag ends too; the first load then ends as it
  // would have without it.
  void aDragDuringTheQuestionsIsRefused() {
    const QDir dir(dir_.path());
    DragDuringQuestion ui;
    ui.PaintjobChoice = 1;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    DropAnswer second{true, true};
    bool busy = false;
    ui.During = [&] {
      busy = window.IsBusy();
      second = SendDrop(window, {"QUAD2.AR"}, Qt::NoModifier, dir);
      QCoreApplication::processEvents();
    };
    QVERIFY(Drop(window, {"paints.ar"}, Qt::NoModifier, dir));
    QTest::qWait(50);  // a load the second drop had started would run by now
    QVERIFY(busy);
    QVERIFY(!second.EnterAccepted);
    QVERIFY(!second.DropAccepted);
    QCOMPARE(ui.PaintjobRequests.size(), size_t(1));
    QCOMPARE(window.Session().Vehicle().Model.Meshes.Count(), 1);
    QCOMPARE(window.Session().ArchivePath(), dir.filePath("paints.ar").toStdString());
    QCOMPARE(window.Session().PaintjobIndex(), 1);
    QVERIFY(!window.IsBusy());
  }
};

int RunMainwindowDropTests(int argc, char** argv) {
  MainwindowDropTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowDropTest.moc"
