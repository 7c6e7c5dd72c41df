// export as a program on the demo van: status 0, nothing on stderr, and a
// file the Khronos validator accepts and assimp reads. What the file holds
// for each option is tested in-process.
#include "CliRun.h"
#include "GltfClients.h"
#include "VehicleFixtures.h"

namespace {

class ExportTest : public CliTest {};

TEST_F(ExportTest, WritesAValidFileOfTheDemoVan) {
  const CliResult result = RunCli({"export", WriteVan(), "-o", File("van.glb")});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out, "");
  EXPECT_TRUE(ValidGltf(File("van.glb")));
  const AssimpCounts read = AssimpInfo(File("van.glb"));
  EXPECT_EQ(read.Failure, "");
  EXPECT_GT(read.Faces, 0);
}

// A model without faces loads, but gives the export nothing to write.
TEST_F(ExportTest, NothingToExportIsAFailure) {
  WriteZipFile(File("empty.ar"), {{"geometry/empty.pkg", QuadPkg({})}});
  const CliResult result = RunCli({"export", File("empty.ar"), "-o", File("van.glb")});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("Nothing to export"), std::string::npos) << result.Err;
  EXPECT_FALSE(std::filesystem::exists(File("van.glb")));
}

}  // namespace
