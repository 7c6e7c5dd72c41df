#include "render/MeshBuffers.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>

namespace {

// An address in host memory, or an offset into the bound buffer object when
// the base is null.
const void* At(const void* base, size_t offset) {
  return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

// True when corner k is vertex k throughout.
bool InVertexOrder(const std::vector<uint32_t>& corners) {
  for (size_t k = 0; k < corners.size(); ++k)
    if (corners[k] != k) return false;
  return true;
}

}  // namespace

void CMeshBuffers::Upload(const C3DModel& model) {
  DeleteBuffers();
  meshes_.resize(static_cast<size_t>(model.Meshes.Count()));
  for (size_t i = 0; i < meshes_.size(); ++i) {
    const CMesh& mesh = model.Meshes.Unchecked(static_cast<int>(i));
    Mesh& held = meshes_[i];
    held.Faces = ArrangeFaces(mesh);
    held.vertices = mesh.Vertices.Data();
    // Faces with corners of their own, one after the other, are drawn from
    // the model's vertices as they are: no copy here, none in the GL, no
    // index to fetch.
    if (InVertexOrder(held.Faces.Corners)) {
      held.Faces.Corners = {};
      continue;
    }
    held.indexed = true;
    if (!bufferObjects_ || held.Faces.Corners.empty()) continue;
    const std::vector<uint32_t>& corners = held.Faces.Corners;
    glGenBuffers(1, &held.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, held.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(static_cast<size_t>(mesh.Vertices.Count()) * sizeof(CVertex)),
                 mesh.Vertices.Data(), GL_STATIC_DRAW);
    glGenBuffers(1, &held.cornerBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, held.cornerBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(uint32_t)),
                 corners.data(), GL_STATIC_DRAW);
    held.Faces.Corners = {};
    held.vertices = nullptr;
  }
  if (bufferObjects_) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
}

void CMeshBuffers::DeleteBuffers() {
  for (Mesh& held : meshes_) {
    if (held.vertexBuffer) glDeleteBuffers(1, &held.vertexBuffer);
    if (held.cornerBuffer) glDeleteBuffers(1, &held.cornerBuffer);
  }
  meshes_.clear();
  bound_ = nullptr;
}

void CMeshBuffers::Bind(int mesh) {
  const Mesh& held = meshes_[static_cast<size_t>(mesh)];
  bound_ = &held;
  const CVertex* base = held.vertices;
  if (held.vertexBuffer) glBindBuffer(GL_ARRAY_BUFFER, held.vertexBuffer);
  if (held.cornerBuffer) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, held.cornerBuffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(CVertex), At(base, offsetof(CVertex, Position)));
  glTexCoordPointer(2, GL_FLOAT, sizeof(CVertex), At(base, offsetof(CVertex, TexCoord)));
  glNormalPointer(GL_FLOAT, sizeof(CVertex), At(base, offsetof(CVertex, Normal)));
}

void CMeshBuffers::Unbind() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  if (bufferObjects_) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  bound_ = nullptr;
}

void CMeshBuffers::DrawRun(const CFaceRun& run) const {
  if (!bound_->indexed) {
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.FirstCorner),
                 static_cast<GLsizei>(run.CornerCount));
    return;
  }
  const uint32_t* corners = bound_->cornerBuffer ? nullptr : bound_->Faces.Corners.data();
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.CornerCount), GL_UNSIGNED_INT,
                 At(corners, run.FirstCorner * sizeof(uint32_t)));
}
