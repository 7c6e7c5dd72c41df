// thumbnails: one framed picture per archive; bad archives are reported and skipped.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "CliRun.h"
#include "demo/VanModel.h"
#include "demo/ZipWriter.h"

namespace fs = std::filesystem;

namespace {

class ThumbnailsTest : public CliTest {
 protected:
  std::vector<std::string> PicturesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The van with only its dashboard model, which the load then picks.
  std::string WriteDashboard(const std::string& name) {
    std::vector<ZipEntrySpec> entries = DemoVanEntries();
    std::erase_if(entries, [](const ZipEntrySpec& entry) {
      return entry.Name == "geometry/van.pkg" || entry.Name == "geometry/van_trailer.pkg";
    });
    WriteZipFile(File(name), entries);
    return File(name);
  }

  // The picture render draws of the archive with --fit at that size.
  CImage Rendered(const std::string& archive, const std::string& side) {
    const std::string picture = File("rendered.png");
    const CliResult result =
        RunCli({"render", archive, "--fit", "--size", side + "x" + side, "-o", picture});
    EXPECT_EQ(result.Status, 0) << result.Err;
    return ReadPicture(picture).Image;
  }
};

TEST_F(ThumbnailsTest, GoodAndBrokenArchiveInADirectory) {
  fs::create_directories(dir.Path() / "in");
  WriteZipFile(File("in/good.ar"), DemoVanEntries());
  WriteBytesFile(File("in/broken.ar"), BytesOf("not an archive"));
  WriteBytesFile(File("in/notes.txt"), BytesOf("not looked at"));

  const CliResult result = RunCli({"thumbnails", File("in"), "-o", File("out")});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(PicturesIn(File("out")), std::vector<std::string>{"good.png"});
  const Picture picture = ReadPicture(File("out/good.png"));
  EXPECT_EQ(picture.Format, "png-rgb8");
  EXPECT_EQ(picture.Image.Width, 128u);
  EXPECT_EQ(picture.Image.Height, 128u);
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.Err;
  EXPECT_EQ(result.ErrLines()[0], "karvelo-cli: " + File("in/broken.ar") + ": This file is not a ZIP archive");
  EXPECT_EQ(result.Out, "2 archives: 1 thumbnails written, 1 failed\n");
}

// The thumbnail is the picture render draws with --fit at that size.
TEST_F(ThumbnailsTest, FilesAtASizeWithParallelJobs) {
  const std::vector<std::string> archives = {WriteVan("a.ar"), WriteVan("b.ar"),
                                             WriteTwoModels("c.ar")};
  std::vector<std::string> arguments = {"thumbnails", "--size", "64",       "--jobs",
                                        "2",          "-o",     File("out")};
  arguments.insert(arguments.end(), archives.begin(), archives.end());
  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(PicturesIn(File("out")), (std::vector<std::string>{"a.png", "b.png", "c.png"}));

  ASSERT_EQ(RunCli({"render", archives[0], "--fit", "--size", "64x64", "-o", File("a.png")}).Status,
            0);
  EXPECT_EQ(ReadPicture(File("out/a.png")).Image.Pixels, ReadPicture(File("a.png")).Image.Pixels);
}

// One job draws every archive in turn; nothing of one archive (dashboard
// camera and depth rule, textures, framing) may show in the next.
TEST_F(ThumbnailsTest, EachArchiveDrawnAfterAnotherIsRendersPicture) {
  const std::vector<std::string> archives = {WriteDashboard("dash.ar"), WriteVan("van.ar"),
                                             WriteTwoModels("two.ar"), WriteVan("van2.ar")};
  std::vector<std::string> arguments = {"thumbnails", "--size", "48", "--jobs", "1",
                                        "-o",         File("out")};
  arguments.insert(arguments.end(), archives.begin(), archives.end());
  const CliResult result = RunCli(arguments);
  ASSERT_EQ(result.Status, 0) << result.Err;
  for (const std::string& archive : archives) {
    const std::string picture = File("out/" + fs::path(archive).stem().string() + ".png");
    EXPECT_EQ(ReadPicture(picture).Image.Pixels, Rendered(archive, "48").Pixels) << archive;
  }
}

// The archive a worker dies on is reported as a crash; the others are drawn
// by a new worker.
TEST_F(ThumbnailsTest, AWorkerThatCrashesCostsOnlyItsArchive) {
  const std::string crash = WriteVan("crash.ar");
  const std::vector<std::string> archives = {WriteVan("a.ar"), crash, WriteTwoModels("b.ar")};
  std::string command = "LD_PRELOAD=" + ShellQuoted(KARVELO_CRASH_ON_OPEN) +
                        " ASAN_OPTIONS=verify_asan_link_order=0:${ASAN_OPTIONS:-} " +
                        ShellQuoted(KARVELO_CLI) + " thumbnails --jobs 1 -o " +
                        ShellQuoted(File("out"));
  for (const std::string& archive : archives) command += " " + ShellQuoted(archive);
  const CliResult result = RunShell(command);

  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(PicturesIn(File("out")), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(result.ErrLines(),
            std::vector<std::string>{"karvelo-cli: " + crash + ": crashed (signal 6)"});
  EXPECT_EQ(result.Out, "3 archives: 2 thumbnails written, 1 failed\n");
  EXPECT_EQ(ReadPicture(File("out/b.png")).Image.Pixels, Rendered(archives[2], "128").Pixels);
}

TEST_F(ThumbnailsTest, SecondArchiveOfTheSameNameIsReported) {
  fs::create_directories(dir.Path() / "one");
  fs::create_directories(dir.Path() / "two");
  const std::string first = WriteVan("one/van.ar"), second = WriteVan("two/van.ar");
  const CliResult result = RunCli({"thumbnails", first, second, "-o", File("out")});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(PicturesIn(File("out")), std::vector<std::string>{"van.png"});
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.Err;
  EXPECT_NE(result.Err.find(second), std::string::npos);
}

}  // namespace
