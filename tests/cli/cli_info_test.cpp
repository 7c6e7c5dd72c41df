// info as a program on the demo van: the text on stdout, the JSON with
// --json, and a load failure on stderr with status 1. What the JSON and the
// text hold is tested in-process.
#include <functional>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "ShellRun.h"
#include "VehicleFixtures.h"
#include "demo/ImageWriters.h"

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

TEST_F(InfoTest, TextAndJsonOnTheDemoVan) {
  const std::string van = WriteVan();
  const CliResult text = RunCli({"info", van});
  ASSERT_EQ(text.Status, 0) << text.Err;
  EXPECT_EQ(text.Err, "");
  for (const std::string& line :
       {"Archive:          " + van + "\n", std::string("Model:            van\n"),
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

// The picture entry of a small van, first in the archive, with its data's
// first byte changed: a stored one no longer matches its checksum, and a
// deflated one starts with the block type that deflate reserves.
std::vector<uint8_t> VanWithDamagedPicture(bool deflate) {
  std::vector<uint8_t> bytes = WriteZip(
      {{"texture/body.tga", WriteTga(CImage{2, 2, std::vector<uint8_t>(16, 0x40)}), deflate},
       {"geometry/van.pkg", QuadPkg({"BODY_H"}, {"body"})}});
  constexpr size_t kLocalHeader = 30;  // then the name and the extra field
  const size_t data = kLocalHeader + (bytes[26] | bytes[27] << 8) + (bytes[28] | bytes[29] << 8);
  bytes.at(data) = 0xFF;
  return bytes;
}

struct UnreadCase {
  const char* name;
  std::function<void(const TempDir& dir)> write;  // writes van.ar into dir
  const char* reason;
};

void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class UnreadEntries : public CliTest, public testing::WithParamInterface<UnreadCase> {};

// A load that could not read every entry it found still succeeds, and says
// which entries it went without, and why; a report that checks the pictures
// without decoding them finds the same.
TEST_P(UnreadEntries, AreWarnedOfAndListed) {
  GetParam().write(dir);
  const std::string reason = GetParam().reason;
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

INSTANTIATE_TEST_SUITE_P(
    Info, UnreadEntries,
    testing::Values(
        UnreadCase{"Encrypted",
                   [](const TempDir& dir) {
                     WriteZipFile(dir.File("files.zip"),
                                  {{"geometry/van.pkg", QuadPkg({"BODY_H"}, {"body"})},
                                   {"texture/body.tga", BytesOf("not read")}});
                     ASSERT_EQ(
                         RunShell("cd " + ShellQuoted(dir.Path().string()) +
                                  " && unzip -q files.zip && zip -q van.ar geometry/van.pkg && "
                                  "zip -q -P secret van.ar texture/body.tga")
                             .Status,
                         0);
                   },
                   "texture/body.tga is encrypted, which is not supported"},
        UnreadCase{"StoredWithAWrongChecksum",
                   [](const TempDir& dir) {
                     WriteBytesFile(dir.File("van.ar"), VanWithDamagedPicture(false));
                   },
                   "texture/body.tga is damaged: its checksum does not match"},
        UnreadCase{"DeflatedWithInvalidData",
                   [](const TempDir& dir) {
                     WriteBytesFile(dir.File("van.ar"), VanWithDamagedPicture(true));
                   },
                   "texture/body.tga is damaged: its compressed data is invalid"}),
    [](const testing::TestParamInfo<UnreadCase>& info) { return std::string(info.param.name); });

// Entry names without the UTF-8 flag are code page 437, names inside
// geometry Windows-1252: both come out as UTF-8, in text and in JSON.
TEST_F(InfoTest, EightBitNamesComeOutAsUtf8) {
  WriteZipFile(File("van.ar"), {{"geometry/v\x82n.pkg", QuadPkg({"BODY\xE9_H"}, {"b\x80"
                                                                                 "dy"})}});
  const Json info = Info({File("van.ar")});
  EXPECT_EQ(info["models"], Json({"geometry/v\u00e9n.pkg"}));
  EXPECT_EQ(info["model"], "v\u00e9n");
  EXPECT_EQ(info["meshes"][0]["name"], "BODY\u00e9_H");
  EXPECT_EQ(info["materials"][0]["texture_name"], std::string("b\u20acdy"));
  const CliResult text = RunCli({"info", File("van.ar")});
  EXPECT_EQ(text.Status, 0) << text.Err;
  EXPECT_NE(text.Out.find("BODY\u00e9_H"), std::string::npos);
}

}  // namespace
