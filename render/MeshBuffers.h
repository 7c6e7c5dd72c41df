#pragma once
// The geometry of one model slot as the GL draws it: per mesh, the corners of
// its drawable faces in face order, uploaded once per model, and the runs of
// faces with one material. Buffer objects where the context has them,
// client-side arrays otherwise; a mesh whose faces take its vertices one
// after the other is drawn from the model's own vertices, so the model must
// stay as it was uploaded until the next Upload. Needs the context current.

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
  void Bind(int mesh) const;
  void Unbind() const;
  // The run's triangles of the bound mesh, with whatever texture and colour are current.
  void DrawRun(const CFaceRun& run) const;

 private:
  struct Mesh {
    CMeshFaces Faces;              // without Corners, which `corners` holds
    std::vector<CVertex> corners;  // emptied once in a buffer object
    const CVertex* vertices = nullptr;  // the corners in host memory, the model's or ours
    uint32_t vertexBuffer = 0;
  };

  void DeleteBuffers();

  bool bufferObjects_;
  std::vector<Mesh> meshes_;
};
