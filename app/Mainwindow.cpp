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
#include <QTimer>
#include <exception>

#include "app/ColourSwatch.h"
#include "export/GltfExport.h"
#include "load/ObjectList.h"
#include "pack/GltfPreview.h"
#include "render/ScenePainter.h"
#include "core/NameText.h"
#include "core/Version.h"

namespace {

bool HasPaintjobChoice(const C3DModel& model, bool dashMode) {
  return !dashMode && model.PaintjobCount() > 1;
}

}  // namespace

TFrmMain::TFrmMain(const QStringList& arguments, UserInteraction& ui, CoreLoad load,
                   QWidget* parent)
    : QWidget(parent),
      Renderer(&ui),
      CameraControl(Renderer, BackgroundModel),
      ui_(ui),
      coreLoad_(load ? std::move(load) : CoreLoad(::LoadModel)) {
  setObjectName("TFrmMain");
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
  connect(lbObjects, &QListWidget::itemChanged, this, &TFrmMain::RepaintView);
  connect(lbObjects, &QListWidget::itemSelectionChanged, this, &TFrmMain::RepaintView);
  connect(autoLoad, &QTimer::timeout, this, &TFrmMain::autoLoadTimer);

  ReadCommandLine(arguments);
}

TFrmMain::~TFrmMain() {
  BackgroundModel.ClearMeshes();
  BackgroundModel.ClearMaterials();
  VehicleModel.ClearMeshes();
  VehicleModel.ClearMaterials();
}

void TFrmMain::ReadCommandLine(const QStringList& arguments) {
  if (arguments.isEmpty()) return;
  const QString& first = arguments.first();
  State.DebugMode = first == "-debug";
  if (State.DebugMode) {
    ui_.ShowMessage("DEBUG Mode Enabled");
  } else if (QFileInfo(first).isFile()) {
    commandLineFile_ = first;
    autoLoad->start();
  }
}

int TFrmMain::LoadModel(CLoadedSlot& slot) {
  int polygons = 0;
  try {
    TMyZIP archive;
    OpenArchive(archive, State.ArchivePath, true);
    // A load starts over with the first paintjob; its texture stage may choose another.
    const auto setBusy = [this](bool busy) {
      if (busy) {
        State.PaintjobIndex = 0;
        BeginBusy();
      } else {
        EndBusy();
      }
    };
    const LoadRequest request{.DebugMode = State.DebugMode, .SetBusy = setBusy};
    const LoadResult result = LoadIntoSlot(archive, slot, request, ui_, coreLoad_);
    if (result.Failure) ui_.ShowMessage(result.Failure.Text);
    if (result.Loaded) {
      State.PaintjobIndex = result.PaintjobIndex;
      State.DashMode = result.Dashboard;
      ApplyDashboardRules(Renderer, View, result.Dashboard);
    }
    polygons = result.Polygons;
    ShowUnreadEntries(result.UnreadEntries);
  } catch (const std::exception& e) {
    // An error ends the load like a refusal: nothing was loaded.
    EndBusy();
    ui_.ShowMessage(e.what());
  }
  return polygons;
}

void TFrmMain::OpenArchive(TMyZIP& archive, const std::string& path, bool repack) {
  if (!GltfFormatOf(path)) {
    archive.Open(path);
    return;
  }
  auto& packed = packedPreviews_[path];
  if (repack || !packed) packed = PackedPreview(path);
  archive.OpenBytes(packed);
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
    for (const CMesh& mesh : VehicleModel.Meshes) {
      auto* item = new QListWidgetItem(QString::fromStdString(PkgNameText(mesh.Name)), lbObjects);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(IsCheckedInitially(mesh.Name) ? Qt::Checked : Qt::Unchecked);
    }
  }
  EnableExport();
  if (State.DebugMode) ui_.ShowMessage("DEBUG: Model OK");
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

bool TFrmMain::ChooseArchive() {
  const int answer = odModel->exec();
  // A path typed quickly and taken with Enter can leave the name field's
  // completion list open over the window, where it would take the next click.
  for (QCompleter* completer : odModel->findChildren<QCompleter*>())
    if (completer->popup()) completer->popup()->hide();
  if (answer != QDialog::Accepted || odModel->selectedFiles().isEmpty()) return false;
  SetArchivePath(odModel->selectedFiles().first());
  return true;
}

void TFrmMain::SetArchivePath(const QString& path) {
  odModel->selectFile(path);
  State.ArchivePath = QFile::encodeName(path).toStdString();
}

void TFrmMain::OpenVehicle() {
  btnSelect->setEnabled(false);
  btnChoosePaintjob->setEnabled(false);
  const int polygons = LoadModel(VehicleSlot);
  if (polygons <= 0) return;
  VehicleArchivePath = State.ArchivePath;
  lblPolygons->setText(QString("Polygons count: %1").arg(polygons));
  FillObjectList();
  btnSelect->setEnabled(true);
  btnChoosePaintjob->setEnabled(HasPaintjobChoice(VehicleModel, State.DashMode));
}

void TFrmMain::RepaintView() { pnlOpenGL->update(); }

void TFrmMain::btnOpenClick() {
  if (ChooseArchive()) OpenVehicle();
}

void TFrmMain::autoLoadTimer() {
  autoLoad->stop();
  SetArchivePath(commandLineFile_);
  OpenVehicle();
}

void TFrmMain::miOpenBackgroundClick() {
  if (ChooseArchive()) OpenBackground();
}

void TFrmMain::OpenBackground() {
  if (LoadModel(BackgroundSlot) > 0) BackgroundArchivePath = State.ArchivePath;
  EnableExport();
  RepaintView();
}

void TFrmMain::btnClearModelClick() {
  VehicleSlot.Clear();
  FillObjectList();
}

void TFrmMain::btnClearBgClick() {
  BackgroundSlot.Clear();
  EnableExport();
  RepaintView();
}

void TFrmMain::BeginBusy() {
  if (!Busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  Busy = true;
  pnlInfo->show();
  QApplication::processEvents();
}

void TFrmMain::EndBusy() {
  if (Busy) QApplication::restoreOverrideCursor();
  Busy = false;
  pnlInfo->hide();
}
