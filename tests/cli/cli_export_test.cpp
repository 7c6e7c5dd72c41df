// export: files the Khronos validator accepts and assimp reads with the
// meshes, triangles and materials that info reports for the same options.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

#include "CliRun.h"
#include "GltfClients.h"
#include "VehicleFixtures.h"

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

struct RefusedCase {
  std::vector<std::string> arguments;  // after "export ARCHIVE"
  int status;
  const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.arguments); }

class ExportRefusedTest : public CliTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ExportRefusedTest, WritesNothing) {
  const RefusedCase& c = GetParam();
  std::vector<std::string> arguments = {"export", WriteVan()};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  for (std::string& argument : arguments)
    if (argument.starts_with("OUT")) argument = File(argument.substr(3));
  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.Status, c.status);
  EXPECT_NE(result.Err.find(c.reason), std::string::npos) << result.Err;
  EXPECT_FALSE(std::filesystem::exists(File("van.glb")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRefusedTest,
    ::testing::Values(RefusedCase{{}, 2, "no -o OUT given"},
                      RefusedCase{{"-o", "OUTvan.obj"}, 2, "OUT must end in .glb or .gltf"},
                      RefusedCase{{"-o", "OUTvan.glb", "--textures", "t", "--paintjob", "2"}, 2,
                                  "--textures with --paintjob"},
                      RefusedCase{{"-o", "OUTvan.glb", "--model", "bus"}, 1, "No model \"bus\""},
                      RefusedCase{{"-o", "OUTmissing/van.glb"}, 1, "Cannot write file"}));

// A model without faces loads, but gives the export nothing to write.
TEST_F(ExportRefusedTest, NothingToExport) {
  WriteZipFile(File("empty.ar"), {{"geometry/empty.pkg", QuadPkg({})}});
  const CliResult result = RunCli({"export", File("empty.ar"), "-o", File("van.glb")});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("Nothing to export"), std::string::npos) << result.Err;
  EXPECT_FALSE(std::filesystem::exists(File("van.glb")));
}

}  // namespace
