// thumbnails: one framed picture per archive; bad archives are reported and skipped.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "ThumbnailsFixture.h"
#include "demo/VanModel.h"
#include "demo/ZipWriter.h"

namespace fs = std::filesystem;

namespace {

// Runs the thumbnails command on archives written for each test and checks the exit status, the
// pictures left in the output directory, stderr and the closing summary line. Expected pixels come
// from pictures drawn during the test, not from stored images, so a change in the drawing needs no
// new reference files. One failed archive gives status 1, yet the pictures of the others must
// still be there.
TEST_F(ThumbnailsTest, GoodAndBrokenArchiveInADirectory) {
  fs::create_directories(dir.Path() / "in");
  WriteZipFile(File("in/good.ar"), DemoVanEntries());
  WriteBytesFile(File("in/broken.ar"), BytesOf("not an archive"));
  // Neither drawn nor reported: the summary below counts 2 archives for the three files in the
  // directory.
  WriteBytesFile(File("in/notes.txt"), BytesOf("not looked at"));

  const CliResult result = RunCli({"thumbnails", File("in"), "-o", File("out")});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(PicturesIn(File("out")), std::vector<std::string>{"good.png"});
  const Picture picture = ReadPicture(File("out/good.png"));
  EXPECT_EQ(picture.Format, "png-rgb8");
  EXPECT_EQ(picture.Image.Width, 128u);
  EXPECT_EQ(picture.Image.Height, 128u);
  // Stops the test here when the count is wrong, because the check below reads element 0.
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.Err;
  // Named as the directory listing gives it, with the system's separator.
  const std::string broken = (fs::path(File("in")) / "broken.ar").string();
  EXPECT_EQ(result.ErrLines()[0], "karvelo-cli: " + broken + ": This file is not a ZIP archive");
  EXPECT_EQ(result.Out, "2 archives: 1 thumbnails written, 1 failed\n");
}

// The thumbnail is the picture render draws with --fit at that size.
TEST_F(ThumbnailsTest, FilesAtASizeWithParallelJobs) {
  const std::vector<std::string> archives = {WriteVan("a.ar"), WriteVan("b.ar"),
                                             WriteTwoModels("c.ar")};
  // Three archives for two jobs, so the work cannot be split one archive to a job. The single
  // number 64 stands for a square, which render is given as 64x64 below.
  std::vector<std::string> arguments = {"thumbnails", "--size", "64",       "--jobs",
                                        "2",          "-o",     File("out")};
  arguments.insert(arguments.end(), archives.begin(), archives.end());
  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(PicturesIn(File("out")), (std::vector<std::string>{"a.png", "b.png", "c.png"}));

  // Written beside the output directory, not into it, so it does not replace the thumbnail a.png
  // it is compared with.
  ASSERT_EQ(RunCli({"render", archives[0], "--fit", "--size", "64x64", "-o", File("a.png")}).Status,
            0);
  EXPECT_EQ(ReadPicture(File("out/a.png")).Image.Pixels, ReadPicture(File("a.png")).Image.Pixels);
}

// One job draws every archive in turn; nothing of one archive (dashboard
// camera and depth rule, textures, framing) may show in the next.
TEST_F(ThumbnailsTest, EachArchiveDrawnAfterAnotherIsRendersPicture) {
  // The dashboard comes first so that its settings could still show in the van after it, and a van
  // is drawn again after the two-model archive.
  const std::vector<std::string> archives = {WriteDashboard("dash.ar"), WriteVan("van.ar"),
                                             WriteTwoModels("two.ar"), WriteVan("van2.ar")};
  std::vector<std::string> arguments = {"thumbnails", "--size", "48", "--jobs", "1",
                                        "-o",         File("out")};
  arguments.insert(arguments.end(), archives.begin(), archives.end());
  const CliResult result = RunCli(arguments);
  ASSERT_EQ(result.Status, 0) << result.Err;
  for (const std::string& archive : archives) {
    // The picture takes the archive's name without its extension: dash.ar becomes out/dash.png.
    const std::string picture = File("out/" + fs::path(archive).stem().string() + ".png");
    EXPECT_EQ(ReadPicture(picture).Image.Pixels, Rendered(archive, "48").Pixels) << archive;
  }
}

TEST_F(ThumbnailsTest, SecondArchiveOfTheSameNameIsReported) {
  fs::create_directories(dir.Path() / "one");
  fs::create_directories(dir.Path() / "two");
  // Both archives would be written to out/van.png, so only one can have the name.
  const std::string first = WriteVan("one/van.ar"), second = WriteVan("two/van.ar");
  const CliResult result = RunCli({"thumbnails", first, second, "-o", File("out")});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(PicturesIn(File("out")), std::vector<std::string>{"van.png"});
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.Err;
  // Only the path is checked, not the wording: the archive given later is the one refused.
  EXPECT_NE(result.Err.find(second), std::string::npos);
}

}  // namespace
