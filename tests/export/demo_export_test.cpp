// The demo van exported as the view shows it, in each state a person can
// load it in, read by the Khronos validator, assimp and tinygltf.
#include <gtest/gtest.h>

#include "DemoLoad.h"
#include "GltfClients.h"
#include "GltfReadBack.h"
#include "TempDir.h"
#include "core/ScriptedInteraction.h"
#include "demo/VanModel.h"
#include "export/GltfExport.h"
#include "load/ObjectList.h"

namespace {

struct DemoCase {
  const char* name;
  DemoChoice choice;
};

void PrintTo(const DemoCase& demo, std::ostream* out) { *out << demo.name; }

class DemoExport : public ::testing::TestWithParam<DemoCase> {
 protected:
  TempDir dir_;
};

TEST_P(DemoExport, ClientsReadWhatTheViewShows) {
  const std::string archive = dir_.File("van.ar");
  WriteZipFile(archive, DemoVanEntries());
  CLoadedSlot vehicle(0);
  LoadDemo(archive, GetParam().choice, vehicle);
  const C3DModel& model = vehicle.Model;
  ASSERT_GT(model.Meshes.Count(), 0);
  const MeshFlags checked = InitialChecks(model);
  const MaterialPictures& pictures = vehicle.Pictures();
  ASSERT_TRUE(
      std::any_of(pictures.begin(), pictures.end(), [](const auto& p) { return p.has_value(); }));

  const std::string file = dir_.File("van.glb");
  ScriptedInteraction ui;
  ExportGltf(file, model, checked, pictures, ui);
  EXPECT_TRUE(ui.Messages.empty());

  EXPECT_TRUE(ValidGltf(file));
  const AssimpCounts read = AssimpInfo(file);
  ASSERT_EQ(read.Failure, "");
  const ExpectedCounts expected = CountsOf(model, checked);
  EXPECT_EQ(read.Meshes, expected.Primitives);
  EXPECT_EQ(read.Faces, expected.Triangles);
  EXPECT_EQ(read.Materials, expected.Materials);

  tinygltf::Model gltf;
  ASSERT_TRUE(ReadGltf(file, gltf));
  ExpectSceneOf(gltf, model, checked, pictures);
}

INSTANTIATE_TEST_SUITE_P(States, DemoExport,
                         ::testing::Values(DemoCase{"paintjob1", {}},
                                           DemoCase{"paintjob2", {.Paintjob = 1}},
                                           DemoCase{"paintjob3", {.Paintjob = 2}},
                                           DemoCase{"trailer", {.Trailer = true}},
                                           DemoCase{"dashboard", {.Row = "geometry/van_dash.pkg"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
