// Where the view puts a mesh, which meshes it shows and what a face's
// material looks like.
#include <gtest/gtest.h>

#include <cmath>

#include "model/ViewRules.h"

namespace {

// The tolerance absorbs the rounding of sines, cosines and the step from double to float; exact
// comparison would fail on quarter turns.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-5f) << "component " << k;
}

// The point rotated by the unit quaternion q.
Vec3 Rotated(const std::array<double, 4>& q, const Vec3& p) {
  // The quaternion is stored as x, y, z, w. With v its first three parts, t is twice the cross
  // product of v and p, and the result is p + w * t + v x t. A quarter turn about z has z = w =
  // 0.7071: (1, 0, 0) gives t = (0, 1.4142, 0) and lands on (0, 1, 0).
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  const double tx = 2 * (y * p[2] - z * p[1]);
  const double ty = 2 * (z * p[0] - x * p[2]);
  const double tz = 2 * (x * p[1] - y * p[0]);
  return {static_cast<float>(p[0] + w * tx + (y * tz - z * ty)),
          static_cast<float>(p[1] + w * ty + (z * tx - x * tz)),
          static_cast<float>(p[2] + w * tz + (x * ty - y * tx))};
}

struct PlacementCase {
  const char* what;
  CTransformation placement;
  Vec3 point, placed;
  friend std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << c.what;
  }
};

class Placement : public testing::TestWithParam<PlacementCase> {};

// The matrix, the point transform and the parts a scene format takes all
// put the point in the same place.
TEST_P(Placement, ScalesHorizontallyThenUniformlyThenTurnsThenMoves) {
  const PlacementCase& c = GetParam();
  ExpectNear(PlacePoint(c.placement, c.point), c.placed);

  const PlacementParts parts = PlacementPartsOf(c.placement);
  // The parts are applied by hand in the order scale, rotation, translation. Another order would
  // give other points as soon as a case combines them.
  const Vec3 scaled{static_cast<float>(c.point[0] * parts.Scale[0]),
                    static_cast<float>(c.point[1] * parts.Scale[1]),
                    static_cast<float>(c.point[2] * parts.Scale[2])};
  ExpectNear(Rotated(parts.Rotation, scaled) + parts.Translation, c.placed);
}

// The braces fill CTransformation by position, so this order has to follow the order of its
// members. The angle is in degrees.
CTransformation Place(Vec3 translation, float horizontal, float scale, float angle, int axis) {
  return {translation, horizontal, scale, angle, axis};
}

// The last case tells the order of the steps apart: (1, 1, 0) widened by 2 in x and z is (2, 1,
// 0), tripled (6, 3, 0), turned a quarter about z (-3, 6, 0), moved (-3, 6, 5).
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    testing::Values(PlacementCase{"identity", {}, {1, 2, 3}, {1, 2, 3}},
                    PlacementCase{"moved", Place({1, -2, 3}, 1, 1, 0, kAxisY), {1, 0, 0}, {2, -2, 3}},
                    PlacementCase{"scaled", Place({}, 1, 2, 0, kAxisY), {1, 1, 1}, {2, 2, 2}},
                    PlacementCase{"wider only", Place({}, 3, 1, 0, kAxisY), {1, 1, 1}, {3, 1, 3}},
                    PlacementCase{"about x", Place({}, 1, 1, 90, kAxisX), {0, 1, 0}, {0, 0, 1}},
                    PlacementCase{"about y", Place({}, 1, 1, 90, kAxisY), {0, 0, 1}, {1, 0, 0}},
                    PlacementCase{"about z", Place({}, 1, 1, 90, kAxisZ), {1, 0, 0}, {0, 1, 0}},
                    PlacementCase{"no such axis", Place({}, 1, 1, 90, 0), {1, 0, 0}, {1, 0, 0}},
                    PlacementCase{"all of it, in order",
                                  Place({0, 0, 5}, 2, 3, 90, kAxisZ),
                                  {1, 1, 0},
                                  {-3, 6, 5}}),
    [](const auto& info) {
      // GoogleTest takes letters, digits and underscores in these names, so "all of it, in order"
      // becomes "all_of_it__in_order". The names must stay distinct after the replacement.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(ViewRules, MeshesPastTheListAreShownAndNotSelected) {
  // Two flags for three indices: index 2 lies past the list and gets the default, as does any
  // index when there is no list at all.
  const MeshFlags flags{1, 0};
  EXPECT_TRUE(IsMeshShown(&flags, 0));
  EXPECT_FALSE(IsMeshShown(&flags, 1));
  EXPECT_TRUE(IsMeshShown(&flags, 2));
  EXPECT_TRUE(IsMeshShown(nullptr, 0));
  EXPECT_TRUE(IsMeshSelected(&flags, 0));
  EXPECT_FALSE(IsMeshSelected(&flags, 2));
  EXPECT_FALSE(IsMeshSelected(nullptr, 0));
}

TEST(ViewRules, BoundsCoverTheShownMeshesAtTheirPlaces) {
  C3DModel model;
  // The reference is used after two more meshes are added, so the list has to keep its elements in
  // place while it grows.
  CMesh& near = model.Meshes.Emplace("NEAR");
  near.Vertices.Add(CVertex{{-1, 0, 0}});
  near.Vertices.Add(CVertex{{1, 2, 0}});
  near.Transformation.Translation = {10, 0, 0};
  model.Meshes.Emplace("FAR").Vertices.Add(CVertex{{100, 100, 100}});
  model.Meshes.Emplace("EMPTY");

  const auto stored = BoundsOf(std::span(near.Vertices.Data(), 2));
  ASSERT_TRUE(stored);
  ExpectNear(stored->Low, {-1, 0, 0});
  ExpectNear(stored->High, {1, 2, 0});

  // The third mesh has no flag and so counts as shown, but without vertices it adds nothing. NEAR
  // alone spans -1 to 1 in x, which its translation of 10 turns into 9 to 11.
  const MeshFlags farHidden{1, 0};
  const auto placed = PlacedBounds(model, &farHidden);
  ASSERT_TRUE(placed);
  ExpectNear(placed->Low, {9, 0, 0});
  ExpectNear(placed->High, {11, 2, 0});
  ExpectNear(PlacedBounds(model, nullptr)->High, {100, 100, 100});

  // Nothing to enclose yields no box, which callers must test for before they read Low or High.
  const MeshFlags noneShown{0, 0, 0};
  EXPECT_FALSE(PlacedBounds(model, &noneShown));
  EXPECT_FALSE(BoundsOf({}));
}

// Material 0 has a picture, material 1 a short one, material 2 none.
TEST(ViewRules, AFaceShowsItsMaterialsColourAndWholePictureOrPlainWhite) {
  C3DModel model;
  for (int m = 0; m < 3; ++m) model.Materials.Emplace().Colour1 = {0.5f, 0.25f, m / 4.0f, 1};
  // One pixel with four bytes is whole; 2 x 2 pixels with the same four bytes are not, so that
  // picture is withheld. The list ends before material 2, which must be handled without reading
  // past it.
  const MaterialPictures pictures{CImage{1, 1, {1, 2, 3, 4}}, CImage{2, 2, {1, 2, 3, 4}}};

  const MaterialLook pictured = ResolveMaterial(model, 0, pictures);
  EXPECT_EQ(pictured.Colour, (Colour4{0.5f, 0.25f, 0, 1}));
  // The look points into the caller's pictures, so they have to outlive it.
  EXPECT_EQ(pictured.Picture, &*pictures[0]);
  EXPECT_EQ(ResolveMaterial(model, 1, pictures).Picture, nullptr);
  EXPECT_EQ(ResolveMaterial(model, 2, pictures).Colour, (Colour4{0.5f, 0.25f, 0.5f, 1}));
  // Indices on both sides of the valid 0 to 2 fall back to white.
  for (const int none : {-1, 3, -2}) {
    const MaterialLook white = ResolveMaterial(model, none, pictures);
    EXPECT_EQ(white.Colour, (Colour4{1, 1, 1, 1})) << none;
    EXPECT_EQ(white.Picture, nullptr) << none;
  }
}

}  // namespace
