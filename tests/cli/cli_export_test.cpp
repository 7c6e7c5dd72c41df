// export: files the Khronos validator accepts and assimp reads with the
// meshes, triangles and materials that info reports for the same options.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

#include "CliRun.h"
#include "GltfClients.h"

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
  std::vector<std::string> arguments = {"export", van, "-o", File(c.file)};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const CliResult exported = RunCli(arguments);
  ASSERT_EQ(exported.Status, 0) << exported.Err;
  EXPECT_EQ(exported.Err, "");
  EXPECT_TRUE(ValidGltf(File(c.file)));

  std::vector<std::string> infoArguments = {"info", "--json", van};
  for (const std::string& option : c.options)
    if (option != "--all" && option != "--night") infoArguments.push_back(option);
  const CliResult info = RunCli(infoArguments);
  ASSERT_EQ(info.Status, 0) << info.Err;
  const bool all = std::find(c.options.begin(), c.options.end(), "--all") != c.options.end();
  const AssimpCounts expected = Expected(Json::parse(info.Out), all);
  const AssimpCounts read = AssimpInfo(File(c.file));
  ASSERT_EQ(read.Failure, "");
  EXPECT_EQ(read.Meshes, expected.Meshes);
  EXPECT_EQ(read.Faces, expected.Faces);
  EXPECT_EQ(read.Materials, expected.Materials);
}

// Other options and failures are tested in-process.
INSTANTIATE_TEST_SUITE_P(Cases, ExportTest, ::testing::Values(ExportCase{"van", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
