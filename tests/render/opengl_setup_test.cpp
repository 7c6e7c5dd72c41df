// The renderer's set-up: the state after InitGL, the first frame, the
// projection after a resize and the texture store, its uploads and clears.

#include <GL/gl.h>

#include <cmath>
#include <set>

#include "render/CameraControl.h"
#include "render_fixture.h"

namespace {

using OpenglSetup = RenderTest;

// No frame is painted before these queries, so they show what set-up left behind and not what a
// frame switched on.
TEST_F(OpenglSetup, InitGlSetsDepthCullingBlendingLightAndTheStore) {
  GLint value = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &value);
  EXPECT_EQ(value, GL_LEQUAL);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  glGetIntegerv(GL_CULL_FACE_MODE, &value);
  EXPECT_EQ(value, GL_BACK);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  glGetIntegerv(GL_BLEND_SRC, &value);
  EXPECT_EQ(value, GL_SRC_ALPHA);
  glGetIntegerv(GL_BLEND_DST, &value);
  EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  // While this is off, the GL takes the lit colour from the material and ignores glColor, so a
  // colour set per object cannot show through the light.
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));

  GLfloat colour[4];
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, colour);
  // Copying the four floats into vectors lets one failure print the whole colour. The comparison
  // is exact, without a tolerance.
  EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{0.5f, 1, 1, 1}));
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, colour);
  EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 0.95f, 1, 1}));

  std::set<uint32_t> names;
  // A set drops repeats, so two slots of 500 names each reach 1000 only when no name is shared
  // between them or used twice within one.
  for (const auto& slot : renderer.Textures) names.insert(slot.begin(), slot.end());
  EXPECT_EQ(names.size(), 1000u) << "every name of the two slots is distinct";
  EXPECT_EQ(names.count(0), 0u) << "0 is no texture name";
  // The GL keeps an error flag until someone reads it, so an error raised earlier than these
  // queries can surface here too.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OpenglSetup, FirstFrameShowsTheResetCameraOnTheClearColour) {
  // SetUp has already called ResetCamera, so the values below must come from ResetView overwriting
  // that camera.
  ResetView(renderer);
  EXPECT_EQ(renderer.RotX, 20.0f);
  EXPECT_EQ(renderer.RotY, 145.0f);
  EXPECT_EQ(renderer.RotZ, 0.0f);
  EXPECT_EQ(renderer.CamScale, 1.0f);
  EXPECT_EQ(renderer.CamX, 0.3f);
  EXPECT_EQ(renderer.CamY, -0.4f);
  EXPECT_EQ(renderer.CamZ, -7.0f);
  EXPECT_EQ(renderer.AxisX, 0.0f);
  EXPECT_EQ(renderer.AxisY, 0.0f);
  EXPECT_EQ(renderer.AxisZ, 0.0f);

  // A small cube at the origin, lit as at start-up.
  C3DModel vehicle;
  // Half-size 0.1 gives an edge of 0.2, which is about 0.2 * 2.414 / 7 * 100 = 7 pixels at this
  // distance. That covers the probe at (110, 114) but cannot reach the centre, 17 pixels away.
  AddCube(vehicle.Meshes.Emplace("CUBE"), {0, 0, 0}, 0.1f, -1);
  Show(std::move(vehicle));
  const CImage frame = Paint({});

  // The origin lies at eye (0.3, -0.4, -7): 2.414 * 0.3 / 7 and 2.414 * 0.4 / 7
  // of the half view right of and below the centre, about pixel (110, 114).
  EXPECT_FALSE(ColourNear(frame, 110, 114, kClearGreen, 20)) << "the cube is there";
  EXPECT_TRUE(ColourNear(frame, kViewSize / 2, kViewSize / 2, kClearGreen))
      << "the constructor's camera would put the cube in the centre";
  EXPECT_TRUE(ColourNear(frame, 0, 0, kClearGreen));
  EXPECT_TRUE(ColourNear(frame, kViewSize - 1, kViewSize - 1, kClearGreen));
}

// The aspect is the expected width over height, with a height of 0 counted as 1. The stream
// operator lets a failing case print as its size.
struct ResizeCase {
  int width, height;
  double aspect;
  friend std::ostream& operator<<(std::ostream& out, const ResizeCase& c) {
    return out << c.width << " x " << c.height;
  }
};

class OpenglResize : public RenderTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(OpenglResize, SetsViewportAndA45DegreePerspective) {
  const ResizeCase& c = GetParam();
  // The context is kept at least one pixel each way while the renderer gets the raw size: for 640
  // x 0 the context becomes 640 x 1 and the renderer has to cope with the 0 itself.
  view->Context.Resize(std::max(c.width, 1), std::max(c.height, 1));
  renderer.Resize(c.width, c.height);

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Elements 2 and 3 are the viewport's width and height. At 640 x 0 a viewport of height 0 is
  // expected; only the projection counts the height as 1.
  EXPECT_EQ(viewport[2], c.width);
  EXPECT_EQ(viewport[3], c.height);

  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // Dividing the width by a height of 0 would leave an infinity or a NaN in the matrix, which the
  // tolerance checks below would explain less clearly.
  for (const float value : m) EXPECT_TRUE(std::isfinite(value));
  // Half of 45 degrees gives f = 1 / tan(22.5) = 2.414. The matrix is stored column by column,
  // with f at 5 and f / aspect at 0, so their quotient is the aspect: for 800 x 600, 2.4142 /
  // 1.8107 = 1.3333.
  const double f = 1.0 / std::tan(22.5 * std::numbers::pi / 180.0);
  EXPECT_NEAR(m[5], f, 1e-5);
  EXPECT_NEAR(m[5] / m[0], c.aspect, 1e-4);
  EXPECT_NEAR(m[10], (300.0 + 0.1) / (0.1 - 300.0), 1e-5) << "near 0.1, far 300";
  EXPECT_NEAR(m[14], 2 * 300.0 * 0.1 / (0.1 - 300.0), 1e-5);

  GLint mode = 0;
  // Setting the projection switches the matrix mode. If it stayed there, later translations and
  // turns meant for the models would change the projection instead.
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OpenglResize,
                         ::testing::Values(ResizeCase{800, 600, 4.0 / 3.0},
                                           ResizeCase{200, 200, 1.0}, ResizeCase{300, 600, 0.5},
                                           // A panel of no height draws as one pixel high.
                                           ResizeCase{640, 0, 640.0}));

// A mesh's placement as one matrix is what the GL makes of the placement's
// steps: translate, turn about the axis, scale uniformly, then horizontally.
TEST_F(OpenglSetup, PlacementMatrixIsTheGlsOwnComposition) {
  // Indexed by the axis number, so the x axis sits at 1. Entry 0 only fills the place of "no
  // axis"; the range check below keeps it from being read.
  const std::array<float, 3> axes[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const CTransformation t : {CTransformation{}, CTransformation{{1, -2, 3}, 1.5f, 0.5f, 37, kAxisX},
                                  CTransformation{{0, 4, 0}, 2, 1, -123.5f, kAxisY},
                                  CTransformation{{-7, 0, 2}, 1, 3, 270, kAxisZ},
                                  CTransformation{{1, 1, 1}, 1, 1, 45, 0}}) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The GL multiplies each new matrix on the right, so a vertex meets these calls in reverse
    // order: the horizontal scale first, the translation last.
    glTranslatef(t.Translation[0], t.Translation[1], t.Translation[2]);
    // The last case has axis 0 with an angle of 45 and must come out unturned, so glRotatef is
    // left out for it.
    if (t.Axis >= kAxisX && t.Axis <= kAxisZ) {
      const auto& axis = axes[t.Axis];
      glRotatef(t.Angle, axis[0], axis[1], axis[2]);
    }
    glScalef(t.Scale, t.Scale, t.Scale);
    glScalef(t.HorizontalScale, 1.0f, t.HorizontalScale);
    GLfloat expected[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, expected);
    const Matrix4 matrix = PlacementMatrix(t);
    // Both matrices must use the GL's column order. In the second case, for example, the
    // translation 1, -2, 3 has to stand in elements 12 to 14.
    for (size_t k = 0; k < 16; ++k)
      EXPECT_NEAR(matrix[k], expected[k], 1e-6f) << "axis " << t.Axis << ", element " << k;
  }
}

// Material 0 of the vehicle starts red; then one upload is tried, and the
// quad shows whether it replaced the picture.
struct UploadCase {
  const char* what;
  int index;
  CImage image;
  // The colour expected afterwards: that of the new picture if the store takes it, red if the
  // first picture stays.
  Rgb shown;
  friend std::ostream& operator<<(std::ostream& out, const UploadCase& c) { return out << c.what; }
};

class OpenglUpload : public RenderTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(OpenglUpload, ReplacesOnlyPicturesTheStoreCanTake) {
  const UploadCase& c = GetParam();
  LookFromFront();
  LightOff();
  Show(QuadModel({{-1, -1, 1, 1}}));
  vehicleSlot.Upload(0, SolidImage(4, 4, kRed));
  // An ASSERT, because a case that expects red proves nothing unless the red picture was showing
  // before the second upload.
  ASSERT_TRUE(ShowsAt(Paint({}), 0, 0, kRed));
  vehicleSlot.Upload(c.index, c.image);
  EXPECT_TRUE(ShowsAt(Paint({}), 0, 0, c.shown));
  // Handing the GL a texture beyond its size limit raises an error, so the oversized cases must
  // not leave one behind.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Still claims 4 x 4 pixels, which need 64 bytes, but holds 60. Copying by width and height alone
// would read past the end of the buffer.
CImage ShortImage() {
  CImage image = SolidImage(4, 4, kBlue);
  image.Pixels.resize(image.Pixels.size() - 4);
  return image;
}

// Index 1 is valid but no face uses it, so red stays; 500 is the first index past a slot's end.
// The oversized pictures are 1048576 pixels long on one side only, which keeps them at 4 MB in
// memory.
INSTANTIATE_TEST_SUITE_P(
    Pictures, OpenglUpload,
    ::testing::Values(UploadCase{"replaced", 0, SolidImage(4, 4, kBlue), kBlue},
                      UploadCase{"not a power of two", 0, SolidImage(3, 5, kBlue), kBlue},
                      UploadCase{"other index", 1, SolidImage(4, 4, kBlue), kRed},
                      UploadCase{"index 500", 500, SolidImage(4, 4, kBlue), kRed},
                      UploadCase{"negative index", -1, SolidImage(4, 4, kBlue), kRed},
                      UploadCase{"wider than GL allows", 0, SolidImage(1u << 20, 1, kBlue), kRed},
                      UploadCase{"taller than GL allows", 0, SolidImage(1, 1u << 20, kBlue), kRed},
                      UploadCase{"short pixel buffer", 0, ShortImage(), kRed}));

// A vehicle and a background quad side by side, each slot with its own
// picture; emptying one slot leaves its quad in the material's white.
TEST_F(OpenglSetup, EmptyingASlotsPicturesLeavesTheOtherSlot) {
  LookFromFront();
  LightOff();
  // The vehicle is the right quad, probed at x = 0.5, and the background the left one, probed at x
  // = -0.5. Both use material 0, so only the slot tells their pictures apart.
  Show(QuadModel({{0.1f, -0.4f, 0.9f, 0.4f}}), QuadModel({{-0.9f, -0.4f, -0.1f, 0.4f}}));
  vehicleSlot.Upload(0, SolidImage(4, 4, kRed));
  backgroundSlot.Upload(0, SolidImage(4, 4, kBlue));
  ASSERT_TRUE(ShowsAt(Paint({}), -0.5f, 0, kBlue));

  backgroundSlot.ClearPictures();
  const CImage cleared = Paint({});
  EXPECT_TRUE(ShowsAt(cleared, 0.5f, 0, kRed));
  EXPECT_TRUE(ShowsAt(cleared, -0.5f, 0, kWhite));

  // The emptied slot must take a picture again, and the count below must still find 1000 distinct
  // names, none lost or repeated by the clearing.
  backgroundSlot.Upload(0, SolidImage(4, 4, kBlue));
  EXPECT_TRUE(ShowsAt(Paint({}), -0.5f, 0, kBlue));
  std::set<uint32_t> names;
  for (const auto& slot : renderer.Textures) names.insert(slot.begin(), slot.end());
  EXPECT_EQ(names.size(), 1000u);
  EXPECT_EQ(names.count(0), 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
