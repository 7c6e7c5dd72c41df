// Small models made here, each showing one rule of the export: placements,
// faces outside their mesh, materials and pictures, index widths, the
// .gltf's files, and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "GltfClients.h"
#include "GltfReadBack.h"
#include "TempDir.h"
#include "core/Errors.h"
#include "core/ScriptedInteraction.h"
#include "export/GltfExport.h"

namespace fs = std::filesystem;

namespace {

// A mesh of `count` vertices in two rows along a gentle curve, facing +z,
// two triangles of `material` between each pair of columns.
CMesh& AddMesh(C3DModel& model, const std::string& name, int count = 4, int material = 0) {
  CMesh& mesh = model.Meshes.Emplace(name);
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i / 2), y = static_cast<float>(i % 2);
    mesh.Vertices.Add({{x, y, 0.001f * x * x}, {x / 4, y}, {0, 0, 1}});
  }
  for (int i = 0; i + 3 < count; i += 2) {
    mesh.Faces.Add({{i, i + 2, i + 1}, material});
    mesh.Faces.Add({{i + 1, i + 2, i + 3}, material});
  }
  return mesh;
}

CMaterial& AddMaterial(C3DModel& model, const std::string& name, Colour4 colour = {1, 1, 1, 1}) {
  CMaterial& material = model.Materials.Emplace();
  material.Name = name;
  material.Colour1 = colour;
  return material;
}

// A picture of w x h pixels that differ from each other, with the given alpha.
CImage Picture(uint32_t w, uint32_t h, uint8_t alpha = 255) {
  CImage picture{w, h, {}};
  for (uint32_t i = 0; i < w * h; ++i)
    picture.Pixels.insert(picture.Pixels.end(),
                          {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11),
                           static_cast<uint8_t>(255 - i), alpha});
  return picture;
}

class ModelExport : public ::testing::Test {
 protected:
  // Exports to NAME, has the validator and tinygltf read it, and compares.
  tinygltf::Model Export(const std::string& name, const C3DModel& model,
                         const std::vector<uint8_t>& exported = {},
                         const MaterialPictures& pictures = {}) {
    const std::string file = dir_.File(name);
    ExportGltf(file, model, exported, pictures, ui_);
    EXPECT_TRUE(ValidGltf(file));
    tinygltf::Model gltf;
    EXPECT_TRUE(ReadGltf(file, gltf));
    ExpectSceneOf(gltf, model, exported, pictures);
    return gltf;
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
  EXPECT_TRUE(gltf.nodes[0].translation.empty() && gltf.nodes[0].rotation.empty() &&
              gltf.nodes[0].scale.empty())
      << "an unmoved mesh gets no placement";
  EXPECT_TRUE(gltf.nodes[5].rotation.empty() && gltf.nodes[6].rotation.empty());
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
  EXPECT_EQ(gltf.nodes.size(), 2u);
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
  EXPECT_EQ(read.Materials, expected.Materials);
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
  EXPECT_EQ(files,
            (std::set<std::string>{"my van.gltf", "my_van.bin", "my_van_0.png", "my_van_1.png"}));
  std::ostringstream text;
  text << std::ifstream(dir_.File("my van.gltf")).rdbuf();
  EXPECT_EQ(text.str().find("data:"), std::string::npos) << "nothing embedded in the text";
  const AssimpCounts read = AssimpInfo(dir_.File("my van.gltf"));
  EXPECT_EQ(read.Failure, "");
  EXPECT_EQ(read.Faces, 8);
}

TEST_F(ModelExport, NothingToExportStillWritesAValidFile) {
  C3DModel model;
  AddMaterial(model, "paint");
  AddMesh(model, "hidden");
  for (const char* name : {"nothing.glb", "nothing.gltf"}) {
    const tinygltf::Model gltf = Export(name, model, {0});
    EXPECT_TRUE(gltf.scenes.empty() && gltf.nodes.empty() && gltf.buffers.empty());
  }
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
    ExportGltf(path, model, {}, {Picture(1, 1)}, ui_);
    FAIL() << "no error";
  } catch (const KarveloError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExportFailure,
    ::testing::Values(FailureCase{"no_such_folder", "missing/van.glb",
                                  "missing/van.glb\": No such file or directory"},
                      FailureCase{"no_such_folder_for_gltf", "missing/van.gltf",
                                  "No such file or directory"},
                      FailureCase{"a_folder", "folder.glb", "Is a directory"},
                      FailureCase{"other_extension", "van.obj", "must end in .glb or .gltf"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
