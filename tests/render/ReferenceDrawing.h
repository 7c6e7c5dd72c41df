#pragma once
// The drawing the viewer had before vertex buffers, one glBegin/glEnd per
// triangle, kept as the reference that the buffered drawing must match
// pixel for pixel.

#include "render/Opengl.h"
#include "render/ScenePainter.h"

void ReferenceDrawModel(COpenGL& renderer, const CLoadedSlot& slot, const MeshFlags* visible,
                        const MeshFlags* selected);

// A frame as PaintScene draws it, through the reference drawing.
void ReferencePaintScene(COpenGL& renderer, const CLoadedSlot& vehicle, const CLoadedSlot& background,
                         const ViewSettings& settings, const MeshFlags& visible,
                         const MeshFlags& selected);
