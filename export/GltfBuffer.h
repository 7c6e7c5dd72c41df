#pragma once
// The one binary buffer of a glTF file, kept as the arrays it is made of
// rather than one copy of them, with the views and accessors into it.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "model/Uni3d.h"

class ByteSink;

class GltfBuffer {
 public:
  GltfBuffer() = default;

  // Takes the values and places them at the next four-byte boundary;
  // returns the view's index. `target` is 34962 (vertices), 34963 (indices)
  // or 0 for pictures.
  template <class T>
  int AddView(std::vector<T> values, int target = 0, size_t stride = 0) {
    auto owner = std::make_shared<const std::vector<T>>(std::move(values));
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(owner->data()),
                                         owner->size() * sizeof(T));
    return AddPiece(std::move(owner), bytes, target, stride);
  }
  int AddView(std::shared_ptr<const std::vector<uint8_t>> bytes);

  // POSITION (with its bounds), NORMAL and TEXCOORD_0 over the vertices,
  // interleaved as they are stored; returns the attributes object.
  nlohmann::ordered_json AddVertices(std::vector<CVertex> vertices);

  // Triangle corners into `vertexCount` vertices: 16-bit where every index
  // fits below 65535 (the value that marks a primitive restart), else 32-bit.
  int AddIndices(std::vector<uint32_t> corners, size_t vertexCount);

  // The bytes up to the end of the last view.
  uint64_t Size() const { return size_; }
  const nlohmann::ordered_json& Views() const { return views_; }
  const nlohmann::ordered_json& Accessors() const { return accessors_; }
  // Writes every view at its offset with zero bytes between them.
  void WriteTo(ByteSink& out) const;

 private:
  struct Piece {
    std::shared_ptr<const void> Owner;
    std::span<const uint8_t> Bytes;
    uint64_t Offset = 0;
  };

  int AddPiece(std::shared_ptr<const void> owner, std::span<const uint8_t> bytes, int target,
               size_t stride);
  int AddAccessor(nlohmann::ordered_json accessor);

  nlohmann::ordered_json views_ = nlohmann::ordered_json::array();
  nlohmann::ordered_json accessors_ = nlohmann::ordered_json::array();
  std::vector<Piece> pieces_;
  uint64_t size_ = 0;
};
