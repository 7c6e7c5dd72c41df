// Every sub-command survives any file: it reports the archive by name with
// the viewer's reason, exits 1, and writes no picture.
#include <filesystem>

#include "CliRun.h"
#include "PythonZip.h"
#include "VehicleFixtures.h"
#include "demo/ImageWriters.h"
#include "demo/VanModel.h"

namespace fs = std::filesystem;

namespace {

struct BadFile {
  std::string Name;
  std::string Reason;
  friend void PrintTo(const BadFile& file, std::ostream* out) { *out << file.Name; }
};

// Writes the named bad file into the directory; "missing.ar" stays missing.
void WriteBadFile(const TempDir& files, const std::string& name) {
  const std::string path = files.File(name);
  const std::vector<uint8_t> van = WriteZip(DemoVanEntries());
  if (name == "directory.ar") fs::create_directories(path);
  if (name == "empty.ar") WriteBytesFile(path, {});
  if (name == "text.ar") WriteBytesFile(path, BytesOf("Not a ZIP archive at all.\n"));
  if (name == "truncated.ar") WriteBytesFile(path, {van.begin(), van.begin() + 3000});
  if (name == "dave.ar") {
    std::vector<uint8_t> refused = BytesOf("DAVE");
    refused.insert(refused.end(), van.begin(), van.end());
    WriteBytesFile(path, refused);
  }
  if (name == "lzma.ar") {
    WriteZipFile(path + ".stored", {{"geometry/van.pkg", QuadPkg({"BODY_H"})}});
    EXPECT_TRUE(RepackWithZipfile(path + ".stored", path, "ZIP_LZMA"));
    fs::remove(path + ".stored");
  }
  if (name == "many.ar") {
    std::vector<ZipEntrySpec> many;
    for (int i = 0; i < 100000; ++i) many.push_back({"entries/" + std::to_string(i), {}, false});
    WriteZipFile(path, many);
  }
}

class BadInputTest : public ::testing::TestWithParam<std::tuple<std::string, BadFile>> {};

TEST_P(BadInputTest, ReportsAndExitsOne) {
  const auto& [command, file] = GetParam();
  TempDir files, out;
  WriteBadFile(files, file.Name);
  const std::string archive = files.File(file.Name);
  std::vector<std::string> arguments = {command, archive};
  if (command == "render") arguments.insert(arguments.end(), {"-o", out.File("picture.png")});
  if (command == "thumbnails") arguments.insert(arguments.end(), {"-o", out.Path().string()});

  const CliResult result = RunCli(arguments);
  if (command == "thumbnails" && file.Name == "directory.ar") {
    // A directory is a list of archives to thumbnails; this one lists none.
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, "0 archives: 0 thumbnails written, 0 failed\n");
    return;
  }
  EXPECT_EQ(result.Status, 1) << result.Err;
  const std::vector<std::string> lines = result.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << result.Err;
  EXPECT_EQ(lines[0].rfind("karvelo-cli: " + archive + ": ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(file.Reason), std::string::npos) << lines[0];
  EXPECT_TRUE(fs::is_empty(out.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Combine(::testing::Values("info", "render", "thumbnails"),
                       ::testing::Values(BadFile{"directory.ar", "Cannot open file"},
                                         BadFile{"missing.ar", "Cannot open file"},
                                         BadFile{"empty.ar", "This file is not a ZIP archive"},
                                         BadFile{"text.ar", "This file is not a ZIP archive"},
                                         BadFile{"truncated.ar",
                                                 "This archive is damaged: its directory "
                                                 "cannot be read"},
                                         BadFile{"dave.ar", "This file cannot be opened"},
                                         BadFile{"lzma.ar",
                                                 ": geometry/van.pkg: compression method 14 "
                                                 "(LZMA) is not supported"},
                                         BadFile{"many.ar", "No PKG in archive"})),
    [](const auto& info) {
      std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param).Name;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

// An exporter may rewrite the archive while it is read: whatever the load
// then finds, the tool ends with a status, never by a signal.
TEST(TruncationRace, AFileThatShrinksWhileReadNeverEndsTheToolBySignal) {
  TempDir files;
  CImage picture{2048, 2048, std::vector<uint8_t>(2048 * 2048 * 4, 0x80)};
  const std::vector<uint8_t> archive =
      WriteZip({{"geometry/van.pkg", QuadPkg({"BODY_H"}, {"body"}), false},
                {"texture/body.tga", WriteTga(picture), false}});
  const std::string path = files.File("van.ar");
  for (int run = 0; run < 20; ++run) {
    WriteBytesFile(path, archive);
    const std::string delay = std::to_string(run * 0.002);
    const CliResult result = RunShell("(sleep " + delay + "; truncate -s " +
                                      std::to_string(archive.size() / 3) + " " + ShellQuoted(path) +
                                      ") & exec " + ShellQuoted(KARVELO_CLI) + " info " +
                                      ShellQuoted(path));
    EXPECT_LE(result.Status, 1) << "delay " << delay << ": " << result.Err;
  }
}

}  // namespace
