// Live reload: the window watches the vehicle's archive while "Reload when
// the file changes" is checked, and shows each whole new version of it with
// the camera and the objects' checks where they were.

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "AppTests.h"
#include "ViewTesting.h"
#include "WindowTesting.h"
#include "app/Mainwindow.h"
#include "core/ScriptedInteraction.h"

namespace {

// A change is shown within this long.
constexpr int kShownWithinMilliseconds = 1000;

// Writes the bytes into the file that is there, as a program that saves in
// place does: the watched file stays the same file.
void RewriteInPlace(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray QuadVehicleBytes(const QString& scratch, const std::vector<std::string>& meshes) {
  WriteQuadVehicle(scratch, meshes, {"body"}, 1, {});
  QFile file(scratch);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Objects(TFrmMain& window) { return Find<QListWidget>(window, "lbObjects")->count(); }
QString Status(TFrmMain& window) { return Find<QLabel>(window, "lblStatus")->text(); }

}  // namespace

class MainwindowWatchTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  QString Vehicle(const char* name, const std::vector<std::string>& meshes) {
    const QString path = dir_.filePath(name);
    WriteQuadVehicle(path, meshes, {"body"}, 1, {});
    return path;
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void changedArchiveIsShownWithTheSameCamera_data() {
    QTest::addColumn<bool>("renamedOver");
    QTest::addRow("rewritten in place") << false;
    QTest::addRow("renamed over the old") << true;
  }

  void changedArchiveIsShownWithTheSameCamera() {
    QFETCH(bool, renamedOver);
    const QString path = Vehicle(renamedOver ? "renamed.ar" : "rewritten.ar", {"BODY_H"});
    ScriptedInteraction ui;
    TFrmMain window({"--watch", path}, ui);
    QVERIFY(RunAutoLoad(window));
    QVERIFY(ShowAndWait(window));
    QVERIFY(Find<QCheckBox>(window, "cbWatch")->isChecked());
    QCOMPARE(Objects(window), 1);
    window.Renderer.RotY = 33.0f;
    window.Renderer.CamZ = -4.5f;
    Find<QListWidget>(window, "lbObjects")->item(0)->setCheckState(Qt::Unchecked);

    const QByteArray changed = QuadVehicleBytes(dir_.filePath("scratch.ar"), {"BODY_H", "DOOR_H"});
    if (renamedOver) {
      const QString written = path + ".new";
      RewriteInPlace(written, changed);
      std::filesystem::rename(written.toStdString(), path.toStdString());
    } else {
      RewriteInPlace(path, changed);
    }
    QTRY_COMPARE_WITH_TIMEOUT(Objects(window), 2, kShownWithinMilliseconds);
    QCOMPARE(window.Session().Vehicle().Model.Meshes.Count(), 2);
    QCOMPARE(window.Renderer.RotY, 33.0f);
    QCOMPARE(window.Renderer.CamZ, -4.5f);
    // The object unchecked stays so by its name; the new one starts checked.
    QCOMPARE(window.ObjectChecks(), (std::vector<uint8_t>{0, 1}));
    QVERIFY(Status(window).contains("reloaded"));
    QVERIFY(ui.Messages.empty());

    // The watch goes on after a rename: the next save is seen too.
    RewriteInPlace(path, QuadVehicleBytes(dir_.filePath("scratch.ar"), {"A_H", "B_H", "C_H"}));
    QTRY_COMPARE_WITH_TIMEOUT(Objects(window), 3, kShownWithinMilliseconds);
  }

  // A file caught half written leaves the model on show and says why in the
  // status line, not in a box; the next whole write is shown.
  void halfWrittenArchiveKeepsTheLastModel() {
    const QString path = Vehicle("half.ar", {"BODY_H"});
    ScriptedInteraction ui;
    TFrmMain window({}, ui);
    QVERIFY(ShowAndWait(window));
    Find<QCheckBox>(window, "cbWatch")->click();
    OpenThroughDialog(window, "btnOpen", path);
    QCOMPARE(Objects(window), 1);

    const QByteArray whole = QuadVehicleBytes(dir_.filePath("scratch.ar"), {"BODY_H", "DOOR_H"});
    RewriteInPlace(path, whole.left(whole.size() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(Status(window).contains("not reloaded"), kShownWithinMilliseconds);
    QVERIFY2(Status(window).contains(kDamagedDirectoryMessage), qPrintable(Status(window)));
    QCOMPARE(Objects(window), 1);
    QCOMPARE(window.Session().Vehicle().Model.Meshes.Count(), 1);
    QVERIFY(ui.Messages.empty());

    RewriteInPlace(path, whole);
    QTRY_COMPARE_WITH_TIMEOUT(Objects(window), 2, kShownWithinMilliseconds);
    QVERIFY(ui.Messages.empty());
  }

  // One save that writes the file in several goes reloads once, after it.
  void oneSaveReloadsOnce() {
    const QString path = Vehicle("several.ar", {"BODY_H"});
    ScriptedInteraction ui;
    int loads = 0;
    const auto counted = [&loads](const TMyZIP& archive, C3DModel& model, int slot,
                                  const LoadRequest& request, UserInteraction& asked,
                                  TextureStore& store) {
      ++loads;
      return LoadModel(archive, model, slot, request, asked, store);
    };
    TFrmMain window({"--watch", path}, ui, counted);
    QVERIFY(RunAutoLoad(window));
    QCOMPARE(loads, 1);

    const QByteArray whole = QuadVehicleBytes(dir_.filePath("scratch.ar"), {"BODY_H", "DOOR_H"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (qsizetype at = 0; at < whole.size(); at += whole.size() / 3 + 1) {
      QVERIFY(file.write(whole.mid(at, whole.size() / 3 + 1)) > 0);
      QVERIFY(file.flush());
      QTest::qWait(30);
    }
    file.close();
    QTRY_COMPARE_WITH_TIMEOUT(Objects(window), 2, kShownWithinMilliseconds);
    QTest::qWait(500);  // a second reload would have come by now
    QCOMPARE(loads, 2);
  }

  // Unchecked, a change is left alone.
  void uncheckedNothingIsWatched() {
    const QString path = Vehicle("unwatched.ar", {"BODY_H"});
    ScriptedInteraction ui;
    TFrmMain window({"--watch", path}, ui);
    QVERIFY(RunAutoLoad(window));
    Find<QCheckBox>(window, "cbWatch")->setChecked(false);
    RewriteInPlace(path, QuadVehicleBytes(dir_.filePath("scratch.ar"), {"BODY_H", "DOOR_H"}));
    QTest::qWait(600);
    QCOMPARE(Objects(window), 1);
  }
};

int RunMainwindowWatchTests(int argc, char** argv) {
  MainwindowWatchTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainwindowWatchTest.moc"
