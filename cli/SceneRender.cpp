#include "cli/SceneRender.h"

#include <future>
#include <vector>

#include "cli/Diagnostics.h"
#include "cli/FitCamera.h"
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

// Loads the background (when named) and then the vehicle, as the window
// loads them; the dashboard flags of both, in that order.
std::vector<bool> LoadScene(const RenderSettings& settings, CLoadedSlot& background,
                            CLoadedSlot& vehicle, CliInteraction& ui) {
  std::vector<bool> dashboards;
  if (!settings.Background.empty())
    dashboards.push_back(LoadBackground(settings.Background, background).Dashboard);
  dashboards.push_back(LoadVehicle(settings.Archive, vehicle, settings.Choice, ui).Dashboard);
  LoadDirectoryTextures(vehicle, settings.Textures, ui);
  return dashboards;
}

// The view settings, the dashboard rules of the loads and the camera over
// the view's current ones, then one frame.
CImage PaintLoaded(COffscreenView& view, const RenderSettings& settings,
                   const std::vector<bool>& dashboards, const CLoadedSlot& vehicle,
                   const CLoadedSlot& background) {
  COpenGL& renderer = view.Renderer;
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
  CLoadedSlot background(1);
  CLoadedSlot vehicle(0);
  // Starting GL (display, context, the driver's first shaders) takes about
  // as long as the load and needs nothing from it, so the load runs beside
  // it; the context stays on this thread. Should the start fail, the load
  // is waited for and its outcome dropped: the GL error is the answer.
  std::future<std::vector<bool>> loading = std::async(
      std::launch::async, [&] { return LoadScene(settings, background, vehicle, ui); });
  COffscreenView view(settings.Width, settings.Height, &ui);
  CImage picture = PaintLoaded(view, settings, loading.get(), vehicle, background);
  PrintArchiveMessages(settings.Archive, ui.Messages);
  return picture;
}

CImage RenderSceneIn(COffscreenView& view, const RenderSettings& settings, CliInteraction& ui) {
  CLoadedSlot background(1);
  CLoadedSlot vehicle(0);
  const std::vector<bool> dashboards = LoadScene(settings, background, vehicle, ui);
  ResetView(view.Renderer);
  CImage picture = PaintLoaded(view, settings, dashboards, vehicle, background);
  // The view outlives the slots: their textures and buffers go with them.
  vehicle.Clear();
  background.Clear();
  view.Renderer.Sync(vehicle);
  view.Renderer.Sync(background);
  PrintArchiveMessages(settings.Archive, ui.Messages);
  return picture;
}
