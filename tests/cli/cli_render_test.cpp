// render as a program: picture files of each format at their size, and a
// framed picture. What the options set and what the view settings and
// camera options change in the picture are tested in-process.
#include <algorithm>
#include <cmath>

#include "CliRun.h"

namespace {

struct FormatCase {
  std::string File;
  std::vector<std::string> Options;
  std::string Format;
  uint32_t Width, Height;
  friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.File; }
};

class RenderFormatTest : public CliTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(RenderFormatTest, WritesThePictureAtItsSize) {
  const FormatCase& c = GetParam();
  std::vector<std::string> arguments = {"render", WriteVan(), "-o", File(c.File)};
  arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
  const CliResult result = RunCli(arguments);
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  const Picture picture = ReadPicture(File(c.File));
  EXPECT_EQ(picture.Format, c.Format);
  EXPECT_EQ(picture.Image.Width, c.Width);
  EXPECT_EQ(picture.Image.Height, c.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderFormatTest,
    ::testing::Values(FormatCase{"van.png", {}, "png-rgb8", 800, 600},
                      FormatCase{"van.jpg", {"--size", "320x200"}, "jpeg", 320, 200},
                      FormatCase{"van.jpeg", {"--size", "1x1"}, "jpeg", 1, 1},
                      FormatCase{"van.bmp", {"--size", "65x48"}, "bmp24", 65, 48}));

class RenderTest : public CliTest {
 protected:
  CImage Render(std::vector<std::string> options, const std::string& archive = "") {
    const std::string output = File("picture" + std::to_string(++count_) + ".png");
    std::vector<std::string> arguments = {"render", archive.empty() ? WriteVan() : archive, "-o",
                                          output};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const CliResult result = RunCli(arguments);
    EXPECT_EQ(result.Status, 0) << result.Err;
    return ReadPicture(output).Image;
  }

 private:
  int count_ = 0;
};

// Framed as the drawing shows it, the vehicle reaches close to two opposite
// edges without touching any; the reset camera leaves it smaller. Framing
// at other sizes and turns is tested in-process.
TEST_F(RenderTest, FitFillsThePictureWithoutCuttingTheVehicle) {
  const CImage picture = Render({"--fit", "--size", "300x120", "--trailer"});
  const Extent e = ExtentOf(picture);
  EXPECT_GT(e.Left, 0u);
  EXPECT_GT(e.Top, 0u);
  EXPECT_LT(e.Right, picture.Width - 1);
  EXPECT_LT(e.Bottom, picture.Height - 1);
  const double wide = double(e.Right - e.Left + 1) / picture.Width;
  const double high = double(e.Bottom - e.Top + 1) / picture.Height;
  EXPECT_GT(std::max(wide, high), 0.85);
  // Centred: the margins on either side differ by a few pixels at most.
  const double slackX = std::abs(double(e.Left) - double(picture.Width - 1 - e.Right));
  const double slackY = std::abs(double(e.Top) - double(picture.Height - 1 - e.Bottom));
  EXPECT_LE(std::min(slackX, slackY), 3.0);

  const Extent reset = ExtentOf(Render({"--size", "128x128"}));
  EXPECT_LT(reset.Right - reset.Left + 1, 0.85 * 128);
}

}  // namespace
