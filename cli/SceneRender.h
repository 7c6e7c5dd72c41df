#pragma once
// One picture of a vehicle, drawn offscreen as the window's view draws it.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/VehicleLoad.h"
#include "cli/VehicleOptions.h"
#include "render/OffscreenView.h"
#include "render/ViewControls.h"
#include "textures/Image.h"

// The window's controls, as the command line sets them.
struct RenderSettings {
  std::string Archive;
  int Width = 800;
  int Height = 600;
  VehicleChoice Choice;
  std::string Background;   // archive loaded into the background slot first; empty: none
  TextureChoice Textures;
  ViewControls Controls;    // Controls.Night as Textures.Night
  bool Fit = false;
  std::optional<float> Yaw;       // RotY
  std::optional<float> Pitch;     // RotX
  std::optional<float> Distance;  // CamZ
};

// Loads the background (when named) and the vehicle, applies the textures
// directory, the view settings and the camera, and draws one frame. The
// load's messages go to stderr. Throws LoadFailure when either archive
// cannot be loaded, and the EGL errors when no context can be made.
CImage RenderScene(const RenderSettings& settings);

// The same picture drawn in a view that lives on across pictures: a view of
// the settings' size whose renderer reports to `ui`. The camera starts from
// the reset view, and the slots' textures and buffers leave the GL after the
// frame. Throws as RenderScene, but for the EGL errors.
CImage RenderSceneIn(COffscreenView& view, const RenderSettings& settings, CliInteraction& ui);
