#pragma once
// The geometry of one model slot as the GL draws it: per mesh, the corners of
// its drawable faces in face order, uploaded once per model, and the runs of
// faces with one material. A mesh whose faces take its vertices one after
// the other is drawn from the model's own vertices; any other mesh by index,
// its vertices and corners in buffer objects where the context has them, so
// that the GL holds each vertex once however many faces share it. Without
// buffer objects the model's vertices are drawn from, so the model must stay
// as it was uploaded until the next Upload. Needs the context current.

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
    const CVertex* vertices = nullptr;  // the model's, while not in a buffer object
    bool indexed = false;               // drawn through the corners
    uint32_t vertexBuffer = 0;
    uint32_t cornerBuffer = 0;
  };

  void DeleteBuffers();

  bool bufferObjects_;
  std::vector<Mesh> meshes_;
  const Mesh* bound_ = nullptr;  // by Bind, for DrawRun
};
