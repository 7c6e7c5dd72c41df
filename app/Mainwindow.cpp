/*
 * Builds the window's behaviour around one path for loads: a click, a drop, the command line's
 * timer or a file change calls LoadAside, which runs the session's work on a worker thread while a
 * nested event loop keeps the window alive. The result then comes back to the window's thread,
 * where ShowLoad, ShowVehicle and WatchModel update the messages, the list and the watch. Since
 * events still arrive during a load, busy_ is what keeps a second one from starting. The session
 * reaches the window only through the hooks set in the constructor, which carry its calls to the
 * window's thread.
 */
#include "app/Mainwindow.h"

#include <QAbstractItemView>
#include <QCompleter>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QEventLoop>
#include <QTime>
#include <QTimer>
#include <exception>
#include <thread>

#include "app/ColourSwatch.h"
#include "app/ModelWatcher.h"
#include "app/ViewThread.h"
#include "export/GltfExport.h"
#include "load/ObjectList.h"
#include "load/WatchedFiles.h"
#include "pack/GltfPreview.h"
#include "render/ScenePainter.h"
#include "core/NameText.h"
#include "core/Version.h"

namespace {

// A change seen while a load the person started runs is taken after it.
constexpr int kReloadRetryMilliseconds = 200;

// A live reload's messages go to the status line; the questions a changed
// file may bring up still go to the person.
class StatusLineInteraction : public UserInteraction {
 public:
  explicit StatusLineInteraction(UserInteraction& ui) : ui_(ui) {}

  // Kept in the order shown; ReloadVehicle moves them out before this object ends with the load's
  // lambda.
  std::vector<std::string> Messages;

  // Runs on the load's thread, so it only appends and touches no widget; the window reads the list
  // after the thread has been joined.
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  bool AskYesNo(const std::string& question) override { return ui_.AskYesNo(question); }
  int ChooseModel(const std::vector<std::string>& rows) override { return ui_.ChooseModel(rows); }
  int ChoosePaintjob(int current, int count) override {
    return ui_.ChoosePaintjob(current, count);
  }

 private:
  UserInteraction& ui_;
};

// The busy panel's words for a stage of a load.
const char* StageText(const char* stage) {
  // As a string, so that the comparison is by text and not by pointer. An unknown stage falls
  // through to an empty text.
  const std::string name = stage;
  if (name == kArchiveStage) return "reading the archive";
  if (name == kGeometryStage) return "reading the geometry";
  if (name == kPicturesStage) return "decoding the pictures";
  return "";
}

// A glTF file shows as the archive it packs into, made in memory.
ArchiveBytes ReadArchiveOrPreview(const std::string& path) {
  return GltfFormatOf(path) ? ArchiveInMemory(PackedPreview(path)) : ReadArchiveFile(path);
}

}  // namespace

TFrmMain::TFrmMain(const QStringList& arguments, UserInteraction& ui, CoreLoad load,
                   QWidget* parent)
    : QWidget(parent),
      ui_(ui),
      session_(ReadArchiveOrPreview, std::move(load)),
      Renderer(&ui),
      CameraControl(Renderer, session_.Background().Model) {
  setObjectName("TFrmMain");
  // The session may call its hooks from the load's thread, while widgets and busy_ belong to the
  // window's.
  session_.SetBusy = [this](bool busy) {
    RunOnThreadOf(*this, [this, busy] {
      if (busy)
        BeginBusy();
      else
        EndBusy();
    });
  };
  session_.RunOnViewThread = [this](const std::function<void()>& change) {
    RunOnThreadOf(*this, change);
  };
  session_.Progress = [this](const char* stage) {
    // Queued, so the load does not wait for the panel. The lambda keeps the pointer and not the
    // text, so a stage name has to outlive the call that reports it.
    QMetaObject::invokeMethod(this, [this, stage] { ShowStage(stage); }, Qt::QueuedConnection);
  };
  setWindowTitle(QString("Karvelo ") + kKarveloVersion);
  BuildControls();
  setAcceptDrops(true);
  resize(780, 537);

  connect(btnOpen, &QPushButton::clicked, this, &TFrmMain::btnOpenClick);
  connect(btnClearModel, &QPushButton::clicked, this, &TFrmMain::btnClearModelClick);
  connect(miOpenBackground, &QPushButton::clicked, this, &TFrmMain::miOpenBackgroundClick);
  connect(btnClearBg, &QPushButton::clicked, this, &TFrmMain::btnClearBgClick);
  connect(btnSelect, &QPushButton::clicked, this, &TFrmMain::btnSelectClick);
  connect(btnReload, &QPushButton::clicked, this, &TFrmMain::btnReloadClick);
  connect(btnChoosePaintjob, &QPushButton::clicked, this, &TFrmMain::btnChoosePaintjobClick);
  connect(btnReset, &QPushButton::clicked, this, &TFrmMain::btnResetClick);
  connect(btnScreen, &QPushButton::clicked, this, &TFrmMain::btnScreenClick);
  connect(btnScreen, &QPushButton::customContextMenuRequested, this, &TFrmMain::btnScreenClick);
  connect(miNormalSize, &QAction::triggered, this, &TFrmMain::miNormalSizeClick);
  connect(miSmall, &QAction::triggered, this, &TFrmMain::miSmallClick);
  connect(miExportGltf, &QAction::triggered, this, &TFrmMain::miExportGltfClick);
  for (QCheckBox* box : {cbLight, cbShowAxis, cbSolid, cbDark})
    connect(box, &QCheckBox::clicked, this, &TFrmMain::cbLightClick);
  connect(cbNight, &QCheckBox::clicked, this, &TFrmMain::btnReloadClick);
  connect(pnlBackground, &TColourSwatch::clicked, this, &TFrmMain::pnlBackgroundClick);
  connect(btnAbout, &QPushButton::clicked, this, &TFrmMain::AboutRequested);
  // The drawing reads the list's check marks and highlight, however they change.
  connect(lbObjects, &QListWidget::itemClicked, this, &TFrmMain::RepaintView);
  // FillObjectList blocks this signal while it fills the list; otherwise each item's initial state
  // would be written to the session as if the person had chosen it.
  connect(lbObjects, &QListWidget::itemChanged, this, &TFrmMain::ObjectCheckChanged);
  connect(lbObjects, &QListWidget::itemSelectionChanged, this, &TFrmMain::RepaintView);
  connect(autoLoad, &QTimer::timeout, this, &TFrmMain::autoLoadTimer);
  // Toggled and not clicked, so that the check set by "--watch" in ReadCommandLine counts as well.
  connect(cbWatch, &QCheckBox::toggled, this, &TFrmMain::WatchModel);
  connect(watcher_, &TModelWatcher::Changed, this, &TFrmMain::ReloadVehicle);

  // Comes after BuildControls and the connections, because it may check cbWatch and start
  // autoLoad.
  ReadCommandLine(arguments);
  // Made while the automatic load's timer runs, not before it starts.
  BuildDialogs();
}

TFrmMain::~TFrmMain() = default;

// Takes a copy because it removes "--watch" once handled, and that option counts only in first
// place. With {"--watch", "car.ar"} the box is checked, then car.ar becomes the first argument
// and, if it is a file, starts the timer. A first argument that is neither "-debug" nor an
// existing file is ignored.
void TFrmMain::ReadCommandLine(QStringList arguments) {
  if (!arguments.isEmpty() && arguments.first() == "--watch") {
    cbWatch->setChecked(true);
    arguments.removeFirst();
  }
  if (arguments.isEmpty()) return;
  const QString& first = arguments.first();
  session_.DebugMode = first == "-debug";
  if (session_.DebugMode) {
    ui_.ShowMessage("DEBUG Mode Enabled");
  } else if (QFileInfo(first).isFile()) {
    commandLineFile_ = first;
    // Opening goes through odModel, which BuildDialogs makes only after this method returns, so
    // the load has to wait for the timer.
    autoLoad->start();
  }
}

LoadResult TFrmMain::LoadAside(const std::function<LoadResult(UserInteraction& ui)>& load) {
  TViewThreadInteraction asked(*this, ui_);
  LoadResult result;
  std::exception_ptr error;
  QEventLoop loop;
  // Set before the worker starts and cleared after it is joined, so the flag covers the whole time
  // the load can touch the models.
  loading_ = true;
  std::thread worker([&] {
    try {
      // An exception must not leave the thread's function, which would end the program; it is kept
      // and thrown again on the window's thread.
      result = load(asked);
    } catch (...) {
      error = std::current_exception();
    }
    // Queued to the loop's own thread: if the load ends before exec() starts, the quit waits as an
    // event and still ends the loop. A direct quit() at that moment would be lost and the window
    // would wait forever.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // The worker writes to result and error by reference, so both are read only after the join.
  worker.join();
  loading_ = false;
  if (error) std::rethrow_exception(error);
  return result;
}

void TFrmMain::ShowStage(const char* stage) {
  pnlInfo->setText(QString("Please wait... %1").arg(QString::fromUtf8(StageText(stage))));
}

// A failure skips the dashboard rules, but unread entries are listed either way. Callers use the
// returned count to decide whether there is a vehicle to show.
int TFrmMain::ShowLoad(const LoadResult& result) {
  if (result.Failure) ui_.ShowMessage(result.Failure.Text);
  if (result.Loaded()) ApplyDashboardRules(Renderer, View, result.Dashboard);
  ShowUnreadEntries(result.UnreadEntries);
  return result.Polygons;
}

// One box for all of them, so that a damaged archive asks for one click.
void TFrmMain::ShowUnreadEntries(const std::vector<std::string>& reasons) {
  if (reasons.empty()) return;
  std::string text = "The model loaded without these entries of its archive:";
  for (const std::string& reason : reasons) text += "\n" + reason;
  ui_.ShowMessage(text);
}

void TFrmMain::FillObjectList() {
  {
    // One repaint for the whole list, not one per item.
    const QSignalBlocker quiet(lbObjects);
    lbObjects->clear();
    const MeshFlags& checks = session_.Checks();
    size_t i = 0;
    for (const CMesh& mesh : session_.Vehicle().Model.Meshes) {
      auto* item = new QListWidgetItem(QString::fromStdString(PkgNameText(mesh.Name)), lbObjects);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // The session's checks can be fewer than the meshes: with 2 checks and 3 meshes, items 0 and
      // 1 take the stored state and item 2 the default for its name.
      const bool checked = i < checks.size() ? checks[i] : IsCheckedInitially(mesh.Name);
      item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
      ++i;
    }
  }
  EnableExport();
  if (session_.DebugMode) ui_.ShowMessage("DEBUG: Model OK");
  RepaintView();
}

void TFrmMain::ObjectCheckChanged(QListWidgetItem* item) {
  // The row serves as the mesh index, which holds because FillObjectList adds one item per mesh,
  // in mesh order.
  session_.SetChecked(static_cast<size_t>(lbObjects->row(item)),
                      item->checkState() == Qt::Checked);
  RepaintView();
}

std::vector<uint8_t> TFrmMain::ObjectChecks() const {
  std::vector<uint8_t> checks;
  for (int i = 0; i < lbObjects->count(); ++i)
    checks.push_back(lbObjects->item(i)->checkState() == Qt::Checked);
  return checks;
}

std::vector<uint8_t> TFrmMain::ObjectSelections() const {
  std::vector<uint8_t> selections;
  for (int i = 0; i < lbObjects->count(); ++i)
    selections.push_back(lbObjects->item(i)->isSelected());
  return selections;
}

std::optional<std::string> TFrmMain::ChooseArchive() {
  const int answer = odModel->exec();
  // A path typed quickly and taken with Enter can leave the name field's
  // completion list open over the window, where it would take the next click.
  for (QCompleter* completer : odModel->findChildren<QCompleter*>())
    if (completer->popup()) completer->popup()->hide();
  if (answer != QDialog::Accepted || odModel->selectedFiles().isEmpty()) return std::nullopt;
  return ArchivePathOf(odModel->selectedFiles().first());
}

// Dialog, drop and command line all pass through here, so odModel names the last file tried
// whichever way it came. The result is in the file system's encoding, not necessarily UTF-8.
std::string TFrmMain::ArchivePathOf(const QString& path) {
  odModel->selectFile(path);
  return QFile::encodeName(path).toStdString();
}

void TFrmMain::OpenVehicle(const std::string& path) {
  btnSelect->setEnabled(false);
  btnChoosePaintjob->setEnabled(false);
  const int polygons =
      ShowLoad(LoadAside([&](UserInteraction& ui) { return session_.Open(path, ui); }));
  // Without polygons the list, the count and the watch are left as they were, and the two buttons
  // stay disabled.
  if (polygons <= 0) return;
  ShowVehicle(polygons);
  WatchModel();
}

void TFrmMain::ShowVehicle(int polygons) {
  lblPolygons->setText(QString("Polygons count: %1").arg(polygons));
  FillObjectList();
  btnSelect->setEnabled(true);
  btnChoosePaintjob->setEnabled(session_.HasPaintjobChoice());
}

void TFrmMain::WatchModel() {
  // Called after every change of vehicle as well as by the check box, so this test alone decides
  // between watching and stopping.
  if (!cbWatch->isChecked() || !session_.HasVehicleArchive()) {
    watcher_->Stop();
    return;
  }
  watcher_->Watch(FilesOfModel(session_.VehiclePath()), session_.TexturesDir());
}

void TFrmMain::ReloadVehicle() {
  if (busy_) {
    // Tries again until the window is free: if it stays busy for 500 ms after the change, the
    // attempts at 200 and 400 ms are put off and the one at 600 ms reloads.
    QTimer::singleShot(kReloadRetryMilliseconds, this, &TFrmMain::ReloadVehicle);
    return;
  }
  // Lives outside the lambda because the collector inside it is gone by the time the status text
  // is built.
  std::vector<std::string> messages;
  const LoadResult result = LoadAside([&](UserInteraction& ui) {
    StatusLineInteraction status(ui);
    const LoadResult reloaded = session_.Reload(status);
    messages = std::move(status.Messages);
    return reloaded;
  });
  const QString time = QTime::currentTime().toString("HH:mm:ss");
  if (!result.Loaded()) {
    // The model on show stays, and so does the watch: the next save may be whole.
    lblStatus->setText(time + " not reloaded: " + QString::fromStdString(result.Failure.Text));
    return;
  }
  // The camera stays where the person put it, before a dashboard too.
  View.DepthTest = !result.Dashboard;
  ShowVehicle(result.Polygons);
  QString text = time + " reloaded";
  for (const std::string& message : messages) text += "\n" + QString::fromStdString(message);
  for (const std::string& reason : result.UnreadEntries)
    text += "\nnot read: " + QString::fromStdString(reason);
  lblStatus->setText(text);
  // The reloaded model may name other files than before, so the watch is set anew.
  WatchModel();
}

void TFrmMain::OpenBackground(const std::string& path) {
  ShowLoad(LoadAside([&](UserInteraction& ui) { return session_.OpenBackground(path, ui); }));
  EnableExport();
  RepaintView();
}

void TFrmMain::RepaintView() { pnlOpenGL->update(); }

void TFrmMain::btnOpenClick() {
  // A load in progress owns the models until it ends.
  if (busy_) return;
  if (const auto path = ChooseArchive()) OpenVehicle(*path);
}

void TFrmMain::autoLoadTimer() {
  autoLoad->stop();
  OpenVehicle(ArchivePathOf(commandLineFile_));
}

void TFrmMain::miOpenBackgroundClick() {
  if (busy_) return;
  if (const auto path = ChooseArchive()) OpenBackground(*path);
}

void TFrmMain::btnClearModelClick() {
  if (busy_) return;
  session_.ClearVehicle();
  FillObjectList();
  // With no vehicle archive left in the session, this stops the watcher.
  WatchModel();
}

void TFrmMain::btnClearBgClick() {
  if (busy_) return;
  session_.ClearBackground();
  EnableExport();
  RepaintView();
}

void TFrmMain::BeginBusy() {
  // Override cursors stack, so only the first of repeated calls sets one, matching the single
  // restore in EndBusy.
  if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
  busy_ = true;
  pnlInfo->show();
  // Lets the panel appear at once. It can also deliver clicks, which is why busy_ is set first:
  // the handlers then turn them away.
  QApplication::processEvents();
}

void TFrmMain::EndBusy() {
  if (busy_) QApplication::restoreOverrideCursor();
  busy_ = false;
  pnlInfo->hide();
  // Otherwise the next load would open with the last one's stage still on the panel.
  pnlInfo->setText("Please wait...");
}
