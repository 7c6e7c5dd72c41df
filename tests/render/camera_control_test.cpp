// The mouse rules on the camera and the background model; no GL needed.

#include <gtest/gtest.h>

#include "render/CameraControl.h"

namespace {

class CameraControlTest : public ::testing::Test {
 protected:
  // Runs after control is built, so the reset and the added mesh reach it only because control
  // works on these same two objects. The copy in start lets a test state its result as a change
  // from the reset view.
  void SetUp() override {
    ResetView(camera);
    background.Meshes.Emplace("ROCK");
    start = camera;
  }
  const CTransformation& Rock() { return background.Meshes[0].Transformation; }

  CCamera camera;
  CCamera start;
  C3DModel background;
  // Declared after camera and background, since members are built in that order and control is
  // handed both.
  CCameraControl control{camera, background};
};

TEST_F(CameraControlTest, ResetGivesTheStartingView) {
  // The fields set here differ from the expected ones, so the test fails if ResetView leaves one
  // of them as it was.
  camera = CCamera{};
  camera.RotZ = 5;
  camera.CamScale = 2;
  camera.AxisX = camera.AxisY = camera.AxisZ = 1;
  ResetView(camera);
  const float values[] = {camera.RotX, camera.RotY, camera.RotZ,  camera.CamScale, camera.CamX,
                          camera.CamY, camera.CamZ, camera.AxisX, camera.AxisY,    camera.AxisZ};
  // In the same order as values above; a failure prints the index into both lists.
  const float expected[] = {20, 145, 0, 1, 0.3f, -0.4f, -7, 0, 0, 0};
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(values[i], expected[i]) << i;
}

struct TiltCase {
  int stepY;  // pixels per move event
  int events;
  float rotX;  // change after all events
  friend std::ostream& operator<<(std::ostream& out, const TiltCase& c) {
    return out << c.events << " moves of " << c.stepY << " px";
  }
};

class CameraControlTilt : public CameraControlTest,
                          public ::testing::WithParamInterface<TiltCase> {};

// Each event's step is halved by itself and the fraction is dropped, not carried over. Ten moves
// of 1 px therefore tilt by 0 and not by 5, and two moves of -5 px give -2 each, -4 together.
TEST_P(CameraControlTilt, HalvesVerticalStepsTowardZero) {
  const TiltCase& c = GetParam();
  control.Press(50, 50);
  int y = 50;
  for (int i = 0; i < c.events; ++i) {
    // Move takes positions, not steps, so y has to run on from the press. x stays at 50, which is
    // why RotY must keep its 145 degrees.
    y += c.stepY;
    EXPECT_TRUE(control.Move(50, y, {.Left = true}));
  }
  EXPECT_EQ(camera.RotX, 20.0f + c.rotX);
  EXPECT_EQ(camera.RotY, 145.0f);
}

INSTANTIATE_TEST_SUITE_P(Steps, CameraControlTilt,
                         ::testing::Values(TiltCase{1, 10, 0}, TiltCase{-1, 10, 0},
                                           TiltCase{3, 1, 1}, TiltCase{-3, 1, -1},
                                           TiltCase{2, 3, 3}, TiltCase{-5, 2, -4}));

// One move of (+10, -20) pixels from a press, with CamScale 1 and the reset view.
struct RuleCase {
  // Shown as the case's name when it fails.
  const char* what;
  MouseState state;
  CCamera camera;    // expected afterwards
  Vec3 translation;  // of the background's mesh
  float angle;       // of the background's mesh
  bool repaint;
  friend std::ostream& operator<<(std::ostream& out, const RuleCase& c) { return out << c.what; }
};

class CameraControlRule : public CameraControlTest,
                          public ::testing::WithParamInterface<RuleCase> {};

// The step is 110 - 100 = +10 across and 80 - 100 = -20 down, and the expected values in the table
// follow from these two numbers. Fields that a rule leaves alone are compared too, so a rule that
// also moves something else fails. The last position must follow the mouse even where no rule
// matches and Move returns false.
TEST_P(CameraControlRule, FirstMatchingRuleApplies) {
  const RuleCase& c = GetParam();
  control.Press(100, 100);
  EXPECT_EQ(control.Move(110, 80, c.state), c.repaint);
  EXPECT_FLOAT_EQ(camera.RotX, c.camera.RotX);
  EXPECT_FLOAT_EQ(camera.RotY, c.camera.RotY);
  EXPECT_FLOAT_EQ(camera.CamX, c.camera.CamX);
  EXPECT_FLOAT_EQ(camera.CamY, c.camera.CamY);
  EXPECT_FLOAT_EQ(camera.CamZ, c.camera.CamZ);
  EXPECT_FLOAT_EQ(camera.AxisX, c.camera.AxisX);
  EXPECT_FLOAT_EQ(camera.AxisY, c.camera.AxisY);
  EXPECT_FLOAT_EQ(camera.AxisZ, c.camera.AxisZ);
  EXPECT_FLOAT_EQ(Rock().Translation[0], c.translation[0]);
  EXPECT_FLOAT_EQ(Rock().Translation[1], c.translation[1]);
  EXPECT_FLOAT_EQ(Rock().Translation[2], c.translation[2]);
  EXPECT_EQ(Rock().Angle, c.angle);
  EXPECT_EQ(control.LastX, 110);
  EXPECT_EQ(control.LastY, 80);
}

CCamera Reset() {
  CCamera camera;
  ResetView(camera);
  return camera;
}

// Takes a plain function pointer, to which the lambdas below convert because they capture nothing.
// Each expected camera starts from the reset view, so a row names just the fields its rule
// changes.
CCamera With(void (*change)(CCamera&)) {
  CCamera camera = Reset();
  change(camera);
  return camera;
}

// One pixel moves the axis by 0.01, against the mouse in both directions: -20 px down gives AxisZ
// +0.2 and +10 px across gives AxisX -0.1.
const CCamera kAxisXZ = With([](CCamera& c) {
  c.AxisZ = 0.2f;
  c.AxisX = -0.1f;
});
// One pixel is 0.1 of distance: -7 + (-20 * 0.1) = -9.
const CCamera kDistance = With([](CCamera& c) { c.CamZ = -9.0f; });

// Rows with several keys or buttons pin the order of the rules. Ctrl with left wins over shift and
// over the right button, and alt with left wins over shift and both buttons. Alt with right has no
// rule of its own and ends at the plain distance rule.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CameraControlRule,
    ::testing::Values(
        RuleCase{"alt left: turn background", {.Alt = true, .Left = true}, Reset(), {}, 10, true},
        RuleCase{"ctrl left: axis x and z", {.Ctrl = true, .Left = true}, kAxisXZ, {}, 0, true},
        RuleCase{"ctrl both: axis x and z",
                 {.Ctrl = true, .Left = true, .Right = true},
                 kAxisXZ,
                 {},
                 0,
                 true},
        RuleCase{"shift ctrl left: axis x and z",
                 {.Shift = true, .Ctrl = true, .Left = true},
                 kAxisXZ,
                 {},
                 0,
                 true},
        RuleCase{"ctrl right: axis y",
                 {.Ctrl = true, .Right = true},
                 With([](CCamera& c) { c.AxisY = 0.2f; }),
                 {},
                 0,
                 true},
        RuleCase{"shift left: background x and z",
                 {.Shift = true, .Left = true},
                 Reset(),
                 {-0.1f, 0, 0.2f},
                 0,
                 true},
        RuleCase{"shift right: background y",
                 {.Shift = true, .Right = true},
                 Reset(),
                 {0, 0.2f, 0},
                 0,
                 true},
        RuleCase{"both: move camera",
                 {.Left = true, .Right = true},
                 With([](CCamera& c) {
                   // The camera starts at CamX 0.3 and CamY -0.4. At 0.01 per pixel, +10 px across
                   // adds 0.1 to CamX, and -20 px down adds 0.2 to CamY.
                   c.CamY = -0.2f;
                   c.CamX = 0.4f;
                 }),
                 {},
                 0,
                 true},
        RuleCase{"left: turn",
                 {.Left = true},
                 With([](CCamera& c) {
                   // Turning takes whole pixels, 145 + 10, while tilting takes half of them, 20 +
                   // (-20 / 2).
                   c.RotY = 155;
                   c.RotX = 10;
                 }),
                 {},
                 0,
                 true},
        RuleCase{"right: distance", {.Right = true}, kDistance, {}, 0, true},
        RuleCase{"alt right: distance", {.Alt = true, .Right = true}, kDistance, {}, 0, true},
        RuleCase{"alt shift both: background turns",
                 {.Shift = true, .Alt = true, .Left = true, .Right = true},
                 Reset(),
                 {},
                 10,
                 true},
        RuleCase{"middle alone: nothing", {}, Reset(), {}, 0, false},
        RuleCase{"keys alone: nothing",
                 {.Shift = true, .Alt = true, .Ctrl = true},
                 Reset(),
                 {},
                 0,
                 false}));

// 10 px * 2 * 0.1 = 2 nearer, so -7 becomes -5; with CamScale 1 it would be -6.
TEST_F(CameraControlTest, StepsScaleWithCamScale) {
  camera.CamScale = 2;
  control.Press(0, 0);
  control.Move(0, 10, {.Right = true});
  EXPECT_FLOAT_EQ(camera.CamZ, -5.0f);
}

TEST_F(CameraControlTest, StepsAreFormedInExtendedPrecisionAndRoundedOnce) {
  control.Press(0, 0);
  control.Move(8, 0, {.Left = true, .Right = true});
  // 0.3f + 0.08 rounds to 0.380000025f; adding 0.08f in float arithmetic
  // would give 0.379999995f.
  EXPECT_EQ(camera.CamX, 0.380000025f);
  // The two results are neighbouring floats, which EXPECT_FLOAT_EQ would take as equal, so both
  // checks compare exactly. This one shows that the chosen step does tell the two ways of rounding
  // apart.
  EXPECT_NE(camera.CamX, 0.3f + 8 * 1.0f * 0.01f);
}

// Presses are not counted: after two of them a single Release ends the drag. A move after that
// returns false and leaves even the last position at the press.
TEST_F(CameraControlTest, ReleasingEitherButtonEndsTheDrag) {
  control.Press(10, 10);  // left
  control.Press(10, 10);  // right as well
  control.Release();      // right again
  EXPECT_FALSE(control.MouseDown);
  EXPECT_FALSE(control.Move(40, 40, {.Left = true}));
  EXPECT_EQ(camera.RotY, start.RotY);
  EXPECT_EQ(control.LastX, 10) << "moves without a drag change nothing at all";

  // The new press sets the starting point again. Measured from the old one at 10, the turn would
  // be 35 degrees instead of 5.
  control.Press(40, 40);
  EXPECT_TRUE(control.Move(45, 40, {.Left = true}));
  EXPECT_EQ(camera.RotY, start.RotY + 5);
}

// The first move matches no rule but still stores 30 as the last x, so the second turns by 32 - 30
// = 2. Without that the view would jump by 32 once a button counts.
TEST_F(CameraControlTest, UnhandledMovesStillTrackThePosition) {
  control.Press(0, 0);
  EXPECT_FALSE(control.Move(30, 30, {}));
  EXPECT_TRUE(control.Move(32, 30, {.Left = true}));
  EXPECT_EQ(camera.RotY, start.RotY + 2) << "the step counts from the unhandled move";
}

// The drag adds its -7 px to each mesh's angle and leaves the axis alone, so the second mesh,
// given another axis here, must keep it.
TEST_F(CameraControlTest, BackgroundTurnsEveryMeshAboutItsOwnAxis) {
  background.Meshes.Emplace("TREE").Transformation.Axis = kAxisX;
  control.Press(0, 0);
  control.Move(-7, 0, {.Alt = true, .Left = true});
  EXPECT_EQ(background.Meshes[0].Transformation.Angle, -7.0f);
  EXPECT_EQ(background.Meshes[1].Transformation.Angle, -7.0f);
  EXPECT_EQ(background.Meshes[1].Transformation.Axis, kAxisX);
}

// A notch is 120 units and counts as 10 px, so 120 moves CamZ by 10 * 0.1 = 1, from -7 to -6, and
// -240 takes it back by 2 to -8. A turn of 0 changes nothing and asks for no repaint.
TEST_F(CameraControlTest, WheelNotchMovesLikeATenPixelDrag) {
  EXPECT_TRUE(control.Wheel(120));
  EXPECT_FLOAT_EQ(camera.CamZ, -6.0f) << "forward brings the scene nearer";
  EXPECT_TRUE(control.Wheel(-240));
  EXPECT_FLOAT_EQ(camera.CamZ, -8.0f);
  EXPECT_FALSE(control.Wheel(0));
  EXPECT_FALSE(control.MouseDown) << "the wheel needs no drag";
}

}  // namespace
