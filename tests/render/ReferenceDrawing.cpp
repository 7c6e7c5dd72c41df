#include "ReferenceDrawing.h"

#include <GL/gl.h>

namespace {

bool Flag(const MeshFlags* flags, int i, bool absent) {
  const auto at = static_cast<size_t>(i);
  return flags && at < flags->size() ? (*flags)[at] != 0 : absent;
}

bool Inside(const CMesh& mesh, const CFace& face) {
  for (const int32_t index : face.V)
    if (index < 0 || index >= mesh.Vertices.Count()) return false;
  return true;
}

void ReferenceDrawMesh(COpenGL& renderer, const C3DModel& model, int meshIndex, int slot,
                       const MeshFlags* selected) {
  const CMesh& mesh = model.Meshes[meshIndex];
  const bool isSelected = Flag(selected, meshIndex, false);
  if (isSelected) glColor4fv(HighlightColour.data());
  for (const CFace& face : mesh.Faces) {
    if (!Inside(mesh, face)) continue;
    renderer.ApplyMaterial(model, slot, face.Material, isSelected, true);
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

void ReferenceDrawModel(COpenGL& renderer, const C3DModel& model, int slot, const MeshFlags* visible,
                        const MeshFlags* selected) {
  glEnable(GL_TEXTURE_2D);
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!Flag(visible, i, true)) continue;
    glPushMatrix();
    ApplyTransformation(model.Meshes.Unchecked(i).Transformation);
    ReferenceDrawMesh(renderer, model, i, slot, selected);
    glPopMatrix();
  }
  glDisable(GL_TEXTURE_2D);
}

void ReferencePaintScene(COpenGL& renderer, const C3DModel& vehicle, const C3DModel& background,
                         const ViewSettings& settings, const MeshFlags& visible,
                         const MeshFlags& selected) {
  ApplyViewSettings(renderer, settings);
  renderer.BeginFrame(!settings.Light && settings.ShowAxis);
  if (!settings.Solid) ReferenceDrawModel(renderer, background, 1, nullptr, nullptr);
  ReferenceDrawModel(renderer, vehicle, 0, &visible, &selected);
}
