#pragma once
// One picture of a vehicle, drawn offscreen as the window's view draws it.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/VehicleLoad.h"
#include "cli/VehicleOptions.h"
#include "textures/Image.h"

// The window's controls, as the command line sets them.
struct RenderSettings {
  std::string Archive;
  int Width = 800;
  int Height = 600;
  VehicleChoice Choice;
  std::string Background;   // archive loaded into the background slot first; empty: none
  TextureChoice Textures;
  bool Dark = false;        // "Dark"
  bool Light = true;        // "Use light"
  bool Axis = false;        // "Show axis"
  bool Solid = false;       // "Solid background"
  // The colour chosen for the background, red in the lowest byte; none:
  // the view keeps the colour it starts with.
  std::optional<uint32_t> BackgroundColour;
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
