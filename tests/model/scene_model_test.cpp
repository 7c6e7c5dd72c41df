/*
 * Checks the in-memory model on small hand-made meshes: the defaults of a placement, the text of a
 * bounds error, and what moving an origin, moving a whole model and clearing its lists change.
 * Tests that need vertices get a mesh from MeshWithVertices, which fills in positions and nothing
 * else. They share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "model/Uni3d.h"

namespace {

CMesh MeshWithVertices(const std::string& name, const std::vector<Vec3>& positions) {
  CMesh mesh(name);
  for (const Vec3& position : positions) mesh.Vertices.Emplace().Position = position;
  return mesh;
}

TEST(SceneModel, NewTransformationIsTheIdentity) {
  const CTransformation t;
  EXPECT_EQ(t.Translation, (Vec3{0, 0, 0}));
  EXPECT_EQ(t.Angle, 0.0f);
  EXPECT_EQ(t.Axis, kAxisY);
  EXPECT_EQ(t.Scale, 1.0f);
  EXPECT_EQ(t.HorizontalScale, 1.0f);
}

TEST(SceneModel, BoundsMessageNamesTheListAndBounds) {
  // Three vertices make 0 to 2 the valid range, so -1 and 3 are the nearest misses on either side.
  const CMesh mesh = MeshWithVertices("WHL0_H", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_EQ(mesh.Vertices.BoundsMessage(-1), "Object:WHL0_H vertex index of bound -1 of 3");
  EXPECT_EQ(mesh.Vertices.BoundsMessage(3), "Object:WHL0_H vertex index of bound 3 of 3");
}

// A move shifts the vertices by the old origin minus the new one. Without storing, the origin
// stays at zero and both moves subtract (1, 2, 3): (1, 1, 1) becomes (0, -1, -2), then (-1, -3,
// -5). With storing, the second move starts where it ends and shifts nothing.
struct MoveOriginCase {
  bool store;
  Vec3 expected;  // the vertex at (1, 1, 1) after two moves to (1, 2, 3)
  Vec3 origin;
};

void PrintTo(const MoveOriginCase& c, std::ostream* os) { *os << (c.store ? "store" : "no store"); }

class MoveOriginTwice : public testing::TestWithParam<MoveOriginCase> {};

TEST_P(MoveOriginTwice, StoringTheOriginMovesOnlyOnce) {
  CMesh mesh = MeshWithVertices("DASH", {{1, 1, 1}});
  CVertex point;
  point.Position = {1, 2, 3};
  point.Normal = {0, 1, 0};
  mesh.MoveOrigin(point, GetParam().store);
  mesh.MoveOrigin(point, GetParam().store);
  EXPECT_EQ(mesh.Vertices[0].Position, GetParam().expected);
  EXPECT_EQ(mesh.Origin.Position, GetParam().origin);
}

INSTANTIATE_TEST_SUITE_P(SceneModel, MoveOriginTwice,
                         testing::Values(MoveOriginCase{false, {-1, -3, -5}, {0, 0, 0}},
                                         MoveOriginCase{true, {0, -1, -2}, {1, 2, 3}}));

TEST(SceneModel, MoveOriginWithoutVerticesOnlyStoresTheOrigin) {
  CMesh mesh("EMPTY");
  CVertex point;
  point.Position = {4, 5, 6};
  point.TexCoord = {0.5f, 0.25f};
  // With no vertex to shift, the point must still reach the origin whole, texture coordinates
  // included.
  mesh.MoveOrigin(point, true);
  EXPECT_EQ(mesh.Origin.Position, point.Position);
  EXPECT_EQ(mesh.Origin.TexCoord, point.TexCoord);
  EXPECT_TRUE(mesh.Vertices.Empty());
}

TEST(SceneModel, TranslateMovesPlacementsNotVertices) {
  C3DModel model;
  model.Translate(1, 2, 3);  // no meshes: nothing to do
  model.Meshes.Add(std::make_unique<CMesh>(MeshWithVertices("A", {{1, 1, 1}})));
  // A placement that is not zero shows that the move is added, 10 + 1 = 11, and does not replace
  // it.
  model.Meshes.Emplace("B").Transformation.Translation = {10, 0, 0};
  model.Translate(1, 2, 3);
  EXPECT_EQ(model.Meshes[0].Transformation.Translation, (Vec3{1, 2, 3}));
  EXPECT_EQ(model.Meshes[1].Transformation.Translation, (Vec3{11, 2, 3}));
  EXPECT_EQ(model.Meshes[0].Vertices[0].Position, (Vec3{1, 1, 1}));
}

TEST(SceneModel, TextureNameListIsLowerCaseByMaterialIndex) {
  C3DModel model;
  EXPECT_TRUE(model.TextureNameList().empty());
  model.Materials.Emplace().TextureName = "Body";
  model.Materials.Emplace().TextureName = "WHEEL";
  EXPECT_EQ(model.TextureNameList(), (std::vector<std::string>{"body", "wheel"}));
}

TEST(SceneModel, ClearingMeshesAndMaterialsIsIndependent) {
  C3DModel model;
  model.Materials.Emplace().PaintjobNames.Emplace("body");
  model.Meshes.Emplace("BODY_H");
  model.ClearMeshes();
  EXPECT_EQ(model.Meshes.Count(), 0);
  EXPECT_EQ(model.Materials.Count(), 1);
  // Put back so that clearing the materials has a mesh it could wrongly take along.
  model.Meshes.Emplace("BODY_H");
  model.ClearMaterials();
  EXPECT_EQ(model.Materials.Count(), 0);
  EXPECT_EQ(model.Meshes.Count(), 1);
}

}  // namespace
