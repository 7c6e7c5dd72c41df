#include "cli/SceneRender.h"

#include "cli/Diagnostics.h"
#include "cli/FitCamera.h"
#include "load/ObjectList.h"
#include "render/CameraControl.h"
#include "render/OffscreenView.h"

namespace {

// The view's settings after the window's controls were set as the options say.
ViewSettings ViewOf(const RenderSettings& settings) {
  return {.Light = settings.Light,
          .DarkLight = settings.Textures.Night && settings.Dark,
          .Colour = settings.BackgroundColour.value_or(kStartBackgroundColour),
          .DimColour = settings.Textures.Night,
          .ShowAxis = settings.Axis,
          .Solid = settings.Solid};
}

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
  ViewSettings look = ViewOf(settings);

  C3DModel background;
  if (!settings.Background.empty()) {
    CliInteraction backgroundUi(VehicleChoice{});
    const LoadResult loaded =
        LoadVehicle(settings.Background, background, 1, VehicleChoice{}, backgroundUi, renderer);
    ApplyDashboardRules(renderer, look, loaded.Dashboard);
    renderer.ModelLoaded(1);
    PrintArchiveMessages(settings.Background, backgroundUi.Messages);
  }

  C3DModel vehicle;
  const LoadResult loaded =
      LoadVehicle(settings.Archive, vehicle, 0, settings.Choice, ui, renderer);
  ApplyDashboardRules(renderer, look, loaded.Dashboard);
  renderer.ModelLoaded(0);
  LoadDirectoryTextures(vehicle, settings.Textures, renderer, ui);

  const MeshFlags visible = InitialChecks(vehicle);
  PlaceCamera(renderer, settings, vehicle, visible);
  CImage picture = view.Paint(vehicle, background, look, visible, MeshFlags(visible.size(), 0));
  PrintArchiveMessages(settings.Archive, ui.Messages);
  return picture;
}
