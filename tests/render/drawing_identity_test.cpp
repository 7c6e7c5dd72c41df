// The buffered drawing paints exactly the pixels of the per-triangle
// reference: on the demo van in every state the window can show it in, and
// on a large model with many materials, faces without material and faces
// that point outside their mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ReferenceDrawing.h"
#include "DemoLoad.h"
#include "TempDir.h"
#include "core/ScriptedInteraction.h"
#include "demo/VanModel.h"
#include "load/LoadSequence.h"
#include "load/ObjectList.h"
#include "render/CameraControl.h"
#include "render_fixture.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The defaults describe the plain van, so each row below names only what sets it apart.
struct Scene {
  const char* name;
  const char* row = "geometry/van.pkg";
  bool trailer = false;
  int paintjob = 0;
  bool light = true;
  bool axis = false;
  bool selectFirst = false;
  bool background = false;
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class DrawingIdentity : public ::testing::Test {
 protected:
  void SetUp() override { RequireView(view_.get(), whyNoView_); }

  // As the window loads.
  void Load(CLoadedSlot& slot, const Scene& scene) {
    const LoadResult loaded = LoadDemo(archive_, {scene.row, scene.trailer, scene.paintjob}, slot);
    ApplyDashboardRules(renderer_, settings_, loaded.Dashboard);
  }

  // Both drawings of one frame, with identical state before each.
  void ExpectSamePixels(const CLoadedSlot& vehicle, const CLoadedSlot& background,
                        const ViewSettings& settings, const MeshFlags& visible,
                        const MeshFlags& selected) {
    // The reference must be read back before Paint draws the second frame over it.
    ReferencePaintScene(renderer_, vehicle, background, settings, visible, selected);
    const CImage reference = view_->Context.ReadPixels();
    const CImage buffered = view_->Paint(vehicle, background, settings, visible, selected);

    // An ASSERT, because the loop below indexes both pictures by the size of the reference.
    ASSERT_EQ(buffered.Pixels.size(), reference.Pixels.size());
    size_t differing = 0;
    // Four bytes make a pixel; a pixel counts once, however many of its bytes differ.
    for (size_t i = 0; i < reference.Pixels.size(); i += 4)
      differing += !std::equal(&reference.Pixels[i], &reference.Pixels[i] + 4, &buffered.Pixels[i]);
    EXPECT_EQ(differing, 0u) << "pixels that differ from the per-triangle drawing";
    // Two blank frames would also match, so this counts the pixels whose red or green differs from
    // the first pixel, which stands for the empty background. At 320 x 240 more than 76,800 / 50 =
    // 1536 of them are needed.
    size_t drawn = 0;
    for (size_t i = 0; i < reference.Pixels.size(); i += 4)
      drawn += reference.Pixels[i] != reference.Pixels[0] || reference.Pixels[i + 1] != reference.Pixels[1];
    EXPECT_GT(drawn, reference.Pixels.size() / 4 / 50) << "the frame shows too little to compare";
  }

  // The order of these members matters, since each initializer uses earlier ones: the archive path
  // needs the folder, the view needs ui_ and whyNoView_, and the renderer needs the view.
  TempDir dir_;
  std::string archive_ = dir_.File("van.ar");
  ScriptedInteraction ui_;
  std::string whyNoView_;
  std::unique_ptr<COffscreenView> view_ = OpenView(kWidth, kHeight, &ui_, whyNoView_);
  COpenGL unused_;
  // A reference must bind to something even when no view could be opened; unused_ is there for
  // that case.
  COpenGL& renderer_ = view_ ? view_->Renderer : unused_;
  ViewSettings settings_;
};

class DemoVanIdentity : public DrawingIdentity, public ::testing::WithParamInterface<Scene> {};

TEST_P(DemoVanIdentity, MatchesThePerTriangleDrawing) {
  const Scene& scene = GetParam();
  WriteZipFile(archive_, DemoVanEntries());
  // Stays empty unless the scene asks for a background, and is painted either way.
  CLoadedSlot background(1);
  if (scene.background) {
    Load(background, Scene{.name = "background", .trailer = true});
    background.Model.Translate(-4, 0, -6);
  }
  CLoadedSlot vehicle(0);
  // Loaded after the background, so the dashboard rules applied last are the vehicle's. The light
  // and axis settings come later still, so that loading can't undo what the scene asks for.
  Load(vehicle, scene);
  const MeshFlags visible = InitialChecks(vehicle.Model);
  MeshFlags selected(visible.size(), 0);
  if (scene.selectFirst) selected[0] = 1;
  settings_.Light = scene.light;
  settings_.ShowAxis = scene.axis;
  ExpectSamePixels(vehicle, background, settings_, visible, selected);
}

INSTANTIATE_TEST_SUITE_P(
    States, DemoVanIdentity,
    ::testing::Values(Scene{.name = "paintjob1"}, Scene{.name = "paintjob2", .paintjob = 1},
                      Scene{.name = "paintjob3", .paintjob = 2}, Scene{.name = "trailer", .trailer = true},
                      Scene{.name = "dashboard", .row = "geometry/van_dash.pkg"},
                      Scene{.name = "selected_light_off", .light = false, .selectFirst = true},
                      Scene{.name = "axis", .light = false, .axis = true},
                      Scene{.name = "background", .trailer = true, .background = true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every face of the mesh with three vertices of its own, in face order, as
// files exported with hard edges everywhere hold them; a corner outside the
// mesh stays outside.
void SeparateCorners(CMesh& mesh) {
  // Faces {0, 1, 2} and {0, 2, 3} become {0, 1, 2} and {3, 4, 5}, and the four shared vertices
  // become six. The old vertices are needed until the last face is done, so the new list is built
  // aside and moved in at the end.
  CListDebug<CVertex> corners;
  std::vector<int32_t*> outside;
  for (CFace& face : mesh.Faces) {
    for (int32_t& index : face.V) {
      if (index < 0 || index >= mesh.Vertices.Count()) {
        outside.push_back(&index);
        continue;
      }
      corners.Add(mesh.Vertices.Unchecked(index));
      index = corners.Count() - 1;
    }
  }
  // Only now is the final count known. An outside index written during the loop could fall inside
  // the list once more corners were added. The pointers still hold, since no face was added or
  // removed meanwhile.
  for (int32_t* index : outside) *index = corners.Count();
  mesh.Vertices = std::move(corners);
}

// A rippled sheet of 115,200 triangles in bands of eight materials with
// textures, every 97th face without material and every 1001st pointing
// outside its mesh. With cornersApart, each face has vertices of its own and
// every other mesh none outside, so that its faces take its vertices one
// after the other.
void LargeModel(CLoadedSlot& slot, bool cornersApart) {
  // 240 rows of cells at 30 per mesh make eight meshes of 30 * 240 * 2 = 14,400 triangles. The row
  // count has to be a multiple of 30, or the last mesh would run past the sheet.
  constexpr int kCells = 240;
  constexpr int kRowsPerMesh = 30;
  C3DModel& model = slot.Model;
  for (int m = 0; m < 8; ++m) {
    CMaterial& material = model.Materials.Emplace();
    material.Colour1 = {1.0f - 0.1f * m, 0.5f + 0.05f * m, 0.3f + 0.08f * m, 1.0f};
    CImage picture{8, 8, {}};
    for (int p = 0; p < 64; ++p) {
      // A checkerboard: adding the row p / 8 shifts the pattern by one in each row. The darker
      // squares reach 30 * 7 = 210 at most, which fits a byte, and tell the eight textures apart.
      const uint8_t shade = ((p + p / 8) % 2) ? 255 : static_cast<uint8_t>(30 * m);
      picture.Pixels.insert(picture.Pixels.end(), {shade, static_cast<uint8_t>(255 - shade), 128, 255});
    }
    slot.Upload(m, picture);
  }
  const auto point = [](int i, int j) {
    const float x = (static_cast<float>(i) / kCells - 0.5f) * 5.0f;
    const float y = (0.5f - static_cast<float>(j) / kCells) * 5.0f;
    return CVertex{{x, y, 0.1f * std::sin(8.0f * x) * std::cos(8.0f * y)},
                   {static_cast<float>(i) / 16, static_cast<float>(j) / 16},
                   {-0.8f * std::cos(8.0f * x), 0.8f * std::sin(8.0f * y), 1.0f}};
  };
  int face = 0;
  for (int top = 0; top < kCells; top += kRowsPerMesh) {
    CMesh& mesh = model.Meshes.Emplace("SHEET" + std::to_string(top));
    // Runs one row further than the cells, 31 rows of 241 vertices, so neighbouring meshes each
    // hold their own copy of the edge between them.
    for (int j = top; j <= top + kRowsPerMesh; ++j)
      for (int i = 0; i <= kCells; ++i) mesh.Vertices.Add(point(i, j));
    // The row counts from the top of this mesh, not of the sheet: at(0, 1) is 241.
    const auto at = [](int i, int row) { return row * (kCells + 1) + i; };
    for (int row = 0; row < kRowsPerMesh; ++row) {
      for (int i = 0; i < kCells; ++i) {
        // The two triangles of a cell, which share the diagonal from its corner (i, row + 1) to (i
        // + 1, row).
        for (const CFace corners : {CFace{{at(i, row + 1), at(i + 1, row + 1), at(i + 1, row)}, 0},
                                    CFace{{at(i, row + 1), at(i + 1, row), at(i, row)}, 0}}) {
          CFace& added = mesh.Faces.Add(corners);
          // The face number runs on through all meshes. Materials change every 30 columns and
          // every 10 rows, so one mesh mixes them: column 239 in row 29 gets (7 + 2) % 8 = 1.
          added.Material = (++face % 97 == 0) ? -1 : (i / 30 + row / 10) % 8;
          // The current mesh is already in the list, so the count is its number from 1: the
          // second, fourth, sixth and eighth stay free of outside corners.
          const bool keepsInside = cornersApart && model.Meshes.Count() % 2 == 0;
          if (face % 1001 == 0 && !keepsInside) added.V[2] = mesh.Vertices.Count() + face % 7;
        }
      }
    }
    // Has to wait for the mesh's last face, because at() numbers the shared vertices that this
    // call replaces.
    if (cornersApart) SeparateCorners(mesh);
  }
  // The materials and meshes were written straight into the slot's model, so the slot is told once
  // they are complete.
  slot.ModelChanged();
}

TEST_F(DrawingIdentity, LargeModelMatchesThePerTriangleDrawing) {
  // Set on the renderer once and kept for all four frames, shared and separate corners each with
  // light on and off.
  renderer_.CamZ = -7.0f;
  renderer_.RotY = 0.0f;
  renderer_.RotX = 30.0f;
  for (const bool cornersApart : {false, true}) {
    SCOPED_TRACE(cornersApart ? "corners apart" : "corners shared");
    CLoadedSlot vehicle(0);
    LargeModel(vehicle, cornersApart);
    const MeshFlags visible(static_cast<size_t>(vehicle.Model.Meshes.Count()), 1);
    MeshFlags selected(visible.size(), 0);
    // One mesh of the eight is highlighted, so selected and plain meshes meet in the same frame.
    selected[2] = 1;
    for (const bool light : {true, false}) {
      SCOPED_TRACE(light ? "light on" : "light off");
      ExpectSamePixels(vehicle, CLoadedSlot(1), ViewSettings{.Light = light}, visible, selected);
    }
  }
}

}  // namespace
