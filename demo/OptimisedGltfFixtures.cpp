/*
 * Builds small .glb files in the forms optimisers produce, each around one triangle. GlbBuilder
 * gathers the JSON and one binary chunk: View appends bytes and returns the index that an
 * accessor, image or extension then names, and Bytes joins both parts through GlbBytes. The
 * fixture functions compress or encode their data first, wrap it with a builder, and where they
 * take a `change` run it before the data it edits is copied or written out.
 */
#include "demo/OptimisedGltfFixtures.h"

#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>
#include <meshoptimizer.h>
#include <webp/encode.h>

#include <stdexcept>

#include "demo/GltfFixtures.h"

// The node, mesh and primitive are already linked, so a fixture has only to fill in the primitive.
// The empty arrays let the first view and accessor get index 0.
GlbBuilder::GlbBuilder() {
  file_ = Json::parse(R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "BODY_H", "mesh": 0}], "meshes": [{"primitives": [{"attributes": {}}]}],
    "bufferViews": [], "accessors": []})");
}

// Padding goes in before the offset is taken, so a view after a one-byte view starts at 4, while
// byteLength still counts the real bytes only.
int GlbBuilder::View(const std::vector<uint8_t>& bytes, Json more) {
  bin_.resize((bin_.size() + 3) / 4 * 4);
  more["buffer"] = 0;
  more["byteOffset"] = bin_.size();
  more["byteLength"] = bytes.size();
  bin_.insert(bin_.end(), bytes.begin(), bytes.end());
  file_["bufferViews"].push_back(more);
  return static_cast<int>(file_["bufferViews"].size() - 1);
}

int GlbBuilder::Accessor(Json accessor) {
  file_["accessors"].push_back(std::move(accessor));
  return static_cast<int>(file_["accessors"].size() - 1);
}

// On a fresh builder the positions get view 0 and accessor 0, the corners view 1 and accessor 1;
// SparseTriangleGlb relies on that numbering. Three floats make one position, so nine floats give
// a count of 3.
void GlbBuilder::PlainTriangle(const std::vector<float>& positions,
                               const std::vector<uint16_t>& corners) {
  Primitive()["attributes"]["POSITION"] = Accessor({{"bufferView", View(BytesOf(positions))},
                                                    {"componentType", kGltfFloat},
                                                    {"count", positions.size() / 3},
                                                    {"type", "VEC3"}});
  Primitive()["indices"] = Accessor({{"bufferView", View(BytesOf(corners))},
                                     {"componentType", kGltfUnsignedShort},
                                     {"count", corners.size()},
                                     {"type", "SCALAR"}});
}

// Works on copies, so the builder itself is unchanged by the call. The chunk is inserted as the
// first buffer, which moves a buffer the fixture added from index 0 to 1; MeshoptTriangleGlb
// counts on this when its views name buffer 1.
std::vector<uint8_t> GlbBuilder::Bytes() const {
  Json file = file_;
  std::vector<uint8_t> bin = bin_;
  bin.resize((bin.size() + 3) / 4 * 4);
  if (!file.contains("buffers")) file["buffers"] = Json::array();
  file["buffers"].insert(file["buffers"].begin(), Json{{"byteLength", bin.size()}});
  return GlbBytes(file.dump(), bin);
}

// Keeps the low 16 bits of a value, so negative numbers come out in two's complement: -1 becomes
// FF FF.
std::vector<uint8_t> Shorts(const std::vector<int>& values) {
  std::vector<uint8_t> out;
  for (const int v : values)
    out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
  return out;
}

std::vector<uint8_t> SparseTriangleGlb(bool withBase,
                                       const std::function<void(GlbBuilder&)>& change) {
  GlbBuilder glb;
  glb.PlainTriangle({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 1});
  // This reference points into the accessors array. The View calls below grow only bufferViews and
  // leave it valid; adding an accessor while it is in use could move the element away.
  Json& position = glb.File()["accessors"][0];
  if (!withBase) position.erase("bufferView");
  // Replaces element 1 alone, its index stored as a single byte. With the base view the vertices
  // read (1,0,0), (5,6,7), (0,0,1); without it, (0,0,0), (5,6,7), (0,0,0).
  position["sparse"] = {
      {"count", 1},
      {"indices", {{"bufferView", glb.View({1})}, {"componentType", kGltfUnsignedByte}}},
      {"values", {{"bufferView", glb.View(BytesOf(std::vector<float>{5, 6, 7}))}}}};
  // Here the index and the new value are both 2, so corners 0 1 1 become 0 1 2.
  glb.File()["accessors"][1]["sparse"] = {
      {"count", 1},
      {"indices", {{"bufferView", glb.View(Shorts({2}))}, {"componentType", kGltfUnsignedShort}}},
      {"values", {{"bufferView", glb.View(Shorts({2}))}}}};
  if (change) change(glb);
  return glb.Bytes();
}

std::vector<uint8_t> MeshoptTriangleGlb(
    const std::function<void(Json& positions, Json& corners)>& change) {
  const std::vector<float> positions = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::vector<uint32_t> corners = {0, 1, 2};
  // The bound is the worst case for 3 vertices of 12 bytes. The encoder returns the size it used,
  // and the vector shrinks to that so the JSON states the stream's exact length.
  std::vector<uint8_t> vertices(meshopt_encodeVertexBufferBound(3, 12));
  vertices.resize(
      meshopt_encodeVertexBuffer(vertices.data(), vertices.size(), positions.data(), 3, 12));
  std::vector<uint8_t> indices(meshopt_encodeIndexBufferBound(3, 3));
  indices.resize(meshopt_encodeIndexBuffer(indices.data(), indices.size(), corners.data(), 3));
  GlbBuilder glb;
  // The compressed streams take views 0 and 1, which is why the decoded views pushed later are 2
  // and 3, the numbers the accessors use.
  const int vertexStream = glb.View(vertices), indexStream = glb.View(indices);
  // The extension addresses the chunk by offset, not by view, so the aligned offset that View
  // chose is read back.
  const auto offset = [&](int view) { return glb.File()["bufferViews"][view]["byteOffset"]; };
  // The outer fields describe the decoded data, 3 vertices of 12 bytes making 36; the inner ones
  // locate the compressed bytes in buffer 0.
  Json vertexView = {{"buffer", 1},
                     {"byteLength", 36},
                     {"byteStride", 12},
                     {"extensions",
                      {{"EXT_meshopt_compression",
                        {{"buffer", 0},
                         {"byteOffset", offset(vertexStream)},
                         {"byteLength", vertices.size()},
                         {"byteStride", 12},
                         {"count", 3},
                         {"mode", "ATTRIBUTES"}}}}}};
  Json indexView = {{"buffer", 1},
                    {"byteLength", 12},
                    {"extensions",
                     {{"EXT_meshopt_compression",
                       {{"buffer", 0},
                        {"byteOffset", offset(indexStream)},
                        {"byteLength", indices.size()},
                        {"byteStride", 4},
                        {"count", 3},
                        {"mode", "TRIANGLES"}}}}}};
  // Must run before the two views are pushed, since push_back copies them and later edits would
  // not reach the file.
  if (change)
    change(vertexView["extensions"]["EXT_meshopt_compression"],
           indexView["extensions"]["EXT_meshopt_compression"]);
  glb.File()["bufferViews"].push_back(vertexView);
  glb.File()["bufferViews"].push_back(indexView);
  glb.Primitive()["attributes"]["POSITION"] = glb.Accessor(
      {{"bufferView", 2}, {"componentType", kGltfFloat}, {"count", 3}, {"type", "VEC3"}});
  glb.Primitive()["indices"] = glb.Accessor(
      {{"bufferView", 3}, {"componentType", kGltfUnsignedInt}, {"count", 3}, {"type", "SCALAR"}});
  // The fallback buffer that readers without the extension would read.
  glb.File()["buffers"] = {
      {{"byteLength", 36}, {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}}};
  glb.File()["extensionsRequired"] = {"EXT_meshopt_compression"};
  return glb.Bytes();
}

std::vector<uint8_t> DracoTriangleGlb(bool edgebreaker,
                                      const std::function<void(std::vector<uint8_t>&)>& change,
                                      DracoCounts counts) {
  draco::TriangleSoupMeshBuilder builder;
  builder.Start(1);
  // The id Draco gives the attribute is kept, because the primitive's extension must name it for a
  // decoder to find the positions in the stream.
  const int position =
      builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
  const float corners[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  builder.SetAttributeValuesForFace(position, draco::FaceIndex(0), corners[0], corners[1],
                                    corners[2]);
  const std::unique_ptr<draco::Mesh> mesh = builder.Finalize();
  draco::Encoder encoder;
  encoder.SetEncodingMethod(edgebreaker ? draco::MESH_EDGEBREAKER_ENCODING
                                        : draco::MESH_SEQUENTIAL_ENCODING);
  draco::EncoderBuffer encoded;
  if (!encoder.EncodeMeshToBuffer(*mesh, &encoded).ok())
    throw std::runtime_error("Draco's encoder refused the triangle");
  // Copied out of Draco's buffer so that `change` can edit or resize it before View records its
  // length.
  std::vector<uint8_t> stream(encoded.data(), encoded.data() + encoded.size());
  if (change) change(stream);
  GlbBuilder glb;
  // The counts come from the caller and not from the mesh, so a test can make them disagree with
  // the stream.
  glb.Primitive()["attributes"]["POSITION"] =
      glb.Accessor({{"componentType", kGltfFloat}, {"count", counts.Vertices}, {"type", "VEC3"}});
  glb.Primitive()["indices"] = glb.Accessor(
      {{"componentType", kGltfUnsignedShort}, {"count", counts.Corners}, {"type", "SCALAR"}});
  glb.Primitive()["extensions"]["KHR_draco_mesh_compression"] = {
      {"bufferView", glb.View(stream)}, {"attributes", {{"POSITION", position}}}};
  glb.File()["extensionsRequired"] = {"KHR_draco_mesh_compression"};
  return glb.Bytes();
}

std::vector<uint8_t> WebpTriangleGlb(const std::vector<std::vector<uint8_t>>& pictures) {
  GlbBuilder glb;
  glb.PlainTriangle({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2});
  // Image, texture and material i belong together, and picture i sits in view i + 2, after the
  // triangle's own two views.
  for (size_t i = 0; i < pictures.size(); ++i) {
    glb.File()["images"].push_back({{"name", "paint" + std::to_string(i)},
                                    {"mimeType", "image/webp"},
                                    {"bufferView", glb.View(pictures[i])}});
    glb.File()["textures"].push_back({{"extensions", {{"EXT_texture_webp", {{"source", i}}}}}});
    glb.File()["materials"].push_back(
        {{"name", "paint" + std::to_string(i)},
         {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", i}}}}}});
  }
  // Only the first picture's material is drawn; the others are in the file without a primitive
  // that uses them.
  glb.Primitive()["material"] = 0;
  glb.File()["extensionsRequired"] = {"EXT_texture_webp"};
  return glb.Bytes();
}

std::vector<uint8_t> LosslessWebp(std::vector<uint8_t>& pixels) {
  pixels.clear();
  // Red climbs from 0 to 210 and alpha falls from 255 to 248. Alpha must not reach 0, as libwebp's
  // simple encoder may change the colour of fully transparent pixels and the result would no
  // longer match `pixels`.
  for (uint8_t i = 0; i < 8; ++i)
    pixels.insert(pixels.end(),
                  {static_cast<uint8_t>(30 * i), 20, 200, static_cast<uint8_t>(255 - i)});
  uint8_t* encoded = nullptr;
  // Four pixels of four bytes make the stride of 16. libwebp allocates the output, so it is copied
  // and then released with WebPFree; a failed encode returns size 0 and gives an empty vector.
  const size_t size = WebPEncodeLosslessRGBA(pixels.data(), 4, 2, 16, &encoded);
  std::vector<uint8_t> out(encoded, encoded + size);
  WebPFree(encoded);
  return out;
}

std::vector<uint8_t> HugeWebpHeader() {
  // The RIFF size 17 counts "WEBP", "VP8L", the chunk length and its 5 bytes: the signature 0x2F
  // and the four pushed below.
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 17,  0, 0, 0, 'W', 'E', 'B',
                              'P', 'V', 'P', '8', 'L', 5, 0, 0, 0,   0x2F};
  // Width and height are stored less one in 14 bits each, so 16383 claims 16384, the largest size
  // the format has. The top four bits stay zero and the bytes are FF FF FF 0F.
  const uint32_t bits = 16383u | 16383u << 14;
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
  return out;
}
