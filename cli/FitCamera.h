#pragma once
// A camera that frames the vehicle: the whole of what is drawn fills the view.

#include <cstdint>
#include <vector>

#include "model/ViewRules.h"
#include "render/Camera.h"

// Keeps the camera's turn (RotX, RotY, RotZ); moves the centre of the
// visible meshes' box (at their placements) to the centre of rotation
// through the axis offsets, and sets the distance so that every vertex lies
// inside a view of width x height with a small border. Meshes beyond
// `visible` count as visible. A model too large or too small for the view's
// depth range is scaled with CamScale. Nothing visible: the camera stays.
void FitCamera(CCamera& camera, const C3DModel& model, const MeshFlags& visible,
               int width, int height);
