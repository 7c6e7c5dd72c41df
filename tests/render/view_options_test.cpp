// The view check boxes and the background colour swatch, from the controls
// to the GL.

#include <GL/gl.h>

#include "render/ViewControls.h"
#include "render_fixture.h"

namespace {

struct SettingsCase {
  const char* what;
  ViewControls controls;
  Rgb clear;
  float light;  // red of light 0's ambient and diffuse colours
  friend std::ostream& operator<<(std::ostream& out, const SettingsCase& c) {
    return out << c.what;
  }
};

class ViewSettingsApplied : public RenderTest,
                            public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(ViewSettingsApplied, SetLightingLightColourAndClearColour) {
  const SettingsCase& c = GetParam();
  ApplyViewControls(c.controls, settings);
  ApplyViewSettings(renderer, settings);

  EXPECT_EQ(glIsEnabled(GL_LIGHTING), c.controls.Light ? GL_TRUE : GL_FALSE);
  GLfloat value[4];
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, value);
  EXPECT_FLOAT_EQ(value[0], c.light);
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, value);
  EXPECT_FLOAT_EQ(value[0], c.light);
  glGetLightfv(GL_LIGHT0, GL_SPECULAR, value);
  EXPECT_FLOAT_EQ(value[1], 1.0f);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, value);
  EXPECT_FLOAT_EQ(value[3], 0.5f);

  const CImage frame = Paint({.Light = c.controls.Light, .ShowAxis = false});
  EXPECT_TRUE(ColourNear(frame, 7, 7, c.clear));
}

constexpr uint32_t kOrange = 0xFF8000;  // red 0, green 128, blue 255

INSTANTIATE_TEST_SUITE_P(
    Boxes, ViewSettingsApplied,
    ::testing::Values(
        SettingsCase{"start", {}, {0, 76, 0}, 1.0f},
        // "Dark" dims the light only with night textures.
        SettingsCase{"light off, dark without night",
                     {.Light = false, .Dark = true, .Colour = 0x0000FF},
                     kRed,
                     1.0f},
        // Night textures show the background at a tenth of its brightness.
        SettingsCase{"night", {.Night = true, .Dark = false, .Colour = kOrange}, {0, 13, 25}, 1.0f},
        SettingsCase{
            "night and dark", {.Night = true, .Dark = true, .Colour = kOrange}, {0, 13, 25}, 0.3f}));

using BackgroundColour = RenderTest;

TEST_F(BackgroundColour, ShowsAtFullBrightnessUntilTheBoxesAgain) {
  const ViewSettings night{.Colour = kOrange, .DimColour = true};
  settings = night;
  settings.DimColour = false;  // the colour just chosen
  EXPECT_TRUE(ColourNear(Paint({}), 7, 7, {0, 128, 255}));
  settings = night;
  EXPECT_TRUE(ColourNear(Paint({}), 7, 7, {0, 13, 25}));
}

// The window and the command line name every box; the command line's
// options set each box against the state it starts in.
TEST(ViewControlsTable, CommandLineOptionsSetTheirBoxes) {
  const ViewControls none = CommandLineControls([](const char*) { return false; });
  EXPECT_TRUE(none.Light);
  EXPECT_FALSE(none.ShowAxis || none.Night || none.Dark || none.Solid);
  const ViewControls all = CommandLineControls([](const char*) { return true; });
  EXPECT_FALSE(all.Light);
  EXPECT_TRUE(all.ShowAxis && all.Night && all.Dark && all.Solid);
  for (const ViewCheckBox& box : kViewCheckBoxes) {
    EXPECT_EQ(&ViewCheckBoxOfControl(box.Control), &box);
    EXPECT_EQ(&ViewCheckBoxOfFlag(box.Flag), &box);
  }
  EXPECT_THROW(ViewCheckBoxOfFlag("light"), std::logic_error);
}

}  // namespace
