#pragma once
// The drawing the viewer had before vertex buffers, one glBegin/glEnd per
// triangle, kept as the reference that the buffered drawing must match
// pixel for pixel.

#include "render/Opengl.h"
#include "render/ScenePainter.h"

void ReferenceDrawModel(COpenGL& renderer, const C3DModel& model, int slot, const MeshFlags* visible,
                        const MeshFlags* selected);

// A frame as PaintScene draws it, through the reference drawing.
void ReferencePaintScene(COpenGL& renderer, const C3DModel& vehicle, const C3DModel& background,
                         const ViewSettings& settings, const MeshFlags& visible,
                         const MeshFlags& selected);
