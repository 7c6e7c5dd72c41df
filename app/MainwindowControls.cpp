// The main window's controls and their places: the view on the left, a
// column of controls at the right edge, the help line at the bottom.

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "app/ColourSwatch.h"
#include "app/Mainwindow.h"
#include "app/ModelWatcher.h"
#include "app/SaveDialog.h"
#include "render/ScenePainter.h"

namespace {

template <class Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(name);
  return control;
}

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  return Named(new QPushButton(caption, parent), name);
}

// The view's check box `name` as the table describes it, in its start state.
QCheckBox* CheckBox(const char* name, const ViewControls& start, QWidget* parent) {
  const ViewCheckBox& row = ViewCheckBoxOfControl(name);
  auto* box = Named(new QCheckBox(row.Caption, parent), name);
  box->setChecked(start.*row.Value);
  return box;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  return row;
}

void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(role, colour);
  widget.setPalette(palette);
}

}  // namespace

void TFrmMain::BuildControls() {
  btnOpen = Button("btnOpen", "&Open model...", this);
  btnClearModel = Button("btnClearModel", "Clear", this);
  miOpenBackground = Button("miOpenBackground", "Open &background...", this);
  btnClearBg = Button("btnClearBg", "Clear", this);
  btnSelect = Button("btnSelect", "&Select textures directory...", this);
  btnSelect->setEnabled(false);
  btnReload = Button("btnReload", "&Reload textures", this);
  btnReload->setEnabled(false);
  btnChoosePaintjob = Button("btnChoosePaintjob", "&Paintjobs", this);
  btnChoosePaintjob->setEnabled(false);
  btnReset = Button("btnReset", "R&eset camera settings", this);
  btnScreen = Button("btnScreen", "Make a scree&nshot", this);
  btnScreen->setContextMenuPolicy(Qt::CustomContextMenu);
  pmScreenshot = Named(new QMenu(btnScreen), "pmScreenshot");
  miNormalSize = Named(pmScreenshot->addAction("Normal size"), "miNormalSize");
  miSmall = Named(pmScreenshot->addAction("128x128"), "miSmall");
  miExportGltf = Named(pmScreenshot->addAction("Export as glTF..."), "miExportGltf");
  miExportGltf->setEnabled(false);

  const ViewControls start;
  cbLight = CheckBox("cbLight", start, this);
  cbShowAxis = CheckBox("cbShowAxis", start, this);
  cbShowAxis->setEnabled(ShowAxisEnabled(start));
  cbNight = CheckBox("cbNight", start, this);
  cbDark = CheckBox("cbDark", start, this);
  cbDark->setEnabled(DarkEnabled(start));
  cbSolid = CheckBox("cbSolid", start, this);
  cbWatch = Named(new QCheckBox("Reload when the file changes", this), "cbWatch");
  pnlBackground = Named(new TColourSwatch(this), "pnlBackground");
  pnlBackground->setFixedSize(21, 21);
  pnlBackground->setToolTip("Background color");
  pnlBackground->SetColour(ColourFromValue(kStartBackgroundColour));
  btnAbout = Button("btnAbout", "&About...", this);

  lbObjects = Named(new QListWidget(this), "lbObjects");
  // As wide as the buttons above it, not as wide as a list would like to be.
  lbObjects->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  lblPolygons = Named(new QLabel("Polygons count: 0", this), "lblPolygons");

  for (QPushButton* clear : {btnClearModel, btnClearBg}) clear->setFixedWidth(52);
  auto* column = new QVBoxLayout;
  column->addLayout(Row({btnOpen, btnClearModel}));
  column->addLayout(Row({miOpenBackground, btnClearBg}));
  for (QWidget* control :
       std::initializer_list<QWidget*>{btnSelect, btnReload, btnChoosePaintjob, btnReset, btnScreen,
                                       cbLight, cbShowAxis, cbNight, cbDark})
    column->addWidget(control);
  QHBoxLayout* solidRow = Row({cbSolid});
  solidRow->addStretch();
  solidRow->addWidget(pnlBackground);
  column->addLayout(solidRow);
  column->addWidget(cbWatch);
  column->addWidget(btnAbout);
  column->addSpacing(6);
  column->addWidget(new QLabel("Objects:", this));
  column->addWidget(lbObjects, 1);
  column->addWidget(lblPolygons);
  // What the last live reload made of the file, failures included: they
  // come while the person is busy elsewhere, and a box would stop them.
  lblStatus = Named(new QLabel(this), "lblStatus");
  lblStatus->setWordWrap(true);
  column->addWidget(lblStatus);

  lblResolution = Named(new QLabel("Resolution: 0x0", this), "lblResolution");
  lblResolution->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* viewHeader = Row({new QLabel("3D View:", this), lblResolution});

  pnlView = Named(new QFrame(this), "pnlView");
  pnlView->setMinimumSize(200, 150);
  pnlOpenGL = Named(new TViewWidget(*this, pnlView), "pnlOpenGL");
  pnlInfo = Named(new QLabel("Please wait...", pnlView), "pnlInfo");
  pnlInfo->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pnlInfo->setLineWidth(2);
  pnlInfo->setAlignment(Qt::AlignCenter);
  pnlInfo->setAutoFillBackground(true);
  pnlInfo->setFixedHeight(41);
  pnlInfo->hide();
  // The busy panel lies over the middle third of the view's height, two
  // thirds of its width, and keeps those proportions as the window grows.
  auto* viewGrid = new QGridLayout(pnlView);
  viewGrid->setContentsMargins(0, 0, 0, 0);
  viewGrid->addWidget(pnlOpenGL, 0, 0, 3, 3);
  viewGrid->addWidget(pnlInfo, 1, 1);
  viewGrid->setColumnStretch(0, 1);
  viewGrid->setColumnStretch(1, 4);
  viewGrid->setColumnStretch(2, 1);
  viewGrid->setRowStretch(0, 1);
  viewGrid->setRowStretch(2, 1);

  Label3 = Named(new QLabel("LMB rotate, RMB distance, LMB+RMB camera move, CTRL+LMB/RMB axis "
                            "move, SHIFT+LMB/RMB background move, ALT+LMB background Y rotate",
                            this),
                 "Label3");
  SetColour(*Label3, QPalette::WindowText, QColor(0, 128, 0));
  // Wraps rather than widening the window where the font runs wide.
  Label3->setWordWrap(true);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->setHorizontalSpacing(10);
  grid->addLayout(viewHeader, 0, 0);
  grid->addWidget(pnlView, 1, 0);
  grid->addLayout(column, 0, 1, 2, 1);
  grid->addWidget(Label3, 2, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(1, 1);

  QWidget* previous = nullptr;
  for (QWidget* control : std::initializer_list<QWidget*>{
           btnOpen, btnClearModel, miOpenBackground, btnClearBg, btnSelect, btnReload,
           btnChoosePaintjob, btnReset, btnScreen, cbLight, cbShowAxis, cbNight, cbDark, cbSolid,
           cbWatch, btnAbout, lbObjects}) {
    if (previous) setTabOrder(previous, control);
    previous = control;
  }

  autoLoad = Named(new QTimer(this), "autoLoad");
  autoLoad->setSingleShot(true);
  autoLoad->setInterval(100);

  watcher_ = new TModelWatcher(this);
}

void TFrmMain::BuildDialogs() {
  odModel = Named(new QFileDialog(this), "odModel");
  odModel->setNameFilters({"AR Archive (*.ar)", "glTF model, packed to preview (*.glb *.gltf)"});
  odModel->setDefaultSuffix("ar");
  odModel->setFileMode(QFileDialog::ExistingFile);
  odModel->setAcceptMode(QFileDialog::AcceptOpen);

  cdColor = Named(new QColorDialog(ColourFromValue(kStartBackgroundColour), this), "cdColor");

  sdJPG = Named(new QFileDialog(this), "sdJPG");
  sdJPG->setAcceptMode(QFileDialog::AcceptSave);
  sdJPG->setNameFilters({"JPEG Image (*.jpg)", "BMP Image (*.bmp)", "PNG Image (*.png)"});
  // The window gives a name without an extension the chosen filter's and
  // asks before replacing a file itself, once the name is complete.
  sdJPG->setOption(QFileDialog::DontConfirmOverwrite);

  sdGltf = Named(new QFileDialog(this), "sdGltf");
  sdGltf->setAcceptMode(QFileDialog::AcceptSave);
  sdGltf->setNameFilters({"glTF binary (*.glb)", "glTF (*.gltf)"});
  sdGltf->setDefaultSuffix("glb");
  sdGltf->setOption(QFileDialog::DontConfirmOverwrite);
  // Qt gives a name without an extension the default suffix, whatever the
  // filter says; the suffix follows the filter chosen.
  connect(sdGltf, &QFileDialog::filterSelected, sdGltf,
          [this](const QString& filter) { sdGltf->setDefaultSuffix(FilterSuffix(filter)); });
}
