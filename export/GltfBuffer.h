#pragma once
// The one binary buffer of a glTF file and the views and accessors into it.

#include <tiny_gltf.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "model/Uni3d.h"

class GltfBuffer {
 public:
  // Adds the buffer to the model on the first view, so that a model with no
  // geometry and no pictures gets none (an empty buffer is not valid glTF).
  explicit GltfBuffer(tinygltf::Model& model) : model_(model) {}

  // Appends the bytes at a four-byte boundary; returns the view's index.
  // `target` is a TINYGLTF_TARGET_* value or 0 for pictures.
  int AddView(std::span<const uint8_t> bytes, int target = 0, size_t stride = 0);

  // POSITION, NORMAL and TEXCOORD_0 accessors over the vertices, interleaved
  // as they are stored; positions carry their bounds.
  std::map<std::string, int> AddVertices(std::span<const CVertex> vertices);

  // Triangle corners into `vertexCount` vertices: 16-bit where every index
  // fits below 65535 (the value that marks a primitive restart), else 32-bit.
  int AddIndices(std::span<const uint32_t> corners, size_t vertexCount);

 private:
  int AddAccessor(const tinygltf::Accessor& accessor);

  tinygltf::Model& model_;
};
