/*
 * Compares two primitives triangle by triangle in list order, by the values their corners reach
 * through the indices, so vertex numbering does not count. Both triangle comparisons share one
 * walk and differ only in whether normals take part. Flags and corner counts must match first,
 * because later steps read the flags of one primitive and index both corner lists alike.
 */
#include "pack/SameTriangles.h"

#include <algorithm>
#include <cmath>

namespace {

bool Near(float a, float b, float tolerance) {
  // With tolerance 1e-5, values near 0 may differ by 0.00001 and values near 1000 by 0.01; a NaN
  // matches nothing, not even itself.
  return std::fabs(a - b) <= tolerance * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

bool NearVec(const Vec3& a, const Vec3& b, float tolerance) {
  return Near(a[0], b[0], tolerance) && Near(a[1], b[1], tolerance) && Near(a[2], b[2], tolerance);
}

}  // namespace

bool SamePosition(const Vec3& a, const Vec3& b) { return NearVec(a, b, kSamePositionTolerance); }

namespace {

bool SameCorner(const CVertex& a, const CVertex& b, const PackPrimitive& primitive, bool normals) {
  if (!SamePosition(a.Position, b.Position)) return false;
  if (primitive.HasTexCoords && !(Near(a.TexCoord[0], b.TexCoord[0], kSamePositionTolerance) &&
                                  Near(a.TexCoord[1], b.TexCoord[1], kSamePositionTolerance)))
    return false;
  return !normals || !primitive.HasNormals || NearVec(a.Normal, b.Normal, kSameNormalTolerance);
}

// The corner's vertex, or nothing when the index points outside the list.
const CVertex* Corner(const PackPrimitive& primitive, size_t at) {
  const uint32_t index = primitive.Corners[at];
  return index < primitive.Vertices.size() ? &primitive.Vertices[index] : nullptr;
}

bool SameTriangle(const PackPrimitive& a, const PackPrimitive& b, size_t triangle, bool normals) {
  // Only b's corners rotate (0 1 2, 1 2 0, 2 0 1), which keeps the winding: a triangle with
  // distinct corners does not match its mirrored order 0 2 1.
  for (size_t start = 0; start < 3; ++start) {
    bool same = true;
    for (size_t k = 0; k < 3 && same; ++k) {
      const CVertex* x = Corner(a, triangle * 3 + k);
      const CVertex* y = Corner(b, triangle * 3 + (start + k) % 3);
      // An index outside its vertex list makes the triangles differ, even when both sides hold the
      // same bad index.
      same = x && y && SameCorner(*x, *y, a, normals);
    }
    if (same) return true;
  }
  return false;
}

bool Same(const PackPrimitive& a, const PackPrimitive& b, bool normals) {
  if ((normals && a.HasNormals != b.HasNormals) || a.HasTexCoords != b.HasTexCoords ||
      a.Corners.size() != b.Corners.size())
    return false;
  for (size_t triangle = 0; triangle < a.Corners.size() / 3; ++triangle)
    if (!SameTriangle(a, b, triangle, normals)) return false;
  return true;
}

}  // namespace

bool SameTriangles(const PackPrimitive& a, const PackPrimitive& b) { return Same(a, b, false); }

bool SameTrianglesAndNormals(const PackPrimitive& a, const PackPrimitive& b) { return Same(a, b, true); }
