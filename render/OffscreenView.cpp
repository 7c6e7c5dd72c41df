/*
 * Pairs an offscreen context with a renderer and keeps their sizes equal; Paint draws a scene and
 * reads it back from the context's framebuffer.
 */
#include "render/OffscreenView.h"

#include "render/CameraControl.h"

COffscreenView::COffscreenView(int width, int height, UserInteraction* ui)
    : Context(width, height), Renderer(ui) {
  // The context, constructed before the renderer, is already current here, as InitGL's GL calls
  // require.
  Renderer.InitGL();
  ResetView(Renderer);
  Renderer.Resize(width, height);
}

void COffscreenView::Resize(int width, int height) {
  Context.Resize(width, height);
  Renderer.Resize(width, height);
}

CImage COffscreenView::Paint(const CLoadedSlot& vehicle, const CLoadedSlot& background,
                             const ViewSettings& settings, const MeshFlags& visible,
                             const MeshFlags& selected) {
  PaintScene(Renderer, vehicle, background, settings, visible, selected);
  return Context.ReadPixels();
}
