/*
 * Copies the vertex of each face corner into one interleaved array, uploads it on construction and
 * replays it with a single draw call per Paint. The destructor deletes the GL buffer, so it needs
 * the context current too.
 */
#include "bench/FloorFrame.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace {

// The GL_T2F_N3F_V3F layout of glInterleavedArrays.
struct Corner {
  float TexCoord[2];
  float Normal[3];
  float Position[3];
};

}  // namespace

FloorFrame::FloorFrame(const C3DModel& model) {
  std::vector<Corner> corners;
  for (const CMesh& mesh : model.Meshes)
    for (const CFace& face : mesh.Faces)
      for (const int32_t index : face.V) {
        const CVertex& v = mesh.Vertices[index];
        corners.push_back({{v.TexCoord[0], v.TexCoord[1]},
                           {v.Normal[0], v.Normal[1], v.Normal[2]},
                           {v.Position[0], v.Position[1], v.Position[2]}});
      }
  corners_ = static_cast<int32_t>(corners.size());
  // A model without materials keeps the default colour, opaque white.
  if (model.Materials.Count() > 0) colour_ = model.Materials[0].Colour1;
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Corner)),
               corners.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

FloorFrame::~FloorFrame() { glDeleteBuffers(1, &buffer_); }

void FloorFrame::Paint(COpenGL& renderer) const {
  renderer.BeginFrame(false);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, renderer.Textures[0][0]);
  glColor4fv(colour_.data());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // With a buffer bound, the null pointer means offset 0 in it, and stride 0 means tightly packed
  // corners of 8 floats. The call also enables the three client arrays, hence the disabling after
  // the draw.
  glInterleavedArrays(GL_T2F_N3F_V3F, 0, nullptr);
  glDrawArrays(GL_TRIANGLES, 0, corners_);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_TEXTURE_2D);
}
