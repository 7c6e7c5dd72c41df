/*
 * Puts a frame's settings into GL state, then draws the background and the vehicle. PaintScene
 * applies the settings on every frame, before BeginFrame, because the clear in there uses the
 * colour set here.
 */
#include "render/ScenePainter.h"

#include <GL/gl.h>

namespace {

void SetClearColour(uint32_t colour, float divisor) {
  const auto channel = [&](int shift) {
    return static_cast<float>((colour >> shift) & 255u) / divisor;
  };
  glClearColor(channel(0), channel(8), channel(16), 0.5f);
}

void SetEnabled(GLenum capability, bool enabled) {
  if (enabled) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

constexpr float kFullBrightness = 255.0f;
constexpr float kNightBrightness = 2550.0f;

}  // namespace

void ApplyViewSettings(COpenGL& renderer, const ViewSettings& settings) {
  SetEnabled(GL_LIGHTING, settings.Light);
  glShadeModel(settings.Light ? GL_SMOOTH : GL_FLAT);
  renderer.SetLight(settings.DarkLight);
  SetClearColour(settings.Colour, settings.DimColour ? kNightBrightness : kFullBrightness);
  SetEnabled(GL_DEPTH_TEST, settings.DepthTest);
}

void PaintScene(COpenGL& renderer, const CLoadedSlot& vehicle, const CLoadedSlot& background,
                const ViewSettings& settings, const MeshFlags& visible, const MeshFlags& selected) {
  ApplyViewSettings(renderer, settings);
  renderer.BeginFrame(!settings.Light && settings.ShowAxis);
  if (!settings.Solid) renderer.DrawModel(background, HighlightColour, nullptr, nullptr, true);
  renderer.DrawModel(vehicle, HighlightColour, &visible, &selected, true);
}

void ApplyDashboardRules(CCamera& camera, ViewSettings& settings, bool dashboard) {
  // The depth test is assigned in both cases, so the next ordinary model gets it back; the yaw
  // stays 0.
  if (dashboard) camera.RotY = 0;
  settings.DepthTest = !dashboard;
}
