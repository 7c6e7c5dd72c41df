#pragma once
// An offscreen view with a freshly initialised renderer, small models made in
// code, and pixel checks against expected colours.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/ScriptedInteraction.h"
#include "model/Uni3d.h"
#include <optional>

#include "render/OffscreenView.h"

inline constexpr int kViewSize = 200;
// Channels may differ by this much from the exact expected value: float to
// byte conversion rounds either way.
inline constexpr int kColourTolerance = 2;

struct Rgb {
  int R, G, B;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.R << ", " << c.G << ", " << c.B << ')';
  }
};

inline constexpr Rgb kClearGreen{0, 77, 0};  // the initial clear colour 0.3 in green
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlue{0, 0, 255};

Rgb PixelAt(const CImage& image, int x, int y);
::testing::AssertionResult ColourNear(const CImage& image, int x, int y, Rgb expected,
                                      int tolerance = kColourTolerance);
// Pixels within the tolerance of `colour`.
int CountColour(const CImage& image, Rgb colour, int tolerance = kColourTolerance);

// An image of width x height pixels of one colour, fully opaque.
CImage SolidImage(uint32_t width, uint32_t height, Rgb colour);

// Appends an axis-aligned rectangle in the z = 0 plane facing +z, as two
// triangles; texture coordinate (0, 0) at its top-left corner.
void AddQuad(CMesh& mesh, float left, float bottom, float right, float top, int material);
// A model of one mesh per rectangle {left, bottom, right, top}, all material 0,
// with `materials` white materials.
C3DModel QuadModel(std::initializer_list<std::array<float, 4>> rectangles, int materials = 1);
// Appends a closed cube with outward faces, centred at `centre`.
void AddCube(CMesh& mesh, const Vec3& centre, float half, int material);

// What one frame changes in the fixture's view settings.
struct FrameOptions {
  std::optional<bool> Light{};  // none: as the settings have it, and no axis
  bool ShowAxis = true;         // with Light given
  bool Solid = false;
};

// The view, or null with the reason in `whyNot` when no offscreen context
// can be made.
std::unique_ptr<COffscreenView> OpenView(int width, int height, UserInteraction* ui,
                                         std::string& whyNot);
// For a SetUp: fails the test when there is no view, or skips it when the
// run says it has no OpenGL.
void RequireView(const COffscreenView* view, const std::string& whyNot);

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Looks straight down -z at the z = 0 plane, whose square [-1, 1]^2 then
  // exactly fills the view.
  void LookFromFront();
  // The pixel, top row first, where the front camera shows the point (x, y, 0).
  static int ColumnOf(float x) { return static_cast<int>((x + 1.0f) / 2.0f * kViewSize); }
  static int RowOf(float y) { return static_cast<int>((1.0f - y) / 2.0f * kViewSize); }
  // The colour the front camera shows at the point (x, y, 0) of `frame`.
  ::testing::AssertionResult ShowsAt(const CImage& frame, float x, float y, Rgb expected) {
    return ColourNear(frame, ColumnOf(x), RowOf(y), expected);
  }

  // Puts the models into the slots, as a load does.
  void Show(C3DModel vehicle, C3DModel background = C3DModel());
  // Paints one frame of the slots with the settings and the options, and
  // reads it back.
  CImage Paint(const FrameOptions& options, const MeshFlags& visible = {},
               const MeshFlags& selected = {});
  // Also applied at once, for tests that draw without Paint.
  void LightOff();

  ScriptedInteraction ui;
  std::string whyNoView;
  std::unique_ptr<COffscreenView> view = OpenView(kViewSize, kViewSize, &ui, whyNoView);
  COpenGL unused;  // stands in for the renderer where there is no view
  COpenGL& renderer = view ? view->Renderer : unused;
  // What the frames apply.
  ViewSettings settings;
  CLoadedSlot vehicleSlot{0};
  CLoadedSlot backgroundSlot{1};
};
