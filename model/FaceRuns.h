#pragma once
// A mesh's faces arranged for drawing or export: the corners of every face
// whose three vertices lie in the mesh, in face order, cut into runs of one
// material. A face with a corner outside the mesh is left out; the first
// such corner is kept for the bounds message.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Uni3d.h"

struct CFaceRun {
  int32_t Material = 0;  // -1: no material
  uint32_t FirstCorner = 0;
  uint32_t CornerCount = 0;
};

struct CMeshFaces {
  std::vector<uint32_t> Corners;  // vertex indices, three per face
  std::vector<CFaceRun> Runs;
  std::optional<int32_t> OutsideIndex;  // the first vertex index outside the mesh
};

CMeshFaces ArrangeFaces(const CMesh& mesh);
