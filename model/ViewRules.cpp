/*
 * Turns a mesh's placement into a matrix or into separate parts, and answers what is shown, where
 * and with which look. PlacementMatrix and PlacementPartsOf must describe the same placement, so a
 * change to the scale or turn in one belongs in the other too. PlacedBounds runs the vertices of
 * shown meshes through PlacePoint, and so through that matrix. Bad indices and missing lists give
 * default answers instead of errors.
 */
#include "model/ViewRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool Flag(const MeshFlags* flags, int mesh, bool absent) {
  // A negative index turns into a huge size_t, falls past the end and gives the absent answer.
  const auto at = static_cast<size_t>(mesh);
  return flags && at < flags->size() ? (*flags)[at] != 0 : absent;
}

bool Turns(const CTransformation& t) { return t.Axis >= kAxisX && t.Axis <= kAxisZ; }

// The turn's sine and cosine as the GL computes them for glRotatef.
std::array<float, 2> SineCosine(float degrees) {
  const double radians = degrees * std::numbers::pi / 180.0;
  return {static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians))};
}

void Extend(Box& box, const Vec3& point) {
  for (size_t k = 0; k < 3; ++k) {
    box.Low[k] = std::min(box.Low[k], point[k]);
    box.High[k] = std::max(box.High[k], point[k]);
  }
}

}  // namespace

bool IsMeshShown(const MeshFlags* visible, int mesh) { return Flag(visible, mesh, true); }

bool IsMeshSelected(const MeshFlags* selected, int mesh) { return Flag(selected, mesh, false); }

PlacementParts PlacementPartsOf(const CTransformation& t) {
  PlacementParts parts;
  parts.Translation = t.Translation;
  if (Turns(t)) {
    // A quaternion holds half the angle, hence 360: 90 degrees about y gives y = w = 0.7071.
    const double half = t.Angle * std::numbers::pi / 360.0;
    parts.Rotation = {0, 0, 0, std::cos(half)};
    parts.Rotation[static_cast<size_t>(t.Axis - kAxisX)] = std::sin(half);
  }
  const double across = double{t.Scale} * t.HorizontalScale;
  parts.Scale = {across, t.Scale, across};
  return parts;
}

Matrix4 PlacementMatrix(const CTransformation& t) {
  // The turn about one axis: the other two axes' rows and columns mix.
  Matrix4 m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (Turns(t)) {
    const auto [s, c] = SineCosine(t.Angle);
    // The two axes that turn, in the cyclic order x, y, z after the axis.
    const size_t a = static_cast<size_t>(t.Axis) % 3;
    // For axis y (2), a is 2 (z) and b is 0 (x), so m[8] = s and m[2] = -s.
    const size_t b = (a + 1) % 3;
    m[a * 4 + a] = c;
    m[b * 4 + b] = c;
    m[a * 4 + b] = s;   // column a, row b
    m[b * 4 + a] = -s;  // column b, row a
  }
  const float across = t.Scale * t.HorizontalScale;
  const std::array<float, 3> scale{across, t.Scale, across};
  // Scaling whole columns puts the scale to the right of the turn, so it acts on a point first.
  // The translation is written afterwards and stays unscaled.
  for (size_t column = 0; column < 3; ++column)
    for (size_t row = 0; row < 3; ++row) m[column * 4 + row] *= scale[column];
  for (size_t row = 0; row < 3; ++row) m[12 + row] = t.Translation[row];
  return m;
}

Vec3 PlacePoint(const CTransformation& t, const Vec3& p) {
  const Matrix4 m = PlacementMatrix(t);
  Vec3 placed;
  for (size_t row = 0; row < 3; ++row)
    placed[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
  return placed;
}

std::optional<Box> BoundsOf(std::span<const CVertex> vertices) {
  if (vertices.empty()) return std::nullopt;
  // Starts from a real vertex, as a zero box would always take in the origin.
  Box box{vertices.front().Position, vertices.front().Position};
  for (const CVertex& vertex : vertices) Extend(box, vertex.Position);
  return box;
}

std::optional<Box> PlacedBounds(const C3DModel& model, const MeshFlags* visible) {
  std::optional<Box> box;
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!IsMeshShown(visible, i)) continue;
    const CMesh& mesh = model.Meshes.Unchecked(i);
    for (const CVertex& vertex : mesh.Vertices) {
      const Vec3 placed = PlacePoint(mesh.Transformation, vertex.Position);
      // The first placed vertex starts the box, so hidden or empty meshes add nothing, and with no
      // shown vertex the result stays empty.
      if (!box) box = Box{placed, placed};
      Extend(*box, placed);
    }
  }
  return box;
}

bool PictureUsable(const CImage& picture) {
  // The product is taken in 64 bits: 65536 x 65536 x 4 would wrap to 0 in 32.
  return picture.Width > 0 && picture.Height > 0 &&
         picture.Pixels.size() >= uint64_t{picture.Width} * picture.Height * 4;
}

bool HasMaterial(const C3DModel& model, int material) {
  return material >= 0 && material < model.Materials.Count();
}

MaterialLook ResolveMaterial(const C3DModel& model, int material, const MaterialPictures& pictures) {
  MaterialLook look;
  if (!HasMaterial(model, material)) return look;
  look.Colour = model.Materials.Unchecked(material).Colour1;
  const auto at = static_cast<size_t>(material);
  // The picture list may be shorter than the materials. The look points into it, so the list must
  // outlive the look and stay unchanged meanwhile.
  if (at < pictures.size() && pictures[at] && PictureUsable(*pictures[at]))
    look.Picture = &*pictures[at];
  return look;
}
