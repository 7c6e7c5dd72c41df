#pragma once
// Simple solids as PKG3 strips: outward normals, counter-clockwise fronts,
// texture coordinates over each face.

#include <vector>

#include "demo/PkgBuilder.h"

struct StripData {
  std::vector<CVertex> Vertices;
  std::vector<uint16_t> Indices;
};

// An axis-aligned box between two corners.
StripData Box(const Vec3& low, const Vec3& high);
// A cylinder along the x axis centred on the origin.
StripData Wheel(float radius, float width, int segments);

void AddSolid(CPKGSection& section, const StripData& solid);
