// What the render command's options set: the picture's file format and size,
// and the window's controls.
#include <gtest/gtest.h>

#include "cli/RenderOptions.h"

namespace {

// Parses against the render command's own option table, so a renamed or removed option fails here
// as it would on the command line.
ParsedOptions Parsed(const std::vector<std::string>& arguments) {
  return ParseOptions(arguments, RenderCommand().Options);
}

// Puts the archive in front as the one positional argument, so the cases below list options only.
// The vector is taken by value because it is changed.
RenderSettings SettingsFor(std::vector<std::string> options) {
  options.insert(options.begin(), "van.ar");
  return RenderSettingsOf(Parsed(options));
}

// Paintjobs count from 1 on the command line, so the start value is 1, not 0. Yaw, pitch and
// distance must test false when their option is not given.
TEST(RenderSettingsOf, WithoutOptionsTheViewsStartSettings) {
  const RenderSettings settings = SettingsFor({});
  EXPECT_EQ(settings.Archive, "van.ar");
  EXPECT_EQ(settings.Width, 800);
  EXPECT_EQ(settings.Height, 600);
  EXPECT_EQ(settings.Choice.Model, "");
  EXPECT_FALSE(settings.Choice.Trailer);
  EXPECT_EQ(settings.Choice.Paintjob, 1);
  EXPECT_EQ(settings.Background, "");
  EXPECT_EQ(settings.Textures.Directory, "");
  EXPECT_FALSE(settings.Textures.Night);
  EXPECT_FALSE(settings.Controls.Dark);
  EXPECT_TRUE(settings.Controls.Light);
  EXPECT_FALSE(settings.Controls.ShowAxis);
  EXPECT_FALSE(settings.Controls.Night);
  EXPECT_FALSE(settings.Controls.Solid);
  EXPECT_EQ(settings.Controls.Colour, kStartBackgroundColour);
  EXPECT_FALSE(settings.Fit);
  EXPECT_FALSE(settings.Yaw);
  EXPECT_FALSE(settings.Pitch);
  EXPECT_FALSE(settings.Distance);
}

// One command line carries many options, so they must also work side by side. 33x17 is not square,
// so swapped sides would show. "-45.5" and "-14" must be taken as values although they begin with
// a dash.
TEST(RenderSettingsOf, EachOptionSetsItsControl) {
  const RenderSettings settings =
      SettingsFor({"--size", "33x17", "--model", "van_dash", "--trailer", "--paintjob", "3",
                   "--no-light", "--axis", "--background", "bg.ar", "--solid", "--bg-colour",
                   "102030", "--fit", "--yaw", "-45.5", "--pitch", "0", "--distance", "-14"});
  EXPECT_EQ(settings.Width, 33);
  EXPECT_EQ(settings.Height, 17);
  EXPECT_EQ(settings.Choice.Model, "van_dash");
  EXPECT_TRUE(settings.Choice.Trailer);
  EXPECT_EQ(settings.Choice.Paintjob, 3);
  EXPECT_FALSE(settings.Controls.Light);
  EXPECT_TRUE(settings.Controls.ShowAxis);
  EXPECT_EQ(settings.Background, "bg.ar");
  EXPECT_TRUE(settings.Controls.Solid);
  // RRGGBB 102030 has red 10, green 20 and blue 30. With red in the lowest byte that becomes
  // 0x302010.
  EXPECT_EQ(settings.Controls.Colour, 0x302010u);
  EXPECT_TRUE(settings.Fit);
  EXPECT_EQ(settings.Yaw, -45.5f);
  EXPECT_EQ(settings.Pitch, 0.0f);
  EXPECT_EQ(settings.Distance, -14.0f);
}

// "Dark" is offered only with "Night textures"; night textures need no directory.
TEST(RenderSettingsOf, TexturesNightAndDark) {
  // Night is expected in two places, the texture settings and the window's controls, so one field
  // serves both checks.
  struct Case {
    std::vector<std::string> Options;
    std::string Directory;
    bool Night, Dark;
  };
  // "--textures=t" must mean the same as "--textures t". In the last row --paintjob 1 is accepted
  // beside --textures because it names the first paintjob; a 2 there is refused as bad usage.
  const Case cases[] = {
      {{"--textures", "t"}, "t", false, false},
      {{"--textures=t", "--night"}, "t", true, false},
      {{"--textures", "t", "--night", "--dark"}, "t", true, true},
      {{"--night"}, "", true, false},
      {{"--night", "--dark"}, "", true, true},
      {{"--textures", "t", "--paintjob", "1"}, "t", false, false},
  };
  for (const Case& c : cases) {
    const RenderSettings settings = SettingsFor(c.Options);
    const std::string label = ::testing::PrintToString(c.Options);
    EXPECT_EQ(settings.Textures.Directory, c.Directory) << label;
    EXPECT_EQ(settings.Textures.Night, c.Night) << label;
    EXPECT_EQ(settings.Controls.Night, c.Night) << label;
    EXPECT_EQ(settings.Controls.Dark, c.Dark) << label;
  }
}

TEST(ParseSize, TakesBothSidesAtTheirLimits) {
  struct Case {
    std::string Text;
    int Width, Height;
  };
  for (const Case& c : {Case{"1x1", 1, 1}, Case{"8192x8192", 8192, 8192}, Case{"96x64", 96, 64}}) {
    // Both start at 0, which is no valid side, so a side left unwritten fails the comparison.
    int width = 0, height = 0;
    ParseSize(c.Text, width, height);
    EXPECT_EQ(width, c.Width) << c.Text;
    EXPECT_EQ(height, c.Height) << c.Text;
  }
  // 8193 is one past the limit, and the separator must be a small x, so "1X1" is refused.
  for (const char* refused : {"x", "1x", "x1", "8193x1", "1X1", "-1x5", ""}) {
    int width = 0, height = 0;
    EXPECT_THROW(ParseSize(refused, width, height), UsageError) << refused;
  }
}

// Red in the lowest byte, as the window's colour dialog gives it.
TEST(ParseColour, TurnsRrggbbIntoTheViewsColour) {
  // ff8000 puts red ff lowest, green 80 in the middle and blue 00 on top, giving 0x0080FF. 004C00
  // has green only and reads the same in either byte order, so the rows after it are what prove
  // the swap.
  EXPECT_EQ(ParseColour("004C00"), 0x004C00u);
  EXPECT_EQ(ParseColour("ff8000"), 0x0080FFu);
  EXPECT_EQ(ParseColour("F0A050"), 0x50A0F0u);
  EXPECT_EQ(ParseColour("FFFFFF"), 0xFFFFFFu);
  // "0x4C00", "-4C000" and " 4C000" are six characters long, so a length check alone would let
  // them through. The usual C number parsers accept a prefix, a sign or leading space, so each
  // character must be a hex digit.
  for (const char* refused : {"", "0", "04C00", "004C000", "GG0000", "0x4C00", "-4C000", " 4C000"})
    EXPECT_THROW(ParseColour(refused), UsageError) << refused;
}

TEST(OutputFormatOf, ByTheNameOrByFormat) {
  struct Case {
    std::vector<std::string> Options;
    PictureFormat Format;
  };
  // An ending counts in either case. --format wins over the name, as "van.png" with jpg shows, and
  // is the only source for names such as "thumbnail" or "van.png.tmp". Both jpg and jpeg are
  // accepted as its value.
  const Case cases[] = {
      {{"-o", "van.png"}, PictureFormat::Png},
      {{"-o", "van.PNG"}, PictureFormat::Png},
      {{"-o", "van.jpg"}, PictureFormat::Jpeg},
      {{"-o", "van.JPEG"}, PictureFormat::Jpeg},
      {{"-o", "van.bmp"}, PictureFormat::Bmp},
      {{"-o", "thumbnail", "--format", "png"}, PictureFormat::Png},
      {{"-o", "van.png.tmp", "--format", "bmp"}, PictureFormat::Bmp},
      {{"-o", "van.png", "--format", "jpg"}, PictureFormat::Jpeg},
      {{"--output=van.bmp", "--format", "jpeg"}, PictureFormat::Jpeg},
  };
  // No archive is passed, so the format must follow from the options alone.
  for (const Case& c : cases)
    EXPECT_EQ(OutputFormatOf(Parsed(c.Options)), c.Format) << ::testing::PrintToString(c.Options);
}

}  // namespace
