// What glTF optimisers write, on small files made here with the same
// libraries: quantized and sparse accessors, meshopt- and Draco-compressed
// geometry and WebP pictures read as the floats, corners and pixels they
// hold; streams and headers that claim more than they hold, or more than a
// load takes, are refused with the element named before they are decoded.
#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>
#include <gtest/gtest.h>
#include <meshoptimizer.h>
#include <webp/encode.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "demo/GltfFixtures.h"
#include "pack/GltfInput.h"
#include "textures/PngReader.h"

namespace {

constexpr int kByte = 5120, kUnsignedByte = 5121, kShort = 5122, kUnsignedShort = 5123,
              kUnsignedInt = 5125, kFloat = 5126;

template <typename T>
std::vector<uint8_t> BytesOf(const std::vector<T>& values) {
  std::vector<uint8_t> out(values.size() * sizeof(T));
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

// A .glb of object "BODY_H" with one primitive, its views cut from one
// binary chunk (buffer 0); tests add the accessors and the rest.
class GlbBuilder {
 public:
  GlbBuilder() {
    file_ = Json::parse(R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "BODY_H", "mesh": 0}], "meshes": [{"primitives": [{"attributes": {}}]}],
      "bufferViews": [], "accessors": []})");
  }
  Json& File() { return file_; }
  Json& Primitive() { return file_["meshes"][0]["primitives"][0]; }

  int View(const std::vector<uint8_t>& bytes, Json more = Json::object()) {
    bin_.resize((bin_.size() + 3) / 4 * 4);
    more["buffer"] = 0;
    more["byteOffset"] = bin_.size();
    more["byteLength"] = bytes.size();
    bin_.insert(bin_.end(), bytes.begin(), bytes.end());
    file_["bufferViews"].push_back(more);
    return static_cast<int>(file_["bufferViews"].size() - 1);
  }
  int Accessor(Json accessor) {
    file_["accessors"].push_back(std::move(accessor));
    return static_cast<int>(file_["accessors"].size() - 1);
  }
  // Positions (floats) and corners as the plain accessors of a triangle list.
  void PlainTriangle(const std::vector<float>& positions, const std::vector<uint16_t>& corners) {
    Primitive()["attributes"]["POSITION"] = Accessor({{"bufferView", View(BytesOf(positions))},
                                                      {"componentType", kFloat},
                                                      {"count", positions.size() / 3},
                                                      {"type", "VEC3"}});
    Primitive()["indices"] = Accessor({{"bufferView", View(BytesOf(corners))},
                                       {"componentType", kUnsignedShort},
                                       {"count", corners.size()},
                                       {"type", "SCALAR"}});
  }
  std::vector<uint8_t> Bytes() {
    Json file = file_;
    std::vector<uint8_t> bin = bin_;
    bin.resize((bin.size() + 3) / 4 * 4);
    if (!file.contains("buffers")) file["buffers"] = Json::array();
    file["buffers"].insert(file["buffers"].begin(), Json{{"byteLength", bin.size()}});
    return GlbBytes(file.dump(), bin);
  }

 private:
  Json file_;
  std::vector<uint8_t> bin_;
};

PackScene Read(const std::vector<uint8_t>& bytes, LoadLimits limits = {}) {
  return ReadGltfBytes(bytes, {"", limits});
}

const PackPrimitive& OnlyPrimitive(const PackScene& scene) {
  return scene.Models.at(0).Objects.at(0).Primitives.at(0);
}

// Raises the PackError reading gives, or fails.
std::string Refusal(const std::vector<uint8_t>& bytes, LoadLimits limits = {}) {
  try {
    Read(bytes, limits);
  } catch (const PackError& error) {
    return error.what();
  }
  ADD_FAILURE() << "the file was read";
  return {};
}

#define EXPECT_REFUSED(bytes, reason, ...)                                 \
  EXPECT_NE(Refusal(bytes, ##__VA_ARGS__).find(reason), std::string::npos) \
      << Refusal(bytes, ##__VA_ARGS__)

// Quantized positions: nine components of one type, as the file's bytes,
// and the floats they stand for.
struct Quantized {
  std::string Name;
  int ComponentType;
  bool Normalized;
  std::vector<uint8_t> Bytes;
  std::vector<float> Expected;
  friend void PrintTo(const Quantized& q, std::ostream* out) { *out << q.Name; }
};

std::vector<uint8_t> Shorts(const std::vector<int>& values) {
  std::vector<uint8_t> out;
  for (const int v : values)
    out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
  return out;
}

class QuantizedTest : public ::testing::TestWithParam<Quantized> {};

TEST_P(QuantizedTest, ComponentsReadAsTheirFloats) {
  const Quantized& q = GetParam();
  GlbBuilder glb;
  // Elements of 4-byte strides, as quantized attributes are aligned.
  const size_t size = q.Bytes.size() / 9;
  std::vector<uint8_t> strided(3 * 4 * ((3 * size + 3) / 4), 0);
  for (size_t v = 0; v < 3; ++v)
    std::memcpy(strided.data() + v * strided.size() / 3, q.Bytes.data() + v * 3 * size, 3 * size);
  glb.Primitive()["attributes"]["POSITION"] =
      glb.Accessor({{"bufferView", glb.View(strided, {{"byteStride", strided.size() / 3}})},
                    {"componentType", q.ComponentType},
                    {"normalized", q.Normalized},
                    {"count", 3},
                    {"type", "VEC3"}});
  const PackScene scene = Read(glb.Bytes());
  const PackPrimitive& primitive = OnlyPrimitive(scene);
  for (size_t i = 0; i < 9; ++i)
    EXPECT_FLOAT_EQ(primitive.Vertices.at(i / 3).Position[i % 3], q.Expected[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Types, QuantizedTest,
    ::testing::Values(Quantized{"byte",
                                kByte,
                                false,
                                {0x80, 0xFF, 0, 1, 127, 2, 3, 4, 5},
                                {-128, -1, 0, 1, 127, 2, 3, 4, 5}},
                      // Both -128 and -127 stand for -1.
                      Quantized{"byte_normalized",
                                kByte,
                                true,
                                {0x80, 0x81, 0, 127, 1, 0xC1, 0, 0, 0},
                                {-1, -1, 0, 1, 1 / 127.0f, -63 / 127.0f, 0, 0, 0}},
                      Quantized{"unsigned_byte",
                                kUnsignedByte,
                                false,
                                {0, 1, 255, 2, 3, 4, 5, 6, 7},
                                {0, 1, 255, 2, 3, 4, 5, 6, 7}},
                      Quantized{"unsigned_byte_normalized",
                                kUnsignedByte,
                                true,
                                {0, 255, 51, 0, 0, 0, 0, 0, 0},
                                {0, 1, 0.2f, 0, 0, 0, 0, 0, 0}},
                      Quantized{"short",
                                kShort,
                                false,
                                Shorts({-32768, 32767, -1, 1, 2, 3, 4, 5, 6}),
                                {-32768, 32767, -1, 1, 2, 3, 4, 5, 6}},
                      Quantized{"short_normalized",
                                kShort,
                                true,
                                Shorts({-32768, -32767, 32767, 0, 0, 0, 0, 0, 0}),
                                {-1, -1, 1, 0, 0, 0, 0, 0, 0}},
                      Quantized{"unsigned_short",
                                kUnsignedShort,
                                false,
                                Shorts({0, 65535, 7, 0, 0, 0, 0, 0, 0}),
                                {0, 65535, 7, 0, 0, 0, 0, 0, 0}},
                      Quantized{"unsigned_short_normalized",
                                kUnsignedShort,
                                true,
                                Shorts({0, 65535, 13107, 0, 0, 0, 0, 0, 0}),
                                {0, 1, 0.2f, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return info.param.Name; });

TEST(Quantized, ThirtyTwoBitIntegersAreNoAttribute) {
  GlbBuilder glb;
  glb.Primitive()["attributes"]["POSITION"] =
      glb.Accessor({{"bufferView", glb.View(std::vector<uint8_t>(36, 0))},
                    {"componentType", kUnsignedInt},
                    {"count", 3},
                    {"type", "VEC3"}});
  EXPECT_REFUSED(glb.Bytes(),
                 "POSITION: components that are neither float nor 8- or 16-bit integers");
}

// A triangle whose second vertex and last corner a sparse part replaces;
// `change` makes it hostile.
std::vector<uint8_t> SparseTriangle(bool withBase,
                                    const std::function<void(GlbBuilder&)>& change = {}) {
  GlbBuilder glb;
  glb.PlainTriangle({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 1});
  Json& position = glb.File()["accessors"][0];
  if (!withBase) position.erase("bufferView");
  position["sparse"] = {
      {"count", 1},
      {"indices", {{"bufferView", glb.View({1})}, {"componentType", kUnsignedByte}}},
      {"values", {{"bufferView", glb.View(BytesOf(std::vector<float>{5, 6, 7}))}}}};
  glb.File()["accessors"][1]["sparse"] = {
      {"count", 1},
      {"indices", {{"bufferView", glb.View(Shorts({2}))}, {"componentType", kUnsignedShort}}},
      {"values", {{"bufferView", glb.View(Shorts({2}))}}}};
  if (change) change(glb);
  return glb.Bytes();
}

TEST(Sparse, SubstitutionsReplaceTheBaseOrZeros) {
  for (const bool withBase : {true, false}) {
    const PackScene scene = Read(SparseTriangle(withBase));
    const PackPrimitive& primitive = OnlyPrimitive(scene);
    EXPECT_EQ(primitive.Vertices[0].Position, (withBase ? Vec3{1, 0, 0} : Vec3{0, 0, 0}));
    EXPECT_EQ(primitive.Vertices[1].Position, (Vec3{5, 6, 7}));
    EXPECT_EQ(primitive.Corners, (std::vector<uint32_t>{0, 1, 2}));
  }
}

TEST(Sparse, PartsOutsideTheAccessorOrTheirBufferAreRefused) {
  EXPECT_REFUSED(
      SparseTriangle(true, [](GlbBuilder& g) { g.File()["accessors"][0]["sparse"]["count"] = 4; }),
      "accessor 0 replaces 4 of its 3 elements");
  EXPECT_REFUSED(SparseTriangle(true,
                                [](GlbBuilder& g) {
                                  g.File()["accessors"][0]["sparse"]["indices"]["bufferView"] =
                                      g.View({3});
                                }),
                 "accessor 0's sparse index 3 is past its 3 elements");
  EXPECT_REFUSED(SparseTriangle(true,
                                [](GlbBuilder& g) {
                                  g.File()["accessors"][0]["sparse"]["values"]["byteOffset"] = 4;
                                }),
                 "accessor 0's sparse values reaches past its buffer");
}

// A triangle's positions and corners compressed with meshoptimizer, in a
// view whose extension says how; `change` edits that extension.
std::vector<uint8_t> MeshoptTriangle(
    const std::function<void(Json& positions, Json& corners)>& change = {}) {
  const std::vector<float> positions = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::vector<uint32_t> corners = {0, 1, 2};
  std::vector<uint8_t> vertices(meshopt_encodeVertexBufferBound(3, 12));
  vertices.resize(
      meshopt_encodeVertexBuffer(vertices.data(), vertices.size(), positions.data(), 3, 12));
  std::vector<uint8_t> indices(meshopt_encodeIndexBufferBound(3, 3));
  indices.resize(meshopt_encodeIndexBuffer(indices.data(), indices.size(), corners.data(), 3));
  GlbBuilder glb;
  const int vertexStream = glb.View(vertices), indexStream = glb.View(indices);
  const auto offset = [&](int view) { return glb.File()["bufferViews"][view]["byteOffset"]; };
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
  if (change)
    change(vertexView["extensions"]["EXT_meshopt_compression"],
           indexView["extensions"]["EXT_meshopt_compression"]);
  glb.File()["bufferViews"].push_back(vertexView);
  glb.File()["bufferViews"].push_back(indexView);
  glb.Primitive()["attributes"]["POSITION"] =
      glb.Accessor({{"bufferView", 2}, {"componentType", kFloat}, {"count", 3}, {"type", "VEC3"}});
  glb.Primitive()["indices"] = glb.Accessor(
      {{"bufferView", 3}, {"componentType", kUnsignedInt}, {"count", 3}, {"type", "SCALAR"}});
  // The fallback buffer that readers without the extension would read.
  glb.File()["buffers"] = {
      {{"byteLength", 36}, {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}}};
  glb.File()["extensionsRequired"] = {"EXT_meshopt_compression"};
  return glb.Bytes();
}

TEST(Meshopt, ViewsDecodeToTheTriangle) {
  const PackScene scene = Read(MeshoptTriangle());
  const PackPrimitive& primitive = OnlyPrimitive(scene);
  ASSERT_EQ(primitive.Vertices.size(), 3u);
  EXPECT_EQ(primitive.Vertices[2].Position, (Vec3{0, 0, 1}));
  EXPECT_EQ(primitive.Corners, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(Meshopt, StreamsThatClaimMoreOrOtherThanTheyHoldAreRefused) {
  EXPECT_REFUSED(MeshoptTriangle([](Json& p, Json&) { p["count"] = 1000; }),
                 "buffer view 2: its compressed bytes do not hold 1000 elements of 12 bytes");
  EXPECT_REFUSED(MeshoptTriangle([](Json&, Json& c) { c["count"] = 4; }),
                 "4 indices are no whole triangles");
  EXPECT_REFUSED(MeshoptTriangle([](Json& p, Json&) { p["byteStride"] = 6; }),
                 "a stride of 6 bytes, where attributes take a multiple of 4 up to 256");
  EXPECT_REFUSED(MeshoptTriangle([](Json& p, Json&) { p["filter"] = "QUATERNION"; }),
                 "filter QUATERNION with a stride of 12");
  EXPECT_REFUSED(MeshoptTriangle([](Json& p, Json&) { p["byteLength"] = 1u << 30; }),
                 "buffer view 2: its compressed bytes reach past buffer 0");
  EXPECT_REFUSED(MeshoptTriangle([](Json& p, Json&) { p["mode"] = "POINTS"; }), "mode \"POINTS\"");
  // Counted before anything is decoded.
  EXPECT_REFUSED(MeshoptTriangle([](Json& p, Json&) { p["count"] = 1u << 30; }),
                 "with it the compressed views decode to more than");
}

// A triangle as Draco's encoder writes it, with the accessors glTF gives a
// Draco primitive (counts, no views); `change` edits the stream.
struct DracoCounts {
  size_t Corners = 3;
  size_t Vertices = 3;
};

std::vector<uint8_t> DracoTriangle(int method,
                                   const std::function<void(std::vector<uint8_t>&)>& change = {},
                                   DracoCounts counts = {}) {
  draco::TriangleSoupMeshBuilder builder;
  builder.Start(1);
  const int position =
      builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
  const float corners[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  builder.SetAttributeValuesForFace(position, draco::FaceIndex(0), corners[0], corners[1],
                                    corners[2]);
  const std::unique_ptr<draco::Mesh> mesh = builder.Finalize();
  draco::Encoder encoder;
  encoder.SetEncodingMethod(method);
  draco::EncoderBuffer encoded;
  EXPECT_TRUE(encoder.EncodeMeshToBuffer(*mesh, &encoded).ok());
  std::vector<uint8_t> stream(encoded.data(), encoded.data() + encoded.size());
  if (change) change(stream);
  GlbBuilder glb;
  glb.Primitive()["attributes"]["POSITION"] =
      glb.Accessor({{"componentType", kFloat}, {"count", counts.Vertices}, {"type", "VEC3"}});
  glb.Primitive()["indices"] = glb.Accessor(
      {{"componentType", kUnsignedShort}, {"count", counts.Corners}, {"type", "SCALAR"}});
  glb.Primitive()["extensions"]["KHR_draco_mesh_compression"] = {
      {"bufferView", glb.View(stream)}, {"attributes", {{"POSITION", position}}}};
  glb.File()["extensionsRequired"] = {"KHR_draco_mesh_compression"};
  return glb.Bytes();
}

TEST(Draco, PrimitivesDecodeToTheTriangle) {
  for (const int method : {draco::MESH_SEQUENTIAL_ENCODING, draco::MESH_EDGEBREAKER_ENCODING}) {
    const PackScene scene = Read(DracoTriangle(method));
    const PackPrimitive& primitive = OnlyPrimitive(scene);
    ASSERT_EQ(primitive.Vertices.size(), 3u) << method;
    ASSERT_EQ(primitive.Corners.size(), 3u) << method;
    // The corners as the file gives them, whatever order the stream keeps its points in.
    EXPECT_EQ(primitive.Vertices[primitive.Corners[0]].Position, (Vec3{1, 0, 0})) << method;
    EXPECT_EQ(primitive.Vertices[primitive.Corners[2]].Position, (Vec3{0, 0, 1})) << method;
  }
}

// A sequential stream that claims `faces` faces: the first number after
// its eleven bytes of header.
std::function<void(std::vector<uint8_t>&)> ClaimingFaces(uint32_t faces) {
  return [faces](std::vector<uint8_t>& stream) {
    std::vector<uint8_t> varint;
    for (uint32_t rest = faces; varint.empty() || rest != 0; rest >>= 7)
      varint.push_back(static_cast<uint8_t>((rest & 0x7F) | (rest >= 0x80 ? 0x80 : 0)));
    stream.erase(stream.begin() + 11);
    stream.insert(stream.begin() + 11, varint.begin(), varint.end());
  };
}

TEST(Draco, StreamsThatClaimMoreOrOtherThanTheirAccessorsAreRefused) {
  const int sequential = draco::MESH_SEQUENTIAL_ENCODING;
  EXPECT_REFUSED(DracoTriangle(sequential, ClaimingFaces(1000)),
                 "primitive 0: its Draco stream claims 1000 faces, its indices accessor 3 corners");
  // As many as the accessor says, but not in the stream.
  EXPECT_REFUSED(DracoTriangle(sequential, ClaimingFaces(1000), {3000, 3}),
                 "its Draco stream does not decode");
  // Counted against the load before anything is decoded.
  EXPECT_REFUSED(DracoTriangle(sequential, ClaimingFaces(10'000'000), {30'000'000, 3}),
                 "with it the Draco streams hold more faces or vertices than a load takes");
  EXPECT_REFUSED(DracoTriangle(sequential, {}, {3, 4}),
                 "its Draco stream holds 3 vertices, the accessor 4");
  EXPECT_REFUSED(DracoTriangle(sequential, [](std::vector<uint8_t>& s) { s.resize(s.size() / 2); }),
                 "its Draco stream does not decode");
  EXPECT_REFUSED(DracoTriangle(sequential, [](std::vector<uint8_t>& s) { s[5] = 1; }),
                 "its Draco stream is no version 2.2 triangle mesh");
}

// The triangle with a material that shows `picture` through the WebP
// extension, as WebP files give their textures no plain source.
std::vector<uint8_t> WebpTriangle(const std::vector<std::vector<uint8_t>>& pictures) {
  GlbBuilder glb;
  glb.PlainTriangle({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2});
  for (size_t i = 0; i < pictures.size(); ++i) {
    glb.File()["images"].push_back({{"name", "paint" + std::to_string(i)},
                                    {"mimeType", "image/webp"},
                                    {"bufferView", glb.View(pictures[i])}});
    glb.File()["textures"].push_back({{"extensions", {{"EXT_texture_webp", {{"source", i}}}}}});
    glb.File()["materials"].push_back(
        {{"name", "paint" + std::to_string(i)},
         {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", i}}}}}});
  }
  glb.Primitive()["material"] = 0;
  glb.File()["extensionsRequired"] = {"EXT_texture_webp"};
  return glb.Bytes();
}

// A lossless WebP of 4 x 2 pixels from libwebp's own encoder.
std::vector<uint8_t> Webp(std::vector<uint8_t>& pixels) {
  pixels.clear();
  for (uint8_t i = 0; i < 8; ++i)
    pixels.insert(pixels.end(),
                  {static_cast<uint8_t>(30 * i), 20, 200, static_cast<uint8_t>(255 - i)});
  uint8_t* encoded = nullptr;
  const size_t size = WebPEncodeLosslessRGBA(pixels.data(), 4, 2, 16, &encoded);
  std::vector<uint8_t> out(encoded, encoded + size);
  WebPFree(encoded);
  return out;
}

TEST(Webp, PicturesBecomePngOfTheirPixels) {
  std::vector<uint8_t> pixels;
  const PackScene scene = Read(WebpTriangle({Webp(pixels)}));
  ASSERT_EQ(scene.Images.size(), 1u);
  EXPECT_EQ(scene.Images[0].MimeType, "image/png");
  EXPECT_EQ(scene.Materials.at(0).Image, 0);
  const std::optional<CImage> decoded = DecodePng(scene.Images[0].Bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width, 4u);
  EXPECT_EQ(decoded->Pixels, pixels);
}

// A lossless header that claims 16384 x 16384 pixels, and nothing after it.
std::vector<uint8_t> HugeWebpHeader() {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 17,  0, 0, 0, 'W', 'E', 'B',
                              'P', 'V', 'P', '8', 'L', 5, 0, 0, 0,   0x2F};
  const uint32_t bits = 16383u | 16383u << 14;
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
  return out;
}

TEST(Webp, PicturesPastTheBudgetAreRefusedBeforeTheyDecode) {
  std::vector<uint8_t> pixels;
  EXPECT_REFUSED(
      WebpTriangle({HugeWebpHeader()}),
      "image 0 \"paint0\": 16384 x 16384 pixels, more than a load decodes in one picture");
  LoadLimits limits;
  limits.MaxBytesUnpackedPerLoad = 40;  // one picture of 32 bytes, not two
  EXPECT_REFUSED(WebpTriangle({Webp(pixels), Webp(pixels)}),
                 "image 1 \"paint1\": with it the WebP pictures take 64 bytes", limits);
  std::vector<uint8_t> cut = Webp(pixels);
  cut.resize(cut.size() - 4);
  EXPECT_REFUSED(WebpTriangle({cut}), "the WebP picture does not decode");
}

TEST(Extensions, UsedButNotRequiredAreIgnoredRequiredAreNamed) {
  GlbBuilder glb;
  glb.PlainTriangle({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2});
  glb.File()["extensionsUsed"] = {"EXT_made_up"};
  EXPECT_NO_THROW(Read(glb.Bytes()));
  glb.File()["extensionsRequired"] = {"KHR_mesh_quantization", "KHR_texture_basisu"};
  EXPECT_REFUSED(glb.Bytes(),
                 "KHR_texture_basisu: pictures compressed as KTX2; write them as PNG or JPEG "
                 "(gltf-transform png)");
}

}  // namespace
