/*
 * Turns accessors of a loaded glTF model into vectors of floats or indices. Each read first goes
 * through LocateAccessor, which checks type, stride and extent and gives a pointer with its
 * stride. The elements are then converted into a zero-filled vector, and the sparse substitutions
 * are laid over them last. The pointers passed between these steps lead into the model's own
 * buffers, so the model must not change during a read.
 */
#include "pack/GltfAccessors.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>

#include "pack/PackScene.h"

namespace {

std::string AccessorText(int index) { return "accessor " + std::to_string(index); }

// Copies the bytes because a file's offsets need not be aligned for T; a cast pointer would need
// them to be.
template <typename T>
T Load(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Not positive for a component type tinygltf does not know; LocateAccessor refuses that before the
// size is used.
int ComponentSize(int componentType) {
  return tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(componentType));
}

// `count` elements of `elementSize` bytes, `stride` apart from `byteOffset`
// into buffer view `view`: the last must end inside the view, and the view
// inside its buffer. The sizes are the file's own, so no sum or product is
// formed that could wrap.
const uint8_t* LocateInView(const tinygltf::Model& gltf, int viewIndex, size_t byteOffset,
                            size_t count, size_t elementSize, size_t stride,
                            const std::string& what, const std::string& accessor) {
  // Count and stride must be at least 1, since the code below forms count - 1 and divides by the
  // stride. LocateAccessor returns early for an empty accessor, and LocateSparse refuses a count
  // below 1.
  if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= gltf.bufferViews.size())
    throw PackError(what + ": " + accessor + " has no buffer view");
  const tinygltf::BufferView& view = gltf.bufferViews[static_cast<size_t>(viewIndex)];
  if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf.buffers.size())
    throw PackError(what + ": its buffer view has no buffer");
  const std::vector<unsigned char>& buffer = gltf.buffers[static_cast<size_t>(view.buffer)].data;
  // The bytes of the view from the offset on; an offset past the view's end leaves 0, and the
  // element then does not fit.
  const size_t room = view.byteLength >= byteOffset ? view.byteLength - byteOffset : 0;
  // The test of room against one element must precede the subtraction. With 100 bytes of room,
  // elements of 12 and a stride of 16, (100 - 12) / 16 = 5 allows six elements, the sixth ending
  // at 5 * 16 + 12 = 92.
  if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset ||
      room < elementSize || (count - 1) > (room - elementSize) / stride)
    throw PackError(what + ": " + accessor + " reaches past its buffer");
  return buffer.data() + view.byteOffset + byteOffset;
}

// The sparse part's indices and values, located; nothing when there is none.
struct SparseElements {
  // Stays 0 when there is no sparse part, so that a loop over the substitutions does nothing and
  // the null pointers are not touched.
  size_t Count = 0;
  const uint8_t* Indices = nullptr;
  int IndexType = 0;
  size_t IndexSize = 0;
  const uint8_t* Values = nullptr;
};

SparseElements LocateSparse(const tinygltf::Model& gltf, const tinygltf::Accessor& accessor,
                            size_t elementSize, const std::string& what, int index) {
  const auto& sparse = accessor.sparse;
  if (!sparse.isSparse) return {};
  const std::string text = AccessorText(index) + "'s sparse ";
  // The lower bound is tested first, as a negative count would become huge in the cast.
  if (sparse.count < 1 || static_cast<size_t>(sparse.count) > accessor.count)
    throw PackError(what + ": " + AccessorText(index) + " replaces " +
                    std::to_string(sparse.count) + " of its " + std::to_string(accessor.count) +
                    " elements");
  const int indexType = sparse.indices.componentType;
  if (indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
      indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
      indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
    throw PackError(what + ": " + text + "indices are not unsigned integers");
  // Checked before the casts to size_t below, which would make a negative offset a huge one.
  if (sparse.indices.byteOffset < 0 || sparse.values.byteOffset < 0)
    throw PackError(what + ": " + text + "part starts before its buffer view");
  const auto count = static_cast<size_t>(sparse.count);
  const auto indexSize = static_cast<size_t>(ComponentSize(indexType));
  // Both arrays are taken as tightly packed, the stride being the element's own size. The values
  // have the accessor's element type, so its element size serves for them too.
  SparseElements out{count, nullptr, indexType, indexSize, nullptr};
  out.Indices =
      LocateInView(gltf, sparse.indices.bufferView, static_cast<size_t>(sparse.indices.byteOffset),
                   count, indexSize, indexSize, what, text + "indices");
  out.Values =
      LocateInView(gltf, sparse.values.bufferView, static_cast<size_t>(sparse.values.byteOffset),
                   count, elementSize, elementSize, what, text + "values");
  return out;
}

uint32_t UnsignedAt(const uint8_t* element, int componentType) {
  // The default stands for 32-bit integers: both LocateSparse and ReadIndices refuse other types
  // before a value gets here.
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return element[0];
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return Load<uint16_t>(element);
    default:
      return Load<uint32_t>(element);
  }
}

// Calls `put(element index, element bytes)` for each substitution of the
// sparse part; an index outside the accessor is refused.
template <typename Put>
void ApplySparse(const tinygltf::Model& gltf, int index, size_t elementSize,
                 const std::string& what, Put put) {
  // The index is used unchecked, so LocateAccessor must have accepted it before. That function
  // returns early for an empty accessor, so a sparse part on one is refused only here, by
  // LocateSparse.
  const tinygltf::Accessor& accessor = gltf.accessors[static_cast<size_t>(index)];
  const SparseElements sparse = LocateSparse(gltf, accessor, elementSize, what, index);
  // Substitutions are made in file order, so of two for the same element the later one stays.
  for (size_t i = 0; i < sparse.Count; ++i) {
    const uint32_t target = UnsignedAt(sparse.Indices + i * sparse.IndexSize, sparse.IndexType);
    // The callers' `put` writes to out[target] without a check of its own, so this comparison is
    // what keeps it inside the vector.
    if (target >= accessor.count)
      throw PackError(what + ": " + AccessorText(index) + "'s sparse index " +
                      std::to_string(target) + " is past its " + std::to_string(accessor.count) +
                      " elements");
    put(target, sparse.Values + i * elementSize);
  }
}

// The glTF's own rules for each component type; a signed normalized value
// has two codes for -1.
float Component(const uint8_t* bytes, int componentType, bool normalized) {
  // The default takes unsigned 16-bit values, the one type left after ReadFloats has refused the
  // 32-bit integers and doubles.
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return Load<float>(bytes);
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      const float value = static_cast<int8_t>(bytes[0]);
      // -128 / 127 would be about -1.008, so it is clamped to -1, the same as -127; 127 gives 1.
      return normalized ? std::max(value / 127.0f, -1.0f) : value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normalized ? bytes[0] / 255.0f : bytes[0];
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      const float value = Load<int16_t>(bytes);
      return normalized ? std::max(value / 32767.0f, -1.0f) : value;
    }
    default: {
      const float value = Load<uint16_t>(bytes);
      return normalized ? value / 65535.0f : value;
    }
  }
}

template <size_t N>
std::vector<std::array<float, N>> ReadFloats(const tinygltf::Model& gltf, int index, int type,
                                             const std::string& what) {
  // Throws before the output is allocated if the accessor does not fit its buffer.
  const AccessorElements elements = LocateAccessor(gltf, index, type, what);
  const int componentType = elements.ComponentType;
  // These have a valid size and so pass LocateAccessor, but Component has no case for them and
  // would read them as unsigned 16-bit values.
  if (componentType == TINYGLTF_COMPONENT_TYPE_INT ||
      componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT ||
      componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE)
    throw PackError(what + ": components that are neither float nor 8- or 16-bit integers");
  const auto size = static_cast<size_t>(ComponentSize(componentType));
  // Used for plain and sparse elements alike, since within an element the components follow one
  // another without gaps; only whole elements are spaced by the stride.
  const auto read = [&](const uint8_t* element, std::array<float, N>& out) {
    for (size_t c = 0; c < N; ++c)
      out[c] = Component(element + c * size, componentType, elements.Normalized);
  };
  // Every component starts as zero, which is the final value of elements that neither a view nor
  // the sparse part supplies.
  std::vector<std::array<float, N>> out(elements.Count);
  if (elements.First)
    for (size_t i = 0; i < elements.Count; ++i) read(elements.First + i * elements.Stride, out[i]);
  // Must follow the loop above, which would otherwise overwrite the substituted elements with the
  // plain ones.
  ApplySparse(gltf, index, N * size, what,
              [&](size_t target, const uint8_t* element) { read(element, out[target]); });
  return out;
}

}  // namespace

AccessorElements LocateAccessor(const tinygltf::Model& gltf, int index, int type,
                                const std::string& what) {
  // Comes first, because everything after it, here and in ApplySparse, uses the index to reach the
  // accessor.
  if (index < 0 || static_cast<size_t>(index) >= gltf.accessors.size())
    throw PackError(what + ": " + AccessorText(index) + " does not exist");
  const tinygltf::Accessor& accessor = gltf.accessors[static_cast<size_t>(index)];
  if (accessor.type != type)
    throw PackError(what + ": " + AccessorText(index) + " has the wrong type");
  const int componentSize = ComponentSize(accessor.componentType);
  const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
  if (componentSize <= 0 || components <= 0) throw PackError(what + ": unknown component type");
  const size_t elementSize = static_cast<size_t>(componentSize) * static_cast<size_t>(components);
  // The stride starts as the element size, meaning tightly packed, and is replaced only if the
  // view gives one.
  AccessorElements elements{nullptr, accessor.count, elementSize, accessor.componentType,
                            accessor.normalized};
  // First stays null here as well, so the readers skip their loop. Going on would make
  // LocateInView compute 0 - 1.
  if (accessor.count == 0) return elements;
  // Called for its checks alone and the result dropped; ApplySparse locates the part again when it
  // makes the substitutions.
  LocateSparse(gltf, accessor, elementSize, what, index);
  // Without a view a sparse accessor starts as zeros.
  if (accessor.sparse.isSparse && accessor.bufferView < 0) return elements;
  // A missing or unknown view is only skipped here; LocateInView below refuses it with an error
  // that names the accessor.
  if (accessor.bufferView >= 0 &&
      static_cast<size_t>(accessor.bufferView) < gltf.bufferViews.size())
    if (const size_t stride = gltf.bufferViews[static_cast<size_t>(accessor.bufferView)].byteStride;
        stride != 0) {
      // A smaller stride would make elements overlap. Three floats take 12 bytes, so a stride of
      // 24 in interleaved data passes and 8 does not.
      if (stride < elementSize) throw PackError(what + ": its byte stride is too small");
      elements.Stride = stride;
    }
  elements.First = LocateInView(gltf, accessor.bufferView, accessor.byteOffset, accessor.count,
                                elementSize, elements.Stride, what, AccessorText(index));
  return elements;
}

std::vector<std::array<float, 3>> ReadVec3(const tinygltf::Model& gltf, int index,
                                           const std::string& what) {
  // The template argument must equal the type's number of components: LocateAccessor measures
  // elements by the type, ReadFloats reads N of them.
  return ReadFloats<3>(gltf, index, TINYGLTF_TYPE_VEC3, what);
}

std::vector<std::array<float, 2>> ReadVec2(const tinygltf::Model& gltf, int index,
                                           const std::string& what) {
  return ReadFloats<2>(gltf, index, TINYGLTF_TYPE_VEC2, what);
}

std::vector<uint32_t> ReadIndices(const tinygltf::Model& gltf, int index, const std::string& what) {
  const AccessorElements elements = LocateAccessor(gltf, index, TINYGLTF_TYPE_SCALAR, what);
  const int type = elements.ComponentType;
  // Signed integers and floats are refused here because UnsignedAt would take their bytes for
  // unsigned 32-bit values.
  if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
      type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
      type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
    throw PackError(what + ": indices that are not unsigned integers");
  // Zeros until filled, as in ReadFloats, so a sparse accessor without a view has index 0 wherever
  // nothing is substituted.
  std::vector<uint32_t> out(elements.Count);
  if (elements.First)
    for (size_t i = 0; i < elements.Count; ++i)
      out[i] = UnsignedAt(elements.First + i * elements.Stride, type);
  // The sparse values have the accessor's own component type, so they are read with `type`; the
  // type of the sparse indices is separate and handled in ApplySparse. The indices are not
  // compared with any vertex count here.
  ApplySparse(
      gltf, index, static_cast<size_t>(ComponentSize(type)), what,
      [&](size_t target, const uint8_t* element) { out[target] = UnsignedAt(element, type); });
  return out;
}
