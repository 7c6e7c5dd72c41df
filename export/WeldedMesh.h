#pragma once
// The corners of a run of faces as an indexed primitive for a file: every
// distinct corner once, with a normal of unit length.

#include <cstdint>
#include <span>
#include <vector>

#include "model/Uni3d.h"

struct WeldedPrimitive {
  std::vector<CVertex> Vertices;
  std::vector<uint32_t> Indices;  // three per face, into Vertices
};

// Where the load moved a mesh's vertices from the archive's: by its
// transform's offset, then (a trailer's) by the hitch shift, each sum
// rounded to float.
struct MeshPivot {
  Vec3 Offset{0, 0, 0};
  Vec3 Shift{0, 0, 0};
};

// Welds one mesh's runs: a vertex list is shared by the runs of one mesh.
class MeshWelder {
 public:
  explicit MeshWelder(std::span<const CVertex> vertices) : vertices_(vertices) {}

  // The faces whose corners (mesh vertex indices, three per face, all inside
  // the mesh) are given: corners equal in position, normal and texture
  // coordinate share one vertex. Positions are taken less `pivot`, as
  // numbers that the load's two additions take back to each position. Normals
  // are made unit length; a corner without one (vertex formats without
  // normals leave it zero) takes its face's, and a face without area faces up.
  WeldedPrimitive Weld(std::span<const uint32_t> corners, const MeshPivot& pivot);

 private:
  std::span<const CVertex> vertices_;
  std::vector<uint32_t> welded_;  // per mesh vertex, its welded index in the run, or kNone
};
