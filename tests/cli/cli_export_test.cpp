// export as a program on the demo van: status 0, nothing on stderr, and a
// file the Khronos validator accepts and assimp reads. What the file holds
// for each option is tested in-process.
#include "CliRun.h"
#include "GltfClients.h"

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

}  // namespace
