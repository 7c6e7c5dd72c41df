/*
 * Turns Draco-compressed primitives into plain accessors inside the loaded model, in two passes.
 * The first walks all meshes, resolves each compressed stream and the accessors it feeds, and
 * checks the claimed counts while adding up running totals; it changes nothing in the model. The
 * second decodes the planned streams one after another and appends a new buffer and view for each
 * array, redirecting the existing accessor to it. Accessor counts are never rewritten, so every
 * decoded array must match the count its accessor already has.
 */
#include "pack/DracoPrimitives.h"

#include <draco/compression/decode.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pack/GltfValues.h"
#include "pack/PackScene.h"

namespace {

constexpr const char* kDraco = "KHR_draco_mesh_compression";
constexpr const char* kAttributes[] = {"POSITION", "NORMAL", "TEXCOORD_0"};

// Reads an unsigned LEB128 number of at most 32 bits at `at`.
std::optional<uint32_t> Varint(std::span<const uint8_t> bytes, size_t& at) {
  uint64_t value = 0;
  // Seven bits a byte, lowest first, at most five bytes: AC 02 gives 0x2C + (2 << 7) = 300. `at`
  // is left behind the last byte read, so that calls can follow one another.
  for (int shift = 0; shift < 35 && at < bytes.size(); shift += 7) {
    const uint8_t byte = bytes[at++];
    value |= uint64_t{byte & 0x7Fu} << shift;
    if (!(byte & 0x80)) {
      // A fifth byte can carry bits 32 to 34, which the 64-bit sum keeps; such a number is refused
      // instead of being cut to 32 bits.
      if (value > UINT32_MAX) return std::nullopt;
      return static_cast<uint32_t>(value);
    }
  }
  // The bytes ran out, or the fifth one still announced another.
  return std::nullopt;
}

// The faces a Draco mesh stream claims, from its header and the start of its
// connectivity, as the decoder will read them: "DRACO", version 2.2, a
// triangle mesh, no metadata, then the sequential or edgebreaker counts.
// Nothing when the stream is not that.
std::optional<uint32_t> ClaimedFaces(std::span<const uint8_t> bytes) {
  constexpr size_t kHeader = 11;  // magic, version, geometry, method, flags
  // The size test comes first, since the others read up to byte 10. Bytes 9 and 10 are the flags,
  // low byte first, whose top bit tells of metadata; metadata would stand before the counts and
  // shift them.
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), "DRACO", 5) != 0 || bytes[5] != 2 ||
      bytes[6] != 2 || bytes[7] != 1 || ((bytes[9] | bytes[10] << 8) & 0x8000) != 0)
    return std::nullopt;
  size_t at = kHeader;
  if (bytes[8] == 0) return Varint(bytes, at);  // faces, then points
  if (bytes[8] != 1) return std::nullopt;
  // This may step to the very end of the stream; Varint then finds no byte and returns nothing.
  ++at;                                         // the traversal's kind
  if (!Varint(bytes, at)) return std::nullopt;  // vertices
  return Varint(bytes, at);
}

std::string PrimitiveText(const tinygltf::Mesh& mesh, size_t p) {
  return "mesh \"" + mesh.name + "\" primitive " + std::to_string(p);
}

// One primitive's stream and the accessors it will replace.
struct DracoPrimitive {
  // Names the primitive in each error text, also in the second pass, when the mesh is no longer at
  // hand.
  std::string What;
  // Borrowed from a buffer of the model, not copied, so that buffer's data must stay in place
  // until the stream is decoded.
  std::span<const uint8_t> Stream;
  int Indices = -1;
  std::vector<std::pair<int, uint32_t>> Attributes;  // accessor, attribute id in the stream
};

// Holds the state of one run over one model. The totals grow with every planned primitive and are
// not reset, so an object serves for a single Run.
class DracoDecoding {
 public:
  DracoDecoding(tinygltf::Model& gltf, const LoadLimits& limits) : gltf_(gltf), limits_(limits) {}

  void Run() {
    // Planning is complete before the first Decode, so a primitive refused by the plan leaves the
    // model as it was.
    std::vector<DracoPrimitive> primitives;
    for (const tinygltf::Mesh& mesh : gltf_.meshes)
      for (size_t p = 0; p < mesh.primitives.size(); ++p)
        if (const tinygltf::Value* extension = ExtensionOf(mesh.primitives[p], kDraco))
          primitives.push_back(Planned(mesh.primitives[p], *extension, PrimitiveText(mesh, p)));
    // Each decoded buffer is added to the list of buffers; the streams point
    // into the buffers' data, which does not move with the list.
    gltf_.buffers.reserve(gltf_.buffers.size() + primitives.size() * 4);
    // A primitive adds at most four buffers, one for the indices and one for each of the three
    // attributes, which is what the reserve counts on.
    for (const DracoPrimitive& primitive : primitives) Decode(primitive);
  }

 private:
  // Does no range check: Planned must have checked the accessor index first, as it does for the
  // indices and every attribute it keeps.
  size_t Count(int accessor) const { return gltf_.accessors[static_cast<size_t>(accessor)].count; }

  DracoPrimitive Planned(const tinygltf::Primitive& source, const tinygltf::Value& extension,
                         const std::string& what) {
    DracoPrimitive out{what, {}, source.indices, {}};
    const auto view = WholeNumber(extension, "bufferView");
    if (!view) throw PackError(what + ": its " + kDraco + " names no buffer view");
    out.Stream = ViewBytes(*view, what);
    if (source.indices < 0 || static_cast<size_t>(source.indices) >= gltf_.accessors.size())
      throw PackError(what + ": a Draco stream without an indices accessor");
    const tinygltf::Value& ids = extension.Get("attributes");
    for (const char* name : kAttributes) {
      const auto found = source.attributes.find(name);
      // An attribute the primitive does not have is passed over; one it has must also be named by
      // the extension.
      if (found == source.attributes.end()) continue;
      const auto id = WholeNumber(ids, name);
      // The bound keeps the cast to 32 bits below from turning a large id into another, existing
      // one.
      if (!id || *id > UINT32_MAX)
        throw PackError(what + ": its Draco stream does not name its " + name);
      if (found->second < 0 || static_cast<size_t>(found->second) >= gltf_.accessors.size())
        throw PackError(what + " " + name + ": accessor " + std::to_string(found->second) +
                        " does not exist");
      out.Attributes.emplace_back(found->second, static_cast<uint32_t>(*id));
    }
    const std::optional<uint32_t> faces = ClaimedFaces(out.Stream);
    if (!faces) throw PackError(what + ": its Draco stream is no version 2.2 triangle mesh");
    // Widened to 64 bits so that the product cannot wrap. A claim of 12 faces needs an indices
    // accessor of 36 elements.
    if (uint64_t{*faces} * 3 != Count(out.Indices))
      throw PackError(what + ": its Draco stream claims " + std::to_string(*faces) +
                      " faces, its indices accessor " + std::to_string(Count(out.Indices)) +
                      " corners");
    faces_ += *faces;
    size_t vertices = 0;
    // The stream's points are taken as the largest count among its attribute accessors; Floats
    // later requires each of them to equal the decoded number. A primitive with none of the three
    // attributes adds nothing.
    for (const auto& [accessor, id] : out.Attributes)
      vertices = std::max(vertices, Count(accessor));
    vertices_ += vertices;
    // Tested after each addition, so the error names the primitive that brought the sum over the
    // limit, even when it is small itself.
    if (faces_ > static_cast<uint64_t>(limits_.MaxImportedFaces) ||
        vertices_ > static_cast<uint64_t>(limits_.MaxImportedVertices))
      throw PackError(what +
                      ": with it the Draco streams hold more faces or vertices than a load takes");
    return out;
  }

  std::span<const uint8_t> ViewBytes(uint64_t index, const std::string& what) const {
    if (index >= gltf_.bufferViews.size())
      throw PackError(what + ": buffer view " + std::to_string(index) + " does not exist");
    const tinygltf::BufferView& view = gltf_.bufferViews[index];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size())
      throw PackError(what + ": its buffer view has no buffer");
    const std::vector<unsigned char>& buffer = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    // Compares by subtraction, as offset plus length could wrap. In a buffer of 100 bytes a view
    // at 60 may be at most 40 long.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
      throw PackError(what + ": buffer view " + std::to_string(index) + " reaches past its buffer");
    return std::span(buffer).subspan(view.byteOffset, view.byteLength);
  }

  void Decode(const DracoPrimitive& primitive) {
    draco::DecoderBuffer buffer;
    // Draco's buffer only points at the bytes, which stay owned by the model.
    buffer.Init(reinterpret_cast<const char*>(primitive.Stream.data()), primitive.Stream.size());
    draco::Decoder decoder;
    auto decoded = decoder.DecodeMeshFromBuffer(&buffer);
    if (!decoded.ok())
      throw PackError(primitive.What +
                      ": its Draco stream does not decode: " + decoded.status().error_msg_string());
    const draco::Mesh& mesh = *decoded.value();
    // The plan compared what the header claims; this compares what was really decoded, since the
    // accessor keeps its count and would otherwise reach past the new buffer or leave part of it
    // unread.
    if (uint64_t{mesh.num_faces()} * 3 != Count(primitive.Indices))
      throw PackError(primitive.What + ": its Draco stream holds " +
                      std::to_string(mesh.num_faces()) + " faces, its indices accessor " +
                      std::to_string(Count(primitive.Indices)) + " corners");
    // Three corners a face in order, so face 2 fills elements 6 to 8.
    std::vector<uint32_t> corners(size_t{mesh.num_faces()} * 3);
    for (draco::FaceIndex f(0); f < mesh.num_faces(); ++f)
      for (size_t c = 0; c < 3; ++c) corners[f.value() * 3 + c] = mesh.face(f)[c].value();
    Replace(primitive.Indices, corners, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    for (const auto& [accessor, id] : primitive.Attributes)
      Replace(accessor, Floats(mesh, primitive.What, accessor, id), TINYGLTF_COMPONENT_TYPE_FLOAT);
  }

  std::vector<float> Floats(const draco::Mesh& mesh, const std::string& what, int accessor,
                            uint32_t id) const {
    const tinygltf::Accessor& target = gltf_.accessors[static_cast<size_t>(accessor)];
    const std::string text = what + " accessor " + std::to_string(accessor);
    const draco::PointAttribute* attribute = mesh.GetAttributeByUniqueId(id);
    if (!attribute)
      throw PackError(text + ": its Draco stream has no attribute " + std::to_string(id));
    // An accessor type unknown to tinygltf gives no positive number and is refused together with a
    // mismatch.
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(target.type));
    if (components <= 0 || attribute->num_components() != components)
      throw PackError(text + ": its Draco attribute has " +
                      std::to_string(attribute->num_components()) + " components");
    if (mesh.num_points() != target.count)
      throw PackError(text + ": its Draco stream holds " + std::to_string(mesh.num_points()) +
                      " vertices, the accessor " + std::to_string(target.count));
    // A mapped attribute looks each point up in its map, so a shorter map would be read past its
    // end in the loop below.
    if (!attribute->is_mapping_identity() && attribute->indices_map_size() < mesh.num_points())
      throw PackError(text + ": its Draco attribute maps fewer vertices than the stream has");
    std::vector<float> out(size_t{mesh.num_points()} * static_cast<size_t>(components));
    for (draco::PointIndex i(0); i < mesh.num_points(); ++i) {
      // Several points may share one stored value, so the point's number is not the value's. The
      // mapped index is compared with the attribute's size before ConvertValue reads there.
      const draco::AttributeValueIndex value = attribute->mapped_index(i);
      if (value.value() >= attribute->size() ||
          !attribute->ConvertValue<float>(value, static_cast<int8_t>(components),
                                          &out[i.value() * static_cast<size_t>(components)]))
        throw PackError(text + ": its Draco attribute holds no value for vertex " +
                        std::to_string(i.value()));
    }
    return out;
  }

  // The accessor now reads `values` from a buffer of their own.
  template <typename T>
  void Replace(int index, const std::vector<T>& values, int componentType) {
    // The new view keeps a byte stride of 0, meaning tightly packed. Offset, component type,
    // normalization and sparse part are all reset below, because they described the accessor's
    // former data; type and count stay.
    tinygltf::Buffer& buffer = gltf_.buffers.emplace_back();
    buffer.data.resize(values.size() * sizeof(T));
    std::memcpy(buffer.data.data(), values.data(), buffer.data.size());
    tinygltf::BufferView& view = gltf_.bufferViews.emplace_back();
    view.buffer = static_cast<int>(gltf_.buffers.size() - 1);
    view.byteLength = buffer.data.size();
    tinygltf::Accessor& accessor = gltf_.accessors[static_cast<size_t>(index)];
    accessor.bufferView = static_cast<int>(gltf_.bufferViews.size() - 1);
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.normalized = false;
    accessor.sparse.isSparse = false;
  }

  // Both are references, so the model and the limits must outlive the object.
  tinygltf::Model& gltf_;
  const LoadLimits& limits_;
  // Sums over all planned primitives, 64 bits wide so that adding 32-bit face counts does not
  // wrap.
  uint64_t faces_ = 0, vertices_ = 0;
};

}  // namespace

// Has to run before the accessors' elements are read: until then a compressed primitive's indices
// may point at the compressed stream itself.
void DecodeDracoPrimitives(tinygltf::Model& gltf, const LoadLimits& limits) {
  DracoDecoding(gltf, limits).Run();
}
