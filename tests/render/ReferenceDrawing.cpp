/*
 * Paints a model in immediate mode. ReferencePaintScene applies the settings, begins the frame,
 * then draws the background unless Solid is set, and the vehicle last. ReferenceDrawModel gives
 * each shown mesh a matrix of its own, and ReferenceDrawMesh sends its triangles corner by corner.
 * A GL context must be current, and the finished frame stays in the framebuffer for the caller to
 * read.
 */
#include "ReferenceDrawing.h"

#include <GL/gl.h>

namespace {

// One corner below 0 or at Vertices.Count() or beyond drops the whole face; the Unchecked reads in
// the drawing loop rely on this.
bool Inside(const CMesh& mesh, const CFace& face) {
  for (const int32_t index : face.V)
    if (index < 0 || index >= mesh.Vertices.Count()) return false;
  return true;
}

void ReferenceDrawMesh(COpenGL& renderer, const CLoadedSlot& slot, int meshIndex,
                       const MeshFlags* selected) {
  const CMesh& mesh = slot.Model.Meshes[meshIndex];
  const bool isSelected = IsMeshSelected(selected, meshIndex);
  if (isSelected) glColor4fv(HighlightColour.data());
  for (const CFace& face : mesh.Faces) {
    if (!Inside(mesh, face)) continue;
    // Set before glBegin, because GL refuses state changes such as binding a texture between
    // glBegin and glEnd.
    renderer.ApplyMaterial(slot, face.Material, isSelected, true);
    glBegin(GL_TRIANGLES);
    for (const int32_t index : face.V) {
      const CVertex& vertex = mesh.Vertices.Unchecked(index);
      glTexCoord2fv(vertex.TexCoord.data());
      glNormal3fv(vertex.Normal.data());
      glVertex3fv(vertex.Position.data());
    }
    glEnd();
  }
}

}  // namespace

void ReferenceDrawModel(COpenGL& renderer, const CLoadedSlot& slot, const MeshFlags* visible,
                        const MeshFlags* selected) {
  // The pictures as the buffered drawing finds them.
  renderer.Sync(slot);
  const C3DModel& model = slot.Model;
  glEnable(GL_TEXTURE_2D);
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!IsMeshShown(visible, i)) continue;
    // The push and pop keep one mesh's transformation from adding to the next one's.
    glPushMatrix();
    ApplyTransformation(model.Meshes.Unchecked(i).Transformation);
    ReferenceDrawMesh(renderer, slot, i, selected);
    glPopMatrix();
  }
  glDisable(GL_TEXTURE_2D);
}

void ReferencePaintScene(COpenGL& renderer, const CLoadedSlot& vehicle, const CLoadedSlot& background,
                         const ViewSettings& settings, const MeshFlags& visible,
                         const MeshFlags& selected) {
  ApplyViewSettings(renderer, settings);
  renderer.BeginFrame(!settings.Light && settings.ShowAxis);
  if (!settings.Solid) ReferenceDrawModel(renderer, background, nullptr, nullptr);
  ReferenceDrawModel(renderer, vehicle, &visible, &selected);
}
