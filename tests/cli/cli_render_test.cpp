// render: picture files, sizes and formats, and what the view settings,
// the camera options and --fit change in the picture.
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "CliRun.h"
#include "VehicleFixtures.h"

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

// The clear colour: the view's start colour (0.3 in green, which the
// driver may round either way) until one of the view's check boxes is used;
// then the chosen colour (default 0, 76, 0); a tenth of it with night textures.
TEST_F(RenderTest, BackgroundColourFollowsTheViewControls) {
  struct Case {
    std::vector<std::string> Options;
    int R, G, B, Tolerance;
  };
  const Case cases[] = {
      {{}, 0, 76, 0, 1},
      {{"--no-light"}, 0, 76, 0, 0},
      {{"--bg-colour", "102030"}, 0x10, 0x20, 0x30, 0},
      {{"--bg-colour", "ff8000", "--solid"}, 255, 128, 0, 0},
      {{"--textures", File("textures"), "--night", "--bg-colour", "F0A050"}, 24, 16, 8, 1},
  };
  for (const Case& c : cases) {
    const CImage picture = Render(c.Options);
    EXPECT_TRUE(PixelIs(picture, 0, 0, c.R, c.G, c.B, c.Tolerance))
        << ::testing::PrintToString(c.Options);
  }
}

// The box around every pixel that is not the background colour of the corner.
struct Extent {
  uint32_t Left = UINT32_MAX, Top = UINT32_MAX, Right = 0, Bottom = 0;
};

Extent ExtentOf(const CImage& image) {
  Extent e;
  const uint8_t* corner = image.Pixels.data();
  for (uint32_t y = 0; y < image.Height; ++y)
    for (uint32_t x = 0; x < image.Width; ++x) {
      const uint8_t* p = &image.Pixels[(size_t{y} * image.Width + x) * 4];
      if (std::equal(p, p + 3, corner)) continue;
      e.Left = std::min(e.Left, x), e.Right = std::max(e.Right, x);
      e.Top = std::min(e.Top, y), e.Bottom = std::max(e.Bottom, y);
    }
  return e;
}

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

// Camera options apply after the load: an explicit --yaw wins over the
// dashboard's forced 0, and --distance over the reset distance.
TEST_F(RenderTest, CameraOptionsApplyAfterTheLoad) {
  const std::string van = WriteVan();
  const CImage dashboard = Render({"--model", "van_dash"}, van);
  EXPECT_EQ(Render({"--model", "van_dash", "--yaw", "0"}, van).Pixels, dashboard.Pixels);
  EXPECT_NE(Render({"--model", "van_dash", "--yaw", "145"}, van).Pixels, dashboard.Pixels);

  const CImage reset = Render({}, van);
  EXPECT_EQ(Render({"--yaw", "145", "--pitch", "20", "--distance", "-7"}, van).Pixels,
            reset.Pixels);
  const Extent near = ExtentOf(reset);
  const Extent far = ExtentOf(Render({"--distance", "-14"}, van));
  EXPECT_LT(far.Right - far.Left, near.Right - near.Left);
}

// The background model is drawn behind the vehicle unless --solid hides it.
TEST_F(RenderTest, BackgroundModelAndSolid) {
  const std::string quad = WriteTwoModels();
  const std::string van = WriteVan();
  const CImage solidAlone = Render({"--solid"}, quad);
  EXPECT_EQ(Render({"--solid", "--background", van}, quad).Pixels, solidAlone.Pixels);
  EXPECT_NE(Render({"--background", van}, quad).Pixels, Render({}, quad).Pixels);

  const CliResult missing =
      RunCli({"render", quad, "-o", File("x.png"), "--background", File("missing.ar")});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("missing.ar"), std::string::npos) << missing.Err;
}

double Brightness(const CImage& image) {
  double sum = 0;
  for (size_t i = 0; i < image.Pixels.size(); i += 4)
    sum += image.Pixels[i] + image.Pixels[i + 1] + image.Pixels[i + 2];
  return sum / (image.Pixels.size() / 4);
}

// A textures directory repaints the body; night pictures with "Dark" dim it.
TEST_F(RenderTest, TexturesDirectoryNightAndDark) {
  const std::string textures =
      (std::filesystem::path(WriteVan()).parent_path() / "textures").string();
  const CImage archive = Render({"--fit"});
  const CImage day = Render({"--fit", "--textures", textures});
  const CImage night = Render({"--fit", "--textures", textures, "--night"});
  const CImage dark = Render({"--fit", "--textures", textures, "--night", "--dark"});
  EXPECT_NE(day.Pixels, archive.Pixels);
  EXPECT_NE(night.Pixels, day.Pixels);
  EXPECT_LT(Brightness(dark), Brightness(night));
}

// Without a directory, "Night textures" still dims the background to a
// tenth and "Dark" the light, as in the window; no pictures change.
TEST_F(RenderTest, NightAndDarkWithoutADirectory) {
  const CImage day = Render({"--fit", "--bg-colour", "F0A050"});
  const CImage night = Render({"--fit", "--bg-colour", "F0A050", "--night"});
  const CImage dark = Render({"--fit", "--bg-colour", "F0A050", "--night", "--dark"});
  for (const auto& [picture, r, g, b] : {std::tuple{&day, 240, 160, 80}, std::tuple{&night, 24, 16, 8},
                                          std::tuple{&dark, 24, 16, 8}})
    EXPECT_TRUE(PixelIs(*picture, 0, 0, r, g, b, 1));
  size_t vehicleDiffers = 0;
  for (size_t i = 0; i < day.Pixels.size(); i += 4) {
    const bool background = std::equal(&day.Pixels[i], &day.Pixels[i] + 3, day.Pixels.data());
    vehicleDiffers += !background && !std::equal(&day.Pixels[i], &day.Pixels[i] + 3, &night.Pixels[i]);
  }
  EXPECT_EQ(vehicleDiffers, 0u) << "the vehicle changed without night pictures";
  EXPECT_LT(Brightness(dark), Brightness(night));
}

}  // namespace
