#pragma once
// The view's side of painting and of the view options, shared by the window
// and the command-line tool. Needs the renderer's context current.

#include <cstdint>

#include "model/Uni3d.h"
#include "render/Opengl.h"

// The colour of meshes selected in the object list; shows only with the light off.
inline constexpr Colour4 HighlightColour{1.0f, 0.0f, 0.0f, 1.0f};

// What the window's controls say about the next frame.
struct PaintState {
  bool Busy = false;     // a load is changing the models: draw nothing
  bool Light = true;     // "Use light"
  bool ShowAxis = true;  // "Show axis"; only drawn with the light off
  bool Solid = false;    // "Solid background": hide the background model
};

// One frame: the background model unless solid, then the vehicle's visible
// meshes. `visible` and `selected` hold one flag per object-list item.
void PaintScene(COpenGL& renderer, const C3DModel& vehicle, const C3DModel& background,
                const PaintState& state, const MeshFlags& visible, const MeshFlags& selected);

// The background colour the view starts with: red 0, green 76, blue 0.
inline constexpr uint32_t kStartBackgroundColour = 19456;

// The view check boxes and the chosen background colour.
struct ViewSettings {
  bool Light = true;                         // "Use light"
  bool Night = false;                        // night textures are loaded
  bool Dark = true;                          // "Dark": dims the light, with night textures only
  uint32_t Colour = kStartBackgroundColour;  // 24 bits, red in the lowest byte
};

// Lighting on or off, the light's strength, and the clear colour: the
// background colour, at a tenth of its brightness with night textures.
void ApplyViewSettings(COpenGL& renderer, const ViewSettings& settings);

// A newly chosen background colour (24 bits, red in the lowest byte), at
// full brightness even with night textures.
void ApplyBackgroundColour(uint32_t colour);

// What a load's result asks of the view: a dashboard is seen from straight
// behind (camera yaw 0) and drawn without depth test, any other model with it.
void ApplyDashboardRules(COpenGL& renderer, bool dashboard);
