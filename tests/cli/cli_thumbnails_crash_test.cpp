// thumbnails: a worker that crashes, made to by a library preloaded into
// it, which only Linux's loader offers.
#include "ShellRun.h"
#include "ThumbnailsFixture.h"

namespace {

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

}  // namespace
