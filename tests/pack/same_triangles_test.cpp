// What the pack counts as an unedited primitive when another program wrote
// the file back: renumbered vertices, another first corner and rounding are
// not edits; moved, turned, reordered or re-textured triangles are.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "pack/SameTriangles.h"

namespace {

// Two triangles of a quad with a seam: four vertices, one shared edge.
PackPrimitive Quad() {
  PackPrimitive quad;
  // Both flags are set so that the edits to normals and texture coordinates below have something
  // to differ from.
  quad.HasNormals = quad.HasTexCoords = true;
  quad.Vertices = {{{0, 0, 0}, {0, 0}, {0, 0, 1}},
                   {{1, 0, 0}, {1, 0}, {0, 0, 1}},
                   {{1, 1, 0}, {1, 1}, {0, 0, 1}},
                   {{0, 1, 0}, {0, 1}, {0, 0, 1}}};
  // Both triangles share the edge from vertex 0 to 2 and run counterclockwise seen from +z,
  // matching the normals.
  quad.Corners = {0, 1, 2, 0, 2, 3};
  quad.Materials = {0};
  return quad;
}

// The same triangles with every corner its own vertex, listed backwards.
PackPrimitive Unwelded(const PackPrimitive& primitive) {
  PackPrimitive out = primitive;
  out.Vertices.clear();
  // New vertex i holds the data of corner 5 - i, and the loop after this points corner i at vertex
  // 5 - i. Corner 1 thus refers to vertex 4, a copy of what corner 1 used before, so the triangles
  // are unchanged while every index differs.
  for (size_t i = 0; i < primitive.Corners.size(); ++i)
    out.Vertices.push_back(primitive.Vertices[primitive.Corners[primitive.Corners.size() - 1 - i]]);
  for (size_t i = 0; i < out.Corners.size(); ++i) out.Corners[i] = static_cast<uint32_t>(out.Corners.size() - 1 - i);
  return out;
}

struct Case {
  const char* Name;
  std::function<void(PackPrimitive&)> Edit;
  bool Same;
  // Takes the value of Same unless a case gives a fourth one, as those do where the triangles
  // match and the normals do not. Same has to be declared first, since members are initialised in
  // order.
  bool SameNormals = Same;
};

TEST(SameTriangles, TellsEditsFromWhatAWriterChanges) {
  // Small and large edits come in pairs that bracket the tolerances: a position may be off by 2e-6
  // but not by 1e-3, and a normal may lean by about a tenth of a degree but not by six. Rotating
  // 0, 2, 3 to 2, 3, 0 keeps the winding, while swapping two corners reverses it.
  const Case cases[] = {
      {"untouched", [](PackPrimitive&) {}, true},
      {"renumbered and unwelded", [](PackPrimitive& p) { p = Unwelded(p); }, true},
      {"second triangle starts at another corner", [](PackPrimitive& p) { std::rotate(p.Corners.begin() + 3, p.Corners.begin() + 4, p.Corners.end()); }, true},
      {"position rounded", [](PackPrimitive& p) { p.Vertices[2].Position[0] += 2e-6f; }, true},
      {"texture coordinate rounded", [](PackPrimitive& p) { p.Vertices[3].TexCoord[1] -= 6e-8f; }, true},
      {"normal stored compressed", [](PackPrimitive& p) { p.Vertices[1].Normal = {1e-3f, -1e-3f, 0.9999f}; }, true},
      {"vertex moved", [](PackPrimitive& p) { p.Vertices[2].Position[0] += 1e-3f; }, false},
      {"far vertex moved by little", [](PackPrimitive& p) { for (CVertex& v : p.Vertices) v.Position[1] += 1000; }, false},
      {"texture coordinate moved", [](PackPrimitive& p) { p.Vertices[3].TexCoord[0] = 0.25f; }, false},
      {"normal turned", [](PackPrimitive& p) { p.Vertices[1].Normal = {0, 0.1f, 0.995f}; }, true, false},
      {"winding flipped", [](PackPrimitive& p) { std::swap(p.Corners[1], p.Corners[2]); }, false},
      {"triangles swapped", [](PackPrimitive& p) { std::rotate(p.Corners.begin(), p.Corners.begin() + 3, p.Corners.end()); }, false},
      {"a triangle removed", [](PackPrimitive& p) { p.Corners.resize(3); }, false},
      {"normals dropped", [](PackPrimitive& p) { p.HasNormals = false; }, true, false},
      {"a corner outside the vertices", [](PackPrimitive& p) { p.Corners[5] = 9; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const PackPrimitive original = Quad();
    // Each case edits a fresh quad, so no edit carries over into the next.
    PackPrimitive edited = Quad();
    c.Edit(edited);
    EXPECT_EQ(SameTriangles(edited, original), c.Same);
    // Asked both ways round, since the answer must not depend on which side was edited; the corner
    // 9 among four vertices has to be caught on either side.
    EXPECT_EQ(SameTriangles(original, edited), c.Same);
    EXPECT_EQ(SameTrianglesAndNormals(edited, original), c.SameNormals);
    EXPECT_EQ(SameTrianglesAndNormals(original, edited), c.SameNormals);
  }
}

}  // namespace
