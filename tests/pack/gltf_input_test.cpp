// The glTF reading of the pack on small files written here: objects under
// their models at their offsets, placements the archive cannot hold baked
// into the vertices, paintjobs from the variants, colours, and refusals
// that name the element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "demo/GltfFixtures.h"
#include "pack/GltfInput.h"
#include "pack/PackBuild.h"

namespace {

// The JSON goes through its text form, so the reader sees bytes as it would from a file. The text
// is a local that lives until the read returns.
PackScene Read(const Json& file, const std::string& modelName = "") {
  const std::string text = file.dump();
  return ReadGltfBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), {modelName, {}});
}

TEST(GltfInput, ObjectsLieUnderTheirModelsAtTheirOffsets) {
  Json file = TriangleGltf();
  // Both car and car_trailer are roots, and each becomes a model of its own.
  file["scenes"][0]["nodes"] = {0, 2};
  file["nodes"] = Json::parse(R"([
    {"name": "car", "children": [1], "translation": [5, 5, 5]},
    {"name": "BODY_H 2", "mesh": 0, "translation": [1, 2, 3],
     "extras": {"name": "BODY_H", "transform": {"thirdVector": [7, 8, 9]}}},
    {"name": "car_trailer", "children": [3], "translation": [0, 0, 1]},
    {"name": "BOX_H", "mesh": 0}])");
  // With no name given, the first root names the model. With "van", the part the second root adds
  // to the first one's name is carried over, so car_trailer becomes van_trailer.
  for (const std::string given : {"", "van"}) {
    const PackScene scene = Read(file, given);
    const std::string name = given.empty() ? "car" : given;
    ASSERT_EQ(scene.Models.size(), 2u);
    EXPECT_EQ(scene.Models[0].Name, name);
    EXPECT_EQ(scene.Models[1].Name, name + "_trailer");
    const PackObject& body = scene.Models[0].Objects.at(0);
    EXPECT_EQ(body.Name, "BODY_H");  // the kept name, without the number that made it unique
    // A root's translation is where the load puts the model, not the object's.
    EXPECT_EQ(body.Offset, (Vec3{1, 2, 3}));
    EXPECT_FALSE(body.Baked);
    ASSERT_TRUE(body.Transform);
    EXPECT_EQ(body.Transform->ThirdVector, (Vec3{7, 8, 9}));
    EXPECT_EQ(BuildObjectMtx(body).ThirdVector, (Vec3{7, 8, 9}));
    // Bounds and vertices are relative to the object: the offset (1, 2, 3) is in neither the upper
    // bound nor the first vertex.
    EXPECT_EQ(BuildObjectMtx(body).MaxBound, (Vec3{1, 1, 1}));
    EXPECT_EQ(body.Primitives.at(0).Vertices.at(0).Position, (Vec3{1, 0, 0}));
    EXPECT_EQ(scene.Models[1].Objects.at(0).Name, "BOX_H");
  }
}

TEST(GltfInput, AWrapperAroundTheModelsIsLookedThrough) {
  Json file = TriangleGltf();
  // ROOT has no mesh and a single child that itself has a child, so the model is one level further
  // down. If ROOT were taken as the model, its name would show up below.
  file["nodes"] = Json::parse(R"([{"name": "ROOT", "children": [1]}, {"name": "car", "children": [2]},
                                  {"name": "BODY_H", "mesh": 0}])");
  const PackScene scene = Read(file);
  ASSERT_EQ(scene.Models.size(), 1u);
  EXPECT_EQ(scene.Models[0].Name, "car");
}

TEST(GltfInput, RotationAndScaleAreBakedAndReportedOncePerObject) {
  Json file = TriangleGltf();
  // A second copy of the primitive shows that both are transformed, while the note about it comes
  // once for the object and not once per primitive.
  file["meshes"][0]["primitives"].push_back(file["meshes"][0]["primitives"][0]);
  // A quarter turn about z and twice the size.
  const double half = std::sqrt(0.5);
  // The node's first vertex (1, 0, 0) is scaled to (2, 0, 0) and turned to (0, 2, 0). The
  // translation is something the archive can hold, so it stays in the offset and is not added to
  // the vertices. The normal is turned too but keeps its unit length.
  file["nodes"] = {{{"name", "car"}, {"children", {1}}},
                   {{"name", "WHEEL_H"}, {"mesh", 0}, {"translation", {1, 2, 3}},
                    {"rotation", {0, 0, half, half}}, {"scale", {2, 2, 2}}}};
  const PackScene scene = Read(file);
  const PackObject& wheel = scene.Models.at(0).Objects.at(0);
  EXPECT_TRUE(wheel.Baked);
  EXPECT_EQ(wheel.Offset, (Vec3{1, 2, 3}));
  // Reading the copy, not the first primitive, catches a bake that stops after one.
  const CVertex& first = wheel.Primitives.at(1).Vertices.at(0);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(first.Position[i], (Vec3{0, 2, 0})[i], 1e-6);
    EXPECT_NEAR(first.Normal[i], (Vec3{0, 1, 0})[i], 1e-6);
  }
  std::vector<std::string> notes;
  BuildModelPkg(scene, scene.Models[0], notes);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("\"WHEEL_H\": its rotation or scale is baked"), std::string::npos);
}

// The result has one material per variant, in the order of the variants. The mapping gives
// material 1 to variants 0 and 2; variant 1 is not in it and falls back to the primitive's own
// material 0, which makes {1, 0, 1}.
TEST(GltfInput, AVariantWithoutAMappingShowsThePrimitivesOwnMaterial) {
  Json file = TriangleGltf();
  file["nodes"] = {{{"name", "BODY_H"}, {"mesh", 0}}};
  file["materials"] = {{{"name", "red"}}, {{"name", "blue"}}};
  file["extensions"]["KHR_materials_variants"]["variants"] = {{{"name", "a"}}, {{"name", "b"}}, {{"name", "c"}}};
  Json& primitive = file["meshes"][0]["primitives"][0];
  primitive["material"] = 0;
  primitive["extensions"]["KHR_materials_variants"]["mappings"] = {{{"material", 1}, {"variants", {0, 2}}}};
  const PackScene scene = Read(file);
  EXPECT_EQ(scene.Paintjobs, 3);
  EXPECT_EQ(scene.Models.at(0).Objects.at(0).Primitives.at(0).Materials, (std::vector<int>{1, 0, 1}));
}

// The base colour factor is linear, the drawing colour is not: linear 0.21404114 is 0.5 in sRGB.
// Alpha is taken over without conversion, so 0.5 stays 0.5. In the last case the factor no longer
// matches the kept colour of 0.5, so the factor wins and red comes out as 1.
TEST(GltfInput, TheDrawingColourIsTheKeptOneUnlessTheFactorWasEdited) {
  struct Case {
    const char* Name;
    Json Material;
    Colour4 Colour1;
  };
  const Case cases[] = {
      {"factor alone", {{"pbrMetallicRoughness", {{"baseColorFactor", {0.21404114, 1, 0, 0.5}}}}}, {0.5f, 1, 0, 0.5f}},
      {"kept colour", {{"pbrMetallicRoughness", {{"baseColorFactor", {0.21404114048223255, 1, 0, 1}}}},
                       {"extras", {{"colour1", {0.5, 1, 0, 1}}}}}, {0.5f, 1, 0, 1}},
      {"factor edited", {{"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, 1}}}},
                         {"extras", {{"colour1", {0.5, 1, 0, 1}}}}}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    Json file = TriangleGltf();
    file["nodes"] = {{{"name", "BODY_H"}, {"mesh", 0}}};
    file["materials"] = Json::array({c.Material});
    const Colour4 read = Read(file).Materials.at(0).Values.Colour1;
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(read[i], c.Colour1[i], 1e-6) << c.Name;
  }
}

// One way to spoil a good file. Break edits the JSON in place, and Reason is a part of the message
// that must come back, so the rest of the wording may change freely.
struct Refusal {
  const char* Name;
  std::function<void(Json&)> Break;
  const char* Reason;
};

// An empty node under the first model, which marks a hitch point.
void AddHitch(Json& file, const Json& node) {
  // The child's index is the node count before the new node is added; after the push it would
  // point one too far. With the two nodes of the base file, the hitch becomes node 2.
  file["nodes"][0]["children"].push_back(file["nodes"].size());
  file["nodes"].push_back(node);
}

TEST(GltfInput, RefusalsNameTheElement) {
  // Accessor 0 holds the positions and accessor 2 the indices. The case that shrinks the vertices
  // changes accessors 0 and 1 together, leaving index 2 with nothing to point at. Mode 5 is a
  // triangle strip in glTF. The value 1e39 fits a double but not a float, whose largest value is
  // about 3.4e38, so it is refused when it is narrowed.
  const Refusal refusals[] = {
      {"two corners", [](Json& f) { f["accessors"][2]["count"] = 2; }, "2 corners are no whole triangles"},
      {"accessor past its buffer", [](Json& f) { f["accessors"][0]["count"] = 4; }, "accessor 0 reaches past its buffer"},
      {"corner past the vertices", [](Json& f) { f["accessors"][0]["count"] = f["accessors"][1]["count"] = 2; },
       "primitive 0: index 2 is past its 2 vertices"},
      {"strip", [](Json& f) { f["meshes"][0]["primitives"][0]["mode"] = 5; }, "object \"BODY_H\", mesh \"tri\" primitive 0: mode 5 is not triangles"},
      {"node cycle", [](Json& f) { f["nodes"][1]["children"] = {0}; }, "cycle"},
      {"material name", [](Json& f) { f["materials"] = {{{"name", "\xE2\x98\x83"}}}; }, "material 0"},
      {"hitch object", [](Json& f) { AddHitch(f, {{"name", "h"}, {"extras", {{"hitch", "../HITCH_H"}}}}); },
       "node \"h\": the name \"../HITCH_H\""},
      {"hitch point", [](Json& f) { AddHitch(f, {{"name", "car hitch"}, {"translation", {0, 1e39, 0}}}); },
       "node \"car hitch\": its hitch point is not a finite number of floats"},
      {"parameter text", [](Json& f) { f["nodes"][0]["extras"]["parameters"] = "dashpos \xE2\x98\x83"; },
       "model \"car\": its parameter text: it has characters Windows-1252 lacks"},
  };
  for (const Refusal& refusal : refusals) {
    // Built anew for every case, since Break changes it and one fault must not hide the next.
    Json file = TriangleGltf();
    file["nodes"] = {{{"name", "car"}, {"children", {1}}}, {{"name", "BODY_H"}, {"mesh", 0}}};
    refusal.Break(file);
    try {
      Read(file);
      // A file that reads without complaint is a failure too. It is recorded without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << refusal.Name << ": read";
    } catch (const PackError& error) {
      EXPECT_NE(std::string(error.what()).find(refusal.Reason), std::string::npos) << refusal.Name << ": " << error.what();
    }
  }
}

}  // namespace
