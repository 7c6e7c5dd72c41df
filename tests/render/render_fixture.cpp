/*
 * Builds small models and one-colour images, paints them through an offscreen view and compares
 * single pixels with expected colours. The view is opened while the fixture is constructed; SetUp
 * then fails or skips the test if there is none, Show fills the two slots, and Paint draws them
 * and returns the pixels. Quads and cubes are both put together by AddFace, which relies on
 * corners given counter-clockwise from outside, since back faces are culled. The view settings
 * live in the fixture from frame to frame, and Paint alters only a copy of them.
 */
#include "render_fixture.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "NoGl.h"

// Pixels are stored row by row with four bytes each, and the fourth, alpha, is ignored. In a frame
// 200 wide, pixel (110, 114) starts at (114 * 200 + 110) * 4 = 91640. The caller keeps x and y
// inside the image.
Rgb PixelAt(const CImage& image, int x, int y) {
  const size_t at = (static_cast<size_t>(y) * image.Width + static_cast<size_t>(x)) * 4;
  return {image.Pixels[at], image.Pixels[at + 1], image.Pixels[at + 2]};
}

::testing::AssertionResult ColourNear(const CImage& image, int x, int y, Rgb expected,
                                      int tolerance) {
  const Rgb actual = PixelAt(image, x, y);
  // Each channel is judged on its own and the limit is inclusive: an expected 77 with a tolerance
  // of 2 accepts 75 to 79.
  if (std::abs(actual.R - expected.R) <= tolerance &&
      std::abs(actual.G - expected.G) <= tolerance &&
      std::abs(actual.B - expected.B) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual
                                       << ", expected " << expected << " +-" << tolerance;
}

int CountColour(const CImage& image, Rgb colour, int tolerance) {
  int count = 0;
  for (uint32_t y = 0; y < image.Height; ++y) {
    for (uint32_t x = 0; x < image.Width; ++x) {
      // The assertion result converts to bool, so a mismatch is merely not counted and its message
      // is dropped.
      if (ColourNear(image, static_cast<int>(x), static_cast<int>(y), colour, tolerance)) ++count;
    }
  }
  return count;
}

CImage SolidImage(uint32_t width, uint32_t height, Rgb colour) {
  CImage image{width, height, {}};
  image.Pixels.reserve(static_cast<size_t>(width) * height * 4);
  // The product is taken in size_t, as the sides are 32-bit and large test pictures use a side of
  // 2^20. Channels must lie in 0 to 255, because the casts below keep only the low eight bits.
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    image.Pixels.insert(image.Pixels.end(),
                        {static_cast<uint8_t>(colour.R), static_cast<uint8_t>(colour.G),
                         static_cast<uint8_t>(colour.B), 255});
  }
  return image;
}

namespace {

// Four corners counter-clockwise seen from outside, with their texture
// coordinates; appended as two triangles.
void AddFace(CMesh& mesh, const std::array<Vec3, 4>& corners, const Vec3& normal, int material) {
  // The v coordinate is 0 at the two top corners. The first row of an uploaded picture lies at v =
  // 0, so the picture appears upright.
  static constexpr float kTexCoords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // Read before the vertices are added, so that the faces point at this call's own four. In a mesh
  // that already has one quad, first is 4 and the triangles are 4, 5, 6 and 4, 6, 7.
  const int first = mesh.Vertices.Count();
  for (size_t k = 0; k < 4; ++k) {
    CVertex& vertex = mesh.Vertices.Emplace();
    vertex.Position = corners[k];
    vertex.TexCoord = {kTexCoords[k][0], kTexCoords[k][1]};
    // Neighbouring faces share no vertices, so each side of a cube keeps its own flat normal.
    vertex.Normal = normal;
  }
  // Both triangles start at the same corner and keep the order of the four, so both face the same
  // way.
  mesh.Faces.Emplace(CFace{{first, first + 1, first + 2}, material});
  mesh.Faces.Emplace(CFace{{first, first + 2, first + 3}, material});
}

}  // namespace

void AddQuad(CMesh& mesh, float left, float bottom, float right, float top, int material) {
  AddFace(mesh,
          {Vec3{left, bottom, 0}, Vec3{right, bottom, 0}, Vec3{right, top, 0}, Vec3{left, top, 0}},
          {0, 0, 1}, material);
}

C3DModel QuadModel(std::initializer_list<std::array<float, 4>> rectangles, int materials) {
  C3DModel model;
  // The quads all use material 0, so a model made with no materials would have faces whose
  // material does not exist.
  for (int i = 0; i < materials; ++i) model.Materials.Emplace();
  int n = 0;
  for (const auto& r : rectangles) {
    AddQuad(model.Meshes.Emplace("QUAD" + std::to_string(n++)), r[0], r[1], r[2], r[3], 0);
  }
  return model;
}

// Adds six faces of four vertices, so 24 vertices and 12 triangles. Here c is the centre and h
// half the edge.
void AddCube(CMesh& mesh, const Vec3& c, float h, int material) {
  const float x0 = c[0] - h, x1 = c[0] + h, y0 = c[1] - h, y1 = c[1] + h, z0 = c[2] - h,
              z1 = c[2] + h;
  AddFace(mesh, {Vec3{x0, y0, z1}, Vec3{x1, y0, z1}, Vec3{x1, y1, z1}, Vec3{x0, y1, z1}}, {0, 0, 1},
          material);
  // Seen from behind, x runs from right to left, so this face starts at x1. Starting at x0 as the
  // front does would turn it inside out and have it culled.
  AddFace(mesh, {Vec3{x1, y0, z0}, Vec3{x0, y0, z0}, Vec3{x0, y1, z0}, Vec3{x1, y1, z0}},
          {0, 0, -1}, material);
  AddFace(mesh, {Vec3{x1, y0, z1}, Vec3{x1, y0, z0}, Vec3{x1, y1, z0}, Vec3{x1, y1, z1}}, {1, 0, 0},
          material);
  AddFace(mesh, {Vec3{x0, y0, z0}, Vec3{x0, y0, z1}, Vec3{x0, y1, z1}, Vec3{x0, y1, z0}},
          {-1, 0, 0}, material);
  AddFace(mesh, {Vec3{x0, y1, z1}, Vec3{x1, y1, z1}, Vec3{x1, y1, z0}, Vec3{x0, y1, z0}}, {0, 1, 0},
          material);
  AddFace(mesh, {Vec3{x0, y0, z0}, Vec3{x1, y0, z0}, Vec3{x1, y0, z1}, Vec3{x0, y0, z1}},
          {0, -1, 0}, material);
}

// Called from a member initialiser of the fixture, so the ui and the reason string must be
// declared before the view. The reason waits in whyNot until SetUp can report it; exceptions of
// other types pass through.
std::unique_ptr<COffscreenView> OpenView(int width, int height, UserInteraction* ui,
                                         std::string& whyNot) {
  try {
    return std::make_unique<COffscreenView>(width, height, ui);
  } catch (const OffscreenUnavailable& error) {
    whyNot = error.what();
  } catch (const OffscreenContextError& error) {
    whyNot = error.what();
  }
  return nullptr;
}

void RequireView(const COffscreenView* view, const std::string& whyNot) {
  if (view) return;
  if (RunsWithoutGl()) GTEST_SKIP() << kNoGlVariable << "=1: no offscreen context (" << whyNot << ")";
  FAIL() << "no offscreen context: " << whyNot << "; a run without OpenGL sets " << kNoGlVariable
         << "=1";
}

void RenderTest::SetUp() {
  RequireView(view.get(), whyNoView);
  // GTEST_SKIP and FAIL return only from RequireView, so SetUp has to stop by itself when there is
  // no view.
  if (!view) return;
  // The tests place their own camera.
  renderer.ResetCamera();
}

void RenderTest::LookFromFront() {
  // The reset clears any turn, shift or scale, so only the distance is left to set: 1 / tan(22.5
  // degrees) = 2.414.
  renderer.ResetCamera();
  // At this distance the 45-degree view spans exactly [-1, 1] at z = 0.
  renderer.CamZ = static_cast<float>(-1.0 / std::tan(std::numbers::pi / 8.0));
}

void RenderTest::Show(C3DModel vehicle, C3DModel background) {
  vehicleSlot.Model = std::move(vehicle);
  // Has to follow the assignment, since replacing the model alone does not tell the slot. The
  // background defaults to an empty model, so showing only a vehicle also removes the previous
  // background.
  vehicleSlot.ModelChanged();
  backgroundSlot.Model = std::move(background);
  backgroundSlot.ModelChanged();
}

CImage RenderTest::Paint(const FrameOptions& options, const MeshFlags& visible,
                         const MeshFlags& selected) {
  // A copy, so that the options of one frame do not carry over to the next.
  ViewSettings frame = settings;
  frame.Light = options.Light.value_or(settings.Light);
  // ShowAxis is true by default, yet Paint({}) leaves the axis out because Light is not given.
  // Otherwise its lines could cross the points that tests probe.
  frame.ShowAxis = options.ShowAxis && options.Light.has_value();
  frame.Solid = options.Solid;
  return view->Paint(vehicleSlot, backgroundSlot, frame, visible, selected);
}

void RenderTest::LightOff() {
  // Kept in the settings as well as applied, because each Paint starts from the settings and would
  // switch the light on again.
  settings.Light = false;
  ApplyViewSettings(renderer, settings);
}
