// export: files the Khronos validator accepts and assimp reads with the
// meshes, triangles and materials that info reports for the same options.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <sstream>

#include "CliFixtures.h"
#include "GltfClients.h"
#include "cli/Commands.h"
#include "cli/Options.h"
#include "cli/VehicleLoad.h"

using Json = nlohmann::json;

namespace {

struct ExportCase {
  const char* name;
  std::vector<std::string> options;  // as for info, and export's own
  bool directory = false;            // with the van's textures directory
  const char* file = "van.glb";
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

// What assimp should read: one mesh per run of faces with one material in
// every exported object, and the materials those runs use.
AssimpCounts Expected(const Json& info, bool all) {
  AssimpCounts counts{0, 0, 0, ""};
  std::set<int> materials;
  for (const Json& mesh : info["meshes"]) {
    if (!all && !mesh["checked"].get<bool>()) continue;
    counts.Faces += mesh["faces"].get<long>();
    counts.Meshes += static_cast<long>(mesh["materials"].size());
    for (const Json& material : mesh["materials"]) materials.insert(material.get<int>());
  }
  counts.Materials = static_cast<long>(materials.size());
  return counts;
}

class ExportTest : public CliTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportTest, IsValidAndHoldsWhatInfoReports) {
  const ExportCase& c = GetParam();
  const std::string van = WriteVan();
  std::vector<std::string> options = c.options;
  if (c.directory)
    options.insert(options.end(),
                   {"--textures", (std::filesystem::path(van).parent_path() / "textures").string()});
  std::vector<std::string> arguments = {van, "-o", File(c.file)};
  arguments.insert(arguments.end(), options.begin(), options.end());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunExport(arguments), kSuccess);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ValidGltf(File(c.file)));

  std::vector<std::string> infoArguments = {"--json", van};
  for (const std::string& option : c.options)
    if (option != "--all" && option != "--night") infoArguments.push_back(option);
  std::ostringstream info;
  ASSERT_EQ(RunInfo(infoArguments, info), kSuccess);
  const bool all = std::find(c.options.begin(), c.options.end(), "--all") != c.options.end();
  const AssimpCounts expected = Expected(Json::parse(info.str()), all);
  const AssimpCounts read = AssimpInfo(File(c.file));
  ASSERT_EQ(read.Failure, "");
  EXPECT_EQ(read.Meshes, expected.Meshes);
  EXPECT_EQ(read.Faces, expected.Faces);
  EXPECT_EQ(read.Materials, expected.Materials);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportTest,
    ::testing::Values(ExportCase{"van", {}}, ExportCase{"trailer", {"--trailer"}},
                      ExportCase{"paintjob2", {"--paintjob", "2"}},
                      ExportCase{"paintjob3_trailer", {"--paintjob", "3", "--trailer"}},
                      ExportCase{"all_objects", {"--all", "--trailer"}},
                      ExportCase{"directory", {}, true},
                      ExportCase{"directory_night", {"--night"}, true, "van.gltf"},
                      ExportCase{"night_without_directory", {"--night"}},
                      ExportCase{"dashboard", {"--model", "van_dash"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An archive without the model, or a file that cannot be written: nothing is written.
TEST_F(ExportTest, FailuresWriteNothing) {
  const std::string van = WriteVan();
  EXPECT_THROW(RunExport(std::vector<std::string>{van, "-o", File("van.glb"), "--model", "bus"}),
               LoadFailure);
  EXPECT_FALSE(std::filesystem::exists(File("van.glb")));
  try {
    RunExport(std::vector<std::string>{van, "-o", File("missing/van.glb")});
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot write file"), std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(File("missing")));
}

}  // namespace
