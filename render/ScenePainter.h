#pragma once
// The view's side of painting, shared by the window and the command-line
// tool. Needs the renderer's context current.

#include <cstdint>

#include "model/Uni3d.h"
#include "render/Opengl.h"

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

// The settings' GL state: lighting and shading, light 0, clear colour and
// depth test. With the light off every corner of a triangle has the same
// colour, so triangles are shaded flat: smooth shading would only add
// rounding noise.
void ApplyViewSettings(COpenGL& renderer, const ViewSettings& settings);

// One frame: the settings, the background model unless solid, then the
// vehicle's visible meshes. `visible` and `selected` hold one flag per
// object-list item.
void PaintScene(COpenGL& renderer, const C3DModel& vehicle, const C3DModel& background,
                const ViewSettings& settings, const MeshFlags& visible, const MeshFlags& selected);

// What a load's result asks of the view: a dashboard is seen from straight
// behind (camera yaw 0) and drawn without depth test, any other model with it.
void ApplyDashboardRules(CCamera& camera, ViewSettings& settings, bool dashboard);
