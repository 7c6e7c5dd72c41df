#pragma once
// glTF files as optimisers write them, made with the libraries they use:
// quantized and sparse accessors, meshopt- and Draco-compressed geometry,
// WebP pictures. Each is a .glb of object "BODY_H" drawing one triangle;
// a `change` makes it hostile. For the pack's tests and the fuzz seeds.

#include <cstdint>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using Json = nlohmann::json;

constexpr int kGltfByte = 5120, kGltfUnsignedByte = 5121, kGltfShort = 5122,
              kGltfUnsignedShort = 5123, kGltfUnsignedInt = 5125, kGltfFloat = 5126;

template <typename T>
std::vector<uint8_t> BytesOf(const std::vector<T>& values) {
  std::vector<uint8_t> out(values.size() * sizeof(T));
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

// 16-bit little-endian values.
std::vector<uint8_t> Shorts(const std::vector<int>& values);

// The file's JSON with one primitive and no accessors, and views cut from
// one binary chunk, which becomes buffer 0.
class GlbBuilder {
 public:
  GlbBuilder();
  Json& File() { return file_; }
  Json& Primitive() { return file_["meshes"][0]["primitives"][0]; }
  // A view of `bytes` (4-byte aligned), with the fields of `more`; its index.
  int View(const std::vector<uint8_t>& bytes, Json more = Json::object());
  int Accessor(Json accessor);
  // Float positions and 16-bit corners as plain accessors.
  void PlainTriangle(const std::vector<float>& positions, const std::vector<uint16_t>& corners);
  std::vector<uint8_t> Bytes() const;

 private:
  Json file_;
  std::vector<uint8_t> bin_;
};

// Positions (1,0,0), (0,1,0), (0,0,1) and corners 0 1 1, whose second
// vertex a sparse part makes (5,6,7) and whose last corner it makes 2;
// without `withBase` the positions have no view, so start as zeros.
std::vector<uint8_t> SparseTriangleGlb(bool withBase,
                                       const std::function<void(GlbBuilder&)>& change = {});
// The triangle's positions and corners compressed with meshoptimizer into
// views 2 and 3; `change` edits their extensions.
std::vector<uint8_t> MeshoptTriangleGlb(
    const std::function<void(Json& positions, Json& corners)>& change = {});

// What the accessors of a Draco primitive claim.
struct DracoCounts {
  size_t Corners = 3;
  size_t Vertices = 3;
};
// The triangle as Draco's encoder writes it (sequential or edgebreaker),
// with the accessors glTF gives a Draco primitive: counts, no views;
// `change` edits the stream.
std::vector<uint8_t> DracoTriangleGlb(bool edgebreaker,
                                      const std::function<void(std::vector<uint8_t>&)>& change = {},
                                      DracoCounts counts = {});

// The triangle with a material and texture per picture, each showing it
// through the WebP extension, as WebP files give their textures no plain
// source; images "paint0", "paint1", ...
std::vector<uint8_t> WebpTriangleGlb(const std::vector<std::vector<uint8_t>>& pictures);
// A lossless WebP of 4 x 2 pixels from libwebp's own encoder; `pixels`
// gets its RGBA.
std::vector<uint8_t> LosslessWebp(std::vector<uint8_t>& pixels);
// A lossless WebP header that claims 16384 x 16384 pixels, and nothing after.
std::vector<uint8_t> HugeWebpHeader();
