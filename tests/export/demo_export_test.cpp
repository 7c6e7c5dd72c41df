// The demo van exported as the view shows it, in each state a person can
// load it in, read by the Khronos validator, assimp and tinygltf.
#include <gtest/gtest.h>

#include <set>

#include "DemoLoad.h"
#include "GltfClients.h"
#include "GltfReadBack.h"
#include "TempDir.h"
#include "core/ScriptedInteraction.h"
#include "demo/VanModel.h"
#include "export/GltfExport.h"
#include "load/ObjectList.h"
#include "load/TextureDirectories.h"
#include "textures/FileBytes.h"

namespace {

// Runs one round trip per way of loading the demo van: the entries are zipped into a temporary
// archive, loaded into a slot and, in the directory cases, given textures reloaded from a folder.
// One export source built from that slot is then written as .glb and as .gltf. Each file must pass
// the validator, match the mesh, face and material counts assimp reports, and match the source in
// full when read back with tinygltf.
struct DemoCase {
  const char* name;
  DemoChoice choice;
  enum { Archive, Directory, DirectoryAtNight } textures = Archive;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name instead
// of the struct's raw bytes.
void PrintTo(const DemoCase& demo, std::ostream* out) { *out << demo.name; }

class DemoExport : public ::testing::TestWithParam<DemoCase> {
 protected:
  // GoogleTest builds a new fixture for each case, so no case sees another's files.
  TempDir dir_;
};

TEST_P(DemoExport, ClientsReadWhatTheViewShows) {
  const std::string archive = dir_.File("van.ar");
  WriteZipFile(archive, DemoVanEntries());
  CLoadedSlot vehicle(0);
  LoadDemo(archive, GetParam().choice, vehicle);
  ScriptedInteraction ui;
  if (GetParam().textures != DemoCase::Archive) {
    const std::filesystem::path textures = dir_.Path() / "textures";
    std::filesystem::create_directory(textures);
    for (const auto& [name, bytes] : DemoTextureDirectoryFiles())
      ASSERT_FALSE(WriteFileBytes((textures / name).string(), bytes));
    NameTexturesForDirectory(vehicle.Model);
    ReloadDirectoryTextures(vehicle.Model, WithTrailingSeparator(textures.string()),
                            GetParam().textures == DemoCase::DirectoryAtNight, vehicle, ui);
  }
  const C3DModel& model = vehicle.Model;
  ASSERT_GT(model.Meshes.Count(), 0);
  const MaterialPictures& pictures = vehicle.Pictures();
  // Without at least one picture, the comparisons below could pass on an export that lost its
  // textures.
  ASSERT_TRUE(
      std::any_of(pictures.begin(), pictures.end(), [](const auto& p) { return p.has_value(); }));

  TMyZIP opened;
  ASSERT_TRUE(opened.Open(archive));
  // Built after any reload, so it describes the slot's final state.
  const ExportSource source(vehicle, InitialChecks(model), opened, vehicle.Result.PaintjobIndex);
  for (const char* name : {"van.glb", "van.gltf"}) {
    SCOPED_TRACE(name);
    const std::string file = dir_.File(name);
    ExportGltf(file, source, ui);
    // The directory reload reports to the same ui, so a message from it fails here too.
    EXPECT_TRUE(ui.Messages.empty());

    EXPECT_TRUE(ValidGltf(file));
    const AssimpCounts read = AssimpInfo(file);
    ASSERT_EQ(read.Failure, "");
    const ExpectedCounts expected = CountsOf(model, source.Exported);
    EXPECT_EQ(read.Meshes, expected.Primitives);
    EXPECT_EQ(read.Faces, expected.Triangles);

    tinygltf::Model gltf;
    ASSERT_TRUE(ReadGltf(file, gltf));
    // assimp takes the materials the primitives show by default.
    std::set<int> shown;
    // Materials reached only through a variant are not counted, and one shared by three primitives
    // counts once.
    for (const tinygltf::Mesh& mesh : gltf.meshes)
      for (const tinygltf::Primitive& primitive : mesh.primitives) shown.insert(primitive.material);
    EXPECT_EQ(read.Materials, static_cast<long>(shown.size()));
    ExpectSceneOf(gltf, source);
  }
}

// Paintjob indices start at 0, so "paintjob2" loads index 1. The names become test name suffixes
// and must stay unique, with only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, DemoExport,
                         ::testing::Values(DemoCase{"paintjob1", {}},
                                           DemoCase{"paintjob2", {.Paintjob = 1}},
                                           DemoCase{"paintjob3", {.Paintjob = 2}},
                                           DemoCase{"trailer", {.Trailer = true}},
                                           DemoCase{"dashboard", {.Row = "geometry/van_dash.pkg"}},
                                           DemoCase{"directory", {}, DemoCase::Directory},
                                           DemoCase{"directory_at_night", {}, DemoCase::DirectoryAtNight}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
