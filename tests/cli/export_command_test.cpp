// export: files the Khronos validator accepts and assimp reads with the
// meshes, triangles and materials that info reports for the same options.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CliFixtures.h"
#include "GltfClients.h"
#include "VehicleFixtures.h"
#include "cli/Commands.h"
#include "cli/Options.h"
#include "cli/VehicleLoad.h"
#include "demo/ImageWriters.h"

using Json = nlohmann::json;

namespace {

// Exports vehicles with RunExport inside the test process, then reads the files back by
// independent means: a glTF validator, assimp and a plain JSON parse. For the table of cases, the
// expected counts come from RunInfo's JSON for the same archive and options, turned into assimp's
// terms by Expected, so no count is written down here. The single tests look at names, the order
// of the scene's roots and failures, where no output file may be left. Each case's name also
// becomes the test's name, so it may hold only letters, digits and underscores.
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
  // A set, because meshes can share a material that must be counted once.
  std::set<int> materials;
  for (const Json& mesh : info["meshes"]) {
    // Meshes that info reports as unchecked are exported only with --all.
    if (!all && !mesh["checked"].get<bool>()) continue;
    counts.Faces += mesh["faces"].get<long>();
    // A mesh with materials 0 and 1 and another with material 1 alone give 3 meshes here but 2
    // materials.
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
  // Passed to export alone: info's arguments are built from c.options further down, so the
  // directory is expected to leave the counts unchanged.
  if (c.directory)
    options.insert(options.end(),
                   {"--textures", (std::filesystem::path(van).parent_path() / "textures").string()});
  std::vector<std::string> arguments = {van, "-o", File(c.file)};
  arguments.insert(arguments.end(), options.begin(), options.end());
  ::testing::internal::CaptureStderr();
  // EXPECT and not ASSERT: leaving the test at this point would skip GetCapturedStderr and leave
  // the capture running.
  EXPECT_EQ(RunExport(arguments), kSuccess);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ValidGltf(File(c.file)));

  // Info gets the same choice of model, paint job and trailer, since these change the counts.
  // --all and --night are held back as export's own; --all is applied in Expected instead.
  std::vector<std::string> infoArguments = {"--json", van};
  for (const std::string& option : c.options)
    if (option != "--all" && option != "--night") infoArguments.push_back(option);
  std::ostringstream info;
  ASSERT_EQ(RunInfo(infoArguments, info), kSuccess);
  const bool all = std::find(c.options.begin(), c.options.end(), "--all") != c.options.end();
  const AssimpCounts expected = Expected(Json::parse(info.str()), all);
  const AssimpCounts read = AssimpInfo(File(c.file));
  // Checked before the counts, which mean nothing when the file could not be read.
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

Json ReadJson(const std::string& path) {
  std::ifstream file(path);
  return Json::parse(file);
}

// The "name" of each element of the file's list.
std::vector<std::string> Names(const Json& gltf, const char* list) {
  // The list must be present in the file: operator[] on a const Json does not add an absent key,
  // and reading one is undefined.
  std::vector<std::string> names;
  for (const Json& element : gltf[list]) names.push_back(element["name"]);
  return names;
}

// The scene lists its roots as indices into the file's nodes, so each name takes a second lookup.
// The order is the scene's own.
std::vector<std::string> RootNames(const Json& gltf) {
  std::vector<std::string> names;
  for (const Json& root : gltf["scenes"][0]["nodes"])
    names.push_back(gltf["nodes"][root.get<size_t>()]["name"]);
  return names;
}

// Geometry names are Windows-1252 bytes: the file and info's JSON hold the
// same text for them.
TEST_F(ExportTest, Windows1252NamesAreTheSameTextInTheFileAndInInfo) {
  // Four pixels of four bytes each, hence 16 bytes, all of value 200.
  const CImage picture{2, 2, std::vector<uint8_t>(16, 200)};
  // In Windows-1252 the byte DF is ß and FC is ü. The letter after each escape is not a hex digit,
  // so the escape ends where it should. The texture's file name carries the same byte as the
  // material that uses it.
  WriteZipFile(File("names.ar"),
               {{"geometry/van.pkg", QuadPkg({"Sto\xDFstange_H", "T\xFCr_H"}, {"Lack_gr\xFCn"})},
                {"texture/Lack_gr\xFCn.tga", WriteTga(picture)}});
  ASSERT_EQ(RunExport(std::vector<std::string>{File("names.ar"), "-o", File("names.gltf")}),
            kSuccess);
  EXPECT_TRUE(ValidGltf(File("names.gltf")));
  const Json gltf = ReadJson(File("names.gltf"));
  // JSON text is UTF-8, so the single byte DF must have become the two bytes C3 9F.
  const std::vector<std::string> objects{"Stoßstange_H", "Tür_H"};
  EXPECT_EQ(Names(gltf, "meshes"), objects);
  EXPECT_EQ(Names(gltf, "materials"), std::vector<std::string>{"Lack_grün"});
  EXPECT_EQ(Names(gltf, "images"), std::vector<std::string>{"Lack_grün"});

  std::ostringstream out;
  ASSERT_EQ(RunInfo(std::vector<std::string>{"--json", File("names.ar")}, out), kSuccess);
  const Json info = Json::parse(out.str());
  std::vector<std::string> meshes;
  for (const Json& mesh : info["meshes"]) meshes.push_back(mesh["name"]);
  EXPECT_EQ(meshes, objects);
  EXPECT_EQ(info["materials"][0]["name"], "Lack_grün");
  EXPECT_EQ(info["materials"][0]["texture_name"], "Lack_grün");
}

// --background: the background model is a root of its own after the
// vehicle's; one that cannot be loaded fails the export.
TEST_F(ExportTest, ABackgroundIsARootOfItsOwn) {
  const std::string van = WriteVan();
  const std::string two = WriteTwoModels();
  ASSERT_EQ(RunExport(std::vector<std::string>{van, "-o", File("scene.gltf"), "--background", two}),
            kSuccess);
  EXPECT_TRUE(ValidGltf(File("scene.gltf")));
  const Json gltf = ReadJson(File("scene.gltf"));
  // The order matters: the vehicle's root comes first, the background's after it.
  EXPECT_EQ(RootNames(gltf), (std::vector<std::string>{"van", "alpha"}));
  // The background's mesh is also last in the mesh list, behind all of the vehicle's.
  EXPECT_EQ(Names(gltf, "meshes").back(), "A_H");

  // A failed load reaches the caller as an exception, not as a status, and must come before the
  // output file is created.
  EXPECT_THROW(RunExport(std::vector<std::string>{van, "-o", File("none.glb"), "--background",
                                                  File("missing.ar")}),
               LoadFailure);
  EXPECT_FALSE(std::filesystem::exists(File("none.glb")));
}

// An archive without the model, or a file that cannot be written: nothing is written.
TEST_F(ExportTest, FailuresWriteNothing) {
  const std::string van = WriteVan();
  EXPECT_THROW(RunExport(std::vector<std::string>{van, "-o", File("van.glb"), "--model", "bus"}),
               LoadFailure);
  EXPECT_FALSE(std::filesystem::exists(File("van.glb")));
  // Caught by hand because the message is checked too; without an exception, ADD_FAILURE fails the
  // test.
  try {
    RunExport(std::vector<std::string>{van, "-o", File("missing/van.glb")});
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot write file"), std::string::npos)
        << error.what();
  }
  // The export must not create the absent directory on its own.
  EXPECT_FALSE(std::filesystem::exists(File("missing")));
}

}  // namespace
