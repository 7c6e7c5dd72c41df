/*
 * Builds small glTF, GLB and PNG files in memory. TriangleGltf gives a JSON file with its geometry
 * embedded as base64, and most larger cases add nodes, meshes or images to it. Those then go
 * through GlbWithBin, which puts their extra bytes in the binary chunk as buffer 0 and moves the
 * existing buffers up by one. A view added for these bytes therefore names buffer -1 until then.
 */
#include "demo/GltfFixtures.h"

#include <cstring>
#include <stdexcept>

#include "textures/PngWriter.h"

namespace {

void PutFloat(std::vector<uint8_t>& out, float value) {
  uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  out.insert(out.end(), bytes, bytes + 4);
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// PNG stores its numbers with the highest byte first, unlike glTF.
void PutU32BigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Json MaterialShowing(const std::string& name, size_t texture, const std::string& textureName) {
  Json material = {{"name", name},
                   {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", texture}}}}}};
  if (!textureName.empty()) material["extras"]["textureName"] = textureName;
  return material;
}

}  // namespace

std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    uint32_t word = uint32_t{bytes[i]} << 16;
    if (left > 1) word |= uint32_t{bytes[i + 1]} << 8;
    if (left > 2) word |= bytes[i + 2];
    // Digits 0 to left carry data and the rest are padding: the single byte 77 gives 19 and 16, so
    // "TQ==".
    for (size_t k = 0; k < 4; ++k) out += k <= left ? kDigits[(word >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::vector<uint8_t> TriangleBuffer(float x) {
  std::vector<uint8_t> buffer;
  // The corners are (x, 0, 0), (0, 1, 0) and (0, 0, 1).
  for (int v = 0; v < 3; ++v)
    for (int axis = 0; axis < 3; ++axis) PutFloat(buffer, v == axis ? (v == 0 ? x : 1.0f) : 0.0f);
  // All three normals are (1, 0, 0).
  for (int v = 0; v < 3; ++v)
    for (int axis = 0; axis < 3; ++axis) PutFloat(buffer, axis == 0 ? 1.0f : 0.0f);
  // The fourth index is padding that brings the buffer from 78 to 80 bytes; the index view covers
  // only the first three.
  for (const uint16_t index : {0, 1, 2, 0})
    buffer.insert(buffer.end(), {static_cast<uint8_t>(index), 0});
  return buffer;
}

Json TriangleGltf(float x) {
  const std::vector<uint8_t> buffer = TriangleBuffer(x);
  // The scene names node 0 while the node list is empty, so whoever uses this must add that node.
  Json file = Json::parse(R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [],
    "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
    "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 72, "byteLength": 6}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 1]},
                  {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}]})");
  file["buffers"] = {{{"uri", "data:application/octet-stream;base64," + Base64(buffer)},
                      {"byteLength", buffer.size()}}};
  return file;
}

std::vector<uint8_t> TextBytes(const Json& file) {
  const std::string text = file.dump();
  return {text.begin(), text.end()};
}

std::vector<uint8_t> GlbBytes(std::string json, const std::vector<uint8_t>& bin) {
  // Chunks are padded to a multiple of four, JSON with spaces so that it still parses: 10 bytes
  // become 12.
  json.resize((json.size() + 3) / 4 * 4, ' ');
  const size_t binLength = (bin.size() + 3) / 4 * 4;
  std::vector<uint8_t> out;
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  PutU32(out, 2);
  // The total counts the 12-byte file header and 8 bytes before each chunk. With 20 bytes of JSON
  // and 5 of binary it is 12 + 8 + 20 + 8 + 8 = 56.
  PutU32(out, static_cast<uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + binLength)));
  PutU32(out, static_cast<uint32_t>(json.size()));
  out.insert(out.end(), {'J', 'S', 'O', 'N'});
  out.insert(out.end(), json.begin(), json.end());
  if (bin.empty()) return out;
  PutU32(out, static_cast<uint32_t>(binLength));
  out.insert(out.end(), {'B', 'I', 'N', 0});
  out.insert(out.end(), bin.begin(), bin.end());
  out.resize(out.size() + binLength - bin.size(), 0);
  return out;
}

std::vector<uint8_t> GlbWithBin(Json file, const std::vector<uint8_t>& bin) {
  // Nothing is renumbered here, so a file with a view on buffer -1 needs a bin that is not empty.
  if (bin.empty()) return GlbBytes(file.dump(), bin);
  // The triangle's views go from 0 to 1, and an added view from -1 to 0.
  for (Json& view : file["bufferViews"]) view["buffer"] = view["buffer"].get<int>() + 1;
  // A first buffer without a uri is the one stored in the binary chunk. Its length is the true
  // one, without the padding.
  file["buffers"].insert(file["buffers"].begin(), Json{{"byteLength", bin.size()}});
  return GlbBytes(file.dump(), bin);
}

std::vector<uint8_t> NodeChainGlb(size_t nodes) {
  Json file = TriangleGltf();
  Json& list = file["nodes"];
  // Writing i + 1 < nodes avoids the wrap of nodes - 1 at zero, so 0 and 1 both give just the mesh
  // node. With 3, n0 holds n1, which holds BODY_H.
  for (size_t i = 0; i + 1 < nodes; ++i)
    list.push_back(
        {{"name", "n" + std::to_string(i)}, {"children", {i + 1}}, {"translation", {0, 0, 1}}});
  list.push_back({{"name", "BODY_H"}, {"mesh", 0}});
  return GlbWithBin(file, {});
}

// Depth 2 gives [[]]. Depth must be at least 1, as at 0 the member has no value and the text is
// not JSON.
std::string DeepExtrasGltf(size_t depth) {
  std::string text = R"({"asset": {"version": "2.0"}, "extras": )";
  text.append(depth, '[');
  text.append(depth, ']');
  return text + "}";
}

std::vector<uint8_t> SharedMeshRootsGlb(size_t roots, size_t vertices) {
  std::vector<uint8_t> bin;
  // Cut to whole triangles, so 10 becomes 9. Fewer than 3 would leave bin empty and the new view
  // on buffer -1.
  vertices -= vertices % 3;
  for (size_t v = 0; v < vertices; ++v)
    for (int axis = 0; axis < 3; ++axis)
      PutFloat(bin, static_cast<float>(v % 3 == static_cast<size_t>(axis)));
  Json file = TriangleGltf();
  file["bufferViews"].push_back({{"buffer", -1}, {"byteLength", bin.size()}});  // moves to buffer 0
  file["accessors"].push_back(
      {{"bufferView", 3}, {"componentType", 5126}, {"count", vertices}, {"type", "VEC3"}});
  file["meshes"].push_back(
      {{"name", "big"}, {"primitives", {{{"attributes", {{"POSITION", 3}}}}}}});
  // Every root shows the same mesh, so the data is stored once: 100 roots of 3000 vertices stand
  // for 300,000 vertices from 36,000 bytes.
  file["scenes"][0]["nodes"] = Json::array();
  for (size_t i = 0; i < roots; ++i) {
    file["nodes"].push_back({{"name", "R" + std::to_string(i) + "_H"}, {"mesh", 1}});
    file["scenes"][0]["nodes"].push_back(i);
  }
  return GlbWithBin(file, bin);
}

std::vector<uint8_t> ImagesOnOneViewGlb(size_t images, size_t viewBytes, bool materials) {
  // Start of image, then a frame header: length 11, 8 bits, 16 rows, 16 columns, one component.
  std::vector<uint8_t> bin = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 16, 0, 16, 1, 1, 0x11, 0};
  // The view is never shorter than the 15 header bytes, whatever viewBytes says.
  bin.resize(std::max(viewBytes, bin.size()), 0);
  Json file = TriangleGltf();
  file["nodes"] = {{{"name", "BODY_H"}, {"mesh", 0}}};
  file["bufferViews"].push_back({{"buffer", -1}, {"byteLength", bin.size()}});
  for (size_t i = 0; i < images; ++i) {
    // Each image names view 3, the one just added after the triangle's three, so more images add
    // only JSON.
    file["images"].push_back(
        {{"name", "i" + std::to_string(i)}, {"bufferView", 3}, {"mimeType", "image/jpeg"}});
    if (!materials) continue;
    // Texture i shows image i, which lets the material below use i as its texture index.
    file["textures"].push_back({{"source", i}});
    file["materials"].push_back(MaterialShowing("m" + std::to_string(i), i, ""));
  }
  if (materials) file["meshes"][0]["primitives"][0]["material"] = 0;
  return GlbWithBin(file, bin);
}

std::vector<uint8_t> PictureMaterialsGlb(const std::vector<uint8_t>& picture, size_t materials,
                                         bool sameTexture, const std::string& entry) {
  Json file = TriangleGltf();
  file["nodes"] = {{{"name", "BODY_H"}, {"mesh", 0}}};
  file["bufferViews"].push_back({{"buffer", -1}, {"byteLength", picture.size()}});
  // 0x89 is the first byte of the PNG signature; any other start is labelled JPEG.
  const bool png = !picture.empty() && picture[0] == 0x89;
  file["images"] = {
      {{"name", "big"}, {"bufferView", 3}, {"mimeType", png ? "image/png" : "image/jpeg"}}};
  if (!entry.empty()) file["images"][0]["extras"] = {{"entry", entry}};
  file["textures"] = {{{"source", 0}}};
  // All materials share texture 0. With sameTexture they also carry the same texture name,
  // otherwise none.
  for (size_t i = 0; i < materials; ++i)
    file["materials"].push_back(
        MaterialShowing("m" + std::to_string(i), 0, sameTexture ? "paint" : ""));
  file["meshes"][0]["primitives"][0]["material"] = 0;
  return GlbWithBin(file, picture);
}

std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length counts width, height and the five bytes after them, but neither the type nor the
  // checksum.
  PutU32BigEndian(png, 13);
  png.insert(png.end(), {'I', 'H', 'D', 'R'});
  PutU32BigEndian(png, width);
  PutU32BigEndian(png, height);
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // RGBA, then a checksum nobody reads
  return png;
}

std::vector<uint8_t> FlatPng(uint32_t width, uint32_t height) {
  // Three channels at 200 make an even light grey.
  const std::vector<uint8_t> pixels(size_t{width} * height * 3, 200);
  std::vector<uint8_t> png;
  // EncodePng returns a reason only on failure, and it becomes the exception's text.
  if (const auto failure = EncodePng({pixels, width, height, 3}, false, png))
    throw std::runtime_error(*failure);
  return png;
}
