#include "cli/SceneRender.h"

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

}  // namespace

CImage RenderScene(const RenderSettings& settings) {
  CliInteraction ui(settings.Choice);
  COffscreenView view(settings.Width, settings.Height, &ui);
  COpenGL& renderer = view.Renderer;
  ViewSettings look;
  ApplyViewControls(settings.Controls, look);

  CLoadedSlot background(1);
  if (!settings.Background.empty()) {
    const LoadResult loaded = LoadBackground(settings.Background, background);
    ApplyDashboardRules(renderer, look, loaded.Dashboard);
  }

  CLoadedSlot vehicle(0);
  const LoadResult loaded = LoadVehicle(settings.Archive, vehicle, settings.Choice, ui);
  ApplyDashboardRules(renderer, look, loaded.Dashboard);
  LoadDirectoryTextures(vehicle, settings.Textures, ui);

  const MeshFlags visible = InitialChecks(vehicle.Model);
  PlaceCamera(renderer, settings, vehicle.Model, visible);
  CImage picture = view.Paint(vehicle, background, look, visible, MeshFlags(visible.size(), 0));
  PrintArchiveMessages(settings.Archive, ui.Messages);
  return picture;
}
