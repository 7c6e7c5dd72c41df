#include "cli/SceneRender.h"

#include "cli/Diagnostics.h"
#include "cli/FitCamera.h"
#include "load/TextureDirectories.h"
#include "load/ObjectList.h"
#include "render/CameraControl.h"
#include "render/EglContext.h"
#include "render/ScenePainter.h"

namespace {

// The view's check-box handler runs when one of its boxes is clicked and
// after a textures directory is loaded; until then the view keeps the clear
// colour it was initialised with.
bool CheckBoxHandlerRuns(const RenderSettings& settings) {
  return !settings.Light || settings.Solid || !settings.TexturesDir.empty();
}

void ApplyControls(COpenGL& renderer, const RenderSettings& settings) {
  if (CheckBoxHandlerRuns(settings)) {
    ViewSettings view;
    view.Light = settings.Light;
    view.Night = settings.Night;
    view.Dark = settings.Dark;
    view.Colour = settings.BackgroundColour.value_or(kStartBackgroundColour);
    ApplyViewSettings(renderer, view);
  } else if (settings.BackgroundColour) {
    ApplyBackgroundColour(*settings.BackgroundColour);
  }
}

// Camera options come after the load, so they win over a dashboard's turn.
void PlaceCamera(CCamera& camera, const RenderSettings& settings, const C3DModel& vehicle,
                 const MeshFlags& visible) {
  if (settings.Yaw) camera.RotY = *settings.Yaw;
  if (settings.Pitch) camera.RotX = *settings.Pitch;
  if (settings.Fit) FitCamera(camera, vehicle, visible, settings.Width, settings.Height);
  if (settings.Distance) camera.CamZ = *settings.Distance;
}

MeshFlags InitialChecks(const C3DModel& vehicle) {
  MeshFlags checks;
  for (const CMesh& mesh : vehicle.Meshes) checks.push_back(IsCheckedInitially(mesh.Name));
  return checks;
}

}  // namespace

CImage RenderScene(const RenderSettings& settings) {
  CEglContext context(settings.Width, settings.Height);
  CliInteraction ui(settings.Choice);
  COpenGL renderer(&ui);
  renderer.InitGL();
  ResetView(renderer);
  renderer.Resize(settings.Width, settings.Height);

  C3DModel background;
  if (!settings.Background.empty()) {
    CliInteraction backgroundUi(VehicleChoice{});
    const LoadResult loaded =
        LoadVehicle(settings.Background, background, 1, VehicleChoice{}, backgroundUi, renderer);
    ApplyDashboardRules(renderer, loaded.Dashboard);
    renderer.ResetIndexReport(1);
    PrintArchiveMessages(settings.Background, backgroundUi.Messages);
  }

  C3DModel vehicle;
  const LoadResult loaded =
      LoadVehicle(settings.Archive, vehicle, 0, settings.Choice, ui, renderer);
  ApplyDashboardRules(renderer, loaded.Dashboard);
  renderer.ResetIndexReport(0);
  if (!settings.TexturesDir.empty()) {
    NameTexturesForDirectory(vehicle);
    ReloadDirectoryTextures(vehicle, WithTrailingSeparator(settings.TexturesDir), settings.Night,
                            renderer, ui);
  }
  ApplyControls(renderer, settings);

  const MeshFlags visible = InitialChecks(vehicle);
  PlaceCamera(renderer, settings, vehicle, visible);
  PaintState paint;
  paint.Light = settings.Light;
  paint.ShowAxis = settings.Axis;
  paint.Solid = settings.Solid;
  PaintScene(renderer, vehicle, background, paint, visible, MeshFlags(visible.size(), 0));
  CImage picture = context.ReadPixels();
  PrintArchiveMessages(settings.Archive, ui.Messages);
  return picture;
}
