// Every sub-command survives a file that is no vehicle archive: it reports
// the archive by name with the viewer's reason, exits 1, and writes nothing.
// Each file's reason is tested in-process.
#include <filesystem>

#include "CliRun.h"
#include "PythonZip.h"
#include "VehicleFixtures.h"
#include "demo/ImageWriters.h"
#include "demo/VanModel.h"

namespace fs = std::filesystem;

namespace {

// The parameters are the sub-command and the name of a file in kBadFiles.
class BadInputTest : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(BadInputTest, ReportsAndExitsOne) {
  const std::string command = std::get<0>(GetParam());
  const std::string name = std::get<1>(GetParam());
  const auto file = std::find_if(kBadFiles.begin(), kBadFiles.end(),
                                 [&](const BadFile& bad) { return bad.Name == name; });
  // A misspelt name in the case list stops here, before the iterator is used for its reason.
  ASSERT_NE(file, kBadFiles.end());
  // The archive and the output get separate directories, so that the output one can be checked for
  // being empty at the end.
  TempDir files, out;
  WriteBadFile(files, name);
  const std::string archive = files.File(name);
  std::vector<std::string> arguments = {command, archive};
  // Each sub-command gets the output it expects: a file for render and export, a directory for
  // thumbnails. info takes none, as it prints.
  if (command == "render") arguments.insert(arguments.end(), {"-o", out.File("picture.png")});
  if (command == "export") arguments.insert(arguments.end(), {"-o", out.File("van.glb")});
  if (command == "thumbnails") arguments.insert(arguments.end(), {"-o", out.Path().string()});

  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.Status, 1) << result.Err;
  const std::vector<std::string> lines = result.ErrLines();
  // Exactly one line is allowed, so a second message or a stray library warning fails the test.
  ASSERT_EQ(lines.size(), 1u) << result.Err;
  // rfind with position 0 matches only at the start, making this a prefix check.
  EXPECT_EQ(lines[0].rfind("karvelo-cli: " + archive + ": ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(file->Reason), std::string::npos) << lines[0];
  EXPECT_TRUE(fs::is_empty(out.Path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest,
                         ::testing::Values(std::tuple{"info", "missing.ar"},
                                           std::tuple{"render", "lzma.ar"},
                                           std::tuple{"export", "dave.ar"},
                                           std::tuple{"thumbnails", "text.ar"},
                                           std::tuple{"thumbnails", "truncated.ar"}),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param);
                           // GoogleTest allows no dots in test names: "render" with "lzma.ar"
                           // becomes "render_lzma_ar".
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// A directory is a list of archives to thumbnails; this one lists none.
TEST(BadInput, ThumbnailsOfADirectoryWithoutArchives) {
  TempDir files, out;
  // The directory that counts as a bad file in kBadFiles is ordinary input here, so success is
  // expected.
  WriteBadFile(files, "directory.ar");
  const CliResult result = RunCli({"thumbnails", files.File("directory.ar"), "-o", out.Path().string()});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "0 archives: 0 thumbnails written, 0 failed\n");
  EXPECT_TRUE(fs::is_empty(out.Path()));
}

// An exporter may rewrite the archive while it is read: whatever the load
// then finds, the tool ends with a status, never by a signal.
TEST(TruncationRace, AFileThatShrinksWhileReadNeverEndsTheToolBySignal) {
  TempDir files;
  // 2048 x 2048 pixels of four bytes are 16 MiB, which gives the load enough work for the cut to
  // fall into it.
  CImage picture{2048, 2048, std::vector<uint8_t>(2048 * 2048 * 4, 0x80)};
  const std::vector<uint8_t> archive =
      WriteZip({{"geometry/van.pkg", QuadPkg({"BODY_H"}, {"body"}), false},
                {"texture/body.tga", WriteTga(picture), false}});
  const std::string path = files.File("van.ar");
  for (int run = 0; run < 20; ++run) {
    // Every run has to restore the file, since the run before cut it to a third.
    WriteBytesFile(path, archive);
    // The delays go from 0 to 0.038 seconds in steps of 2 ms, to hit different moments of the
    // load.
    const std::string delay = std::to_string(run * 0.002);
    // The cut waits in the background while exec puts the tool in the shell's place, so the status
    // is the tool's own. What is left is the first third, without the ZIP directory at the end.
    const CliResult result = RunShell("(sleep " + delay + "; truncate -s " +
                                      std::to_string(archive.size() / 3) + " " + ShellQuoted(path) +
                                      ") & exec " + ShellQuoted(KARVELO_CLI) + " info " +
                                      ShellQuoted(path));
    // Both 0 and 1 are right, as timing decides whether the load still sees the whole file.
    EXPECT_LE(result.Status, 1) << "delay " << delay << ": " << result.Err;
  }
}

}  // namespace
