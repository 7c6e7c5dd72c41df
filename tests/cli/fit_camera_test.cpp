// Framing: every visible vertex, put through the view's transform and
// projection as the drawing sets them up, lands inside the picture with a
// small border, the picture is filled along one side and centred, and models
// too large or too small for the depth range are scaled into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <functional>

#include "DemoLoad.h"
#include "LoadRecorders.h"
#include "TempDir.h"
#include "cli/FitCamera.h"
#include "demo/VanModel.h"
#include "load/ObjectList.h"
#include "render/CameraControl.h"

namespace {

using Matrix = std::array<std::array<double, 4>, 4>;

// Checks FitCamera against a second calculation of the view, done in double precision and without
// OpenGL. ModelView builds a mesh's matrix from the camera and the mesh's placement, and Land puts
// the visible vertices through it and the perspective, keeping the extremes. The tests turn a
// camera, let FitCamera frame a model and then judge where the vertices land, or compare camera
// fields directly. Matrices are indexed by row and then column and act on column vectors, so the
// rightmost factor of a product applies first. ModelView and Land must follow the drawing's own
// transform and projection, or the results say nothing about the picture.
Matrix Identity() {
  Matrix m{};
  for (size_t i = 0; i < 4; ++i) m[i][i] = 1;
  return m;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  // The braces set every element to zero, which the sums below rely on.
  Matrix m{};
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j)
      for (size_t k = 0; k < 4; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

Matrix Translate(double x, double y, double z) {
  Matrix m = Identity();
  m[0][3] = x, m[1][3] = y, m[2][3] = z;
  return m;
}

Matrix Scale(double x, double y, double z) {
  Matrix m = Identity();
  m[0][0] = x, m[1][1] = y, m[2][2] = z;
  return m;
}

// glRotatef about one of the axes.
Matrix Rotate(double degrees, int axis) {
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  Matrix m = Identity();
  // The two axes that turn into each other, in cyclic order: y and z for X, z and x for Y, x and y
  // for Z. That order gives all three the same sense of rotation; 90 degrees about Z takes x to y.
  // Any other axis value would be treated as Z, so ModelView checks the axis first.
  const size_t p = axis == kAxisX ? 1 : axis == kAxisY ? 2 : 0;
  const size_t q = axis == kAxisX ? 2 : axis == kAxisY ? 0 : 1;
  m[p][p] = c, m[p][q] = -s, m[q][p] = s, m[q][q] = c;
  return m;
}

// The modelview matrix of a mesh as the frame's start and the mesh's placement build it.
Matrix ModelView(const CCamera& camera, const CTransformation& t) {
  const double s = camera.CamScale;
  // Read from the right, a vertex already placed by its mesh is shifted by the Axis offset,
  // scaled, turned about Z, Y and X and only then moved by CamX to CamZ. CamScale therefore scales
  // the Axis offset but not the camera's distance.
  Matrix m = Translate(camera.CamX, camera.CamY, camera.CamZ) * Rotate(camera.RotX, kAxisX) *
             Rotate(camera.RotY, kAxisY) * Rotate(camera.RotZ, kAxisZ) * Scale(s, s, s) *
             Translate(camera.AxisX, camera.AxisY, camera.AxisZ) *
             Translate(t.Translation[0], t.Translation[1], t.Translation[2]);
  if (t.Axis == kAxisX || t.Axis == kAxisY || t.Axis == kAxisZ) m = m * Rotate(t.Angle, t.Axis);
  // HorizontalScale stretches x and z but leaves the height: at 1.5, a box 2 wide and 1.5 high
  // becomes 3 wide and stays 1.5 high.
  return m * Scale(t.Scale * t.HorizontalScale, t.Scale, t.Scale * t.HorizontalScale);
}

// Where the visible vertices land: x and y in normalised device
// coordinates of gluPerspective(45, aspect, 0.1, 300), and the depth.
struct Landing {
  // The limits start inside out, so the first vertex replaces them all. With Points at 0 they hold
  // no result.
  double Left = 1e9, Right = -1e9, Bottom = 1e9, Top = -1e9;
  double Nearest = 1e9, Farthest = -1e9;
  size_t Points = 0;
};

Landing Land(const CCamera& camera, const C3DModel& model, const std::vector<uint8_t>& visible, int width,
             int height) {
  // The cotangent of half the 45 degree vertical angle, about 2.414.
  const double f = 1 / std::tan(22.5 * std::numbers::pi / 180);
  const double aspect = double(width) / height;
  Landing landing;
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    // A mesh without a flag counts as visible, so an empty list shows the whole model.
    if (static_cast<size_t>(i) < visible.size() && !visible[static_cast<size_t>(i)]) continue;
    const CMesh& mesh = model.Meshes[i];
    const Matrix m = ModelView(camera, mesh.Transformation);
    for (const CVertex& vertex : mesh.Vertices) {
      const auto& p = vertex.Position;
      double eye[3];
      for (size_t r = 0; r < 3; ++r)
        eye[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
      // The eye looks along negative z, so points in front have a positive depth. A point behind
      // would be mirrored by the division, but the test of Nearest rules that out.
      const double depth = -eye[2];
      const double x = f / aspect * eye[0] / depth, y = f * eye[1] / depth;
      landing.Left = std::min(landing.Left, x), landing.Right = std::max(landing.Right, x);
      landing.Bottom = std::min(landing.Bottom, y), landing.Top = std::max(landing.Top, y);
      landing.Nearest = std::min(landing.Nearest, depth);
      landing.Farthest = std::max(landing.Farthest, depth);
      ++landing.Points;
    }
  }
  return landing;
}

// A box of the given size with corners only, placed by `placement`.
void AddBox(C3DModel& model, const std::string& name, Vec3 low, Vec3 high,
            const CTransformation& placement = {}) {
  CMesh& mesh = model.Meshes.Emplace(name);
  // Each bit of the number picks the high or low end of one axis: corner 5, binary 101, is high x,
  // low y, high z.
  for (int corner = 0; corner < 8; ++corner)
    mesh.Vertices.Emplace().Position = {corner & 1 ? high[0] : low[0],
                                        corner & 2 ? high[1] : low[1],
                                        corner & 4 ? high[2] : low[2]};
  // The vertices stay unplaced; both FitCamera and Land have to apply the transformation
  // themselves.
  mesh.Transformation = placement;
}

C3DModel Box(float side) {
  C3DModel model;
  // For side 1000 this is 2000 wide, 1000 high and 4000 long, standing on y = 0 and centred in x
  // and z.
  AddBox(model, "BOX_H", {-side, 0, -2 * side}, {side, side, 2 * side});
  return model;
}

// Two boxes placed apart, one turned and stretched, the other scaled.
C3DModel PlacedBoxes() {
  C3DModel model;
  AddBox(model, "BODY_H", {-1, 0, -2}, {1, 1.5f, 2},
         {.Translation = {3, 1, -5}, .HorizontalScale = 1.5f, .Angle = 30, .Axis = kAxisY});
  AddBox(model, "ROOF_H", {0, 0, 0}, {1, 1, 1},
         {.Translation = {3, 2.5f, -5}, .Scale = 0.5f, .Angle = -90, .Axis = kAxisX});
  return model;
}

C3DModel DemoVan(bool trailer) {
  TempDir dir;
  WriteZipFile(dir.File("van.ar"), DemoVanEntries());
  CLoadedSlot slot(0);
  LoadDemo(dir.File("van.ar"), {.Trailer = trailer}, slot);
  // The slot ends with this function, so its model is moved out; a member is not moved by a plain
  // return.
  return std::move(slot.Model);
}

struct Turn {
  const char* Name;
  std::function<void(CCamera&)> Set;
};

// Each entry is applied to a newly constructed camera, so top and rolled change only the angles
// they name.
const Turn kTurns[] = {
    {"reset", ResetView},
    {"front", [](CCamera& camera) { camera.ResetCamera(); }},
    {"top", [](CCamera& camera) { camera.RotX = 90; }},
    {"rolled", [](CCamera& camera) { camera.RotX = -30, camera.RotY = 270, camera.RotZ = 10; }},
};

struct FitCase {
  const char* Name;
  std::function<C3DModel()> Model;
  int Width, Height;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.Name; }

class FitCameraTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCameraTest, FillsThePictureWithEveryVertexInView) {
  const FitCase& c = GetParam();
  const C3DModel model = c.Model();
  const std::vector<uint8_t> visible = InitialChecks(model);
  for (const Turn& turn : kTurns) {
    SCOPED_TRACE(turn.Name);
    CCamera camera;
    turn.Set(camera);
    // Kept to show that framing leaves the chosen turn as it was.
    const CCamera turned = camera;
    FitCamera(camera, model, visible, c.Width, c.Height);
    EXPECT_EQ(camera.RotX, turned.RotX);
    EXPECT_EQ(camera.RotY, turned.RotY);
    EXPECT_EQ(camera.RotZ, turned.RotZ);

    const Landing l = Land(camera, model, visible, c.Width, c.Height);
    ASSERT_GT(l.Points, 0u);
    // The picture runs from -1 to 1, so 0.96 leaves at least 2 percent of its width as border on
    // each side, about 2.6 of 128 pixels.
    EXPECT_GE(l.Left, -0.96);
    EXPECT_LE(l.Right, 0.96);
    EXPECT_GE(l.Bottom, -0.96);
    EXPECT_LE(l.Top, 0.96);
    // At least one direction must fill more than 94 percent of the picture; with the limits above,
    // that is between 94 and 96.
    EXPECT_GT(std::max(l.Right - l.Left, l.Top - l.Bottom), 2 * 0.94);
    // Opposite edges add up to zero when the model is centred, as with -0.95 and 0.95.
    EXPECT_NEAR(l.Left + l.Right, 0, 0.01);
    EXPECT_NEAR(l.Bottom + l.Top, 0, 0.01);
    // Outside the near and far planes at 0.1 and 300, vertices would be cut off even if they
    // landed inside the picture.
    EXPECT_GT(l.Nearest, 0.1);
    EXPECT_LT(l.Farthest, 300);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitCameraTest,
    ::testing::Values(FitCase{"van_square", [] { return DemoVan(false); }, 128, 128},
                      FitCase{"van_wide", [] { return DemoVan(false); }, 300, 120},
                      FitCase{"van_with_trailer_wide", [] { return DemoVan(true); }, 300, 120},
                      FitCase{"van_with_trailer_tall", [] { return DemoVan(true); }, 90, 200},
                      FitCase{"placed_boxes", PlacedBoxes, 800, 600},
                      FitCase{"one_pixel", PlacedBoxes, 1, 1},
                      FitCase{"large", [] { return Box(1000); }, 640, 480},
                      FitCase{"small", [] { return Box(0.001f); }, 640, 480}),
    [](const auto& info) { return std::string(info.param.Name); });

// Beyond the view's depth range the camera scales the model, not the distance.
TEST(FitCamera, ScalesModelsTooLargeOrTooSmallForTheDepthRange) {
  struct Case {
    float Side;
    bool Larger, Smaller;
  };
  // A box 4000 long cannot fit in front of the far plane at 300, and one 0.004 long would have to
  // be nearer than 0.1 to fill the picture. Side 1 fits as it is, so its scale must stay exactly
  // 1.
  for (const Case& c : {Case{1000, false, true}, Case{0.001f, true, false}, Case{1, false, false}}) {
    CCamera camera;
    ResetView(camera);
    FitCamera(camera, Box(c.Side), {}, 640, 480);
    EXPECT_EQ(camera.CamScale > 1, c.Larger) << c.Side;
    EXPECT_EQ(camera.CamScale < 1, c.Smaller) << c.Side;
  }
}

// Hidden meshes play no part; meshes past the end of the flags are visible.
TEST(FitCamera, FramesOnlyTheVisibleMeshes) {
  C3DModel model = PlacedBoxes();
  AddBox(model, "FAR_H", {100, 100, 100}, {101, 101, 101});
  CCamera alone, hidden, unflagged;
  for (CCamera* camera : {&alone, &hidden, &unflagged}) ResetView(*camera);
  FitCamera(alone, PlacedBoxes(), {}, 400, 300);
  // The third flag hides the far box; the next call leaves that flag out, which makes the box
  // visible.
  FitCamera(hidden, model, {1, 1, 0}, 400, 300);
  FitCamera(unflagged, model, {1, 1}, 400, 300);
  // Exact equality, because a hidden mesh must not enter the calculation at all.
  EXPECT_EQ(hidden.CamZ, alone.CamZ);
  EXPECT_EQ(hidden.AxisX, alone.AxisX);
  EXPECT_NE(unflagged.AxisX, alone.AxisX);
  // A smaller CamZ is farther back, as the larger group needs.
  EXPECT_LT(unflagged.CamZ, alone.CamZ);
}

TEST(FitCamera, NothingVisibleLeavesTheCamera) {
  C3DModel empty;
  empty.Meshes.Emplace("EMPTY_H");
  const C3DModel boxes = PlacedBoxes();
  // Two ways to have nothing to frame: every mesh hidden, or a visible mesh without vertices.
  const std::pair<const C3DModel*, std::vector<uint8_t>> cases[] = {{&boxes, {0, 0}}, {&empty, {}}};
  for (const auto& [model, visible] : cases) {
    CCamera camera;
    ResetView(camera);
    const CCamera before = camera;
    FitCamera(camera, *model, visible, 400, 300);
    EXPECT_EQ(camera.CamX, before.CamX);
    EXPECT_EQ(camera.CamZ, before.CamZ);
    EXPECT_EQ(camera.AxisX, before.AxisX);
    EXPECT_EQ(camera.CamScale, before.CamScale);
  }
}

}  // namespace
