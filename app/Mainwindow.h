#pragma once
// The main window: the widgets of a viewer session, the renderer and the
// view. It turns the command line into debug mode or an automatic load,
// hands the buttons to the session and shows what the session holds. Its
// handlers live in one file per concern: view and camera, textures,
// screenshots, glTF export.

#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ViewWidget.h"
#include "core/UserInteraction.h"
#include "load/ViewerSession.h"
#include "model/Uni3d.h"
#include "render/CameraControl.h"
#include "render/Opengl.h"
#include "render/ScenePainter.h"
#include "render/ViewControls.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QCheckBox;
class QColorDialog;
class QFileDialog;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTimer;
class TColourSwatch;
class TModelWatcher;

class TFrmMain : public QWidget, private ViewEvents {
  Q_OBJECT

  UserInteraction& ui_;
  // Made before the mouse's rules, which move the background's model.
  ViewerSession session_;

 public:
  // The load sequence the window runs; tests put their own in its place.
  using CoreLoad = SlotLoad;

  // `arguments` are the command-line arguments without the program name.
  // Without `load`, the core's load sequence runs.
  TFrmMain(const QStringList& arguments, UserInteraction& ui, CoreLoad load = {},
           QWidget* parent = nullptr);
  ~TFrmMain() override;

  // The models, their archives and the choices made about them.
  ViewerSession& Session() { return session_; }
  const ViewerSession& Session() const { return session_; }
  // A load or a paintjob choice is changing the models.
  bool IsBusy() const { return busy_; }

  // Rebuilds the object list from the vehicle's meshes and the session's checks.
  void FillObjectList();
  void ShowUnreadEntries(const std::vector<std::string>& reasons);
  // Per object-list item, in mesh order: 1 when checked (drawn), 1 when
  // selected (highlighted). Meshes beyond the list have no entry.
  std::vector<uint8_t> ObjectChecks() const;
  std::vector<uint8_t> ObjectSelections() const;
  // Writes the view as on screen, without its last column and row, and at
  // most `limit` device pixels, in the format the name's extension asks for
  // in any case: ".jpg" or ".jpeg" JPEG at quality 100, ".png" PNG, ".bmp"
  // BMP. Another name is refused with a message; a write error is shown.
  void SaveScreenshot(const std::string& path,
                      QSize limit = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  // The view drawn anew with the models whole, in device pixels.
  QImage GrabView();
  // A new model's pictures are still on their way to the view, which shows
  // its last frame meanwhile.
  bool ViewBehind() const;

  COpenGL Renderer;
  // The mouse's drag state and rules; its camera is the renderer's.
  CCameraControl CameraControl;
  // What the view's controls say about every frame.
  ViewSettings View;

 signals:
  void AboutRequested();

 private:
  void BuildControls();
  // The file and colour dialogs, the slowest part of the window to make;
  // they are first needed once the event loop runs.
  void BuildDialogs();
  void ReadCommandLine(QStringList arguments);
  // The archive confirmed in odModel; nothing when cancelled.
  std::optional<std::string> ChooseArchive();
  // The path as odModel's file name and as the session takes it.
  std::string ArchivePathOf(const QString& path);
  void OpenVehicle(const std::string& path);
  void OpenBackground(const std::string& path);
  // Runs the load on a thread of its own and returns when it has ended;
  // meanwhile the window draws the models it had and answers the load's
  // questions in the order asked.
  LoadResult LoadAside(const std::function<LoadResult(UserInteraction& ui)>& load);
  // What the window shows of a load: why it failed, the entries it could not
  // read, the dashboard's rules; the polygon count, 0 when nothing loaded.
  int ShowLoad(const LoadResult& result);
  // The busy panel names the stage a load has reached.
  void ShowStage(const char* stage);
  void ObjectCheckChanged(QListWidgetItem* item);
  void RepaintView();
  // Copies a frame's share of what changed in the models to the GL; true
  // when the view can draw them whole.
  bool CopyToView();

  // Live reload: the vehicle's files and the textures directory, watched
  // while cbWatch is checked; a change reloads the vehicle, keeping the
  // camera, the paintjob, the checks and the background, and the status
  // line says how it went.
  void WatchModel();
  void ReloadVehicle();
  // The object list, the polygon count and the buttons for the vehicle loaded.
  void ShowVehicle(int polygons);

  void btnOpenClick();
  void btnClearModelClick();
  void miOpenBackgroundClick();
  void btnClearBgClick();
  void autoLoadTimer();

  // View and camera.
  void btnResetClick();
  void cbLightClick();  // the one handler of cbLight, cbShowAxis, cbSolid and cbDark
  void pnlBackgroundClick();

  // The view's check boxes and colour as they stand.
  ViewControls Controls() const;

  // Textures.
  void btnSelectClick();
  void btnReloadClick();
  void btnChoosePaintjobClick();

  // Drag and drop.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The one vehicle archive a drop carries, or an empty path.
  QString DroppedArchive(const QMimeData& data) const;

  // Screenshots.
  void btnScreenClick();
  void miNormalSizeClick();
  void miSmallClick();
  // The name confirmed in the save dialog, with the chosen filter's
  // extension when it has none; nothing when the dialog is cancelled, the
  // name is refused or an existing file is to stay.
  std::optional<std::string> ChooseScreenshotPath();
  void SetViewClientSize(const QSize& size);

  // glTF export: offered while a vehicle or a background is loaded.
  void miExportGltfClick();
  void EnableExport();

  // Busy stops the view from drawing models that are being rebuilt.
  void BeginBusy();
  void EndBusy();

  void pnlOpenGLInit() override;
  void pnlOpenGLResize(int width, int height) override;
  void pnlOpenGLPaint() override;
  void pnlOpenGLMouseDown(QMouseEvent& event) override;
  void pnlOpenGLMouseMove(QMouseEvent& event) override;
  void pnlOpenGLMouseUp(QMouseEvent& event) override;
  void pnlOpenGLMouseWheel(QWheelEvent& event) override;

  bool busy_ = false;
  bool loading_ = false;  // a load runs aside: the view draws the slots as they are
  bool wholeFrame_ = false;  // the next frame draws whatever it has to copy first
  bool viewResized_ = false;  // the view's last frame is gone with its old size
  QString commandLineFile_;

  QPushButton* btnOpen;
  QPushButton* btnClearModel;
  QPushButton* miOpenBackground;
  QPushButton* btnClearBg;
  QPushButton* btnSelect;
  QPushButton* btnReload;
  QPushButton* btnChoosePaintjob;
  QPushButton* btnReset;
  QPushButton* btnScreen;
  QMenu* pmScreenshot;
  QAction* miNormalSize;
  QAction* miSmall;
  QAction* miExportGltf;
  QFileDialog* sdJPG;
  QFileDialog* sdGltf;
  QCheckBox* cbLight;
  QCheckBox* cbShowAxis;
  QCheckBox* cbNight;
  QCheckBox* cbDark;
  QCheckBox* cbSolid;
  QCheckBox* cbWatch;
  TColourSwatch* pnlBackground;
  QColorDialog* cdColor;
  QPushButton* btnAbout;
  QListWidget* lbObjects;
  QFrame* pnlView;
  TViewWidget* pnlOpenGL;
  QLabel* pnlInfo;
  QLabel* lblPolygons;
  QLabel* lblStatus;
  QLabel* lblResolution;
  QLabel* Label3;
  QFileDialog* odModel;
  QTimer* autoLoad;
  TModelWatcher* watcher_;
};
