#include "render/ScenePainter.h"

#include <GL/gl.h>

namespace {

void SetClearColour(uint32_t colour, float divisor) {
  const auto channel = [&](int shift) {
    return static_cast<float>((colour >> shift) & 255u) / divisor;
  };
  glClearColor(channel(0), channel(8), channel(16), 0.5f);
}

constexpr float kFullBrightness = 255.0f;
constexpr float kNightBrightness = 2550.0f;

}  // namespace

void PaintScene(COpenGL& renderer, const C3DModel& vehicle, const C3DModel& background,
                const PaintState& state, const MeshFlags& visible, const MeshFlags& selected) {
  if (state.Busy) return;
  renderer.BeginFrame(!state.Light && state.ShowAxis);
  if (!state.Solid) renderer.DrawModel(background, 1, HighlightColour, nullptr, nullptr, true);
  renderer.DrawModel(vehicle, 0, HighlightColour, &visible, &selected, true);
}

void ApplyViewSettings(COpenGL& renderer, const ViewSettings& settings) {
  if (settings.Light) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  renderer.SetLight(settings.Night && settings.Dark);
  SetClearColour(settings.Colour, settings.Night ? kNightBrightness : kFullBrightness);
}

void ApplyBackgroundColour(uint32_t colour) { SetClearColour(colour, kFullBrightness); }

void ApplyDashboardRules(COpenGL& renderer, bool dashboard) {
  if (dashboard) {
    renderer.RotY = 0;
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
  }
}
