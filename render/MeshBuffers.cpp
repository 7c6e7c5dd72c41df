/*
 * Turns a model's faces into something the GL can draw run by run, keeping as little memory as
 * each mesh allows. Upload sorts every mesh into one of three forms: plain vertex order, corners
 * in a buffer object, or corners in host memory. Bind then points the GL at the model's own
 * vertices and remembers the mesh, DrawRun picks the draw call for its form, and Unbind ends the
 * sequence. DrawRun reads through the remembered mesh, so it must come between the other two.
 */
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
  // The sum is made on integers because the base may be null: a null base with offset 600 gives
  // the "address" 600, which the GL takes as a byte offset.
  return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

// True when corner k is vertex k throughout.
bool InVertexOrder(const std::vector<uint32_t>& corners) {
  // An empty list passes as well, so a mesh without drawable faces gets no buffer.
  for (size_t k = 0; k < corners.size(); ++k)
    if (corners[k] != k) return false;
  return true;
}

// Corners 16 bits wide where every vertex has such an index: half the
// driver's copy of them.
template <class Index>
void CopyCorners(const std::vector<uint32_t>& corners) {
  // The copy may die on return, since glBufferData takes the data over before it comes back.
  const std::vector<Index> narrowed(corners.begin(), corners.end());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrowed.size() * sizeof(Index)),
               narrowed.data(), GL_STATIC_DRAW);
}

}  // namespace

void CMeshBuffers::Upload(const C3DModel& model) {
  // Clearing first makes the resize below build fresh entries, with no flag or buffer name left
  // from the previous model.
  DeleteBuffers();
  meshes_.resize(static_cast<size_t>(model.Meshes.Count()));
  for (size_t i = 0; i < meshes_.size(); ++i) {
    const CMesh& mesh = model.Meshes.Unchecked(static_cast<int>(i));
    Mesh& held = meshes_[i];
    held.Faces = ArrangeFaces(mesh);
    held.vertices = mesh.Vertices.Data();
    // Faces with corners of their own, one after the other, need no index.
    // (Swapped out: assigning {} would keep the memory.)
    if (InVertexOrder(held.Faces.Corners)) {
      std::vector<uint32_t>().swap(held.Faces.Corners);
      continue;
    }
    held.indexed = true;
    if (!bufferObjects_ || held.Faces.Corners.empty()) continue;
    glGenBuffers(1, &held.cornerBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, held.cornerBuffer);
    // 0x10000 vertices have indices 0 to 65535, the last that 16 bits hold; one vertex more needs
    // 32 bits.
    held.shortCorners = mesh.Vertices.Count() <= 0x10000;
    if (held.shortCorners)
      CopyCorners<uint16_t>(held.Faces.Corners);
    else
      CopyCorners<uint32_t>(held.Faces.Corners);
    std::vector<uint32_t>().swap(held.Faces.Corners);
  }
  // With a buffer left bound, later index pointers into host memory would be read as offsets into
  // it.
  if (bufferObjects_) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CMeshBuffers::DeleteBuffers() {
  for (Mesh& held : meshes_) {
    if (held.cornerBuffer) glDeleteBuffers(1, &held.cornerBuffer);
  }
  meshes_.clear();
  // It pointed into the list just cleared.
  bound_ = nullptr;
}

void CMeshBuffers::Bind(int mesh) {
  const Mesh& held = meshes_[static_cast<size_t>(mesh)];
  bound_ = &held;
  const CVertex* base = held.vertices;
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
  if (bufferObjects_) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  bound_ = nullptr;
}

void CMeshBuffers::DrawRun(const CFaceRun& run) const {
  if (!bound_->indexed) {
    // Corner k is vertex k here, so the run's first corner serves directly as its first vertex.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.FirstCorner),
                 static_cast<GLsizei>(run.CornerCount));
    return;
  }
  // With a buffer object the base is null and the result an offset: a run from corner 300 starts
  // at byte 600 with 16-bit corners, at 1200 with 32-bit ones. Corners in host memory stay 32 bits
  // wide, as shortCorners is set just for buffers.
  const uint32_t* corners = bound_->cornerBuffer ? nullptr : bound_->Faces.Corners.data();
  const GLenum type = bound_->shortCorners ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  const size_t cornerSize = bound_->shortCorners ? sizeof(uint16_t) : sizeof(uint32_t);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.CornerCount), type,
                 At(corners, run.FirstCorner * cornerSize));
}
