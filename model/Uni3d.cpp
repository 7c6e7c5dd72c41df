/*
 * Edits and measures the scene model. A mesh moves either through its vertices, with the position
 * helpers below, or through its Transformation, which leaves the vertex data alone. Counts and
 * names are worked out afresh on each call.
 */
#include "model/Uni3d.h"

#include "core/Text.h"

CMesh::CMesh(const std::string& name) {
  Vertices.Name = "Vertexs";
  SetName(name);
}

void CMesh::SetName(const std::string& name) {
  Name = name;
  Vertices.Name = "Object:" + name + " vertex";
}

void CMesh::MoveOrigin(const CVertex& newOrigin, bool store) {
  // A point keeps its place as the origin moves: with Origin x 5 and newOrigin x 2, a vertex at 1
  // becomes 4, and 5 + 1 = 2 + 4. Without store, a second call shifts the vertices again.
  const CVertex d = PositionDifference(Origin, newOrigin);
  for (CVertex& vertex : Vertices) AddPosition(vertex, d.Position);
  if (store) Origin = newOrigin;
}

void C3DModel::Translate(float dx, float dy, float dz) {
  for (CMesh& mesh : Meshes) {
    mesh.Transformation.Translation[0] += dx;
    mesh.Transformation.Translation[1] += dy;
    mesh.Transformation.Translation[2] += dz;
  }
}

std::vector<std::string> C3DModel::TextureNameList() const {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(Materials.Count()));
  // Duplicate and empty names stay in, since dropping one would shift the later indices.
  for (const CMaterial& material : Materials) names.push_back(AsciiLower(material.TextureName));
  return names;
}

int C3DModel::PolygonCount() const {
  int count = 0;
  for (const CMesh& mesh : Meshes) count += mesh.Faces.Count();
  return count;
}

int C3DModel::PaintjobCount() const {
  return Materials.Empty() ? 0 : Materials.Unchecked(0).PaintjobNames.Count();
}

CVertex PositionDifference(const CVertex& a, const CVertex& b) {
  CVertex result;
  for (size_t i = 0; i < 3; ++i) result.Position[i] = a.Position[i] - b.Position[i];
  return result;
}

void AddPosition(CVertex& target, const Vec3& v) {
  for (size_t i = 0; i < 3; ++i) target.Position[i] += v[i];
}

void CopyPosition(CVertex& target, const Vec3& v) { target.Position = v; }
