// info as a program on the demo van: the text on stdout, the JSON with
// --json, and a load failure on stderr with status 1. What the JSON and the
// text hold is tested in-process.
#include <nlohmann/json.hpp>

#include "CliRun.h"

using Json = nlohmann::json;

namespace {

class InfoTest : public CliTest {};

TEST_F(InfoTest, TextAndJsonOnTheDemoVan) {
  const std::string van = WriteVan();
  const CliResult text = RunCli({"info", van});
  ASSERT_EQ(text.Status, 0) << text.Err;
  EXPECT_EQ(text.Err, "");
  for (const std::string& line : {"Archive:          " + van + "\n", std::string("Model:            van\n"),
                                 std::string("Paintjobs:        3\n"), std::string("HEADLIGHT_H"),
                                 std::string("texture/van_light-0001.tex")})
    EXPECT_NE(text.Out.find(line), std::string::npos) << line;

  const CliResult json = RunCli({"info", "--json", van});
  ASSERT_EQ(json.Status, 0) << json.Err;
  EXPECT_EQ(json.Err, "");
  EXPECT_EQ(Json::parse(json.Out)["meshes"].size(), 9u);
}

TEST_F(InfoTest, AModelTheArchiveLacksFailsWithStatusOne) {
  const std::string van = WriteVan();
  const CliResult result = RunCli({"info", van, "--model", "bus"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Err, "karvelo-cli: " + van + ": No model \"bus\" in archive\n");
  EXPECT_EQ(result.Out, "");
}

}  // namespace
