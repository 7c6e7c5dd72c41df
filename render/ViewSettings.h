#pragma once
// What a frame's look depends on besides the models and the camera. Plain
// values, free of GL, so that the window and the command-line tool fill
// them the same way.

#include <cstdint>

#include "model/Uni3d.h"

// The colour of meshes selected in the object list; shows only with the light off.
inline constexpr Colour4 HighlightColour{1.0f, 0.0f, 0.0f, 1.0f};

// The background colour the view starts with: red 0, green 76, blue 0.
inline constexpr uint32_t kStartBackgroundColour = 19456;

// Everything a frame's look depends on besides the models and the camera.
// The window or the command-line tool owns one, changes it where its
// controls change, and every frame applies it whole.
struct ViewSettings {
  bool Light = true;                         // "Use light"
  bool DarkLight = false;                    // light 0 dimmed: "Dark" with night textures
  uint32_t Colour = kStartBackgroundColour;  // 24 bits, red in the lowest byte
  bool DimColour = false;                    // the colour at a tenth: night textures
  bool ShowAxis = true;                      // "Show axis"; only drawn with the light off
  bool Solid = false;                        // "Solid background": hide the background model
  bool DepthTest = true;                     // off while a dashboard is shown
};
