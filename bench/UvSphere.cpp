/*
 * Lays out a grid of vertices, one row per ring boundary, then joins neighbouring rows into
 * triangles by index.
 */
#include "bench/UvSphere.h"

#include <cmath>

StripData SphereBand(const Vec3& centre, float radius, const SphereGrid& grid, int firstRing,
                     int lastRing) {
  constexpr float kPi = 3.14159265f;
  StripData band;
  for (int ring = firstRing; ring <= lastRing; ++ring) {
    const float theta = kPi * static_cast<float>(ring) / static_cast<float>(grid.Rings);
    // The last column repeats the first position with texture coordinate 1 instead of 0, so the
    // last cell does not run the texture backwards.
    for (int segment = 0; segment <= grid.Segments; ++segment) {
      const float phi = 2 * kPi * static_cast<float>(segment) / static_cast<float>(grid.Segments);
      const Vec3 normal{std::sin(theta) * std::cos(phi), std::cos(theta),
                        std::sin(theta) * std::sin(phi)};
      CVertex vertex;
      vertex.Normal = normal;
      vertex.Position = {centre[0] + radius * normal[0], centre[1] + radius * normal[1],
                         centre[2] + radius * normal[2]};
      vertex.TexCoord = {static_cast<float>(segment) / static_cast<float>(grid.Segments),
                         static_cast<float>(ring) / static_cast<float>(grid.Rings)};
      band.Vertices.push_back(vertex);
    }
  }
  // Rows count from firstRing: with 4 segments and firstRing 2, at(3, 1) is 1 * 5 + 1 = 6.
  const auto at = [&](int ring, int segment) {
    return static_cast<uint16_t>((ring - firstRing) * (grid.Segments + 1) + segment);
  };
  // Stops before lastRing because each cell reaches down to ring + 1. In a cell touching a pole,
  // one of the two triangles has no area.
  for (int ring = firstRing; ring < lastRing; ++ring)
    for (int segment = 0; segment < grid.Segments; ++segment)
      for (const uint16_t index :
           {at(ring, segment), at(ring, segment + 1), at(ring + 1, segment), at(ring + 1, segment),
            at(ring, segment + 1), at(ring + 1, segment + 1)})
        band.Indices.push_back(index);
  return band;
}
