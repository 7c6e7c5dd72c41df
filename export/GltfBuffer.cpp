/*
 * Collects the arrays of a glTF buffer as separate pieces, each with a JSON view giving its
 * offset, and describes vertices and indices through accessors that refer to those views by index.
 * Every view goes through AddPiece, which alone assigns offsets and grows the size. WriteTo later
 * replays the pieces in the same order, so the bytes land where the views say.
 */
#include "export/GltfBuffer.h"

#include <cstddef>
#include <type_traits>

#include "export/ByteSink.h"
#include "model/ViewRules.h"

static_assert(std::is_standard_layout_v<CVertex> && sizeof(CVertex) == 8 * sizeof(float),
              "vertices are written as they are stored: eight packed floats");

namespace {

constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// 65535 marks a primitive restart, so 16-bit indices reach at most 65534.
constexpr size_t kMostShortIndexedVertices = 0xFFFF;

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
uint64_t Aligned(uint64_t offset) { return (offset + 3) & ~uint64_t{3}; }

}  // namespace

int GltfBuffer::AddView(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  // The span points into the vector itself, so moving the shared pointer afterwards leaves it
  // valid; the piece keeps the owner for as long as the bytes are needed.
  const std::span<const uint8_t> span(*bytes);
  return AddPiece(std::move(bytes), span, 0, 0);
}

int GltfBuffer::AddPiece(std::shared_ptr<const void> owner, std::span<const uint8_t> bytes,
                         int target, size_t stride) {
  const uint64_t offset = Aligned(size_);
  pieces_.push_back({std::move(owner), bytes, offset});
  // Padding is counted only once another piece follows: after 6 bytes the size is 6, and the next
  // view starts at 8.
  size_ = offset + bytes.size();
  nlohmann::ordered_json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes.size()}};
  // A zero stride or target means the key is left out of the view.
  if (stride) view["byteStride"] = stride;
  if (target) view["target"] = target;
  views_.push_back(std::move(view));
  return static_cast<int>(views_.size() - 1);
}

nlohmann::ordered_json GltfBuffer::AddVertices(std::vector<CVertex> vertices) {
  const size_t count = vertices.size();
  // Readers size their bounding volumes by these; glTF requires them on positions.
  const Box box = BoundsOf(vertices).value_or(Box{});
  // The vertices are moved away here, so the count and the bounds have to be taken before this.
  const int view = AddView(std::move(vertices), kArrayBuffer, sizeof(CVertex));
  const auto accessor = [&](size_t offset, const char* type) {
    // The offset is that of the field within one vertex; the view's stride leads from vertex to
    // vertex, which lets three accessors share one view.
    return nlohmann::ordered_json{{"bufferView", view}, {"byteOffset", offset},
                                  {"componentType", kFloat}, {"count", count}, {"type", type}};
  };
  nlohmann::ordered_json position = accessor(offsetof(CVertex, Position), "VEC3");
  position["min"] = box.Low;
  position["max"] = box.High;
  return {{"POSITION", AddAccessor(std::move(position))},
          {"NORMAL", AddAccessor(accessor(offsetof(CVertex, Normal), "VEC3"))},
          {"TEXCOORD_0", AddAccessor(accessor(offsetof(CVertex, TexCoord), "VEC2"))}};
}

int GltfBuffer::AddIndices(std::vector<uint32_t> corners, size_t vertexCount) {
  const size_t count = corners.size();
  nlohmann::ordered_json accessor;
  // With 65535 vertices the highest index is 65534 and still fits; one vertex more switches to 32
  // bits.
  if (vertexCount <= kMostShortIndexedVertices) {
    // Narrowing loses nothing as long as every corner is below vertexCount, which the caller must
    // ensure.
    accessor["bufferView"] = AddView(std::vector<uint16_t>(corners.begin(), corners.end()),
                                     kElementArrayBuffer);
    accessor["componentType"] = kUnsignedShort;
  } else {
    accessor["bufferView"] = AddView(std::move(corners), kElementArrayBuffer);
    accessor["componentType"] = kUnsignedInt;
  }
  accessor["count"] = count;
  accessor["type"] = "SCALAR";
  return AddAccessor(std::move(accessor));
}

void GltfBuffer::WriteTo(ByteSink& out) const {
  uint64_t at = 0;
  for (const Piece& piece : pieces_) {
    // Offsets only rise, so the difference is never negative; it is the alignment gap of at most
    // three bytes.
    out.Zeros(piece.Offset - at);
    out.Write(piece.Bytes);
    at = piece.Offset + piece.Bytes.size();
  }
}

int GltfBuffer::AddAccessor(nlohmann::ordered_json accessor) {
  accessors_.push_back(std::move(accessor));
  return static_cast<int>(accessors_.size() - 1);
}
