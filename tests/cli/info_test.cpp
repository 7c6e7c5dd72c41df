// info: the JSON a load gives, its text form, and what the command reports
// for the demo van and the choices it answers.
#include <gtest/gtest.h>

#include <sstream>

#include "CliFixtures.h"
#include "VehicleFixtures.h"
#include "cli/Commands.h"
#include "cli/InfoText.h"
#include "cli/Options.h"
#include "cli/VehicleInfo.h"
#include "cli/VehicleLoad.h"

using Json = nlohmann::ordered_json;

namespace {

// Two materials, one placed mesh using both, one mesh without vertices.
C3DModel SmallModel() {
  C3DModel model;
  // Each reference is last used before the next Emplace on the same list, so filling the model
  // works even if a growing list moves its elements.
  CMaterial& paint = model.Materials.Emplace();
  paint.Name = "paint";
  paint.TextureName = "paint_tex";
  paint.Colour1 = {0.3f, 1, 0, 0.5f};
  paint.PaintjobNames.Emplace("paint");
  paint.PaintjobNames.Emplace("paint_b");
  CMaterial& glass = model.Materials.Emplace();
  glass.Name = "glass";
  glass.TextureName = "glass";
  CMesh& body = model.Meshes.Emplace("BODY_H");
  // The box is taken axis by axis: x runs from -1 to 1, y from 0.5 to 2 and z from 3 to 4. The
  // expected corners, [-1, 0.5, 3] and [1, 2, 4], are therefore neither of the two vertices.
  body.Vertices.Emplace().Position = {1, 2, 3};
  body.Vertices.Emplace().Position = {-1, 0.5f, 4};
  // The number after the three corners is the material's place in the list. The faces use 1, 0, 1,
  // yet the JSON must list [0, 1]: each material once, in ascending order.
  body.Faces.Emplace() = {{0, 1, 1}, 1};
  body.Faces.Emplace() = {{1, 0, 0}, 0};
  body.Faces.Emplace() = {{0, 0, 1}, 1};
  body.Transformation = {.Translation = {0, 0.3f, -0.6f}, .Angle = 90, .Axis = kAxisZ};
  model.Meshes.Emplace("HEADLIGHT_H");
  return model;
}

Json SmallModelInfo() {
  const C3DModel model = SmallModel();
  const LoadReport report{.Models = {"geometry/van.pkg", "geometry/van_dash.pkg"},
                          .ModelName = "van",
                          .TrailerLoaded = true,
                          .DashboardEntry = "",
                          .TransformEntries = {"geometry/van_BODY.mtx"},
                          .MeshMoves = {}};
  // Fewer entries than materials: the rest took none.
  const std::vector<std::string> entries = {"texture/paint_tex.tex"};
  // These messages go into unread_entries word for word; the text form leaves them out.
  const std::vector<std::string> unread = {"texture/glass.tex is encrypted, which is not supported"};
  return VehicleInfoJson({model, report, 3, entries, unread});
}

// Bounds are of the stored positions, before the placement; numbers as the
// shortest decimal of the float.
TEST(VehicleInfoJson, HoldsTheModelAndTheReport) {
  // Comparing dumps instead of values also checks the order of the keys, which ordered_json keeps,
  // and how numbers are written: as values, 1 and 1.0 would be equal. Parsing the literal first
  // drops its line breaks and indentation.
  EXPECT_EQ(SmallModelInfo().dump(), Json::parse(R"({
    "models": ["geometry/van.pkg", "geometry/van_dash.pkg"],
    "model": "van", "polygons": 3, "paintjobs": 2, "trailer": true,
    "dashboard_entry": null, "transform_entries": ["geometry/van_BODY.mtx"],
    "meshes": [
      {"name": "BODY_H", "vertices": 2, "faces": 3, "checked": true,
       "bounds": [[-1.0, 0.5, 3.0], [1.0, 2.0, 4.0]], "translation": [0.0, 0.3, -0.6],
       "angle": 90.0, "axis": 3, "materials": [0, 1]},
      {"name": "HEADLIGHT_H", "vertices": 0, "faces": 0, "checked": false, "bounds": null,
       "translation": [0.0, 0.0, 0.0], "angle": 0.0, "axis": 2, "materials": []}],
    "materials": [
      {"name": "paint", "texture_name": "paint_tex", "paintjob_names": ["paint", "paint_b"],
       "texture_entry": "texture/paint_tex.tex", "colour": [0.3, 1.0, 0.0, 0.5]},
      {"name": "glass", "texture_name": "glass", "paintjob_names": [], "texture_entry": null,
       "colour": [1.0, 1.0, 1.0, 1.0]}],
    "unread_entries": ["texture/glass.tex is encrypted, which is not supported"]})").dump());
}

TEST(Decimal, IsTheShortestDecimalOfTheFloat) {
  // Widened to double, 0.3f would print as 0.30000001192092896. The sum 0.1f + 0.2f rounds to the
  // same float as 0.3f and so reads 0.3 too. A whole number keeps its ".0", which marks it as
  // floating-point.
  for (const auto& [value, text] : {std::pair{0.3f, "0.3"}, std::pair{-0.6f, "-0.6"},
                                    std::pair{1e-7f, "1e-07"}, std::pair{16777216.0f, "16777216.0"},
                                    std::pair{0.1f + 0.2f, "0.3"}})
    EXPECT_EQ(Json(Decimal(value)).dump(), text) << value;
}

TEST(InfoText, ListsTheFieldsMeshesAndMaterialsInColumns) {
  // The archive's name is an argument because the JSON has no field for it. Bounds, placement and
  // colours stay out of the text, "checked" becomes the yes or no under "drawn", and null or an
  // empty list becomes "none".
  EXPECT_EQ(InfoText("van.ar", SmallModelInfo()),
            "Archive:          van.ar\n"
            "Models:           geometry/van.pkg, geometry/van_dash.pkg\n"
            "Model:            van\n"
            "Polygons:         3\n"
            "Paintjobs:        2\n"
            "Trailer:          loaded\n"
            "Dashboard entry:  none\n"
            "Transforms used:  geometry/van_BODY.mtx\n"
            "\n"
            "Meshes (2):\n"
            "  name                     vertices   faces  drawn  materials\n"
            "  BODY_H                          2       3  yes    0, 1\n"
            "  HEADLIGHT_H                     0       0  no     none\n"
            "\n"
            "Materials (2):\n"
            "    0  paint\n"
            "       texture paint_tex, from texture/paint_tex.tex\n"
            "       paintjobs paint, paint_b\n"
            "    1  glass\n"
            "       texture glass, from none\n"
            "       paintjobs none\n");
}

TEST(InfoText, EmptyListsAndAbsentEntriesReadNone) {
  // Built by hand to reach what SmallModelInfo doesn't: empty top-level lists, a trailer not
  // loaded and a dashboard entry that is present. It has no unread_entries key, so InfoText has to
  // do without it. Headings and column titles stay even when no rows follow.
  const Json info = {{"models", Json::array()},      {"model", "dash"},
                     {"polygons", 0},                {"paintjobs", 0},
                     {"trailer", false},             {"dashboard_entry", "tune/dash.asnode"},
                     {"transform_entries", Json::array()}, {"meshes", Json::array()},
                     {"materials", Json::array()}};
  EXPECT_EQ(InfoText("a b.ar", info),
            "Archive:          a b.ar\n"
            "Models:           none\n"
            "Model:            dash\n"
            "Polygons:         0\n"
            "Paintjobs:        0\n"
            "Trailer:          not loaded\n"
            "Dashboard entry:  tune/dash.asnode\n"
            "Transforms used:  none\n"
            "\n"
            "Meshes (0):\n"
            "  name                     vertices   faces  drawn  materials\n"
            "\n"
            "Materials (0):\n");
}

// Runs the command in-process and hands its output to a test as text or as parsed JSON. Both ways
// demand success and a silent stderr, so a refusal can't be tested through this fixture.
class InfoTest : public CliTest {
 protected:
  std::string Run(std::vector<std::string> arguments) {
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    const int status = RunInfo(arguments, out);
    // EXPECT rather than ASSERT, since gtest's fatal checks return without a value and so don't
    // compile in a function that returns a string. Reading the captured text also ends the capture
    // begun before the call.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(status, kSuccess);
    return out.str();
  }
  Json Info(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--json");
    return Json::parse(Run(arguments));
  }
};

// The pointer leads into info, so it is good only while that Json lives and stays unchanged. Null
// means that no mesh has the name; of several with one name the first is given.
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

  // The total is summed from the meshes instead of being written as a number, which ties the two
  // parts of the JSON to each other.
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
  // Taking the offset away gives y from 0 to 1.6 and z from -1.8 to 1.8, so 1.6 + 0.3 = 1.9 and
  // -1.8 - 0.6 = -2.4. Float sums aren't exact, hence the tolerance below.
  const float bounds[2][3] = {{-0.9f, 0.3f, -2.4f}, {0.9f, 1.9f, 1.2f}};
  for (size_t corner = 0; corner < 2; ++corner)
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR((*body)["bounds"][corner][k].get<double>(), bounds[corner][k], 1e-5);
  // The offset is already in the vertices, so the placement stays at its defaults; reporting it
  // here too would count the move twice. Json compares numbers across integer and float, so 0
  // matches 0.0.
  EXPECT_EQ((*body)["translation"], Json::parse("[0, 0, 0]"));
  EXPECT_EQ((*body)["angle"], 0);
  EXPECT_EQ((*body)["axis"], 2);
  EXPECT_EQ((*body)["materials"], Json::parse("[0]"));

  const Json& materials = info["materials"];
  ASSERT_EQ(materials.size(), 5u);
  EXPECT_EQ(materials[0]["name"], "van_body_a");
  EXPECT_EQ(materials[0]["paintjob_names"], Json({"van_body_a", "van_body_b", "van_body_c"}));
  EXPECT_EQ(materials[0]["colour"].size(), 4u);
  // In the order of the materials. The entry found may have a numbered suffix, another extension
  // or another folder, as the light, glass and metal ones show.
  const char* entries[] = {"texture/van_body_a.tex", "texture/van_glass.tga",
                           "texture/van_tyre.tex", "texture/van_light-0001.tex",
                           "jpg/van_metal-0001.jpg"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(materials[i]["texture_entry"], entries[i]) << i;
}

// The text form is the JSON's, as InfoText lays it out.
TEST_F(InfoTest, TextFormIsTheJsonsText) {
  const std::string van = WriteVan();
  EXPECT_EQ(Run({van, "--trailer"}), InfoText(van, Info({van, "--trailer"})));
}

struct ChoiceCase {
  std::vector<std::string> Options;
  std::string Model;
  bool Trailer;
  size_t Meshes;
  std::string BodyTexture;  // the first material's name and entry
  std::string BodyEntry;
  // gtest finds this by argument-dependent lookup and names a failing case by its options; without
  // it the struct would be shown as raw bytes.
  friend void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.Options);
  }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one InfoTest already has.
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

// Paintjobs count from 1, so 2 picks van_body_b of a, b and c. The trailer adds four meshes, 9 to
// 13, and the first material is still the body's. VAN_DASH loads van_dash, so the case of a
// model's name doesn't matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoChoiceTest,
    ::testing::Values(
        ChoiceCase{{}, "van", false, 9, "van_body_a", "texture/van_body_a.tex"},
        ChoiceCase{{"--trailer"}, "van", true, 13, "van_body_a", "texture/van_body_a.tex"},
        ChoiceCase{
            {"--paintjob", "2"}, "van", false, 9, "van_body_b", "texture/van_body_b-0001.tga"},
        ChoiceCase{
            {"--paintjob", "3", "--trailer"}, "van", true, 13, "van_body_c", "jpg/van_body_c.jpg"},
        // A dashboard offers no paintjob choice, so the first is no choice at all.
        ChoiceCase{{"--model", "VAN_DASH", "--paintjob", "1"},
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
  // Without --model the first model in the list is loaded, and stderr stays empty although there
  // was a choice to make.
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
  // A package without meshes still has to pass the checks in Run: exit status kSuccess and nothing
  // on stderr.
  WriteZipFile(File("empty.ar"), {{"geometry/empty.pkg", QuadPkg({})}});
  const Json info = Info({File("empty.ar")});
  EXPECT_EQ(info["polygons"], 0);
  EXPECT_EQ(info["meshes"], Json::array());
}

struct RefusedChoice {
  std::vector<std::string> Options;
  bool Usage;  // a UsageError, or else a LoadFailure naming the archive
  std::string Reason;
  friend void PrintTo(const RefusedChoice& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.Options);
  }
};

class RefusedChoiceTest : public CliTest, public ::testing::WithParamInterface<RefusedChoice> {};

// Asking for what the archive lacks fails like a load; a paintjob for a
// dashboard, which the window never asks for, is a mistake in the command line.
TEST_P(RefusedChoiceTest, PrintsNothing) {
  const RefusedChoice& c = GetParam();
  std::vector<std::string> arguments = {WriteVan()};
  arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
  std::ostringstream out;
  try {
    RunInfo(arguments, out);
    // Reached only when RunInfo returns instead of throwing. The handlers below check Usage, so
    // the right message in the wrong one of the two exception types still fails.
    ADD_FAILURE() << "no error";
  } catch (const LoadFailure& failure) {
    EXPECT_FALSE(c.Usage);
    EXPECT_EQ(failure.Archive, arguments[0]);
    EXPECT_EQ(failure.what(), c.Reason);
  } catch (const UsageError& error) {
    EXPECT_TRUE(c.Usage);
    EXPECT_EQ(error.what(), c.Reason);
  }
  // Checked after either exception: the choice must be refused before anything is written to the
  // stream.
  EXPECT_EQ(out.str(), "");
}

// The van's paintjobs are 1 to 3, so 4 is the first number past them. For the dashboard 2 is
// refused while 1 passes, as the choice cases above show.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedChoiceTest,
    ::testing::Values(
        RefusedChoice{{"--model", "bus"}, false, "No model \"bus\" in archive"},
        RefusedChoice{{"--paintjob", "4"}, false, "Paintjob 4 is not offered (the vehicle offers 3)"},
        RefusedChoice{{"--model", "van_dash", "--paintjob", "2"}, true,
                      "--paintjob: a dashboard has no paintjob choice"}));

}  // namespace
