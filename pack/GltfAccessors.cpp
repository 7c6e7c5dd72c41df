#include "pack/GltfAccessors.h"

#include <tiny_gltf.h>

#include <cstring>

#include "pack/PackScene.h"

namespace {

std::string AccessorText(int index) { return "accessor " + std::to_string(index); }

float Component(const uint8_t* element, size_t c, const AccessorElements& elements,
                const std::string& what) {
  switch (elements.ComponentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float value;
      std::memcpy(&value, element + 4 * c, 4);
      return value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      if (elements.Normalized) return element[c] / 255.0f;
      break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      if (elements.Normalized) {
        uint16_t value;
        std::memcpy(&value, element + 2 * c, 2);
        return value / 65535.0f;
      }
      break;
  }
  throw PackError(what + ": components that are neither float nor normalized unsigned");
}

template <size_t N>
std::vector<std::array<float, N>> ReadFloats(const tinygltf::Model& gltf, int index, int type,
                                             const std::string& what) {
  const AccessorElements elements = LocateAccessor(gltf, index, type, what);
  std::vector<std::array<float, N>> out(elements.Count);
  for (size_t i = 0; i < elements.Count; ++i) {
    const uint8_t* element = elements.First + i * elements.Stride;
    for (size_t c = 0; c < N; ++c) out[i][c] = Component(element, c, elements, what);
  }
  return out;
}

}  // namespace

AccessorElements LocateAccessor(const tinygltf::Model& gltf, int index, int type,
                                const std::string& what) {
  if (index < 0 || static_cast<size_t>(index) >= gltf.accessors.size())
    throw PackError(what + ": " + AccessorText(index) + " does not exist");
  const tinygltf::Accessor& accessor = gltf.accessors[static_cast<size_t>(index)];
  if (accessor.type != type)
    throw PackError(what + ": " + AccessorText(index) + " has the wrong type");
  if (accessor.sparse.isSparse) throw PackError(what + ": sparse accessors are not read");
  const int componentSize =
      tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
  const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
  if (componentSize <= 0 || components <= 0) throw PackError(what + ": unknown component type");
  const size_t elementSize = static_cast<size_t>(componentSize) * static_cast<size_t>(components);
  AccessorElements elements{nullptr, accessor.count, elementSize, accessor.componentType,
                            accessor.normalized};
  if (accessor.count == 0) return elements;
  if (accessor.bufferView < 0 ||
      static_cast<size_t>(accessor.bufferView) >= gltf.bufferViews.size())
    throw PackError(what + ": " + AccessorText(index) + " has no buffer view");
  const tinygltf::BufferView& view = gltf.bufferViews[static_cast<size_t>(accessor.bufferView)];
  if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf.buffers.size())
    throw PackError(what + ": its buffer view has no buffer");
  const std::vector<unsigned char>& buffer = gltf.buffers[static_cast<size_t>(view.buffer)].data;
  if (view.byteStride != 0) elements.Stride = view.byteStride;
  if (elements.Stride < elementSize) throw PackError(what + ": its byte stride is too small");
  // The last element must end inside the view, and the view inside its
  // buffer; the sizes are the file's own, so no sum or product is formed
  // that could wrap.
  const size_t room =
      view.byteLength >= accessor.byteOffset ? view.byteLength - accessor.byteOffset : 0;
  if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset ||
      room < elementSize || (accessor.count - 1) > (room - elementSize) / elements.Stride)
    throw PackError(what + ": " + AccessorText(index) + " reaches past its buffer");
  elements.First = buffer.data() + view.byteOffset + accessor.byteOffset;
  return elements;
}

std::vector<std::array<float, 3>> ReadVec3(const tinygltf::Model& gltf, int index,
                                           const std::string& what) {
  return ReadFloats<3>(gltf, index, TINYGLTF_TYPE_VEC3, what);
}

std::vector<std::array<float, 2>> ReadVec2(const tinygltf::Model& gltf, int index,
                                           const std::string& what) {
  return ReadFloats<2>(gltf, index, TINYGLTF_TYPE_VEC2, what);
}

std::vector<uint32_t> ReadIndices(const tinygltf::Model& gltf, int index, const std::string& what) {
  const AccessorElements elements = LocateAccessor(gltf, index, TINYGLTF_TYPE_SCALAR, what);
  std::vector<uint32_t> out(elements.Count);
  for (size_t i = 0; i < elements.Count; ++i) {
    const uint8_t* element = elements.First + i * elements.Stride;
    switch (elements.ComponentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        out[i] = element[0];
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t value;
        std::memcpy(&value, element, 2);
        out[i] = value;
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        std::memcpy(&out[i], element, 4);
        break;
      default:
        throw PackError(what + ": indices that are not unsigned integers");
    }
  }
  return out;
}
