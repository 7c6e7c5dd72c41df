#pragma once
// The geometry of one model slot as the GL draws it: per mesh, the corners of
// its drawable faces in face order, uploaded once per model, and the runs of
// faces with one material. Every mesh is drawn from the model's own
// vertices, which a software rasteriser reads in place, so the model must
// stay as it was uploaded until the next Upload. A mesh whose faces take its
// vertices one after the other needs nothing more; any other is drawn by
// index, its corners in a buffer object where the context has them.
// Needs the context current.

#include <cstdint>
#include <vector>

#include "model/FaceRuns.h"
#include "model/Uni3d.h"

class CMeshBuffers {
 public:
  // Drawing from arrays the model keeps when false.
  explicit CMeshBuffers(bool bufferObjects) : bufferObjects_(bufferObjects) {}

  // Replaces what the slot held by the model's geometry.
  void Upload(const C3DModel& model);

  int MeshCount() const { return static_cast<int>(meshes_.size()); }
  const CMeshFaces& Faces(int mesh) const { return meshes_[static_cast<size_t>(mesh)].Faces; }
  // Points the vertex, normal and texture-coordinate arrays at the mesh.
  void Bind(int mesh);
  void Unbind();
  // The run's triangles of the bound mesh, with whatever texture and colour are current.
  void DrawRun(const CFaceRun& run) const;

 private:
  struct Mesh {
    CMeshFaces Faces;  // Corners empty when drawn in vertex order or in a buffer object
    const CVertex* vertices = nullptr;  // the model's
    bool indexed = false;               // drawn through the corners
    uint32_t cornerBuffer = 0;
    bool shortCorners = false;  // 16-bit in the buffer object, else 32-bit
  };

  void DeleteBuffers();

  bool bufferObjects_;
  std::vector<Mesh> meshes_;
  const Mesh* bound_ = nullptr;  // by Bind, for DrawRun
};
