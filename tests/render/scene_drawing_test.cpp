// Frames drawn offscreen and read back: textures, visibility, highlight,
// axis, background, placement, and faces that point at nothing.

#include <GL/gl.h>

#include <chrono>
#include <string>

#include "render/CameraControl.h"
#include "render_fixture.h"

namespace {

constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kGreen{0, 255, 0};

using SceneDrawing = RenderTest;

TEST_F(SceneDrawing, TexturedQuadShowsItsTopRowAtTheTop) {
  LookFromFront();
  LightOff();
  CImage picture = SolidImage(2, 2, kRed);  // top row red, green; bottom row blue, white
  // Four bytes per pixel, with the top row first. Four different colours reveal a picture that is
  // upside down, mirrored or both.
  const uint8_t rows[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  picture.Pixels.assign(std::begin(rows), std::end(rows));
  Show(QuadModel({{-0.5f, -0.5f, 0.5f, 0.5f}}));
  vehicleSlot.Upload(0, picture);

  const CImage frame = Paint({});
  // The quad covers columns 50 to 150, so each pixel of the picture is 50 wide. The probes at
  // columns 75 and 125 fall in the middle of a colour, away from the borders where two could mix.
  EXPECT_TRUE(ShowsAt(frame, -0.25f, 0.25f, kRed));
  EXPECT_TRUE(ShowsAt(frame, 0.25f, 0.25f, kGreen));
  EXPECT_TRUE(ShowsAt(frame, -0.25f, -0.25f, kBlue));
  EXPECT_TRUE(ShowsAt(frame, 0.25f, -0.25f, kWhite));
  EXPECT_TRUE(ShowsAt(frame, 0.75f, 0.75f, kClearGreen));
}

// Two objects side by side, drawn with the light off under the object list's flags.
struct ListCase {
  const char* what;
  // One flag per mesh in the model's order, so the first belongs to the left quad.
  MeshFlags visible, selected;
  Rgb left, right;
  friend std::ostream& operator<<(std::ostream& out, const ListCase& c) { return out << c.what; }
};

class SceneObjectList : public RenderTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SceneObjectList, HidesUncheckedAndHighlightsSelectedObjects) {
  const ListCase& c = GetParam();
  LookFromFront();
  LightOff();
  Show(QuadModel({{-0.9f, -0.4f, -0.1f, 0.4f}, {0.1f, -0.4f, 0.9f, 0.4f}}));
  const CImage frame = Paint({}, c.visible, c.selected);
  EXPECT_TRUE(ShowsAt(frame, -0.5f, 0, c.left));
  EXPECT_TRUE(ShowsAt(frame, 0.5f, 0, c.right));
}

// An unchecked object leaves the clear colour and a selected one turns red. With "one item,
// selected" the lists end after the left quad, so the right one has no flags and is drawn as plain
// white.
INSTANTIATE_TEST_SUITE_P(
    Flags, SceneObjectList,
    ::testing::Values(ListCase{"all checked", {1, 1}, {0, 0}, kWhite, kWhite},
                      ListCase{"right unchecked", {1, 0}, {0, 0}, kWhite, kClearGreen},
                      ListCase{"right selected", {1, 1}, {0, 1}, kWhite, kRed},
                      ListCase{"hidden beats selected", {0, 1}, {1, 0}, kClearGreen, kWhite},
                      // Objects beyond the list's items are drawn, unselected.
                      ListCase{"no items", {}, {}, kWhite, kWhite},
                      ListCase{"one item, unchecked", {0}, {0}, kClearGreen, kWhite},
                      ListCase{"one item, selected", {1}, {1}, kRed, kWhite}));

TEST_F(SceneDrawing, HighlightDoesNotShowWithTheLightOn) {
  LookFromFront();
  // LightOff is not called here, so both frames are lit from the fixture's default settings.
  Show(QuadModel({{-0.9f, -0.4f, -0.1f, 0.4f}, {0.1f, -0.4f, 0.9f, 0.4f}}));
  const CImage plain = Paint({}, {1, 1}, {0, 0});
  const CImage selected = Paint({}, {1, 1}, {1, 1});
  // Two frames without any object would be equal as well, so the comparison below means something
  // only once the quad is known to show.
  EXPECT_FALSE(ShowsAt(plain, 0.5f, 0, kClearGreen)) << "the object is drawn";
  // Compares every byte with no tolerance: selecting both objects may not change a single pixel.
  EXPECT_EQ(plain.Pixels, selected.Pixels);
}

// The two switches and whether the axis is expected for them; the stream operator names a failing
// case by its switches.
struct AxisCase {
  bool light, showAxis, drawn;
  friend std::ostream& operator<<(std::ostream& out, const AxisCase& c) {
    return out << "light " << (c.light ? "on" : "off") << ", box "
               << (c.showAxis ? "checked" : "unchecked");
  }
};

class SceneAxis : public RenderTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(SceneAxis, IsDrawnOnlyWithTheLightOffAndTheBoxChecked) {
  const AxisCase& c = GetParam();
  // Looks from an angle. From straight ahead the z axis would point at the viewer and show hardly
  // any of its colour.
  ResetView(renderer);
  ApplyViewSettings(renderer, {.Light = c.light});
  // Light has to be given even though it was just applied, because without it the fixture leaves
  // the axis out whatever ShowAxis says. No model is shown, so every pixel that is not the clear
  // colour comes from the axis.
  const CImage frame = Paint({.Light = c.light, .ShowAxis = c.showAxis});
  if (c.drawn) {
    // Lower bounds rather than exact counts, since the number of pixels a thin line covers depends
    // on how it is rasterised.
    EXPECT_GT(CountColour(frame, kRed), 20);
    EXPECT_GT(CountColour(frame, kWhite), 100) << "the cube";
    EXPECT_GT(CountColour(frame, kGreen), 20);
    EXPECT_GT(CountColour(frame, kBlue), 20);
  } else {
    // All 200 * 200 = 40000 pixels must keep the clear colour, so even a stray dot of the axis
    // fails the test.
    EXPECT_EQ(CountColour(frame, kClearGreen), kViewSize * kViewSize);
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, SceneAxis,
                         ::testing::Values(AxisCase{false, true, true}, AxisCase{true, true, false},
                                           AxisCase{false, false, false},
                                           AxisCase{true, false, false}));

TEST_F(SceneDrawing, AxisMarksTheCentreOfRotationNotTheShiftedModels) {
  LookFromFront();
  LightOff();
  // Shifts the models by 0.5 along x, so the quad from -0.1 to 0.1 lands at 0.4 to 0.6: the probe
  // at 0.5 hits it and the one at 0 does not.
  renderer.AxisX = 0.5f;
  // The quad lies wholly below y = 0, so the line of the x axis cannot cover the points probed on
  // it.
  Show(QuadModel({{-0.1f, -0.2f, 0.1f, -0.1f}}));
  const CImage frame = Paint({.Light = false});
  EXPECT_TRUE(ShowsAt(frame, 0.5f, -0.15f, kWhite)) << "the model moved with the offset";
  EXPECT_TRUE(ShowsAt(frame, 0.0f, -0.15f, kClearGreen));
  // The x axis runs along the boundary of two rows.
  const int column = ColumnOf(0.2f);
  // RowOf(0) is 100 and the line y = 0 is the edge between rows 99 and 100, so either may hold it.
  // At x = 0.2 an axis that had moved with the models to 0.5 would not be found.
  EXPECT_TRUE(ColourNear(frame, column, RowOf(0), kRed) ||
              ColourNear(frame, column, RowOf(0) - 1, kRed))
      << "the x axis starts at the centre of rotation";
}

TEST_F(SceneDrawing, SolidBackgroundHidesTheBackgroundModelOnly) {
  LookFromFront();
  LightOff();
  // The vehicle stands on the right and the background on the left, apart from each other, so each
  // probe sees one slot only.
  Show(QuadModel({{0.1f, -0.4f, 0.9f, 0.4f}}), QuadModel({{-0.9f, -0.4f, -0.1f, 0.4f}}));
  // Each slot has its own pictures.
  vehicleSlot.Upload(0, SolidImage(1, 1, kBlue));
  backgroundSlot.Upload(0, SolidImage(1, 1, kYellow));

  const CImage open = Paint({});
  EXPECT_TRUE(ShowsAt(open, -0.5f, 0, kYellow));
  EXPECT_TRUE(ShowsAt(open, 0.5f, 0, kBlue));
  const CImage solid = Paint({.Solid = true});
  // The clear colour and not yellow: the background model is left out of the frame, while the
  // vehicle keeps its picture.
  EXPECT_TRUE(ShowsAt(solid, -0.5f, 0, kClearGreen));
  EXPECT_TRUE(ShowsAt(solid, 0.5f, 0, kBlue));
}

// What the front camera shows at one point of the z = 0 plane.
struct Probe {
  // In units of the plane, where the view runs from -1 to 1 with y upwards, not in pixels.
  float x, y;
  Rgb colour;
};

// A bar from (0, -0.05) to (0.5, 0.05), facing the viewer, under one placement.
struct PlacementCase {
  const char* what;
  CTransformation placement;
  // Where the bar is expected to show, the first point lies on it and the second where a missing
  // or wrong step would put it. In the culled cases both points expect the clear colour.
  Probe first, second;
  friend std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << c.what;
  }
};

class SceneMeshPlacement : public RenderTest,
                           public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SceneMeshPlacement, ScalesHorizontallyThenUniformlyThenTurnsThenMoves) {
  const PlacementCase& c = GetParam();
  LookFromFront();
  LightOff();
  C3DModel vehicle = QuadModel({{0, -0.05f, 0.5f, 0.05f}});
  // Set before Show, which moves the model into the slot and reports the change.
  vehicle.Meshes[0].Transformation = c.placement;
  Show(std::move(vehicle));
  const CImage frame = Paint({});
  for (const Probe& probe : {c.first, c.second}) {
    EXPECT_TRUE(ShowsAt(frame, probe.x, probe.y, probe.colour));
  }
}

// Fills the transformation by position. The two scales are both floats, horizontal first, so
// swapping them would compile and quietly place the bar elsewhere.
CTransformation Placement(Vec3 translation, float horizontal, float scale, float angle, int axis) {
  return {translation, horizontal, scale, angle, axis};
}

// The bar's material has no picture and the light is off, so it shows as plain white; everywhere
// else the clear colour remains.
constexpr Rgb kBar = kWhite;
constexpr Rgb kNone = kClearGreen;

// A scale of 1.6 stretches the bar to x = 0.8 and its half height from 0.05 to 0.08, so 0.75 is
// hit and y = 0.1 missed. "Wider only" keeps the half height at 0.05, so y = 0.07 must be clear.
// In "turned, then moved" the point (0.4, 0) goes to (0, 0.4) and then to (0.5, 0.4); moving first
// would have put it at (0, 0.9).
INSTANTIATE_TEST_SUITE_P(Transformations, SceneMeshPlacement,
                         ::testing::Values(
                             PlacementCase{
                                 "identity", CTransformation{}, {0.4f, 0, kBar}, {0.6f, 0, kNone}},
                             PlacementCase{"moved",
                                           Placement({0, 0.5f, 0}, 1, 1, 0, kAxisY),
                                           {0.4f, 0.5f, kBar},
                                           {0.4f, 0, kNone}},
                             PlacementCase{"scaled",
                                           Placement({0, 0, 0}, 1, 1.6f, 0, kAxisY),
                                           {0.75f, 0, kBar},
                                           {0.4f, 0.1f, kNone}},
                             PlacementCase{"wider only",
                                           Placement({0, 0, 0}, 1.6f, 1, 0, kAxisY),
                                           {0.75f, 0, kBar},
                                           {0.4f, 0.07f, kNone}},
                             PlacementCase{"turned about z",
                                           Placement({0, 0, 0}, 1, 1, 90, kAxisZ),
                                           {0, 0.4f, kBar},
                                           {0.4f, 0, kNone}},
                             PlacementCase{"half a turn about z",
                                           Placement({0, 0, 0}, 1, 1, 180, kAxisZ),
                                           {-0.4f, 0, kBar},
                                           {0.4f, 0, kNone}},
                             PlacementCase{"turned, then moved",
                                           Placement({0.5f, 0, 0}, 1, 1, 90, kAxisZ),
                                           {0.5f, 0.4f, kBar},
                                           {0.2f, 0, kNone}},
                             // Half a turn about x or y shows the back, which is culled.
                             PlacementCase{"half a turn about x",
                                           Placement({0, 0, 0}, 1, 1, 180, kAxisX),
                                           {0.4f, 0, kNone},
                                           {-0.4f, 0, kNone}},
                             PlacementCase{"half a turn about y",
                                           Placement({0.7f, 0, 0}, 1, 1, 180, kAxisY),
                                           {0.45f, 0, kNone},
                                           {-0.4f, 0, kNone}},
                             PlacementCase{"no such axis: no turn",
                                           Placement({0, 0, 0}, 1, 1, 90, 0),
                                           {0.4f, 0, kBar},
                                           {0, 0.4f, kNone}}));

// The camera turns and moves every model; the same bar as above.
struct CameraCase {
  const char* what;
  // A plain function pointer, which the lambdas below convert to because they capture nothing. The
  // renderer itself is passed as the camera, so they write straight into the values it draws with.
  void (*set)(CCamera&);
  Probe first, second;
  friend std::ostream& operator<<(std::ostream& out, const CameraCase& c) { return out << c.what; }
};

class SceneCamera : public RenderTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(SceneCamera, PlacesTheModels) {
  const CameraCase& c = GetParam();
  LookFromFront();
  LightOff();
  // Comes after LookFromFront, whose reset would otherwise wipe out the value under test.
  c.set(renderer);
  Show(QuadModel({{0, -0.05f, 0.5f, 0.05f}}));
  const CImage frame = Paint({});
  for (const Probe& probe : {c.first, c.second}) {
    EXPECT_TRUE(ShowsAt(frame, probe.x, probe.y, probe.colour));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, SceneCamera,
    ::testing::Values(
        CameraCase{"CamX", [](CCamera& c) { c.CamX = -0.6f; }, {-0.2f, 0, kBar}, {0.4f, 0, kNone}},
        CameraCase{"CamY", [](CCamera& c) { c.CamY = 0.5f; }, {0.4f, 0.5f, kBar}, {0.4f, 0, kNone}},
        CameraCase{"RotZ", [](CCamera& c) { c.RotZ = 90; }, {0, 0.4f, kBar}, {0.4f, 0, kNone}},
        // The view moves after the turn, the models against the axis before it.
        CameraCase{"CamX with RotZ",
                   [](CCamera& c) {
                     // The turn stands the bar on x = 0 from y = 0 to 0.5, and the move then
                     // carries it to x = 0.5, through (0.5, 0.3). Moving first would leave it on x
                     // = 0 from y = 0.5 to 1, where the second probe at (0, 0.6) would find it.
                     c.CamX = 0.5f;
                     c.RotZ = 90;
                   },
                   {0.5f, 0.3f, kBar},
                   {0, 0.6f, kNone}},
        CameraCase{"AxisX with RotZ",
                   [](CCamera& c) {
                     // Here the shift comes first: the bar reaches from x = 0.5 to 1, and the
                     // quarter turn then stands it on x = 0 from y = 0.5 to 1, through (0, 0.7).
                     c.AxisX = 0.5f;
                     c.RotZ = 90;
                   },
                   {0, 0.7f, kBar},
                   {0.7f, 0, kNone}},
        CameraCase{"CamScale",
                   [](CCamera& c) { c.CamScale = 1.6f; },
                   {0.75f, 0, kBar},
                   {0.4f, 0.1f, kNone}},
        CameraCase{
            "AxisY", [](CCamera& c) { c.AxisY = -0.5f; }, {0.4f, -0.5f, kBar}, {0.4f, 0, kNone}}));

// Two quarter turns about different axes do not commute, so the end position tells which one came
// first.
TEST_F(SceneDrawing, CameraTurnsAboutYBeforeX) {
  LookFromFront();
  LightOff();
  // The bar lies flat along x, facing up.
  C3DModel vehicle = QuadModel({{0, -0.05f, 0.5f, 0.05f}});
  vehicle.Meshes[0].Transformation = Placement({0, 0, 0}, 1, 1, -90, kAxisX);
  renderer.RotY = 90;  // points it away from the viewer
  renderer.RotX = 90;  // then raises it, facing the viewer
  Show(std::move(vehicle));
  const CImage frame = Paint({});
  // With the turns swapped, the bar would first face the viewer along x and then swing away
  // edge-on, leaving nothing at (0, 0.4).
  EXPECT_TRUE(ShowsAt(frame, 0, 0.4f, kBar));
  EXPECT_TRUE(ShowsAt(frame, 0.4f, 0, kNone));
}

// Mesh BODY_H has five vertices; one face points at `index`.
class SceneOutsideIndex : public RenderTest, public ::testing::WithParamInterface<int> {};

// A quad whose mesh BODY_H has a fifth vertex and a face pointing at `index`.
C3DModel WithOutsideIndex(int index) {
  C3DModel model = QuadModel({{-0.5f, -0.5f, 0.5f, 0.5f}});
  CMesh& mesh = model.Meshes[0];
  mesh.SetName("BODY_H");
  // Raises the vertex count to 5 without being used by a sound face, so the count in the message
  // differs from the quad's four corners.
  mesh.Vertices.Emplace();
  // Added after the quad's two sound faces, with its first two indices valid, so the third alone
  // decides whether it is skipped.
  mesh.Faces.Emplace(CFace{{0, 1, index}, 0});
  return model;
}

TEST_P(SceneOutsideIndex, IsReportedOncePerLoadAndSkipped) {
  const int index = GetParam();
  LookFromFront();
  LightOff();
  Show(WithOutsideIndex(index));
  // Compared as a whole string, so any change to the renderer's wording has to be made here as
  // well. The 5 is the mesh's vertex count.
  const std::string message =
      "Object:BODY_H vertex index of bound " + std::to_string(index) + " of 5";

  CImage frame;
  // Three frames of the same load must produce one message, not three, and none of them may throw.
  for (int repaint = 0; repaint < 3; ++repaint) {
    ASSERT_NO_THROW(frame = Paint({}));
  }
  EXPECT_EQ(ui.Messages, std::vector<std::string>{message});
  EXPECT_TRUE(ShowsAt(frame, 0, 0, kWhite)) << "the other faces are drawn";

  // New pictures are no new load.
  vehicleSlot.Upload(0, SolidImage(1, 1, kWhite));
  ASSERT_NO_THROW(Paint({}));
  // Still one message: the upload changes the slot's pictures but not its model, so the faces are
  // not reported afresh.
  EXPECT_EQ(ui.Messages.size(), 1u);
  // The background reports on its own; a new load reports again.
  Show(WithOutsideIndex(index), WithOutsideIndex(index));
  // The first load gave one message, and this one adds one for each slot, which makes three.
  ASSERT_NO_THROW(Paint({}));
  EXPECT_EQ(ui.Messages, (std::vector<std::string>{message, message, message}));
}

// 5 equals the vertex count and catches a check that is off by one, 7 lies well beyond it, and -1
// would slip past a check of the upper bound alone.
INSTANTIATE_TEST_SUITE_P(Indices, SceneOutsideIndex, ::testing::Values(7, 5, -1));

// The left object's faces bind a red picture (material 0); the right
// object's faces use `material`. All 501 materials are yellow.
struct MaterialCase {
  const char* what;
  int material;
  // The colour expected on the right quad. A picture is multiplied by the material's colour, so
  // with yellow materials a cyan picture comes out green and a red one stays red.
  Rgb right;
  friend std::ostream& operator<<(std::ostream& out, const MaterialCase& c) {
    return out << c.what;
  }
};

class SceneMaterial : public RenderTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(SceneMaterial, BindsTheStoreEntryOfItsIndex) {
  const MaterialCase& c = GetParam();
  LookFromFront();
  LightOff();
  // 501 materials are one more than a slot has places for pictures, so material 500 exists but can
  // have no picture.
  C3DModel vehicle = QuadModel({{-0.9f, -0.4f, -0.1f, 0.4f}}, 501);
  // Goes into the same mesh behind the left quad's faces, so picture 0 is the last one bound when
  // the right quad's turn comes.
  AddQuad(vehicle.Meshes[0], 0.1f, -0.4f, 0.9f, 0.4f, c.material);
  for (CMaterial& material : vehicle.Materials) material.Colour1 = {1, 1, 0, 1};
  Show(std::move(vehicle));
  vehicleSlot.Upload(0, SolidImage(2, 2, kRed));
  // Cyan (0, 255, 255) times yellow (1, 1, 0) leaves only green, a colour that neither the picture
  // nor the material has by itself.
  vehicleSlot.Upload(2, SolidImage(2, 2, {0, 255, 255}));

  const CImage frame = Paint({});
  EXPECT_TRUE(ShowsAt(frame, -0.5f, 0, kRed));
  EXPECT_TRUE(ShowsAt(frame, 0.5f, 0, c.right));
}

// Index -1 leaves the bound picture alone and draws in white, so the red of picture 0 appears
// untinted. Index 500 still finds a material and takes its yellow, while 501 and -2 find none and
// end up white.
INSTANTIATE_TEST_SUITE_P(Indices, SceneMaterial,
                         ::testing::Values(MaterialCase{"own picture, tinted", 2, kGreen},
                                           MaterialCase{"no picture: colour only", 1, kYellow},
                                           // No material: white, with the picture bound last.
                                           MaterialCase{"none", -1, kRed},
                                           MaterialCase{"beyond the store", 500, kYellow},
                                           MaterialCase{"beyond the materials", 501, kWhite},
                                           MaterialCase{"negative", -2, kWhite}));

TEST_F(SceneDrawing, UntexturedDrawingIgnoresMaterialColours) {
  LookFromFront();
  LightOff();
  C3DModel vehicle = QuadModel({{-0.5f, -0.5f, 0.5f, 0.5f}});
  // Blue differs from the white of untextured drawing, so the two reads below cannot pass for the
  // same reason.
  vehicle.Materials[0].Colour1 = {0, 0, 1, 1};
  Show(std::move(vehicle));
  // Draws through the renderer directly and not through Paint, which is why LightOff has to take
  // effect at once. The last argument of DrawModel is the only difference between the two frames.
  renderer.BeginFrame(false);
  renderer.DrawModel(vehicleSlot, HighlightColour, nullptr, nullptr, false);
  EXPECT_TRUE(ShowsAt(view->Context.ReadPixels(), 0, 0, kWhite));
  renderer.BeginFrame(false);
  renderer.DrawModel(vehicleSlot, HighlightColour, nullptr, nullptr, true);
  EXPECT_TRUE(ShowsAt(view->Context.ReadPixels(), 0, 0, kBlue));
  // Left on, texturing would also colour whatever untextured drawing came next.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "texturing ends with the model";
}

TEST_F(SceneDrawing, ASlotOutsideTheStoreEndsTheFrame) {
  // The store has two slots, 0 and 1, so number 4 has no entry there. The slot gets a real quad so
  // that there is something to draw.
  CLoadedSlot outside(4);
  outside.Model = QuadModel({{-0.5f, -0.5f, 0.5f, 0.5f}});
  Show(QuadModel({{-0.5f, -0.5f, 0.5f, 0.5f}}));
  renderer.BeginFrame(false);
  EXPECT_THROW(renderer.DrawModel(outside, HighlightColour, nullptr, nullptr, true),
               ListIndexError);
  // The slot is valid this time but its model has one mesh, so mesh index 1 is the first one past
  // the end.
  EXPECT_THROW(renderer.DrawMesh(vehicleSlot, 1, HighlightColour, nullptr, true), ListIndexError);
}

// A new model in the slot is drawn, never the geometry the slot held before,
// wherever the new one happens to be stored.
TEST_F(SceneDrawing, EveryLoadIsDrawnFromItsOwnGeometry) {
  LookFromFront();
  LightOff();
  for (int load = 0; load < 4; ++load) {
    // Even loads put the quad on the left, odd ones on the right. Each has the same number of
    // vertices and faces, so geometry kept from the load before would show on the wrong side.
    const float left = load % 2 ? 0.1f : -0.9f;
    Show(QuadModel({{left, -0.4f, left + 0.8f, 0.4f}}));
    const CImage frame = Paint({});
    EXPECT_TRUE(ShowsAt(frame, left + 0.4f, 0, kWhite)) << "load " << load;
    // Mirrors the probe above: for left = -0.9 the quad is checked at -0.5 and the empty side at
    // 0.9 - 0.4 = 0.5.
    EXPECT_TRUE(ShowsAt(frame, -left - 0.4f, 0, kClearGreen)) << "load " << load;
  }
  // An emptied slot must also drop what was drawn from it, so the whole frame returns to the clear
  // colour.
  vehicleSlot.Clear();
  EXPECT_EQ(CountColour(Paint({}), kClearGreen), kViewSize * kViewSize);
}

// Pictures go to the GL when they change, not only with a load.
TEST_F(SceneDrawing, NewPicturesShowWithoutANewLoad) {
  LookFromFront();
  LightOff();
  Show(QuadModel({{-0.5f, -0.5f, 0.5f, 0.5f}}));
  // Each upload follows a frame or a load without another Show, so only the change of the picture
  // itself can bring it to the screen.
  vehicleSlot.Upload(0, SolidImage(1, 1, kBlue));
  EXPECT_TRUE(ShowsAt(Paint({}), 0, 0, kBlue));
  vehicleSlot.Upload(0, SolidImage(1, 1, kYellow));
  EXPECT_TRUE(ShowsAt(Paint({}), 0, 0, kYellow));
  vehicleSlot.ClearPictures();
  // With its picture gone, the quad falls back to the white of its material instead of keeping the
  // last yellow.
  EXPECT_TRUE(ShowsAt(Paint({}), 0, 0, kWhite));
}

// The window copies a new model's pictures a few per frame: a copy cut short
// goes on where it stopped, starts again when the slot changes meanwhile,
// and a frame drawn at once copies whatever is left.
TEST_F(SceneDrawing, PicturesCopiedAFewAtATimeEndWhole) {
  LookFromFront();
  LightOff();
  C3DModel model;
  // Each quad is 0.5 wide, so the three cover -0.9 to -0.4, -0.3 to 0.2 and 0.3 to 0.8. The probes
  // below sit at their middles: -0.65, -0.05 and 0.55.
  const float lefts[] = {-0.9f, -0.3f, 0.3f};
  for (int m = 0; m < 3; ++m) {
    model.Materials.Emplace();
    AddQuad(model.Meshes.Emplace("QUAD" + std::to_string(m)), lefts[m], -0.3f, lefts[m] + 0.5f,
            0.3f, m);
  }
  Show(std::move(model));
  for (int m = 0; m < 3; ++m) vehicleSlot.Upload(m, SolidImage(1, 1, kBlue));
  // A deadline already past lets one picture through per call.
  const auto past = std::chrono::steady_clock::time_point::min();
  // Two calls copy two of the three pictures, so neither reports the slot as complete.
  EXPECT_FALSE(renderer.SyncUntil(vehicleSlot, past));
  EXPECT_FALSE(renderer.SyncUntil(vehicleSlot, past));
  EXPECT_FALSE(renderer.HasWhole(vehicleSlot));
  // Changes the slot with one picture still to go. Had the copy simply gone on, the next call
  // would have finished it; starting again takes three calls, and only the third returns true.
  vehicleSlot.Upload(2, SolidImage(1, 1, kYellow));
  EXPECT_FALSE(renderer.SyncUntil(vehicleSlot, past));
  EXPECT_FALSE(renderer.SyncUntil(vehicleSlot, past));
  EXPECT_TRUE(renderer.SyncUntil(vehicleSlot, past));
  EXPECT_TRUE(renderer.HasWhole(vehicleSlot));
  CImage frame = Paint({});
  EXPECT_TRUE(ShowsAt(frame, -0.65f, 0, kBlue));
  EXPECT_TRUE(ShowsAt(frame, -0.05f, 0, kBlue));
  EXPECT_TRUE(ShowsAt(frame, 0.55f, 0, kYellow));

  vehicleSlot.Upload(0, SolidImage(1, 1, kRed));
  vehicleSlot.Upload(1, SolidImage(1, 1, kRed));
  // Two pictures have changed and one call copies one, so Paint has to bring over the other before
  // it draws.
  EXPECT_FALSE(renderer.SyncUntil(vehicleSlot, past));
  frame = Paint({});
  EXPECT_TRUE(renderer.HasWhole(vehicleSlot));
  EXPECT_TRUE(ShowsAt(frame, -0.65f, 0, kRed));
  EXPECT_TRUE(ShowsAt(frame, -0.05f, 0, kRed));
  // The third picture was not replaced, so it must come through the interrupted copy unchanged.
  EXPECT_TRUE(ShowsAt(frame, 0.55f, 0, kYellow));
}

// A frame drawn once needs the pictures and the faces only in the GL: they
// show as before, and are gone from the slot, the pictures' sizes and the
// names of their entries kept, the JPEG bytes kept for an export gone.
TEST_F(SceneDrawing, WhatTheGlHoldsIsLetGoAndStillShows) {
  LookFromFront();
  LightOff();
  Show(QuadModel({{-0.9f, -0.4f, -0.1f, 0.4f}, {0.1f, -0.4f, 0.9f, 0.4f}}, 2));
  vehicleSlot.Model.Meshes[1].Faces[0].Material = vehicleSlot.Model.Meshes[1].Faces[1].Material = 1;
  vehicleSlot.ModelChanged();
  vehicleSlot.Upload(0, SolidImage(2, 2, kBlue));
  vehicleSlot.Upload(1, SolidImage(1, 1, kYellow));
  vehicleSlot.NoteSource(1, {"jpg/yellow.jpg", std::vector<uint8_t>(64, 0xFF)});
  renderer.SyncReleasing(vehicleSlot);
  const CImage frame = Paint({});
  EXPECT_EQ(vehicleSlot.Source(1).Entry, "jpg/yellow.jpg");
  EXPECT_EQ(vehicleSlot.Source(1).Jpeg.capacity(), 0u);
  for (const CMesh& mesh : vehicleSlot.Model.Meshes) EXPECT_EQ(mesh.Faces.Count(), 0);
  EXPECT_TRUE(ShowsAt(frame, -0.5f, 0, kBlue));
  EXPECT_TRUE(ShowsAt(frame, 0.5f, 0, kYellow));
  for (const auto& picture : vehicleSlot.Pictures()) {
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Pixels.capacity(), 0u);
    EXPECT_GT(picture->Width, 0u);
  }
}

// Pictures copied to the GL as a load keeps them, the slot keeping only
// their sizes, show once the load's slot is taken; a picture set after the
// load still goes when the slot is synced, and a material the load gave no
// picture draws without one.
TEST_F(SceneDrawing, PicturesTakenAsTheLoadKeepsThemShow) {
  LookFromFront();
  LightOff();
  C3DModel model = QuadModel(
      {{-0.9f, -0.4f, -0.5f, 0.4f}, {-0.3f, -0.4f, 0.1f, 0.4f}, {0.3f, -0.4f, 0.7f, 0.4f}}, 3);
  for (int m = 1; m < 3; ++m)
    model.Meshes[m].Faces[0].Material = model.Meshes[m].Faces[1].Material = m;
  CLoadedSlot loading(vehicleSlot.Index());
  loading.Model = std::move(model);
  loading.PictureKept = [&](size_t material, CImage& picture) {
    renderer.TakePicture(loading.Index(), material, picture);
    std::vector<uint8_t>().swap(picture.Pixels);
  };
  loading.Upload(0, SolidImage(2, 2, kBlue));
  loading.Upload(1, SolidImage(1, 1, kYellow));
  vehicleSlot.TakeFrom(loading);
  renderer.TakenPictures(vehicleSlot);
  vehicleSlot.Upload(1, SolidImage(1, 1, kRed));
  renderer.SyncReleasing(vehicleSlot);
  const CImage frame = Paint({});
  EXPECT_TRUE(ShowsAt(frame, -0.7f, 0, kBlue));
  EXPECT_TRUE(ShowsAt(frame, -0.1f, 0, kRed));
  EXPECT_TRUE(ShowsAt(frame, 0.5f, 0, kWhite));
  ASSERT_GE(vehicleSlot.Pictures().size(), 1u);
  ASSERT_TRUE(vehicleSlot.Pictures()[0]);
  EXPECT_EQ(vehicleSlot.Pictures()[0]->Width, 2u);
  EXPECT_EQ(vehicleSlot.Pictures()[0]->Pixels.capacity(), 0u);
}

}  // namespace
