#include "cli/SceneRender.h"

#include <future>
#include <vector>

#include "cli/Diagnostics.h"
#include "cli/FitCamera.h"
#include "cli/PictureHandOver.h"
#include "core/MallocArena.h"
#include "load/ObjectList.h"
#include "render/CameraControl.h"
#include "render/OffscreenView.h"

namespace {

// Camera options come after the load, so they win over a dashboard's turn.
void PlaceCamera(CCamera& camera, const RenderSettings& settings, const C3DModel& vehicle,
                 const MeshFlags& visible) {
  if (settings.Yaw) camera.RotY = *settings.Yaw;
  if (settings.Pitch) camera.RotX = *settings.Pitch;
  if (settings.Fit) FitCamera(camera, vehicle, visible, settings.Width, settings.Height);
  if (settings.Distance) camera.CamZ = *settings.Distance;
}

// Loads the background (when named) and then the vehicle; the dashboard
// flags of both, in that order.
std::vector<bool> LoadScene(const RenderSettings& settings, ViewerSession& session,
                            CliInteraction& ui) {
  std::vector<bool> dashboards;
  if (!settings.Background.empty())
    dashboards.push_back(LoadBackground(session, settings.Background).Dashboard);
  dashboards.push_back(LoadVehicle(session, settings.Archive, settings.Choice, ui).Dashboard);
  LoadDirectoryTextures(session, settings.Textures, ui);
  return dashboards;
}

// The view settings, the dashboard rules of the loads and the camera over
// the view's current ones, then one frame.
CImage PaintLoaded(COffscreenView& view, const RenderSettings& settings,
                   const std::vector<bool>& dashboards, CLoadedSlot& vehicle,
                   CLoadedSlot& background) {
  COpenGL& renderer = view.Renderer;
  // The load's buffers are done with before the GL takes its copies.
  ReturnFreedMemory();
  // One frame needs the pictures and the faces in the GL only: they go
  // from memory as soon as they are there, the pictures as the load kept them.
  renderer.TakenPictures(background);
  renderer.TakenPictures(vehicle);
  renderer.SyncReleasing(background);
  renderer.SyncReleasing(vehicle);
  ViewSettings look;
  ApplyViewControls(settings.Controls, look);
  for (const bool dashboard : dashboards) ApplyDashboardRules(renderer, look, dashboard);

  const MeshFlags visible = InitialChecks(vehicle.Model);
  PlaceCamera(renderer, settings, vehicle.Model, visible);
  return view.Paint(vehicle, background, look, visible, MeshFlags(visible.size(), 0));
}

}  // namespace

CImage RenderScene(const RenderSettings& settings) {
  CliInteraction ui(settings.Choice);
  ViewerSession session(ReadArchivePieces);
  PictureHandOver pictures;
  session.PictureKept = [&](int slot, size_t material, CImage& picture) {
    pictures.Keep(slot, material, picture);
  };
  // Starting GL (display, context, the driver's first shaders) takes about
  // as long as the load and needs nothing from it, so the load runs beside
  // it; the context stays on this thread, which copies the pictures to the
  // GL as the load keeps them once it has started. Should the start fail,
  // the load is waited for and its outcome dropped: the GL error is the
  // answer.
  std::future<std::vector<bool>> loading = std::async(std::launch::async, [&] {
    struct Ended {
      PictureHandOver& pictures;
      ~Ended() { pictures.End(); }
    } ended{pictures};
    return LoadScene(settings, session, ui);
  });
  COffscreenView view(settings.Width, settings.Height, &ui);
  pictures.CopyUntilEnd(view.Renderer);
  CImage picture = PaintLoaded(view, settings, loading.get(), session.Vehicle(), session.Background());
  PrintArchiveMessages(settings.Archive, ui.Messages);
  return picture;
}

CImage RenderSceneIn(COffscreenView& view, const RenderSettings& settings, CliInteraction& ui) {
  ViewerSession session(ReadArchivePieces);
  // The load runs on this thread, where the context is: each picture goes
  // to the GL as the load keeps it.
  session.PictureKept = [&](int slot, size_t material, CImage& picture) {
    view.Renderer.TakePicture(slot, material, picture);
    std::vector<uint8_t>().swap(picture.Pixels);
  };
  // The view outlives the session: the slots' textures and buffers go with
  // it, those of a load that failed too.
  struct Cleared {
    ViewerSession& session;
    COpenGL& renderer;
    ~Cleared() {
      session.ClearVehicle();
      session.ClearBackground();
      renderer.Sync(session.Vehicle());
      renderer.Sync(session.Background());
    }
  } cleared{session, view.Renderer};
  const std::vector<bool> dashboards = LoadScene(settings, session, ui);
  ResetView(view.Renderer);
  CImage picture =
      PaintLoaded(view, settings, dashboards, session.Vehicle(), session.Background());
  PrintArchiveMessages(settings.Archive, ui.Messages);
  return picture;
}
