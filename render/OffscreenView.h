#pragma once
// A view without a window: a GL context of its own and a renderer set up
// as the window sets up its view (GL state, reset camera, projection), for
// the command-line tool, the benchmarks and the tests.

#include "render/OffscreenContext.h"
#include "render/Opengl.h"
#include "render/ScenePainter.h"

class COffscreenView {
 public:
  // Throws OffscreenUnavailable or OffscreenContextError when no context can be made. `ui`
  // receives the renderer's messages; it may be null.
  COffscreenView(int width, int height, UserInteraction* ui = nullptr);

  // Buffers and projection of the new size; the drawing state stays.
  void Resize(int width, int height);
  // One frame, read back as RGBA, top row first.
  CImage Paint(const CLoadedSlot& vehicle, const CLoadedSlot& background, const ViewSettings& settings,
               const MeshFlags& visible, const MeshFlags& selected);

  COffscreenContext Context;
  COpenGL Renderer;
};
