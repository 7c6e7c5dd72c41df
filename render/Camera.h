#pragma once
// The camera values the drawing turns into the view transform and the mouse
// changes. Kept free of GL so the mouse rules run without a context.

// The view's perspective: the vertical field of view in degrees, and the
// nearest and farthest depths drawn.
inline constexpr double kFieldOfView = 45.0;
inline constexpr double kNearestDepth = 0.1;
inline constexpr double kFarthestDepth = 300.0;

struct CCamera {
  float RotX = 0.0f;  // degrees about X, Y and Z
  float RotY = 0.0f;
  float RotZ = 0.0f;
  float CamScale = 1.0f;  // only ResetCamera sets it; the mouse steps scale with it
  float CamX = 0.0f;      // view translation, applied before the rotations
  float CamY = 0.0f;
  float CamZ = -10.0f;  // viewing distance; more negative is farther away
  float AxisX = 0.0f;   // shifts the models away from the centre of rotation
  float AxisY = 0.0f;
  float AxisZ = 0.0f;

  // All values 0 except CamScale 1 and CamZ -10.
  void ResetCamera() { *this = CCamera{}; }
};
