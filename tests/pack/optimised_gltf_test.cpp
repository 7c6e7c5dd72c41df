// What glTF optimisers write, on small files made here with the same
// libraries: quantized and sparse accessors, meshopt- and Draco-compressed
// geometry and WebP pictures read as the floats, corners and pixels they
// hold; streams and headers that claim more than they hold, or more than a
// load takes, are refused with the element named before they are decoded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "demo/GltfFixtures.h"
#include "demo/OptimisedGltfFixtures.h"
#include "pack/GltfInput.h"
#include "textures/PngReader.h"

namespace {

// Throws PackError when the file is refused. The default limits serve every test here but the WebP
// budget one, which passes its own.
PackScene Read(const std::vector<uint8_t>& bytes, LoadLimits limits = {}) {
  return ReadGltfBytes(bytes, {"", limits});
}

// The reference points into the scene, so callers keep the scene in a named variable for as long
// as they use the primitive. The at() calls turn a scene without a model, object or primitive into
// an exception instead of a read out of range.
const PackPrimitive& OnlyPrimitive(const PackScene& scene) {
  return scene.Models.at(0).Objects.at(0).Primitives.at(0);
}

// Raises the PackError reading gives, or fails.
std::string Refusal(const std::vector<uint8_t>& bytes, LoadLimits limits = {}) {
  // Only PackError counts as a refusal. Any other exception passes through and fails the test, so
  // a crash in a decoder's allocation, say, is not taken for an orderly refusal.
  try {
    Read(bytes, limits);
  } catch (const PackError& error) {
    return error.what();
  }
  // EXPECT_REFUSED then fails as well, since the text returned holds no reason to find.
  ADD_FAILURE() << "the file was read";
  return {};
}

// The optional last argument is a LoadLimits, and ## drops the comma before it when there is none.
// A failing check evaluates the bytes expression and reads the file a second time for its message,
// so that expression must be repeatable. Commas in lambdas and braces are fine only inside the
// parentheses of a call, as the preprocessor splits arguments at the others.
#define EXPECT_REFUSED(bytes, reason, ...)                                 \
  EXPECT_NE(Refusal(bytes, ##__VA_ARGS__).find(reason), std::string::npos) \
      << Refusal(bytes, ##__VA_ARGS__)

// Quantized positions: nine components of one type, as the file's bytes,
// and the floats they stand for.
struct Quantized {
  std::string Name;
  int ComponentType;
  bool Normalized;
  // Tightly packed without padding; the test finds the size of one component by dividing the
  // length by nine, so exactly nine components must be given.
  std::vector<uint8_t> Bytes;
  std::vector<float> Expected;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const Quantized& q, std::ostream* out) { *out << q.Name; }
};

class QuantizedTest : public ::testing::TestWithParam<Quantized> {};

TEST_P(QuantizedTest, ComponentsReadAsTheirFloats) {
  const Quantized& q = GetParam();
  GlbBuilder glb;
  // Elements of 4-byte strides, as quantized attributes are aligned.
  const size_t size = q.Bytes.size() / 9;
  // Three components rounded up to a multiple of 4, times three vertices: one-byte components take
  // 3 bytes and a stride of (3 + 3) / 4 * 4 = 4, 12 bytes in all; two-byte ones take 6 bytes and a
  // stride of (6 + 3) / 4 * 4 = 8, 24 in all. The padding stays zero.
  std::vector<uint8_t> strided(3 * 4 * ((3 * size + 3) / 4), 0);
  // Each vertex goes to the start of its stride; a reader that ignored byteStride would take
  // padding for components from the second vertex on.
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
  // The nine values run vertex by vertex: i = 5 is vertex 1, component 2.
  for (size_t i = 0; i < 9; ++i)
    EXPECT_FLOAT_EQ(primitive.Vertices.at(i / 3).Position[i % 3], q.Expected[i]) << i;
}

// Normalized values are divided by the largest value of their type: 0xC1 is -63 as a signed byte
// and reads as -63/127, 51/255 and 13107/65535 are both 0.2. Without normalization the integers
// become floats unchanged. The names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, QuantizedTest,
    ::testing::Values(Quantized{"byte",
                                kGltfByte,
                                false,
                                {0x80, 0xFF, 0, 1, 127, 2, 3, 4, 5},
                                {-128, -1, 0, 1, 127, 2, 3, 4, 5}},
                      // Both -128 and -127 stand for -1.
                      Quantized{"byte_normalized",
                                kGltfByte,
                                true,
                                {0x80, 0x81, 0, 127, 1, 0xC1, 0, 0, 0},
                                {-1, -1, 0, 1, 1 / 127.0f, -63 / 127.0f, 0, 0, 0}},
                      Quantized{"unsigned_byte",
                                kGltfUnsignedByte,
                                false,
                                {0, 1, 255, 2, 3, 4, 5, 6, 7},
                                {0, 1, 255, 2, 3, 4, 5, 6, 7}},
                      Quantized{"unsigned_byte_normalized",
                                kGltfUnsignedByte,
                                true,
                                {0, 255, 51, 0, 0, 0, 0, 0, 0},
                                {0, 1, 0.2f, 0, 0, 0, 0, 0, 0}},
                      Quantized{"short",
                                kGltfShort,
                                false,
                                Shorts({-32768, 32767, -1, 1, 2, 3, 4, 5, 6}),
                                {-32768, 32767, -1, 1, 2, 3, 4, 5, 6}},
                      Quantized{"short_normalized",
                                kGltfShort,
                                true,
                                Shorts({-32768, -32767, 32767, 0, 0, 0, 0, 0, 0}),
                                {-1, -1, 1, 0, 0, 0, 0, 0, 0}},
                      Quantized{"unsigned_short",
                                kGltfUnsignedShort,
                                false,
                                Shorts({0, 65535, 7, 0, 0, 0, 0, 0, 0}),
                                {0, 65535, 7, 0, 0, 0, 0, 0, 0}},
                      Quantized{"unsigned_short_normalized",
                                kGltfUnsignedShort,
                                true,
                                Shorts({0, 65535, 13107, 0, 0, 0, 0, 0, 0}),
                                {0, 1, 0.2f, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return info.param.Name; });

// The view holds 36 bytes, just what three vertices of three 4-byte components need, so the
// component type is all there is to refuse.
TEST(Quantized, ThirtyTwoBitIntegersAreNoAttribute) {
  GlbBuilder glb;
  glb.Primitive()["attributes"]["POSITION"] =
      glb.Accessor({{"bufferView", glb.View(std::vector<uint8_t>(36, 0))},
                    {"componentType", kGltfUnsignedInt},
                    {"count", 3},
                    {"type", "VEC3"}});
  EXPECT_REFUSED(glb.Bytes(),
                 "POSITION: components that are neither float nor 8- or 16-bit integers");
}

TEST(Sparse, SubstitutionsReplaceTheBaseOrZeros) {
  for (const bool withBase : {true, false}) {
    const PackScene scene = Read(SparseTriangleGlb(withBase));
    const PackPrimitive& primitive = OnlyPrimitive(scene);
    // Vertex 0 is not substituted: it shows the base accessor's value, or zeros where the accessor
    // has no base. Vertex 1 is substituted either way.
    EXPECT_EQ(primitive.Vertices[0].Position, (withBase ? Vec3{1, 0, 0} : Vec3{0, 0, 0}));
    EXPECT_EQ(primitive.Vertices[1].Position, (Vec3{5, 6, 7}));
    EXPECT_EQ(primitive.Corners, (std::vector<uint32_t>{0, 1, 2}));
  }
}

// Each case edits one part of the fixture that reads well in the test above, so the reason found
// belongs to that edit.
TEST(Sparse, PartsOutsideTheAccessorOrTheirBufferAreRefused) {
  EXPECT_REFUSED(SparseTriangleGlb(
                     true, [](GlbBuilder& g) { g.File()["accessors"][0]["sparse"]["count"] = 4; }),
                 "accessor 0 replaces 4 of its 3 elements");
  // The accessor's elements are 0 to 2, so 3 is the first index out of range.
  EXPECT_REFUSED(SparseTriangleGlb(true,
                                   [](GlbBuilder& g) {
                                     g.File()["accessors"][0]["sparse"]["indices"]["bufferView"] =
                                         g.View({3});
                                   }),
                 "accessor 0's sparse index 3 is past its 3 elements");
  // Starting 4 bytes later, one float, the last substituted value no longer fits.
  EXPECT_REFUSED(SparseTriangleGlb(true,
                                   [](GlbBuilder& g) {
                                     g.File()["accessors"][0]["sparse"]["values"]["byteOffset"] = 4;
                                   }),
                 "accessor 0's sparse values reaches past its buffer");
}

TEST(Meshopt, ViewsDecodeToTheTriangle) {
  const PackScene scene = Read(MeshoptTriangleGlb());
  const PackPrimitive& primitive = OnlyPrimitive(scene);
  ASSERT_EQ(primitive.Vertices.size(), 3u);
  EXPECT_EQ(primitive.Vertices[2].Position, (Vec3{0, 0, 1}));
  EXPECT_EQ(primitive.Corners, (std::vector<uint32_t>{0, 1, 2}));
}

// The callback's first argument describes the compressed positions, its second the indices. A
// count of 1000 claims 12,000 bytes, little enough to get as far as the decoder, which finds the
// stream too short; 1 << 30 elements of 12 bytes claim 12 GiB and are stopped by the total
// instead.
TEST(Meshopt, StreamsThatClaimMoreOrOtherThanTheyHoldAreRefused) {
  EXPECT_REFUSED(MeshoptTriangleGlb([](Json& p, Json&) { p["count"] = 1000; }),
                 "buffer view 2: its compressed bytes do not hold 1000 elements of 12 bytes");
  EXPECT_REFUSED(MeshoptTriangleGlb([](Json&, Json& c) { c["count"] = 4; }),
                 "4 indices are no whole triangles");
  EXPECT_REFUSED(MeshoptTriangleGlb([](Json& p, Json&) { p["byteStride"] = 6; }),
                 "a stride of 6 bytes, where attributes take a multiple of 4 up to 256");
  EXPECT_REFUSED(MeshoptTriangleGlb([](Json& p, Json&) { p["filter"] = "QUATERNION"; }),
                 "filter QUATERNION with a stride of 12");
  EXPECT_REFUSED(MeshoptTriangleGlb([](Json& p, Json&) { p["byteLength"] = 1u << 30; }),
                 "buffer view 2: its compressed bytes reach past buffer 0");
  EXPECT_REFUSED(MeshoptTriangleGlb([](Json& p, Json&) { p["mode"] = "POINTS"; }),
                 "mode \"POINTS\"");
  // Counted before anything is decoded.
  EXPECT_REFUSED(MeshoptTriangleGlb([](Json& p, Json&) { p["count"] = 1u << 30; }),
                 "with it the compressed views decode to more than");
}

TEST(Draco, PrimitivesDecodeToTheTriangle) {
  for (const bool method : {false, true}) {  // sequential, edgebreaker
    const PackScene scene = Read(DracoTriangleGlb(method));
    const PackPrimitive& primitive = OnlyPrimitive(scene);
    // Fatal checks, because the lines below index Corners up to 2 and would otherwise read past a
    // short result.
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
  // Captured by value, as the returned function runs after ClaimingFaces has returned.
  return [faces](std::vector<uint8_t>& stream) {
    std::vector<uint8_t> varint;
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 1000 becomes E8
    // 07. The test for an empty varint lets a count of 0 still write its one byte.
    for (uint32_t rest = faces; varint.empty() || rest != 0; rest >>= 7)
      varint.push_back(static_cast<uint8_t>((rest & 0x7F) | (rest >= 0x80 ? 0x80 : 0)));
    // One byte is removed because the fixture's single face takes a one-byte number. A fixture of
    // 128 faces or more would need more bytes erased here.
    stream.erase(stream.begin() + 11);
    stream.insert(stream.begin() + 11, varint.begin(), varint.end());
  };
}

// The pair passed last sets the accessors' counts, corners and then vertices. With 3 corners the
// claim of 1000 faces contradicts the accessor; with 3000 the two agree and only decoding can find
// the faces missing.
TEST(Draco, StreamsThatClaimMoreOrOtherThanTheirAccessorsAreRefused) {
  const bool sequential = false;
  EXPECT_REFUSED(DracoTriangleGlb(sequential, ClaimingFaces(1000)),
                 "primitive 0: its Draco stream claims 1000 faces, its indices accessor 3 corners");
  // As many as the accessor says, but not in the stream.
  EXPECT_REFUSED(DracoTriangleGlb(sequential, ClaimingFaces(1000), {3000, 3}),
                 "its Draco stream does not decode");
  // Counted against the load before anything is decoded.
  EXPECT_REFUSED(DracoTriangleGlb(sequential, ClaimingFaces(10'000'000), {30'000'000, 3}),
                 "with it the Draco streams hold more faces or vertices than a load takes");
  // The stream is left alone here and the accessor is what claims a vertex too many.
  EXPECT_REFUSED(DracoTriangleGlb(sequential, {}, {3, 4}),
                 "its Draco stream holds 3 vertices, the accessor 4");
  EXPECT_REFUSED(
      DracoTriangleGlb(sequential, [](std::vector<uint8_t>& s) { s.resize(s.size() / 2); }),
      "its Draco stream does not decode");
  // Byte 5 follows the five letters DRACO and holds the major version, so the stream now calls
  // itself version 1.
  EXPECT_REFUSED(DracoTriangleGlb(sequential, [](std::vector<uint8_t>& s) { s[5] = 1; }),
                 "its Draco stream is no version 2.2 triangle mesh");
}

TEST(Webp, PicturesBecomePngOfTheirPixels) {
  // Filled by LosslessWebp with the pixels it encodes. Lossless compression is what lets the
  // decoded PNG be compared for equality at the end.
  std::vector<uint8_t> pixels;
  const PackScene scene = Read(WebpTriangleGlb({LosslessWebp(pixels)}));
  ASSERT_EQ(scene.Images.size(), 1u);
  EXPECT_EQ(scene.Images[0].MimeType, "image/png");
  EXPECT_EQ(scene.Materials.at(0).Image, 0);
  const Result<CImage> decoded = DecodePng(scene.Images[0].Bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width, 4u);
  EXPECT_EQ(decoded->Pixels, pixels);
}

TEST(Webp, PicturesPastTheBudgetAreRefusedBeforeTheyDecode) {
  std::vector<uint8_t> pixels;
  // The size stands in the header, so the picture can be refused without any pixel data behind it.
  EXPECT_REFUSED(
      WebpTriangleGlb({HugeWebpHeader()}),
      "image 0 \"paint0\": 16384 x 16384 pixels, more than a load decodes in one picture");
  LoadLimits limits;
  // The first picture fits with 32 of the 40 bytes; the second brings the sum to 64, so the
  // refusal names image 1. This holds the budget to the whole load, not to each picture.
  limits.MaxBytesUnpackedPerLoad = 40;  // one picture of 32 bytes, not two
  EXPECT_REFUSED(WebpTriangleGlb({LosslessWebp(pixels), LosslessWebp(pixels)}),
                 "image 1 \"paint1\": with it the WebP pictures take 64 bytes", limits);
  // Cut at the end, the file keeps the header with its size, passes the budget and fails only in
  // decoding.
  std::vector<uint8_t> cut = LosslessWebp(pixels);
  cut.resize(cut.size() - 4);
  EXPECT_REFUSED(WebpTriangleGlb({cut}), "the WebP picture does not decode");
}

TEST(Extensions, UsedButNotRequiredAreIgnoredRequiredAreNamed) {
  GlbBuilder glb;
  glb.PlainTriangle({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2});
  glb.File()["extensionsUsed"] = {"EXT_made_up"};
  EXPECT_NO_THROW(Read(glb.Bytes()));
  // Quantization, which the reader takes, stands first, so the check shows that the refusal names
  // the extension that stops the load and not merely the first one listed.
  glb.File()["extensionsRequired"] = {"KHR_mesh_quantization", "KHR_texture_basisu"};
  EXPECT_REFUSED(glb.Bytes(),
                 "KHR_texture_basisu: pictures compressed as KTX2; write them as PNG "
                 "(gltf-transform ktxdecompress)");
}

}  // namespace
