// Frames per second of the immediate-mode renderer, offscreen at 800 x 600:
// a generated model of 259,200 triangles, lit and textured with one
// 256 x 256 picture, beside the floor for the same frame, and the demo van
// with its trailer as the window loads it.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/FloorFrame.h"
#include "core/ScriptedInteraction.h"
#include "demo/VanModel.h"
#include "load/LoadedSlot.h"
#include "render/CameraControl.h"
#include "render/OffscreenView.h"
#include "render/Opengl.h"
#include "render/ScenePainter.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kCells = 360;  // per side; two triangles per cell
constexpr int kRowsPerMesh = 20;

// A rippled sheet facing the viewer, in meshes of kRowsPerMesh rows of cells.
C3DModel RippledSheet() {
  C3DModel model;
  model.Materials.Emplace();
  constexpr float kSize = 5.0f;
  const auto point = [](int i, int j) {
    CVertex vertex;
    const float u = static_cast<float>(i) / kCells;
    const float v = static_cast<float>(j) / kCells;
    const float x = (u - 0.5f) * kSize;
    const float y = (0.5f - v) * kSize;
    const float ripple = 0.1f * std::sin(8.0f * x) * std::cos(8.0f * y);
    vertex.Position = {x, y, ripple};
    vertex.TexCoord = {u * 4.0f, v * 4.0f};
    vertex.Normal = {-0.8f * std::cos(8.0f * x) * std::cos(8.0f * y),
                     0.8f * std::sin(8.0f * x) * std::sin(8.0f * y), 1.0f};
    return vertex;
  };
  for (int top = 0; top < kCells; top += kRowsPerMesh) {
    CMesh& mesh = model.Meshes.Emplace("SHEET" + std::to_string(top / kRowsPerMesh));
    for (int j = top; j <= top + kRowsPerMesh; ++j) {
      for (int i = 0; i <= kCells; ++i) mesh.Vertices.Add(point(i, j));
    }
    const auto at = [](int i, int row) { return row * (kCells + 1) + i; };
    for (int row = 0; row < kRowsPerMesh; ++row) {
      for (int i = 0; i < kCells; ++i) {
        // Counter-clockwise seen from +z, the viewer's side; rows run downwards.
        mesh.Faces.Emplace(CFace{{at(i, row + 1), at(i + 1, row + 1), at(i + 1, row)}, 0});
        mesh.Faces.Emplace(CFace{{at(i, row + 1), at(i + 1, row), at(i, row)}, 0});
      }
    }
  }
  return model;
}

// The same faces, each with three vertices of its own in face order, as
// files exported with hard edges everywhere hold them.
C3DModel WithCornersApart(C3DModel model) {
  for (CMesh& mesh : model.Meshes) {
    CListDebug<CVertex> corners;
    corners.Reserve(3 * static_cast<size_t>(mesh.Faces.Count()));
    for (CFace& face : mesh.Faces) {
      for (int32_t& index : face.V) {
        corners.Add(mesh.Vertices[index]);
        index = corners.Count() - 1;
      }
    }
    mesh.Vertices = std::move(corners);
  }
  return model;
}

CImage Checkerboard() {
  CImage image{256, 256, std::vector<uint8_t>(256 * 256 * 4)};
  for (size_t y = 0; y < 256; ++y) {
    for (size_t x = 0; x < 256; ++x) {
      const uint8_t shade = ((x / 32 + y / 32) % 2) ? 230 : 60;
      uint8_t* pixel = &image.Pixels[(y * 256 + x) * 4];
      pixel[0] = shade;
      pixel[1] = static_cast<uint8_t>(x);
      pixel[2] = static_cast<uint8_t>(y);
      pixel[3] = 255;
    }
  }
  return image;
}

// The sheet in an offscreen context, lit and textured as the window draws it.
struct LitTexturedSheet {
  COffscreenView View{kWidth, kHeight};
  COpenGL& Renderer = View.Renderer;
  CLoadedSlot Slot{0};
  const C3DModel& Sheet = Slot.Model;

  explicit LitTexturedSheet(C3DModel sheet) {
    Slot.Model = std::move(sheet);
    Slot.ModelChanged();
    Slot.Upload(0, Checkerboard());
    // Turned to face the viewer: the reset view looks at the sheet's back,
    // which culling would drop before a pixel is lit or textured.
    Renderer.RotY = 0.0f;
  }

  // Null, with the benchmark skipped, when there is no context to draw in.
  static std::unique_ptr<LitTexturedSheet> Open(benchmark::State& state,
                                                C3DModel sheet = RippledSheet()) {
    try {
      return std::make_unique<LitTexturedSheet>(std::move(sheet));
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return nullptr;
    }
  }

  void ReportRates(benchmark::State& state) const {
    const double triangles = Sheet.PolygonCount();
    state.counters["triangles"] = triangles;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles/s"] = benchmark::Counter(
        triangles * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
};

void PaintFrames(benchmark::State& state, const LitTexturedSheet& scene) {
  const CLoadedSlot background(1);
  const MeshFlags visible(static_cast<size_t>(scene.Sheet.Meshes.Count()), 1);
  const MeshFlags selected(visible.size(), 0);
  for (auto _ : state) {
    PaintScene(scene.Renderer, scene.Slot, background, {}, visible, selected);
    glFinish();
  }
  scene.ReportRates(state);
}

void BM_PaintLitTexturedFrame(benchmark::State& state) {
  if (const auto scene = LitTexturedSheet::Open(state)) PaintFrames(state, *scene);
}

// Drawn from the model's own vertices, beside the same floor.
void BM_PaintCornersApartFrame(benchmark::State& state) {
  if (const auto scene = LitTexturedSheet::Open(state, WithCornersApart(RippledSheet())))
    PaintFrames(state, *scene);
}

// The same frame as one draw call from a vertex buffer: what our drawing can
// at best come down to.
void BM_FloorLitTexturedFrame(benchmark::State& state) {
  const auto scene = LitTexturedSheet::Open(state);
  if (!scene) return;
  const FloorFrame floor(scene->Sheet);
  for (auto _ : state) {
    floor.Paint(scene->Renderer);
    glFinish();
  }
  scene->ReportRates(state);
}

void BM_PaintDemoVan(benchmark::State& state) {
  std::unique_ptr<COffscreenView> view;
  try {
    view = std::make_unique<COffscreenView>(kWidth, kHeight);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  COpenGL& renderer = view->Renderer;
  ViewSettings settings;

  TMyZIP archive;
  archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(WriteZip(DemoVanEntries())));
  ScriptedInteraction ui;
  ui.TrailerAnswer = true;
  CLoadedSlot vehicle(0);
  const LoadResult loaded = LoadIntoSlot(archive, vehicle, {}, ui);
  ApplyDashboardRules(renderer, settings, loaded.Dashboard);
  const CLoadedSlot background(1);
  const MeshFlags visible(static_cast<size_t>(vehicle.Model.Meshes.Count()), 1);
  const MeshFlags selected(visible.size(), 0);
  for (auto _ : state) {
    PaintScene(renderer, vehicle, background, settings, visible, selected);
    glFinish();
  }
  state.counters["triangles"] = vehicle.Model.PolygonCount();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// llvmpipe rasterises on its own threads, so only wall-clock time is meaningful.
BENCHMARK(BM_PaintLitTexturedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_PaintCornersApartFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_FloorLitTexturedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_PaintDemoVan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
