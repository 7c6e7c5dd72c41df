/*
 * Checks the package reader against exact bytes: what comes back from well-formed data, and how
 * far a read gets when counts or lengths do not fit. Where the builder can make the data, a
 * package is written and read back; where fields must be odd or cut off, RawPkg lays them down one
 * by one. A read can report success and still hold fewer records than were claimed, so tests look
 * at the contents as well as the flag. Several put an offset block behind the one under test,
 * which comes out right only if the reader stopped at the exact end of the block before it.
 */
#include <gtest/gtest.h>

#include "demo/PkgBuilder.h"
#include "model/PkgImport.h"
#include "model/Pkgfile.h"
#include "raw_pkg.h"

namespace {

// A block's content is held through its base type. The cast to a reference throws if the reader
// chose another kind, which fails the test instead of reading the wrong type.
template <class T>
const T& DataOf(const CPKG& pkg, int file) {
  return dynamic_cast<const T&>(*pkg.Files[file].Data);
}

// Fills the eight values with consecutive numbers, so parts that are swapped or shifted show.
// Vertex(9) has position 9 to 11, texture coordinates 12 and 13, and normal 14 to 16.
CVertex Vertex(float seed) {
  CVertex vertex;
  vertex.Position = {seed, seed + 1, seed + 2};
  vertex.TexCoord = {seed + 3, seed + 4};
  vertex.Normal = {seed + 5, seed + 6, seed + 7};
  return vertex;
}

// Every content kind, both shader kinds, several sections and strips.
CPKG FullPackage() {
  CPKG pkg;
  CPKGFileData_Shaders& floats = AddShaders(pkg, 2, 2, {"body", "glass", "body_b", "glass_b"});
  SetShaderColour(floats.Shaders[1], 0, {0.1f, 0.2f, 0.3f, 0.4f});
  SetShaderColour(floats.Shaders[1], 3, {1, 2, 3, 4});
  dynamic_cast<CFloatPKGShader&>(floats.Shaders[1]).Value = 7.5f;
  CPKGFileData_Shaders& bytes = AddShaders(pkg, 0x81, 1, {"decal"});
  // A byte shader stores the colour scaled by 255, so 0.5 becomes 127.5 and is expected back as
  // 128.
  SetShaderColour(bytes.Shaders[0], 2, {1, 0, 0.5f, 1});
  CPKGFileData_HKLVL& body = AddGeometry(pkg, "BODY_H");
  CPKGSection& section = AddSection(body, 1);
  AddStrip(section, {Vertex(1), Vertex(2), Vertex(3)}, {0, 1, 2, 2, 1});
  // A strip without indices and with a primitive type of its own, so that both can be checked
  // after reading.
  AddStrip(section, {Vertex(4)}, {}).PrimitiveType = 5;
  // This section gets no strips. It is written to the file, but a read does not list it among the
  // sections.
  AddSection(body, 0);
  AddGeometry(pkg, "EMPTY_H");
  auto offset = std::make_unique<CPKGFileData_Offset>();
  offset->Offset = {0.5f, -1, 2};
  AddFile(pkg, "offset", std::move(offset));
  auto xrefs = std::make_unique<CPKGFileData_Xref>();
  CPKGFileData_Xref_Item& item = xrefs->Items.Emplace();
  item.Matrix[3] = {1, 2, 3};
  item.Name = {'w', 'h', 'e', 'e', 'l'};
  AddFile(pkg, "xrefs", std::move(xrefs));
  return pkg;
}

TEST(PkgReader, ReadsBackWhatWasWritten) {
  CPKG written = FullPackage();
  const std::vector<uint8_t> bytes = PkgBytes(written);
  // Starts as false, so the assertion below holds only if the read sets it.
  bool ok = false;
  const CPKG pkg = ReadPkg(bytes, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(pkg.Files.Count(), 6);

  const auto& floats = DataOf<CPKGFileData_Shaders>(pkg, 0);
  EXPECT_EQ(floats.ShaderKind, kFloatShader);
  ASSERT_EQ(floats.Shaders.Count(), 4);
  // Records lie set by set: with two shaders in a set, index 3 is the second shader of the second
  // set.
  EXPECT_EQ(floats.Shaders[3].Name.Text(), "glass_b");
  const auto& glass = dynamic_cast<const CFloatPKGShader&>(floats.Shaders[1]);
  EXPECT_EQ(glass.Colours[0], (Colour4{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(glass.Colours[3], (Colour4{1, 2, 3, 4}));
  EXPECT_EQ(glass.Value, 7.5f);

  const auto& bytesBlock = DataOf<CPKGFileData_Shaders>(pkg, 1);
  EXPECT_EQ(bytesBlock.ShaderKind, kByteShader);
  const auto& decal = dynamic_cast<const CIntPKGShader&>(bytesBlock.Shaders[0]);
  EXPECT_EQ(decal.Colours[2], (std::array<uint8_t, 4>{255, 0, 128, 255}));

  EXPECT_EQ(pkg.Files[2].Name.Text(), "BODY_H");
  EXPECT_EQ(pkg.Files[2].Size, written.Files[2].Size);
  const auto& body = DataOf<CPKGFileData_HKLVL>(pkg, 2);
  // The totals run over both strips of the block: 3 + 1 vertices and 5 + 0 indices.
  EXPECT_EQ(body.VertexCount, 4);
  EXPECT_EQ(body.IndexCount, 5);
  ASSERT_EQ(body.Sections.Count(), 1);  // the one without strips is passed by
  EXPECT_EQ(body.Sections[0].ShaderIndex, 1);
  const CPKGStrip& strip = body.Sections[0].Strips[0];
  ASSERT_EQ(strip.Vertices.Count(), 3);
  EXPECT_EQ(strip.Vertices[2].Position, Vertex(3).Position);
  EXPECT_EQ(strip.Vertices[2].Normal, Vertex(3).Normal);
  EXPECT_EQ(strip.Vertices[2].TexCoord, Vertex(3).TexCoord);
  ASSERT_EQ(strip.Indices.Count(), 5);  // not a multiple of three: all are read
  EXPECT_EQ(strip.Indices[4].Value, 1);
  EXPECT_EQ(body.Sections[0].Strips[1].PrimitiveType, 5);
  EXPECT_TRUE(DataOf<CPKGFileData_HKLVL>(pkg, 3).Sections.Empty());

  EXPECT_EQ(DataOf<CPKGFileData_Offset>(pkg, 4).Offset, (Vec3{0.5f, -1, 2}));
  const auto& xrefs = DataOf<CPKGFileData_Xref>(pkg, 5);
  ASSERT_EQ(xrefs.Items.Count(), 1);
  EXPECT_EQ(xrefs.Items[0].Matrix[3], (Vec3{1, 2, 3}));
  EXPECT_STREQ(xrefs.Items[0].Name.data(), "wheel");

  // Read in place, the blocks write back the bytes they came from, the
  // section without strips included.
  EXPECT_EQ(WrittenInPlace(bytes), bytes);
}

// Written on its own, a section read in place gives the bytes a section read
// as copies gives: its strips' vertices and indices, not empty strips.
TEST(PkgReader, SectionsReadInPlaceWriteTheirStrips) {
  CPKG package = FullPackage();
  const std::vector<uint8_t> bytes = PkgBytes(package);
  CMemoryStream stream(bytes);
  CPKG placed;
  CPKGReading reading(true);
  ASSERT_TRUE(placed.Read(stream, reading));
  const CPKG copied = ReadPkg(bytes);
  CMemoryStream fromPlaced, fromCopies;
  DataOf<CPKGFileData_HKLVL>(placed, 2).Sections[0].Write(fromPlaced);
  DataOf<CPKGFileData_HKLVL>(copied, 2).Sections[0].Write(fromCopies);
  const std::vector<uint8_t> written = fromPlaced.TakeBytes();
  EXPECT_EQ(written, fromCopies.TakeBytes());
  // Two strips of 3 and 1 vertices of 32 bytes and 5 indices, after their counts.
  EXPECT_EQ(written.size(), size_t{8 + 2 * 12 + 4 * 32 + 5 * 2});
}

struct MagicCase {
  const char* magic;
  bool read;
};

void PrintTo(const MagicCase& c, std::ostream* os) { *os << c.magic; }

class PkgMagic : public testing::TestWithParam<MagicCase> {};

TEST_P(PkgMagic, OnlyTheFourthByteCounts) {
  std::vector<uint8_t> bytes = RawPkg(GetParam().magic).Block("offset").Floats(3, 1).Take();
  // Starts as the opposite of what is expected, so a read that leaves the flag untouched fails in
  // either case.
  bool ok = !GetParam().read;
  const CPKG pkg = ReadPkg(bytes, &ok);
  EXPECT_EQ(ok, GetParam().read);
  EXPECT_EQ(pkg.Files.Count(), GetParam().read ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(PkgReader, PkgMagic,
                         testing::Values(MagicCase{"PKG3", true}, MagicCase{"ABC3", true},
                                         MagicCase{"PKG2", false}));

TEST(PkgReader, MagicAloneIsAnEmptyPackage) {
  bool ok = false;
  EXPECT_EQ(ReadPkg(RawPkg("PKG3").Take(), &ok).Files.Count(), 0);
  EXPECT_TRUE(ok);
  // There is a '3' here, but it is the third byte; with no fourth byte to test, the read fails.
  ReadPkg(RawPkg("PK3").Take(), &ok);
  EXPECT_FALSE(ok);
}

struct KindCase {
  const char* name;
  int32_t kind;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class PkgContentKind : public testing::TestWithParam<KindCase> {};

TEST_P(PkgContentKind, ChosenByExactName) {
  EXPECT_EQ(MakeFileData(GetParam().name)->Kind, GetParam().kind);
}

// Names that differ in case, have a trailing space or are empty fall through to geometry, because
// geometry blocks are named after their objects and have no fixed name to test for.
INSTANTIATE_TEST_SUITE_P(
    PkgReader, PkgContentKind,
    testing::Values(KindCase{"shaders", kPkgShaders}, KindCase{"offset", kPkgOffset},
                    KindCase{"xrefs", kPkgXrefs}, KindCase{"Shaders", kPkgGeometry},
                    KindCase{"Offset", kPkgGeometry}, KindCase{"XREFS", kPkgGeometry},
                    KindCase{"shaders ", kPkgGeometry}, KindCase{"", kPkgGeometry}));

TEST(PkgReader, BlockNamedWithCapitalIsNotShaders) {
  CPKG written;
  AddShaders(written, 1, 1, {"body"});
  // Renamed after it was built, so the block still holds shader records but the reader takes it
  // for geometry. How much then comes back depends on how those records read as counts, so the
  // loop below checks kinds and not the number of blocks.
  written.Files[0].Name = CString("Shaders");
  CPKGSection& section = AddSection(AddGeometry(written, "BODY_H"), 0);
  AddStrip(section, {Vertex(0), Vertex(1), Vertex(2)}, {0, 1, 2});
  const std::vector<uint8_t> bytes = PkgBytes(written);
  for (const CPKGFile& file : ReadPkg(bytes).Files) EXPECT_NE(file.Data->Kind, kPkgShaders);
  CMemoryStream stream(bytes);
  C3DModel model;
  ImportPKG(stream, model, "", 0, true);
  // Without a block of kind shaders nothing is imported, not even the well-formed BODY_H.
  EXPECT_EQ(model.Materials.Count(), 0);
  EXPECT_EQ(model.Meshes.Count(), 0);
}

struct CStringCase {
  std::string stored;  // the bytes after the length byte
  std::string text;
};

void PrintTo(const CStringCase& c, std::ostream* os) { *os << c.stored.size() << " bytes"; }

class CountedString : public testing::TestWithParam<CStringCase> {};

TEST_P(CountedString, TextEndsAtTheFirstZero) {
  CMemoryStream stream;
  CString(GetParam().stored).Write(stream);
  const std::vector<uint8_t> bytes = stream.TakeBytes();
  // One length byte goes before the text, and no terminator is added after it.
  ASSERT_EQ(bytes.size(), 1 + GetParam().stored.size());
  CMemoryStream input(bytes);
  CString name;
  ASSERT_TRUE(name.Read(input));
  EXPECT_EQ(name.Text(), GetParam().text);
  // Text stops at the first zero, but Bytes keeps what follows it, so a name can be written back
  // unchanged.
  EXPECT_EQ(name.Bytes(), GetParam().stored);
}

// The lengths are given because a std::string made from a plain literal would stop at the inner
// zero. 255 is the longest text that one length byte can announce.
INSTANTIATE_TEST_SUITE_P(
    PkgReader, CountedString,
    testing::Values(CStringCase{"", ""}, CStringCase{std::string("BODY_H\0", 7), "BODY_H"},
                    CStringCase{std::string("AB\0CD", 5), "AB"},
                    CStringCase{std::string(255, 'x'), std::string(255, 'x')}));

TEST(PkgReader, CountedStringCutShortFails) {
  CMemoryStream nothing;
  CString name;
  EXPECT_FALSE(name.Read(nothing));
  // The length byte announces five characters and two follow. The read fails, but the two that
  // were there are kept.
  CMemoryStream shortText(std::vector<uint8_t>{5, 'A', 'B'});
  EXPECT_FALSE(name.Read(shortText));
  EXPECT_EQ(name.Text(), "AB");
}

TEST(PkgReader, ByteShadersFromBitSeven) {
  // Three sets of four byte shaders: 17 + n bytes each.
  RawPkg raw;
  // The low seven bits of 0x83 give three sets and bit 7 selects byte shaders, so three times four
  // makes twelve records.
  raw.Block("shaders").Ints({0x83, 4});
  // A record is a length byte of 2, two letters, twelve colour bytes for three colours, and a
  // float: 1 + 2 + 12 + 4 = 19.
  for (int i = 0; i < 12; ++i) raw.Bytes(1, 2).Bytes(2, 'a').Bytes(12, 200).Floats(1, 0.5f);
  raw.Block("offset").Floats(3, 1);
  const CPKG pkg = ReadPkg(raw.Take());
  ASSERT_EQ(pkg.Files.Count(), 2);
  const auto& shaders = DataOf<CPKGFileData_Shaders>(pkg, 0);
  EXPECT_EQ(shaders.SetCount(), 3);
  EXPECT_EQ(shaders.ShaderKind, kByteShader);
  ASSERT_EQ(shaders.Shaders.Count(), 12);
  const auto& last = dynamic_cast<const CIntPKGShader&>(shaders.Shaders[11]);
  EXPECT_EQ(last.Colours[2][3], 200);
  EXPECT_EQ(last.Value, 0.5f);
  // These values come out right only if the twelve records before them were read with their exact
  // size.
  EXPECT_EQ(DataOf<CPKGFileData_Offset>(pkg, 1).Offset, (Vec3{1, 1, 1}));
}

TEST(PkgReader, SetCountBitsAboveSevenAreIgnored) {
  // In 0x100 the low seven bits are zero and so is bit 7, which means no sets of float shaders.
  // Four shaders in each of zero sets make no records, and the offset block follows at once.
  const CPKG pkg =
      ReadPkg(RawPkg().Block("shaders").Ints({0x100, 4}).Block("offset").Floats(3, 2).Take());
  ASSERT_EQ(pkg.Files.Count(), 2);
  const auto& shaders = DataOf<CPKGFileData_Shaders>(pkg, 0);
  EXPECT_EQ(shaders.ShaderKind, kFloatShader);
  EXPECT_TRUE(shaders.Shaders.Empty());
}

TEST(PkgReader, ShadersBlockEndingEarlyKeepsWhatItRead) {
  CPKG written;
  AddShaders(written, 2, 2, {"alpha", "beta", "alpha2", "beta2"});
  std::vector<uint8_t> bytes = PkgBytes(written);
  // Into the last record's colours; the names are long enough that the
  // bytes left could still hold four records.
  bytes.resize(bytes.size() - 10);
  bool ok = false;
  const CPKG pkg = ReadPkg(bytes, &ok);
  EXPECT_TRUE(ok);
  ASSERT_EQ(pkg.Files.Count(), 1);
  // The fourth record is cut inside its colours and is dropped whole. The three before it stay and
  // the read still counts as good.
  EXPECT_EQ(DataOf<CPKGFileData_Shaders>(pkg, 0).Shaders.Count(), 3);
}

struct FormatCase {
  uint32_t format;
  size_t vertexSize;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << "0x" << std::hex << c.format; }

class PkgVertexFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(PkgVertexFormat, SelectsTheStoredParts) {
  const uint32_t format = GetParam().format;
  CPKG written;
  CPKGFileData_HKLVL& geometry = AddGeometry(written, "BODY_H", format);
  AddStrip(AddSection(geometry, 0), {Vertex(1), Vertex(9)}, {1, 0, 1});
  const std::vector<uint8_t> bytes = PkgBytes(written);
  // Four bytes of magic, then a block header of 4 + 1 + 6 + 4 with the length byte and letters of
  // BODY_H in its middle, then five geometry fields and the section's two: 47 bytes.
  const size_t header = 4 + 4 + 1 + 6 + 4 + 5 * 4 + 2 * 4;
  // The strip adds its type and vertex count, the vertices, the index count and three 2-byte
  // indices. With 32-byte vertices that is 47 + 8 + 64 + 4 + 6 = 129.
  EXPECT_EQ(bytes.size(), header + 2 * 4 + 2 * GetParam().vertexSize + 4 + 3 * 2);

  const CPKG pkg = ReadPkg(bytes);
  ASSERT_EQ(pkg.Files.Count(), 1);
  const CPKGStrip& strip = DataOf<CPKGFileData_HKLVL>(pkg, 0).Sections[0].Strips[0];
  ASSERT_EQ(strip.Vertices.Count(), 2);
  const CVertex expected = Vertex(9);
  // The second vertex is checked because it is found in the right place only if the first was read
  // with the right size.
  const CPKGVertex& vertex = strip.Vertices[1];
  EXPECT_EQ(vertex.Position, (format & kVertexPosition) ? expected.Position : Vec3{});
  EXPECT_EQ(vertex.Normal, (format & kVertexNormal) ? expected.Normal : Vec3{});
  using TexCoord = std::array<float, 2>;
  EXPECT_EQ(vertex.TexCoord, (format & kVertexTexCoord) ? expected.TexCoord : TexCoord{});
  ASSERT_EQ(strip.Indices.Count(), 3);
  // The indices follow the vertices directly, so a wrong vertex size would also show here.
  EXPECT_EQ(strip.Indices[0].Value, 1);
}

// Position and normal take 12 bytes each and texture coordinates 8. Bits that select none of them
// add nothing, so 0x1 | 0x4 | 0x200 stores 0 bytes and a format with all bits set stores 32.
// Vertices of no bytes are still counted.
INSTANTIATE_TEST_SUITE_P(PkgReader, PkgVertexFormat,
                         testing::Values(FormatCase{kDefaultVertexFormat, 32},
                                         FormatCase{0x102, 20}, FormatCase{0x2, 12},
                                         FormatCase{0x10, 12}, FormatCase{0x100, 8},
                                         FormatCase{0, 0}, FormatCase{0x1 | 0x4 | 0x200, 0},
                                         FormatCase{0xFFFFFFFF, 32}));

struct CountsCase {
  const char* what;
  std::vector<uint8_t> block;  // a geometry block; an offset block follows
  // Two means that both blocks were read; zero means that the geometry block was refused and
  // reading ended there, before the offset block.
  int files;
};

void PrintTo(const CountsCase& c, std::ostream* os) { *os << c.what; }

class GeometryCounts : public testing::TestWithParam<CountsCase> {};

TEST_P(GeometryCounts, NegativeTotalsEndTheFile) {
  std::vector<uint8_t> bytes = GetParam().block;
  // The empty magic gives a bare block, which can be joined to bytes that already begin with one.
  const std::vector<uint8_t> offset = RawPkg("").Block("offset").Floats(3, 1).Take();
  bytes.insert(bytes.end(), offset.begin(), offset.end());
  EXPECT_EQ(ReadPkg(bytes).Files.Count(), GetParam().files) << GetParam().what;
}

std::vector<uint8_t> Geometry(int32_t sections, int32_t vertices, int32_t indices,
                              int32_t repeated) {
  // The section count stands in the file twice. The second copy is passed separately so that a
  // case can make the two disagree.
  return RawPkg().Block("G").Ints({sections, vertices, indices, repeated, 0x112}).Take();
}

// One section with one strip of no vertex parts: the counts follow each other.
std::vector<uint8_t> Strip(int32_t strips, int32_t vertices, int32_t indices) {
  // The totals stay zero whatever the strip claims, so these cases also show that a strip's counts
  // need not agree with them.
  return RawPkg()
      .Block("G")
      .Ints({1, 0, 0, 1, 0})
      .Ints({strips, 0})
      .Ints({3, vertices, indices})
      .Take();
}

// A negative section count or total ends the file. Inside a section negative counts act as zero:
// with -5 vertices and -2 indices nothing is read for the strip, and the offset block behind it is
// still found. The second section count may hold anything, here -7.
INSTANTIATE_TEST_SUITE_P(
    PkgReader, GeometryCounts,
    testing::Values(CountsCase{"no sections", Geometry(0, 0, 0, 0), 2},
                    CountsCase{"negative sections", Geometry(-1, 0, 0, -1), 0},
                    CountsCase{"negative vertex total", Geometry(0, -1, 0, 0), 0},
                    CountsCase{"negative index total", Geometry(0, 0, -1, 0), 0},
                    CountsCase{"repeated count ignored", Geometry(0, 0, 0, -7), 2},
                    CountsCase{"one strip, no vertex bytes", Strip(1, 3, 0), 2},
                    CountsCase{"negative strip count",
                               RawPkg().Block("G").Ints({1, 0, 0, 1, 0, -1, 0}).Take(), 2},
                    CountsCase{"negative vertex and index counts", Strip(1, -5, -2), 2}));

}  // namespace
