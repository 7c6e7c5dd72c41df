// render: what the view settings, the camera options and --fit change in
// the picture the command writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "CliFixtures.h"
#include "cli/Commands.h"
#include "cli/VehicleLoad.h"

namespace {

class RenderTest : public CliTest {
 protected:
  CImage Render(std::vector<std::string> options, const std::string& archive = "") {
    const std::string output = File("picture" + std::to_string(++count_) + ".png");
    std::vector<std::string> arguments = {archive.empty() ? WriteVan() : archive, "-o", output};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunRender(arguments), kSuccess);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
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

  try {
    RunRender(std::vector<std::string>{quad, "-o", File("x.png"), "--background",
                                       File("missing.ar")});
    ADD_FAILURE() << "no error";
  } catch (const LoadFailure& failure) {
    EXPECT_EQ(failure.Archive, File("missing.ar"));
  }
  EXPECT_FALSE(std::filesystem::exists(File("x.png")));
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
