#include "export/GltfBuffer.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "model/ViewRules.h"

static_assert(std::is_standard_layout_v<CVertex> && sizeof(CVertex) == 8 * sizeof(float),
              "vertices are written as they are stored: eight packed floats");

namespace {

// 65535 marks a primitive restart, so 16-bit indices reach at most 65534.
constexpr size_t kMostShortIndexedVertices = 0xFFFF;

template <class T>
std::span<const uint8_t> BytesOf(std::span<const T> values) {
  return {reinterpret_cast<const uint8_t*>(values.data()), values.size_bytes()};
}

tinygltf::Accessor VertexAccessor(int view, size_t offset, int type, size_t count) {
  tinygltf::Accessor accessor;
  accessor.bufferView = view;
  accessor.byteOffset = offset;
  accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  accessor.type = type;
  accessor.count = count;
  return accessor;
}

// Readers size their bounding volumes by these; glTF requires them on positions.
void SetBounds(tinygltf::Accessor& accessor, std::span<const CVertex> vertices) {
  const Box box = BoundsOf(vertices).value_or(Box{});
  accessor.minValues.assign(box.Low.begin(), box.Low.end());
  accessor.maxValues.assign(box.High.begin(), box.High.end());
}

}  // namespace

int GltfBuffer::AddView(std::span<const uint8_t> bytes, int target, size_t stride) {
  if (model_.buffers.empty()) model_.buffers.emplace_back();
  std::vector<unsigned char>& buffer = model_.buffers[0].data;
  buffer.resize((buffer.size() + 3) & ~size_t{3});
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = bytes.size();
  view.byteStride = stride;
  view.target = target;
  buffer.insert(buffer.end(), bytes.begin(), bytes.end());
  model_.bufferViews.push_back(view);
  return static_cast<int>(model_.bufferViews.size() - 1);
}

std::map<std::string, int> GltfBuffer::AddVertices(std::span<const CVertex> vertices) {
  const int view = AddView(BytesOf(vertices), TINYGLTF_TARGET_ARRAY_BUFFER, sizeof(CVertex));
  const auto accessor = [&](size_t offset, int type) {
    return VertexAccessor(view, offset, type, vertices.size());
  };
  tinygltf::Accessor position = accessor(offsetof(CVertex, Position), TINYGLTF_TYPE_VEC3);
  SetBounds(position, vertices);
  return {{"POSITION", AddAccessor(position)},
          {"NORMAL", AddAccessor(accessor(offsetof(CVertex, Normal), TINYGLTF_TYPE_VEC3))},
          {"TEXCOORD_0", AddAccessor(accessor(offsetof(CVertex, TexCoord), TINYGLTF_TYPE_VEC2))}};
}

int GltfBuffer::AddIndices(std::span<const uint32_t> corners, size_t vertexCount) {
  tinygltf::Accessor accessor;
  accessor.type = TINYGLTF_TYPE_SCALAR;
  accessor.count = corners.size();
  if (vertexCount <= kMostShortIndexedVertices) {
    const std::vector<uint16_t> indices(corners.begin(), corners.end());
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    accessor.bufferView =
        AddView(BytesOf(std::span(indices)), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  } else {
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    accessor.bufferView = AddView(BytesOf(corners), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  }
  return AddAccessor(accessor);
}

int GltfBuffer::AddAccessor(const tinygltf::Accessor& accessor) {
  model_.accessors.push_back(accessor);
  return static_cast<int>(model_.accessors.size() - 1);
}
