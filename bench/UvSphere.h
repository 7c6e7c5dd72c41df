#pragma once
// UV spheres for the benchmark models: outward normals, counter-clockwise
// fronts, the texture wrapped once around from pole to pole.

#include "demo/Shapes.h"

struct SphereGrid {
  int Rings;     // latitude steps, pole to pole
  int Segments;  // longitude steps
};

// Rings [firstRing, lastRing) of the sphere about `centre`, two triangles
// per cell, the corners sharing their vertices. At most 65,536 vertices:
// (lastRing - firstRing + 1) * (Segments + 1).
StripData SphereBand(const Vec3& centre, float radius, const SphereGrid& grid, int firstRing,
                     int lastRing);
