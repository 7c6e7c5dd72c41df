// Small models made here, each showing one rule of the export: placements
// and pivots, faces outside their mesh, welding and normals, materials,
// alpha and pictures, variants, index widths, the .gltf's files, and
// failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ExportModels.h"
#include "GltfClients.h"
#include "GltfReadBack.h"
#include "TempDir.h"
#include "core/Errors.h"
#include "core/ScriptedInteraction.h"
#include "demo/ZipWriter.h"
#include "export/GltfExport.h"
#include "model/ViewRules.h"

namespace fs = std::filesystem;

namespace {

class ModelExport : public ::testing::Test {
 protected:
  // Exports to NAME, has the validator and tinygltf read it, and compares.
  tinygltf::Model Export(const std::string& name, std::span<const ExportSource* const> models) {
    const std::string file = dir_.File(name);
    ExportGltf(file, models, ui_);
    EXPECT_TRUE(ValidGltf(file));
    tinygltf::Model gltf;
    EXPECT_TRUE(ReadGltf(file, gltf));
    ExpectSceneOf(gltf, models);
    return gltf;
  }
  tinygltf::Model Export(const std::string& name, const ExportSource& source) {
    const ExportSource* const models[] = {&source};
    return Export(name, models);
  }
  tinygltf::Model Export(const std::string& name, const C3DModel& model,
                         const std::vector<uint8_t>& exported = {},
                         const MaterialPictures& pictures = {}) {
    return Export(name, ExportSource(model, exported, pictures));
  }

  TempDir dir_;
  ScriptedInteraction ui_;
};

TEST_F(ModelExport, NodesCarryThePlacementTheViewDrawsWith) {
  const CTransformation placements[] = {
      {},
      {{1, -2, 3}, 1, 1, 0, kAxisY},
      {{0, 0, 0}, 1, 1, 30, kAxisX},
      {{0, 0, 0}, 1, 1, -75, kAxisY},
      {{0, 0, 0}, 1, 1, 180, kAxisZ},
      {{0, 0, 0}, 1, 1, 40, 0},  // no axis: no turn
      {{0, 0, 0}, 1, 1, 40, 7},
      {{0, 0, 0}, 1, 2.5f, 0, kAxisY},
      {{0, 0, 0}, 0.5f, 1, 0, kAxisY},
      {{4, 5, -6}, 1.5f, 0.75f, 33, kAxisZ},
      {{-1, 0, 2}, 3, 2, 120, kAxisX},
  };
  C3DModel model;
  AddMaterial(model, "paint");
  for (const CTransformation& placement : placements)
    AddMesh(model, "part" + std::to_string(model.Meshes.Count()), 6).Transformation = placement;
  const tinygltf::Model gltf = Export("placed.glb", model);
  const std::vector<int> objects = ObjectNodes(gltf);
  const auto node = [&](size_t i) { return gltf.nodes[static_cast<size_t>(objects.at(i))]; };
  EXPECT_TRUE(node(0).translation.empty() && node(0).rotation.empty() && node(0).scale.empty())
      << "an unmoved mesh gets no placement";
  EXPECT_TRUE(node(5).rotation.empty() && node(6).rotation.empty());
}

// The load moved the vertices by the transform's offset and a trailer's by
// the hitch shift too: the export hands both back as the pivot, with the
// vertices around it, and the trailer's root carries the shift.
TEST_F(ModelExport, ObjectsSitAtThePivotTheLoadMovedThemTo) {
  C3DModel model;
  AddMaterial(model, "paint");
  const Vec3 wheelOffset{0.8f, 0.3f, 1.5f}, trailerOffset{0, 0.5f, -2}, shift{0, 0, -3.5f};
  AddMesh(model, "BODY_H", 6);
  CMesh& wheel = AddMesh(model, "WHEEL_H", 6);
  for (CVertex& vertex : wheel.Vertices) vertex.Position += wheelOffset;
  CMesh& trailerBody = AddMesh(model, "BODY_H", 6);
  for (CVertex& vertex : trailerBody.Vertices) vertex.Position += trailerOffset + shift;
  CMesh& turned = AddMesh(model, "TURNED_H", 6);
  turned.Transformation = {{1, 2, 3}, 1, 2, 30, kAxisY};
  for (CVertex& vertex : turned.Vertices) vertex.Position += wheelOffset;

  ExportSource source(model, {}, {}, "van");
  CMTX wheelRecord, trailerRecord;
  wheelRecord.Offset = wheelOffset;
  wheelRecord.MinBound = {-1, -2, -3};
  trailerRecord.Offset = trailerOffset;
  source.Moves = {{}, {wheelRecord, false}, {trailerRecord, true}, {wheelRecord, false}};
  source.TrailerShift = shift;
  const tinygltf::Model gltf = Export("pivots.glb", source);

  ASSERT_EQ(gltf.scenes[0].nodes.size(), 2u);
  const tinygltf::Node& vehicle = gltf.nodes[static_cast<size_t>(gltf.scenes[0].nodes[0])];
  const tinygltf::Node& trailer = gltf.nodes[static_cast<size_t>(gltf.scenes[0].nodes[1])];
  EXPECT_EQ(vehicle.name, "van");
  EXPECT_EQ(trailer.name, "van_trailer");
  EXPECT_EQ(trailer.translation, std::vector<double>({0, 0, -3.5}));
  const std::vector<int> objects = ObjectNodes(gltf);
  const auto node = [&](size_t i) { return gltf.nodes[static_cast<size_t>(objects.at(i))]; };
  EXPECT_EQ(vehicle.children, std::vector<int>({objects[0], objects[1], objects[3]}));
  EXPECT_EQ(trailer.children, std::vector<int>({objects[2]}));
  EXPECT_TRUE(node(0).translation.empty());
  EXPECT_EQ(node(1).translation, std::vector<double>(wheelOffset.begin(), wheelOffset.end()));
  EXPECT_EQ(node(2).translation, std::vector<double>(trailerOffset.begin(), trailerOffset.end()));
  EXPECT_EQ(node(2).name, "BODY_H 2") << "a trailer part named like a vehicle part";
  EXPECT_EQ(node(1).extras.Get("transform").Get("minBound").Get(1).GetNumberAsDouble(), -2);
  // The wheel's local vertices are its geometry's: about its own axle.
  const std::vector<float> local =
      AccessorFloats(gltf, gltf.meshes[static_cast<size_t>(node(1).mesh)]
                               .primitives[0].attributes.at("POSITION"));
  EXPECT_EQ(local[0], 0);
  EXPECT_EQ(local[1], 0);
}

// The load adds a trailer's offset and then the hitch shift, each rounded to
// float: the export's numbers go back through the same two additions to
// where the load put every vertex (taking off the sum of both at once moves
// the demo trailer's box by a float step, and a pixel of its edge).
TEST_F(ModelExport, ATrailersVerticesComeBackWhereTheLoadPutThem) {
  C3DModel model;
  AddMaterial(model, "paint");
  const Vec3 offset{0.3f, 1.0f, -3.9f}, shift{-0.7f, 0.45f, -1.4f};
  CMesh& box = AddMesh(model, "BOX_H", 400);
  std::vector<Vec3> placed;
  for (CVertex& vertex : box.Vertices) {
    const float k = static_cast<float>(placed.size());
    vertex.Position = (Vec3{k * 0.0137f - 2.7f, k * -0.0091f + 0.9f, k * 0.0173f - 1.6f} + offset) + shift;
    placed.push_back(vertex.Position);
  }
  ExportSource source(model, {}, {}, "van");
  CMTX record;
  record.Offset = offset;
  source.Moves = {{record, true}};
  source.TrailerShift = shift;
  const tinygltf::Model gltf = Export("trailer.glb", source);

  const tinygltf::Node& node = gltf.nodes[static_cast<size_t>(ObjectNodes(gltf).at(0))];
  EXPECT_EQ(node.translation, std::vector<double>(offset.begin(), offset.end()));
  const std::vector<float> local =
      AccessorFloats(gltf, gltf.meshes[static_cast<size_t>(node.mesh)].primitives[0].attributes.at("POSITION"));
  std::multiset<Vec3> loaded, expected(placed.begin(), placed.end());
  for (size_t i = 0; i + 2 < local.size(); i += 3)
    loaded.insert((Vec3{local[i], local[i + 1], local[i + 2]} + offset) + shift);
  EXPECT_EQ(loaded, expected);
}

std::vector<std::string> RootNames(const tinygltf::Model& gltf) {
  std::vector<std::string> names;
  for (const int root : gltf.scenes.at(0).nodes) names.push_back(gltf.nodes[static_cast<size_t>(root)].name);
  return names;
}

std::vector<std::string> ObjectNames(const tinygltf::Model& gltf) {
  std::vector<std::string> names;
  for (const int node : ObjectNodes(gltf)) names.push_back(gltf.nodes[static_cast<size_t>(node)].name);
  return names;
}

// The background, moved and turned by the mouse after its load, is a root of
// its own after the vehicle's, its objects where the view draws them; it has
// one look, which every variant of the vehicle keeps.
TEST_F(ModelExport, TheBackgroundIsARootOfItsOwnWhereTheViewDrawsIt) {
  C3DModel vehicle;
  AddMaterial(vehicle, "body");
  AddMesh(vehicle, "BODY_H", 6);
  const CImage red = Picture(2, 2), blue = Picture(3, 2);
  ExportSource van(vehicle, {}, {}, "van");
  van.Paintjobs = {{{"body_a"}, {{&red}}}, {{"body_b"}, {{&blue}}}};

  C3DModel ground;
  AddMaterial(ground, "asphalt", {0.4f, 0.4f, 0.4f, 1});
  const Vec3 signOffset{2, 1, -1};
  AddMesh(ground, "ROAD_H", 8);
  CMesh& sign = AddMesh(ground, "BODY_H", 6);
  for (CVertex& vertex : sign.Vertices) vertex.Position += signOffset;
  // As the mouse does: the whole model moved, each mesh turned about Y.
  ground.Translate(1.5f, -0.25f, 4);
  for (CMesh& mesh : ground.Meshes) mesh.Transformation.Angle += 35;
  const MaterialPictures asphalt{Picture(2, 2)};
  ExportSource garage(ground, {}, asphalt, "garage");
  CMTX signRecord;
  signRecord.Offset = signOffset;
  garage.Moves = {{}, {signRecord, false}};

  const ExportSource* const models[] = {&van, &garage};
  const tinygltf::Model gltf = Export("background.glb", models);
  EXPECT_EQ(RootNames(gltf), (std::vector<std::string>{"van", "garage"}));
  EXPECT_EQ(ObjectNames(gltf), (std::vector<std::string>{"BODY_H", "ROAD_H", "BODY_H 2"}));
  const tinygltf::Node& signNode = gltf.nodes.at(static_cast<size_t>(ObjectNodes(gltf).at(2)));
  const Vec3 pivot = PlacePoint(sign.Transformation, signOffset);
  EXPECT_EQ(signNode.translation, std::vector<double>(pivot.begin(), pivot.end()))
      << "the sign's pivot, moved and turned with the background";

  garage.Name = "van";
  const tinygltf::Model sameName = Export("same_name.glb", models);
  EXPECT_EQ(RootNames(sameName), (std::vector<std::string>{"van", "van 2"}));
}

// Two models exported together make one white material for the faces
// without a material and one sampler, not one of each per model.
TEST_F(ModelExport, ModelsExportedTogetherShareTheWhiteMaterialAndTheSampler) {
  C3DModel vehicle, ground;
  const CImage red = Picture(2, 2), grey = Picture(2, 2);
  AddMaterial(vehicle, "body");
  AddMesh(vehicle, "BODY_H", 6);
  AddMesh(vehicle, "BARE_H", 6, -1);
  AddMaterial(ground, "asphalt");
  AddMesh(ground, "ROAD_H", 6);
  AddMesh(ground, "POLE_H", 6, -1);
  ExportSource van(vehicle, {}, {}, "van"), garage(ground, {}, {}, "garage");
  van.Paintjobs = {{{"body"}, {{&red}}}};
  garage.Paintjobs = {{{"asphalt"}, {{&grey}}}};
  const ExportSource* const models[] = {&van, &garage};
  const tinygltf::Model gltf = Export("shared.glb", models);
  std::vector<std::string> materials;
  for (const tinygltf::Material& material : gltf.materials) materials.push_back(material.name);
  EXPECT_EQ(materials, (std::vector<std::string>{"body", "white", "asphalt"}));
  EXPECT_EQ(gltf.samplers.size(), 1u);
  EXPECT_EQ(gltf.textures.size(), 2u);
}

// Names inside geometry are Windows-1252 bytes; objects, models, materials
// and pictures carry them as text.
TEST_F(ModelExport, Windows1252NamesComeOutAsUtf8) {
  const struct {
    const char* object;
    const char* shader;
    const char* texture;  // none: the material takes the shader's name
  } bytes[] = {
      {"Sto\xDFstange_H", "Lack_gr\xFCn", ""},
      {"T\xFCr_H", "Glas", "\x80uro_\x8A\x9F"},  // letters where Latin-1 has none
  };
  C3DModel model;
  ExportPaintjob paintjob;
  const CImage picture = Picture(2, 2);
  for (const auto& names : bytes) {
    AddMaterial(model, names.shader);
    AddMesh(model, names.object, 4, model.Materials.Count() - 1);
    paintjob.TextureNames.push_back(names.texture);
    paintjob.Pictures.push_back({*names.texture ? &picture : nullptr});
  }
  ExportSource source(model, {}, {}, "Gr\xFC\xDF" "e");
  source.Paintjobs = {paintjob};
  const tinygltf::Model gltf = Export("names.glb", source);

  EXPECT_EQ(RootNames(gltf), std::vector<std::string>{"Grüße"});
  EXPECT_EQ(ObjectNames(gltf), (std::vector<std::string>{"Stoßstange_H", "Tür_H"}));
  std::vector<std::string> materials, images;
  for (const tinygltf::Material& material : gltf.materials) materials.push_back(material.name);
  for (const tinygltf::Image& image : gltf.images) images.push_back(image.name);
  EXPECT_EQ(materials, (std::vector<std::string>{"Lack_grün", "€uro_ŠŸ"}));
  EXPECT_EQ(images, std::vector<std::string>{"€uro_ŠŸ"});
}

// Corners equal in position, normal and texture coordinate share a vertex;
// a corner without a normal takes its face's.
TEST_F(ModelExport, WeldsEqualCornersAndGivesNormalsWhereThereAreNone) {
  C3DModel model;
  AddMaterial(model, "paint");
  CMesh& quad = model.Meshes.Emplace("QUAD_H");
  // Two triangles over four corners, stored as six vertices.
  for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 1, 0}, Vec3{1, 0, 0},
                        Vec3{1, 1, 0}})
    quad.Vertices.Add({p, {p[0], p[1]}, {0, 0, 2}});
  quad.Faces.Add({{0, 1, 2}, 0});
  quad.Faces.Add({{3, 4, 5}, 0});
  CMesh& bare = model.Meshes.Emplace("BARE_H");
  for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}})
    bare.Vertices.Add({p, {0, 0}, {0, 0, 0}});
  bare.Faces.Add({{0, 1, 2}, 0});  // faces up
  bare.Faces.Add({{0, 2, 3}, 0});  // faces +z
  bare.Faces.Add({{0, 0, 0}, 0});  // no area
  const tinygltf::Model gltf = Export("welded.glb", model);
  const auto vertexCount = [&](size_t mesh) {
    return gltf.accessors[static_cast<size_t>(
                              gltf.meshes[mesh].primitives[0].attributes.at("POSITION"))]
        .count;
  };
  EXPECT_EQ(vertexCount(0), 4u);
  EXPECT_EQ(vertexCount(1), 6u) << "a corner in two faces of different normals is two vertices";
}

// Every paintjob is a variant named as the window names it; the chosen one
// gives the defaults; materials and pictures take the paintjob's texture names.
TEST_F(ModelExport, EveryPaintjobIsAVariant) {
  C3DModel model;
  AddMaterial(model, "body", {0.5f, 0.5f, 0.5f, 1});
  AddMaterial(model, "glass", {1, 1, 1, 1});
  AddMesh(model, "BODY_H", 4, 0);
  AddMesh(model, "GLASS_H", 4, 1);
  const CImage red = Picture(2, 2), blue = Picture(3, 2), glass = Picture(2, 1, 128);
  ExportSource source(model, {}, {});
  source.Paintjobs = {{{"body_a", "glass"}, {{&red}, {&glass}}},
                      {{"body_b", "glass"}, {{&blue}, {&glass}}},
                      {{"body_c", "glass"}, {{}, {&glass}}}};
  source.Chosen = 1;
  const tinygltf::Model gltf = Export("variants.gltf", source);
  std::vector<std::string> materials, images;
  for (const tinygltf::Material& material : gltf.materials) materials.push_back(material.name);
  for (const tinygltf::Image& image : gltf.images) images.push_back(image.name);
  EXPECT_EQ(materials, (std::vector<std::string>{"body_b", "body_a", "body_c", "glass"}));
  EXPECT_EQ(images, (std::vector<std::string>{"body_b", "body_a", "glass"}));
  EXPECT_TRUE(fs::exists(dir_.Path() / "body_b.png") && fs::exists(dir_.Path() / "glass.png"));
}

// What the view's picture and colour ask of a renderer: no blending for an
// opaque picture, an alpha test for a cut-out one, blending for the rest.
TEST_F(ModelExport, AlphaModeFollowsThePictureAndTheColour) {
  C3DModel model;
  const struct {
    const char* name;
    Colour4 colour;
    CImage picture;
  } cases[] = {
      {"opaque", {1, 1, 1, 1}, Picture(2, 2)},
      {"cut out", {1, 1, 1, 1}, Picture(2, 2, 0)},
      {"partial", {1, 1, 1, 1}, Picture(2, 2, 200)},
      {"translucent colour", {1, 1, 1, 0.5f}, Picture(2, 2)},
  };
  MaterialPictures pictures;
  for (const auto& c : cases) {
    AddMaterial(model, c.name, c.colour);
    pictures.push_back(c.picture);
  }
  // A cut-out picture: some texels fully transparent, the rest opaque.
  pictures[1]->Pixels[7] = 255;
  for (int m = 0; m < model.Materials.Count(); ++m) AddMesh(model, "part" + std::to_string(m), 4, m);
  const tinygltf::Model gltf = Export("alpha.glb", model, {}, pictures);
  std::vector<std::string> modes;
  for (const tinygltf::Material& material : gltf.materials) modes.push_back(material.alphaMode);
  EXPECT_EQ(modes, (std::vector<std::string>{"OPAQUE", "MASK", "BLEND", "BLEND"}));
}

// Unchecked meshes and meshes with nothing to draw get no node; of the faces
// with a corner outside their mesh, the first of the export is reported,
// once, and every one is left out.
TEST_F(ModelExport, LeavesOutFacesOutsideTheirMeshAndReportsTheFirstOnce) {
  C3DModel model;
  AddMaterial(model, "paint");
  AddMesh(model, "hidden").Faces.Add({{0, 1, 5}, 0});
  CMesh& first = AddMesh(model, "first");
  first.Faces.Add({{0, 1, 7}, 0});
  first.Faces.Add({{0, 2, 3}, 0});
  first.Faces.Add({{-1, 2, 3}, 0});
  AddMesh(model, "second").Faces.Add({{9, 1, 2}, 0});
  CMesh& nothing = AddMesh(model, "nothing", 3);
  nothing.Faces.Add({{0, 1, 3}, 0});
  AddMesh(model, "empty", 0);
  const tinygltf::Model gltf = Export("outside.glb", model, {0, 1, 1, 1, 1});
  EXPECT_EQ(ui_.Messages, std::vector<std::string>{first.Vertices.BoundsMessage(7)});
  EXPECT_EQ(ObjectNodes(gltf).size(), 2u);
}

// One glTF material per model material the faces use, in the order they are
// first used; faces without a material of the model share one white one.
TEST_F(ModelExport, MaterialsTakeTheDrawingColourAndTheViewsPicture) {
  C3DModel model;
  AddMaterial(model, "paint", {0.8f, 0.1f, 0.1f, 1});
  AddMaterial(model, "glass", {1, 1, 1, 1});
  AddMaterial(model, "plain", {0.2f, 0.4f, 0.6f, 1});
  AddMaterial(model, "unused");
  AddMaterial(model, "tinted", {0.5f, 1.5f, -0.5f, 0.5f});
  AddMaterial(model, "missing picture");
  const MaterialPictures pictures{Picture(3, 2), Picture(2, 2, 128), std::nullopt,
                                  Picture(1, 1), std::nullopt,       CImage{4, 4, {1, 2, 3}}};
  CMesh& body = AddMesh(model, "body", 16, 0);
  const int materials[] = {0, 1, -1, 2, 7, 4, 5, -1};
  for (int i = 0; i < body.Faces.Count(); ++i) body.Faces[i].Material = materials[i / 2 % 8];
  AddMesh(model, "wheel", 4, -1);

  const tinygltf::Model gltf = Export("materials.glb", model, {}, pictures);
  std::vector<std::string> names;
  for (const tinygltf::Material& material : gltf.materials) names.push_back(material.name);
  EXPECT_EQ(names, (std::vector<std::string>{"paint", "glass", "white", "plain", "tinted",
                                             "missing picture"}));
  EXPECT_EQ(gltf.images.size(), 2u);
  EXPECT_EQ(gltf.samplers.size(), 1u);
  const AssimpCounts read = AssimpInfo(dir_.File("materials.glb"));
  ASSERT_EQ(read.Failure, "");
  const ExpectedCounts expected = CountsOf(model, {});
  EXPECT_EQ(read.Meshes, expected.Primitives);
  EXPECT_EQ(read.Faces, expected.Triangles);
  EXPECT_EQ(read.Materials, static_cast<long>(gltf.materials.size()));
}

// 65535 is the primitive-restart value of 16-bit indices: a mesh that needs
// it gets 32-bit indices.
TEST_F(ModelExport, IndicesWidenWhereSixteenBitsDoNotReach) {
  for (const auto& [count, type] : {std::pair{65535, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                                    std::pair{65536, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT}}) {
    SCOPED_TRACE(count);
    C3DModel model;
    AddMaterial(model, "paint");
    CMesh& mesh = AddMesh(model, "long", count);
    mesh.Faces.Add({{0, 1, count - 1}, 0});
    const tinygltf::Model gltf = Export("long.glb", model);
    EXPECT_EQ(IndexComponentType(gltf, 0), type);
  }
}

TEST_F(ModelExport, GltfKeepsItsBufferAndPicturesBesideIt) {
  C3DModel model;
  AddMaterial(model, "paint");
  AddMaterial(model, "glass");
  AddMesh(model, "body", 8, 0);
  AddMesh(model, "window", 4, 1);
  const tinygltf::Model gltf = Export("my van.gltf", model, {}, {Picture(2, 3), Picture(4, 1, 9)});

  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir_.Path()))
    files.insert(entry.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"my van.gltf", "my_van.bin", "paint.png", "glass.png"}));
  std::ostringstream text;
  text << std::ifstream(dir_.File("my van.gltf")).rdbuf();
  EXPECT_EQ(text.str().find("data:"), std::string::npos) << "nothing embedded in the text";
  const AssimpCounts read = AssimpInfo(dir_.File("my van.gltf"));
  EXPECT_EQ(read.Failure, "");
  EXPECT_EQ(read.Faces, 8);
}

// The bytes held in memory are the file's, padding and pictures included.
TEST_F(ModelExport, GlbBytesAreTheFileWriteGltfWrites) {
  C3DModel model;
  AddMaterial(model, "paint");
  AddMesh(model, "body", 6, 0);
  const MaterialPictures pictures = {Picture(3, 1)};
  const ExportSource source(model, {}, pictures);
  GltfScene written = BuildGltfScene(source, ui_);
  WriteGltf(dir_.File("van.glb"), written);
  GltfScene held = BuildGltfScene(source, ui_);
  const std::vector<uint8_t> bytes = GlbBytes(held);
  EXPECT_EQ(bytes, ReadBytesFile(dir_.File("van.glb")));
  EXPECT_EQ(bytes.size() % 4, 0u);
}

TEST_F(ModelExport, NothingToExportIsRefusedAndWritesNothing) {
  C3DModel model;
  AddMaterial(model, "paint");
  AddMesh(model, "hidden");
  for (const char* name : {"nothing.glb", "nothing.gltf"}) {
    try {
      ExportGltf(dir_.File(name), ExportSource(model, {0}, {}), ui_);
      ADD_FAILURE() << "exported";
    } catch (const KarveloError& error) {
      EXPECT_STREQ(error.what(), "Nothing to export");
    }
  }
  EXPECT_TRUE(fs::is_empty(dir_.Path()));
}

struct FailureCase {
  const char* what;
  std::string name;  // inside the test's folder
  std::string reason;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

class ExportFailure : public ModelExport, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExportFailure, RaisesWithTheReason) {
  fs::create_directory(dir_.Path() / "folder.glb");
  C3DModel model;
  AddMaterial(model, "paint");
  AddMesh(model, "body");
  const std::string path = dir_.File(GetParam().name);
  try {
    ExportGltf(path, ExportSource(model, {}, {Picture(1, 1)}), ui_);
    FAIL() << "no error";
  } catch (const KarveloError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
  }
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_.Path()))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>{"folder.glb"}) << "nothing written, nothing left";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExportFailure,
    ::testing::Values(FailureCase{"no_such_folder", "missing/van.glb",
                                  "missing/van.glb\": No such file or directory"},
                      FailureCase{"no_such_folder_for_gltf", "missing/van.gltf",
                                  "No such file or directory"},
                      FailureCase{"a_folder", "folder.glb", "Is a directory"},
                      // Refused before any file beside it is put in place.
                      FailureCase{"name_too_long", std::string(300, 'a') + ".gltf", "too long"},
                      FailureCase{"other_extension", "van.obj", "must end in .glb or .gltf"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
