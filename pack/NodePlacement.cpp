/*
 * Turns a glTF node's transform into a 3x3 linear part and a translation, chains such placements
 * from parent to child, and works the linear part into vertices. The arithmetic runs in double and
 * returns to float only when a vertex is stored, so long parent chains gather little rounding.
 * Vectors are columns: a matrix stands to the left of what it transforms.
 */
#include "pack/NodePlacement.h"

#include <tiny_gltf.h>

#include <cmath>

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix Product(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 3; ++c)
      for (size_t k = 0; k < 3; ++k) out[r][c] += a[r][k] * b[k][c];
  return out;
}

std::array<double, 3> Apply(const Matrix& m, const std::array<double, 3>& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Transforms normals: the inverse transpose up to a factor, which the
// normalising removes.
Matrix Cofactors(const Matrix& m) {
  Matrix out{};
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 3; ++c) {
      const size_t r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      out[r][c] = m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
    }
  return out;
}

std::array<double, 3> Widened(const Vec3& v) { return {v[0], v[1], v[2]}; }
Vec3 Narrowed(const std::array<double, 3>& v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

}  // namespace

Placement NodePlacement(const tinygltf::Node& node) {
  Placement placement;
  if (node.matrix.size() == 16) {  // column after column
    for (size_t r = 0; r < 3; ++r) {
      // The matrix is stored by columns, so row 1 of column 2 is element 2 * 4 + 1 = 9. The bottom
      // row is not read.
      for (size_t c = 0; c < 3; ++c) placement.Linear[r][c] = node.matrix[c * 4 + r];
      placement.Translation[r] = node.matrix[12 + r];
    }
    return placement;
  }
  if (node.translation.size() == 3)
    placement.Translation = {node.translation[0], node.translation[1], node.translation[2]};
  if (node.rotation.size() == 4) {
    const double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
    // Holds for a unit quaternion only. For (0, 0, 0.7071, 0.7071) the first column comes to about
    // (0, 1, 0): x turns to y.
    placement.Linear = {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                         {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                         {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}}};
  }
  // Scaling the columns makes the scale act before the rotation, along the node's own axes.
  if (node.scale.size() == 3)
    for (size_t r = 0; r < 3; ++r)
      for (size_t c = 0; c < 3; ++c) placement.Linear[r][c] *= node.scale[c];
  return placement;
}

Placement Combined(const Placement& parent, const Placement& child) {
  Placement out;
  out.Linear = Product(parent.Linear, child.Linear);
  // The child's offset is given in the parent's space: with a parent at 5 scaled by 2, a child at
  // 1 lands at 5 + 2 * 1 = 7.
  const std::array<double, 3> moved = Apply(parent.Linear, child.Translation);
  for (size_t i = 0; i < 3; ++i) out.Translation[i] = parent.Translation[i] + moved[i];
  return out;
}

bool IsPlainTranslation(const Placement& placement) {
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(placement.Linear[r][c] - (r == c ? 1.0 : 0.0)) > 1e-7) return false;
  return true;
}

void Bake(PackPrimitive& primitive, const Placement& placement) {
  const Matrix normals = Cofactors(placement.Linear);
  for (CVertex& vertex : primitive.Vertices) {
    vertex.Position = Narrowed(Apply(placement.Linear, Widened(vertex.Position)));
    const std::array<double, 3> n = Apply(normals, Widened(vertex.Normal));
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A zero normal has no direction to normalise, so it stays as it was.
    if (length > 1e-20) vertex.Normal = Narrowed({n[0] / length, n[1] / length, n[2] / length});
  }
}
