/*
 * Turns mouse input into changes of the camera and the background model. Press starts a drag, and
 * each Move applies the distance since the previous position under one rule chosen by the keys and
 * buttons held. Wheel works without a drag and changes only the viewing distance.
 */
#include "render/CameraControl.h"

namespace {

// The steps are formed in extended precision and stored as 32-bit floats.
void AddStep(float& value, int pixels, float scale, long double factor) {
  value = static_cast<float>(value + pixels * static_cast<long double>(scale) * factor);
}

float Step(int pixels, float scale, long double factor) {
  return static_cast<float>(pixels * static_cast<long double>(scale) * factor);
}

constexpr long double kMoveFactor = 0.01L;
constexpr long double kDistanceFactor = 0.1L;

// One wheel notch (120 units) moves the camera as far as a 10-pixel drag.
constexpr long double kWheelUnitsPerPixel = 12.0L;

}  // namespace

void CCameraControl::Press(int x, int y) {
  MouseDown = true;
  LastX = x;
  LastY = y;
}

bool CCameraControl::Move(int x, int y, const MouseState& state) {
  if (!MouseDown) return false;
  // The position is stored before a rule is chosen, so a move that matches none does not add its
  // distance to the next one.
  const int dx = x - LastX;
  const int dy = y - LastY;
  LastX = x;
  LastY = y;
  const float s = camera_.CamScale;

  // The order decides: Ctrl with both buttons runs the Ctrl and left rule, and the plain
  // single-button rules come last so they do not hide the combinations.
  if (state.Alt && state.Left) {
    for (CMesh& mesh : background_.Meshes) {
      mesh.Transformation.Angle = static_cast<float>(mesh.Transformation.Angle + dx);
    }
  } else if (state.Ctrl && state.Left) {
    // At scale 1, dragging 50 pixels down lowers AxisZ by 0.5.
    AddStep(camera_.AxisZ, -dy, s, kMoveFactor);
    AddStep(camera_.AxisX, -dx, s, kMoveFactor);
  } else if (state.Ctrl && state.Right) {
    AddStep(camera_.AxisY, -dy, s, kMoveFactor);
  } else if (state.Shift && state.Left) {
    background_.Translate(Step(-dx, s, kMoveFactor), 0.0f, Step(-dy, s, kMoveFactor));
  } else if (state.Shift && state.Right) {
    background_.Translate(0.0f, Step(-dy, s, kMoveFactor), 0.0f);
  } else if (state.Left && state.Right) {
    AddStep(camera_.CamY, -dy, s, kMoveFactor);
    AddStep(camera_.CamX, dx, s, kMoveFactor);
  } else if (state.Left) {
    camera_.RotY = static_cast<float>(camera_.RotY + dx);
    // Integer division: a drag of one pixel per event never tilts the view.
    camera_.RotX = static_cast<float>(camera_.RotX + dy / 2);
  } else if (state.Right) {
    AddStep(camera_.CamZ, dy, s, kDistanceFactor);
  } else {
    return false;
  }
  return true;
}

bool CCameraControl::Wheel(int delta) {
  if (delta == 0) return false;
  // One notch at scale 1 gives 120 / 12 * 0.1 = 1, bringing the camera one unit nearer.
  camera_.CamZ = static_cast<float>(camera_.CamZ + delta / kWheelUnitsPerPixel * camera_.CamScale *
                                                       kDistanceFactor);
  return true;
}

void ResetView(CCamera& camera) {
  // Comes first, as it also clears the values not set below, such as the axis shift and RotZ.
  camera.ResetCamera();
  camera.RotX = 20.0f;
  camera.RotY = 145.0f;
  camera.CamZ = -7.0f;
  camera.CamX = 0.3f;
  camera.CamY = -0.4f;
}
