/*
 * Generates boxes and wheels as vertex and index lists, which AddSolid writes into a section as
 * one strip object. The indices are loose triangles, three per triangle, and count from the start
 * of the solid's own vertices. Faces that meet at a hard edge do not share vertices, since each
 * needs its own normal and texture coordinates.
 */
#include "demo/Shapes.h"

#include <cmath>
#include <numbers>

namespace {

// Corners run counter-clockwise from the bottom left of the texture, whose v grows downwards. They
// are split into a b c and a c d; a second quad starts at base 4 and gets 4 5 6, 4 6 7.
void AddQuad(StripData& data, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
             const Vec3& normal) {
  const auto base = static_cast<uint16_t>(data.Vertices.size());
  const Vec3 corners[4] = {a, b, c, d};
  const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    CVertex vertex;
    vertex.Position = corners[i];
    vertex.TexCoord = {uv[i][0], uv[i][1]};
    vertex.Normal = normal;
    data.Vertices.push_back(vertex);
  }
  for (const uint16_t i : {0, 1, 2, 0, 2, 3}) data.Indices.push_back(static_cast<uint16_t>(base + i));
}

CVertex At(const Vec3& position, const Vec3& normal, float u, float v) {
  CVertex vertex;
  vertex.Position = position;
  vertex.Normal = normal;
  vertex.TexCoord = {u, v};
  return vertex;
}

}  // namespace

// Six quads make 24 vertices and 36 indices. `l` must be the lower corner on every axis, or the
// windings no longer agree with the normals.
StripData Box(const Vec3& l, const Vec3& h) {
  StripData box;
  // Each face listed counter-clockwise as seen from outside.
  AddQuad(box, {l[0], l[1], h[2]}, {h[0], l[1], h[2]}, {h[0], h[1], h[2]}, {l[0], h[1], h[2]}, {0, 0, 1});
  AddQuad(box, {h[0], l[1], l[2]}, {l[0], l[1], l[2]}, {l[0], h[1], l[2]}, {h[0], h[1], l[2]}, {0, 0, -1});
  AddQuad(box, {h[0], l[1], h[2]}, {h[0], l[1], l[2]}, {h[0], h[1], l[2]}, {h[0], h[1], h[2]}, {1, 0, 0});
  AddQuad(box, {l[0], l[1], l[2]}, {l[0], l[1], h[2]}, {l[0], h[1], h[2]}, {l[0], h[1], l[2]}, {-1, 0, 0});
  AddQuad(box, {l[0], h[1], h[2]}, {h[0], h[1], h[2]}, {h[0], h[1], l[2]}, {l[0], h[1], l[2]}, {0, 1, 0});
  AddQuad(box, {l[0], l[1], l[2]}, {h[0], l[1], l[2]}, {h[0], l[1], h[2]}, {l[0], l[1], h[2]}, {0, -1, 0});
  return box;
}

// Adds 10 vertices and 12 indices per segment, so 16 segments give 160 and 192. Indices have 16
// bits, which limits a wheel to 6553 segments.
StripData Wheel(float radius, float width, int segments) {
  StripData wheel;
  const float half = width / 2;
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
  for (int i = 0; i < segments; ++i) {
    // Angle 0 points along +z and grows towards +y: with 16 segments, segment 4 starts at the top,
    // y = radius.
    const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
    const float y0 = radius * std::sin(a0), z0 = radius * std::cos(a0);
    const float y1 = radius * std::sin(a1), z1 = radius * std::cos(a1);
    const Vec3 n0{0, std::sin(a0), std::cos(a0)}, n1{0, std::sin(a1), std::cos(a1)};
    const float u0 = static_cast<float>(i) / static_cast<float>(segments);
    // The last segment ends at u = 1 with vertices of its own; sharing those of the first, at u =
    // 0, would run the whole texture backwards across it.
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    const auto base = static_cast<uint16_t>(wheel.Vertices.size());
    // Tread.
    wheel.Vertices.push_back(At({-half, y0, z0}, n0, u0, 1));
    wheel.Vertices.push_back(At({half, y0, z0}, n0, u0, 0));
    wheel.Vertices.push_back(At({half, y1, z1}, n1, u1, 0));
    wheel.Vertices.push_back(At({-half, y1, z1}, n1, u1, 1));
    // Side walls: a fan around each hub.
    wheel.Vertices.push_back(At({half, 0, 0}, {1, 0, 0}, 0.5f, 0.5f));
    // Maps -radius to radius onto 0 to 1, so the wall shows the circle inscribed in the texture.
    wheel.Vertices.push_back(At({half, y0, z0}, {1, 0, 0}, 0.5f + y0 / (2 * radius), 0.5f + z0 / (2 * radius)));
    wheel.Vertices.push_back(At({half, y1, z1}, {1, 0, 0}, 0.5f + y1 / (2 * radius), 0.5f + z1 / (2 * radius)));
    wheel.Vertices.push_back(At({-half, 0, 0}, {-1, 0, 0}, 0.5f, 0.5f));
    wheel.Vertices.push_back(At({-half, y1, z1}, {-1, 0, 0}, 0.5f + y1 / (2 * radius), 0.5f + z1 / (2 * radius)));
    wheel.Vertices.push_back(At({-half, y0, z0}, {-1, 0, 0}, 0.5f + y0 / (2 * radius), 0.5f + z0 / (2 * radius)));
    // Vertices 0 to 3 are the tread, 4 to 6 the +x wall, 7 to 9 the -x wall. The second and third
    // corners of each wall are swapped to keep its front outward.
    for (const uint16_t k : {0, 1, 2, 0, 2, 3, 4, 6, 5, 7, 9, 8})
      wheel.Indices.push_back(static_cast<uint16_t>(base + k));
  }
  return wheel;
}

void AddSolid(CPKGSection& section, const StripData& solid) {
  AddStrip(section, solid.Vertices, solid.Indices);
}
