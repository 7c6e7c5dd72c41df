#include "model/FaceRuns.h"

namespace {

// The first corner of the face that lies outside the mesh, or -1 when all are inside.
int OutsideCorner(const CFace& face, int vertexCount) {
  for (int k = 0; k < 3; ++k) {
    const int32_t index = face.V[static_cast<size_t>(k)];
    if (index < 0 || index >= vertexCount) return k;
  }
  return -1;
}

}  // namespace

CMeshFaces ArrangeFaces(const CMesh& mesh) {
  CMeshFaces arranged;
  arranged.Corners.reserve(3 * static_cast<size_t>(mesh.Faces.Count()));
  const int vertexCount = mesh.Vertices.Count();
  for (const CFace& face : mesh.Faces) {
    const int outside = OutsideCorner(face, vertexCount);
    if (outside >= 0) {
      if (!arranged.OutsideIndex) arranged.OutsideIndex = face.V[static_cast<size_t>(outside)];
      continue;
    }
    // A run goes on across a left-out face: drawing both sides of it binds
    // the same texture and colour.
    if (arranged.Runs.empty() || arranged.Runs.back().Material != face.Material) {
      arranged.Runs.push_back({face.Material, static_cast<uint32_t>(arranged.Corners.size()), 0});
    }
    for (const int32_t index : face.V) arranged.Corners.push_back(static_cast<uint32_t>(index));
    arranged.Runs.back().CornerCount += 3;
  }
  return arranged;
}
