#pragma once
// The least GL work for a frame of a model: every face's corners flattened
// into one vertex buffer, uploaded once, and drawn with one glDrawArrays
// under the state our renderer draws in. Frame benchmarks measure our
// drawing against it.

#include <cstdint>

#include "model/Uni3d.h"
#include "render/Opengl.h"

class FloorFrame {
 public:
  // Takes the faces of every mesh, ignoring placements and materials: the
  // whole model draws with texture 0 of slot 0 and material 0's colour.
  // Needs the context current; every corner inside its mesh.
  explicit FloorFrame(const C3DModel& model);
  ~FloorFrame();
  FloorFrame(const FloorFrame&) = delete;
  FloorFrame& operator=(const FloorFrame&) = delete;

  // Clears, places the light and camera as BeginFrame does, and draws.
  void Paint(COpenGL& renderer) const;

 private:
  uint32_t buffer_ = 0;
  int32_t corners_ = 0;
  Colour4 colour_{1, 1, 1, 1};
};
