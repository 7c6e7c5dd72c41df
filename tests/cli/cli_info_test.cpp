// info: what a load finds, read from the JSON the tool prints.
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "VehicleFixtures.h"

using Json = nlohmann::json;

namespace {

class InfoTest : public CliTest {
 protected:
  Json Info(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"info", "--json"});
    const CliResult result = RunCli(arguments);
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    return Json::parse(result.Out);
  }
};

const Json* MeshNamed(const Json& info, const std::string& name) {
  for (const Json& mesh : info["meshes"])
    if (mesh["name"] == name) return &mesh;
  return nullptr;
}

TEST_F(InfoTest, DemoVanFields) {
  const Json info = Info({WriteVan()});
  EXPECT_EQ(info["models"], Json({"geometry/van.pkg", "geometry/van_dash.pkg"}));
  EXPECT_EQ(info["model"], "van");
  EXPECT_EQ(info["paintjobs"], 3);
  EXPECT_EQ(info["trailer"], false);
  EXPECT_TRUE(info["dashboard_entry"].is_null());
  EXPECT_EQ(info["transform_entries"].size(), 9u);
  EXPECT_EQ(info["transform_entries"][0], "geometry/van_BODY.mtx");

  int faces = 0;
  for (const Json& mesh : info["meshes"]) faces += mesh["faces"].get<int>();
  EXPECT_EQ(info["polygons"], faces);
  ASSERT_EQ(info["meshes"].size(), 9u);

  // Lights and the hitch start unchecked in the object list.
  for (const Json& mesh : info["meshes"]) {
    const std::string name = mesh["name"];
    EXPECT_EQ(mesh["checked"], name != "HEADLIGHT_H" && name != "HITCH_H") << name;
  }
  // The body's box, moved by its transform entry's offset (0, 0.3, -0.6).
  const Json* body = MeshNamed(info, "BODY_H");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ((*body)["vertices"], 24);
  EXPECT_EQ((*body)["faces"], 12);
  const float bounds[2][3] = {{-0.9f, 0.3f, -2.4f}, {0.9f, 1.9f, 1.2f}};
  for (size_t corner = 0; corner < 2; ++corner)
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR((*body)["bounds"][corner][k].get<double>(), bounds[corner][k], 1e-5);
  EXPECT_EQ((*body)["translation"], Json::parse("[0, 0, 0]"));
  EXPECT_EQ((*body)["angle"], 0);
  EXPECT_EQ((*body)["axis"], 2);
  EXPECT_EQ((*body)["materials"], Json::parse("[0]"));

  const Json& materials = info["materials"];
  ASSERT_EQ(materials.size(), 5u);
  EXPECT_EQ(materials[0]["name"], "van_body_a");
  EXPECT_EQ(materials[0]["paintjob_names"], Json({"van_body_a", "van_body_b", "van_body_c"}));
  EXPECT_EQ(materials[0]["colour"].size(), 4u);
  const char* entries[] = {"texture/van_body_a.tex", "texture/van_glass.tga",
                           "texture/van_tyre.tex", "texture/van_light-0001.tex",
                           "jpg/van_metal-0001.jpg"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(materials[i]["texture_entry"], entries[i]) << i;
}

struct ChoiceCase {
  std::vector<std::string> Options;
  std::string Model;
  bool Trailer;
  size_t Meshes;
  std::string BodyTexture;  // the first material's name and entry
  std::string BodyEntry;
  friend void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.Options);
  }
};

class InfoChoiceTest : public InfoTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(InfoChoiceTest, AnswersTheLoadsQuestions) {
  const ChoiceCase& c = GetParam();
  std::vector<std::string> arguments = {WriteVan()};
  arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
  const Json info = Info(arguments);
  EXPECT_EQ(info["model"], c.Model);
  EXPECT_EQ(info["trailer"], c.Trailer);
  EXPECT_EQ(info["meshes"].size(), c.Meshes);
  EXPECT_EQ(info["materials"][0]["texture_name"], c.BodyTexture);
  EXPECT_EQ(info["materials"][0]["texture_entry"], c.BodyEntry);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoChoiceTest,
    ::testing::Values(
        ChoiceCase{{}, "van", false, 9, "van_body_a", "texture/van_body_a.tex"},
        ChoiceCase{{"--trailer"}, "van", true, 13, "van_body_a", "texture/van_body_a.tex"},
        ChoiceCase{
            {"--paintjob", "2"}, "van", false, 9, "van_body_b", "texture/van_body_b-0001.tga"},
        ChoiceCase{
            {"--paintjob", "3", "--trailer"}, "van", true, 13, "van_body_c", "jpg/van_body_c.jpg"},
        ChoiceCase{{"--model", "VAN_DASH"},
                   "van_dash",
                   false,
                   6,
                   "van_dash_panel",
                   "texture/van_dash_panel.tex"}));

TEST_F(InfoTest, DashboardReportsItsParameterEntryAndNoTransforms) {
  const Json info = Info({WriteVan(), "--model", "van_dash"});
  EXPECT_EQ(info["dashboard_entry"], "tune/van_dash.asnode");
  EXPECT_EQ(info["transform_entries"], Json::array());
}

TEST_F(InfoTest, TwoModelsListsBothAndLoadsTheChosenOne) {
  const std::string archive = WriteTwoModels();
  const Json first = Info({archive});
  EXPECT_EQ(first["models"], Json({"geometry/alpha.pkg", "geometry/beta.pkg"}));
  EXPECT_EQ(first["model"], "alpha");
  ASSERT_EQ(first["meshes"].size(), 1u);
  EXPECT_EQ(first["meshes"][0]["name"], "A_H");
  EXPECT_EQ(first["polygons"], 2);
  // No texture entry for a material whose picture the archive lacks.
  EXPECT_TRUE(first["materials"][0]["texture_entry"].is_null());

  const Json second = Info({archive, "--model", "beta"});
  EXPECT_EQ(second["model"], "beta");
  EXPECT_EQ(second["meshes"].size(), 2u);
  EXPECT_EQ(second["polygons"], 4);
}

TEST_F(InfoTest, ModelWithoutFacesIsNotAnError) {
  WriteZipFile(File("empty.ar"), {{"geometry/empty.pkg", QuadPkg({})}});
  const Json info = Info({File("empty.ar")});
  EXPECT_EQ(info["polygons"], 0);
  EXPECT_EQ(info["meshes"], Json::array());
}

struct MissingChoice {
  std::vector<std::string> Options;
  std::string Reason;
  friend void PrintTo(const MissingChoice& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.Options);
  }
};

class InfoMissingChoiceTest : public CliTest,
                              public ::testing::WithParamInterface<MissingChoice> {};

// Asking for what the archive lacks fails like a load: status 1, the reason.
TEST_P(InfoMissingChoiceTest, FailsWithTheReason) {
  std::vector<std::string> arguments = {"info", WriteVan()};
  arguments.insert(arguments.end(), GetParam().Options.begin(), GetParam().Options.end());
  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.Status, 1);
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.Err;
  EXPECT_NE(result.Err.find(GetParam().Reason), std::string::npos) << result.Err;
  EXPECT_EQ(result.Out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoMissingChoiceTest,
    ::testing::Values(MissingChoice{{"--model", "bus"}, "No model \"bus\" in archive"},
                      MissingChoice{{"--paintjob", "4"}, "Paintjob 4 is not offered"}));

struct DashboardPaintjob {
  std::vector<std::string> Arguments;  // after the archive
  int Status;
  friend void PrintTo(const DashboardPaintjob& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.Arguments);
  }
};

class DashboardPaintjobTest : public CliTest,
                              public ::testing::WithParamInterface<DashboardPaintjob> {};

// The window never asks for a paintjob while a dashboard loads, so asking
// for one is a mistake in the command line.
TEST_P(DashboardPaintjobTest, IsAUsageError) {
  const DashboardPaintjob& c = GetParam();
  std::vector<std::string> arguments = {c.Arguments[0], WriteVan()};
  arguments.insert(arguments.end(), c.Arguments.begin() + 1, c.Arguments.end());
  if (c.Arguments[0] == "render") arguments.insert(arguments.end(), {"-o", File("dash.png")});
  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.Status, c.Status) << result.Err;
  if (c.Status == 2) {
    EXPECT_NE(result.Err.find("a dashboard has no paintjob choice"), std::string::npos) << result.Err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashboardPaintjobTest,
    ::testing::Values(DashboardPaintjob{{"info", "--model", "van_dash", "--paintjob", "2"}, 2},
                      DashboardPaintjob{{"render", "--model", "van_dash", "--paintjob", "3"}, 2},
                      DashboardPaintjob{{"info", "--model", "van_dash", "--paintjob", "1"}, 0},
                      DashboardPaintjob{{"info", "--model", "van", "--paintjob", "2"}, 0}));

// A load that could not read every entry it found still succeeds, and says
// which entries it went without, and why.
TEST_F(InfoTest, EntriesThatCouldNotBeReadAreWarnedOfAndListed) {
  WriteZipFile(File("files.zip"), {{"geometry/van.pkg", QuadPkg({"BODY_H"}, {"body"})},
                                   {"texture/body.tga", BytesOf("not read")}});
  ASSERT_EQ(RunShell("cd " + ShellQuoted(dir.Path().string()) +
                     " && unzip -q files.zip && zip -q van.ar geometry/van.pkg && "
                     "zip -q -P secret van.ar texture/body.tga")
                .Status,
            0);
  const std::string reason = "texture/body.tga is encrypted, which is not supported";
  for (const bool json : {false, true}) {
    std::vector<std::string> arguments = {"info", File("van.ar")};
    if (json) arguments.push_back("--json");
    const CliResult result = RunCli(arguments);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.ErrLines(),
              std::vector<std::string>{"karvelo-cli: " + File("van.ar") + ": warning: " + reason});
    if (json) {
      EXPECT_EQ(Json::parse(result.Out)["unread_entries"], Json({reason}));
    }
  }
}

// Entry names without the UTF-8 flag are code page 437, names inside
// geometry Windows-1252: both come out as UTF-8, in text and in JSON.
TEST_F(InfoTest, EightBitNamesComeOutAsUtf8) {
  WriteZipFile(File("van.ar"), {{"geometry/v\x82n.pkg", QuadPkg({"BODY\xE9_H"}, {"b\x80" "dy"})}});
  const Json info = Info({File("van.ar")});
  EXPECT_EQ(info["models"], Json({"geometry/v\u00e9n.pkg"}));
  EXPECT_EQ(info["model"], "v\u00e9n");
  EXPECT_EQ(info["meshes"][0]["name"], "BODY\u00e9_H");
  EXPECT_EQ(info["materials"][0]["texture_name"], std::string("b\u20acdy"));
  const CliResult text = RunCli({"info", File("van.ar")});
  EXPECT_EQ(text.Status, 0) << text.Err;
  EXPECT_NE(text.Out.find("BODY\u00e9_H"), std::string::npos);
}

TEST_F(InfoTest, TextFormListsMeshesAndMaterials) {
  const CliResult result = RunCli({"info", WriteVan()});
  ASSERT_EQ(result.Status, 0) << result.Err;
  for (const char* text : {"Model:            van", "Paintjobs:        3", "HEADLIGHT_H",
                           "texture/van_light-0001.tex"})
    EXPECT_NE(result.Out.find(text), std::string::npos) << text;
}

}  // namespace
