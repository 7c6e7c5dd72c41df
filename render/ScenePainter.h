#pragma once
// The view's side of painting, shared by the window and the command-line
// tool. Needs the renderer's context current.

#include "model/Uni3d.h"
#include "render/Opengl.h"
#include "render/ViewSettings.h"

// The settings' GL state: lighting and shading, light 0, clear colour and
// depth test. With the light off every corner of a triangle has the same
// colour, so triangles are shaded flat: smooth shading would only add
// rounding noise.
void ApplyViewSettings(COpenGL& renderer, const ViewSettings& settings);

// One frame: the settings, the background model unless solid, then the
// vehicle's visible meshes. `visible` and `selected` hold one flag per
// object-list item.
void PaintScene(COpenGL& renderer, const CLoadedSlot& vehicle, const CLoadedSlot& background,
                const ViewSettings& settings, const MeshFlags& visible, const MeshFlags& selected);

// What a load's result asks of the view: a dashboard is seen from straight
// behind (camera yaw 0) and drawn without depth test, any other model with it.
void ApplyDashboardRules(CCamera& camera, ViewSettings& settings, bool dashboard);
