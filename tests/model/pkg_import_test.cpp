/*
 * Builds packages in memory, turns them into bytes and imports those bytes into a C3DModel, so the
 * package writer and reader run on the way to the importer. Shaders become materials, a map leads
 * from shader index to material index, and geometry blocks become meshes whose faces carry the
 * mapped number. Results are copied into plain vectors of names and numbers and compared whole. A
 * model can take several imports, so some tests start from one that already holds data, to see
 * what is shared, added or left alone. The order of blocks in a package matters in the tests of
 * stopped imports, which check what was made before the stop.
 */
#include <gtest/gtest.h>

#include "demo/PkgBuilder.h"
#include "model/PkgImport.h"

namespace {

CVertex At(float x, float y = 0, float z = 0) {
  CVertex vertex;
  vertex.Position = {x, y, z};
  return vertex;
}

// Vertex i lies at (i, 0, 0), so a position found in a mesh tells which vertex of its strip it
// came from.
std::vector<CVertex> Vertices(int count) {
  std::vector<CVertex> vertices;
  for (int i = 0; i < count; ++i) vertices.push_back(At(static_cast<float>(i)));
  return vertices;
}

// One triangle in one section drawn with shaderIndex.
void AddTriangleBlock(CPKG& pkg, const std::string& name, int32_t shaderIndex = 0) {
  AddStrip(AddSection(AddGeometry(pkg, name), shaderIndex), Vertices(3), {0, 1, 2});
}

// The package goes through bytes, as a file would, and is not handed to the importer directly.
// Paintjob names are always asked for here, so a test that wants them off has to call ImportPKG
// itself.
void Import(CPKG& pkg, C3DModel& model, const std::string& filter = "", int maxMeshes = 0) {
  CMemoryStream stream(PkgBytes(pkg));
  ImportPKG(stream, model, filter, maxMeshes, true);
}

std::vector<std::string> MeshNames(const C3DModel& model) {
  std::vector<std::string> names;
  for (const CMesh& mesh : model.Meshes) names.push_back(mesh.Name);
  return names;
}

std::vector<std::string> Paintjobs(const CMaterial& material) {
  std::vector<std::string> names;
  for (const std::string& name : material.PaintjobNames) names.push_back(name);
  return names;
}

// Flattens a face to its three vertex numbers followed by its material, so {8, 7, 8, 1} is the
// triangle 8, 7, 8 drawn with material 1.
std::vector<std::array<int32_t, 4>> Faces(const CMesh& mesh) {
  std::vector<std::array<int32_t, 4>> faces;
  for (const CFace& face : mesh.Faces)
    faces.push_back({face.V[0], face.V[1], face.V[2], face.Material});
  return faces;
}

// Three paintjobs of two shaders, and four objects in two levels of detail.
CPKG VehiclePackage() {
  CPKG pkg;
  // The names run set by set: shader 1 is "b" in the first set, "b2" in the second and "b3" in the
  // third.
  AddShaders(pkg, 3, 2, {"a", "b", "a2", "b2", "a3", "b3"});
  // The objects use shader 1, not 0, so that a face with material 1 cannot be mistaken for one
  // that was left at zero.
  for (const char* name : {"BODY_H", "BODY_M", "SHADOW_L", "WHL0_H"})
    AddTriangleBlock(pkg, name, 1);
  return pkg;
}

struct SelectionCase {
  std::string filter;
  int maxMeshes;
  std::vector<std::string> meshes;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It makes a failing case readable by its filter and limit.
void PrintTo(const SelectionCase& c, std::ostream* os) {
  *os << "filter \"" << c.filter << "\" max " << c.maxMeshes;
}

class MeshSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(MeshSelection, FilterIsACaseSensitiveSubstringAndMaxCountsTakenMeshes) {
  CPKG pkg = VehiclePackage();
  C3DModel model;
  Import(pkg, model, GetParam().filter, GetParam().maxMeshes);
  EXPECT_EQ(MeshNames(model), GetParam().meshes);
}

// "H" also takes SHADOW_L, because the match may lie anywhere in the name, while "h" takes
// nothing. "M" with a limit of 1 still reaches BODY_M behind BODY_H, so blocks the filter passes
// over do not use up the limit. Zero and -1 both mean no limit.
INSTANTIATE_TEST_SUITE_P(
    PkgImport, MeshSelection,
    testing::Values(SelectionCase{"H", 0, {"BODY_H", "SHADOW_L", "WHL0_H"}},
                    SelectionCase{"", 0, {"BODY_H", "BODY_M", "SHADOW_L", "WHL0_H"}},
                    SelectionCase{"h", 0, {}}, SelectionCase{"", 1, {"BODY_H"}},
                    SelectionCase{"M", 1, {"BODY_M"}},
                    SelectionCase{"H", 2, {"BODY_H", "SHADOW_L"}},
                    SelectionCase{"", -1, {"BODY_H", "BODY_M", "SHADOW_L", "WHL0_H"}}));

TEST(PkgImport, ShaderSetsBecomePaintjobNames) {
  CPKG pkg = VehiclePackage();
  C3DModel model;
  Import(pkg, model);
  ASSERT_EQ(model.Materials.Count(), 2);
  EXPECT_EQ(model.Materials[0].Name, "a");
  EXPECT_EQ(model.Materials[0].TextureName, "a");
  // The place within a set picks the material and each set adds one name to it, so material 0
  // collects records 0, 2 and 4 of the six.
  EXPECT_EQ(Paintjobs(model.Materials[0]), (std::vector<std::string>{"a", "a2", "a3"}));
  EXPECT_EQ(Paintjobs(model.Materials[1]), (std::vector<std::string>{"b", "b2", "b3"}));
  EXPECT_EQ(model.Meshes[0].Faces[0].Material, 1);
}

TEST(PkgImport, PaintjobsAreCollectedOnlyWhenAsked) {
  CPKG pkg = VehiclePackage();
  CMemoryStream stream(PkgBytes(pkg));
  C3DModel model;
  // The last argument turns paintjob names off; the two materials are made all the same.
  ImportPKG(stream, model, "", 0, false);
  ASSERT_EQ(model.Materials.Count(), 2);
  EXPECT_TRUE(model.Materials[0].PaintjobNames.Empty());
}

TEST(PkgImport, SecondImportSharesMaterialsAndAddsMeshes) {
  CPKG pkg = VehiclePackage();
  C3DModel model;
  Import(pkg, model);
  // The second import is done in its two steps, so that the map passed from ImportShaders to
  // ImportGeometry can be checked by itself.
  CMemoryStream stream(PkgBytes(pkg));
  CPKG again;
  again.Read(stream);
  // Entry i is the model's material for shader i. {0, 1} means that both shaders found the
  // materials of the first import, and none was added.
  EXPECT_EQ(ImportShaders(again, model, true), (MaterialMap{0, 1}));
  ImportGeometry(again, model, {0, 1}, "", 0);
  EXPECT_EQ(model.Materials.Count(), 2);
  // Still three names: finding a material again does not append its paintjobs a second time.
  EXPECT_EQ(Paintjobs(model.Materials[0]), (std::vector<std::string>{"a", "a2", "a3"}));
  // Meshes, unlike materials, are not matched by name, so four and four make eight, and index 7 is
  // the second WHL0_H.
  EXPECT_EQ(model.Meshes.Count(), 8);
  EXPECT_EQ(model.Meshes[7].Faces[0].Material, 1);
}

TEST(PkgImport, TrailerSharesVehicleMaterialsIgnoringCase) {
  C3DModel model;
  CPKG vehicle;
  AddShaders(vehicle, 2, 2, {"BODY", "GLASS", "BODY_2", "GLASS_2"});
  AddTriangleBlock(vehicle, "BODY_H", 1);
  Import(vehicle, model);

  CPKG trailer;
  AddShaders(trailer, 2, 2, {"Body", "Tarp", "Body2", "Tarp2"});
  AddTriangleBlock(trailer, "TRAILER_H", 0);
  AddTriangleBlock(trailer, "TARP_H", 1);
  Import(trailer, model);

  // "Body" finds "BODY" at 0 and "Tarp" is added behind "GLASS" at 2, so the trailer's map is {0,
  // 2}.
  ASSERT_EQ(model.Materials.Count(), 3);
  EXPECT_EQ(model.Meshes[1].Faces[0].Material, 0);
  EXPECT_EQ(model.Meshes[2].Faces[0].Material, 2);
  // The shared material keeps the vehicle's names; the trailer's "Body2" is not added to them.
  EXPECT_EQ(Paintjobs(model.Materials[0]), (std::vector<std::string>{"BODY", "BODY_2"}));
  EXPECT_EQ(Paintjobs(model.Materials[2]), (std::vector<std::string>{"Tarp", "Tarp2"}));
}

// Sharing by name reaches back to materials the model had before the import, not to those made by
// the same import. Merging the two here would give one material and move the section from material
// 1 to 0.
TEST(PkgImport, EqualNamesInOneFileMakeSeparateMaterials) {
  CPKG pkg;
  AddShaders(pkg, 1, 2, {"paint", "PAINT"});
  AddTriangleBlock(pkg, "BODY_H", 1);
  C3DModel model;
  Import(pkg, model);
  ASSERT_EQ(model.Materials.Count(), 2);
  EXPECT_EQ(model.Materials[1].Name, "PAINT");
  EXPECT_EQ(model.Meshes[0].Faces[0].Material, 1);
}

TEST(PkgImport, FloatShaderColoursSwapTheFirstTwo) {
  CPKG pkg;
  CPKGShader& shader = AddShaders(pkg, 1, 1, {"Glass"}).Shaders[0];
  // Slot 0 is expected in Colour2 and slot 1 in Colour1, while slot 2 keeps its place as Colour3.
  // Slot 3 gets values unlike the others, so it would show if it landed in one of the three.
  SetShaderColour(shader, 0, {0.1f, 0.2f, 0.3f, 0.4f});
  SetShaderColour(shader, 1, {0.5f, 0.6f, 0.7f, 0.8f});
  SetShaderColour(shader, 2, {0.9f, 1, 0, 0.25f});
  SetShaderColour(shader, 3, {2, 2, 2, 2});
  C3DModel model;
  Import(pkg, model);
  ASSERT_EQ(model.Materials.Count(), 1);
  const CMaterial& material = model.Materials[0];
  EXPECT_EQ(material.Name, "Glass");
  EXPECT_EQ(material.Colour1, (Colour4{0.5f, 0.6f, 0.7f, 0.8f}));
  EXPECT_EQ(material.Colour2, (Colour4{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(material.Colour3, (Colour4{0.9f, 1, 0, 0.25f}));
}

TEST(PkgImport, ByteColoursAreDividedBy255) {
  CPKG pkg;
  // 0x81 is a set count of one with bit 7 on, which makes the records byte shaders. The cast to a
  // reference throws if the builder made the other kind.
  auto& shader = dynamic_cast<CIntPKGShader&>(AddShaders(pkg, 0x81, 1, {"body"}).Shaders[0]);
  shader.Colours[0] = {0, 0, 255, 51};
  shader.Colours[1] = {255, 128, 0, 255};
  shader.Colours[2] = {1, 2, 3, 4};
  C3DModel model;
  Import(pkg, model);
  ASSERT_EQ(model.Materials.Count(), 1);
  const CMaterial& material = model.Materials[0];
  // Byte colours are swapped like float ones, so slot 1 arrives here, and slot 0 arrives in
  // Colour2 with 51 / 255 = 0.2 as its last value.
  EXPECT_EQ(material.Colour1, (Colour4{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(material.Colour1[1], 0.50196078f);
  EXPECT_EQ(material.Colour2, (Colour4{0, 0, 1, 0.2f}));
  EXPECT_EQ(material.Colour3, (Colour4{1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f}));
}

TEST(PkgImport, StripsAreSeparateTrianglesShiftedByEarlierStrips) {
  CPKG pkg;
  AddShaders(pkg, 1, 2, {"a", "b"});
  CPKGFileData_HKLVL& geometry = AddGeometry(pkg, "BODY_H");
  CPKGSection& first = AddSection(geometry, 0);
  CVertex full = At(1, 2, 3);
  full.TexCoord = {0.25f, 0.75f};
  full.Normal = {0, 0, -1};
  AddStrip(first, {full, At(1), At(2), At(3)}, {0, 1, 2, 2, 1, 3, 0, 3});  // 8: two triangles
  // Indices are taken three at a time and a remainder is dropped: four indices here give one
  // triangle, as do the five of the next strip.
  AddStrip(first, Vertices(3), {0, 1, 2, 2});
  AddStrip(AddSection(geometry, 1), Vertices(2), {1, 0, 1, 0, 1});
  C3DModel model;
  Import(pkg, model);

  ASSERT_EQ(model.Meshes.Count(), 1);
  const CMesh& mesh = model.Meshes[0];
  ASSERT_EQ(mesh.Vertices.Count(), 9);
  EXPECT_EQ(mesh.Vertices[0].Position, full.Position);
  EXPECT_EQ(mesh.Vertices[0].TexCoord, full.TexCoord);
  EXPECT_EQ(mesh.Vertices[0].Normal, full.Normal);
  // Vertex 6 is the third of the second strip, since the first strip takes up 0 to 3.
  EXPECT_EQ(mesh.Vertices[6].Position, (Vec3{2, 0, 0}));
  // The strips hold 4, 3 and 2 vertices, so their indices are shifted by 0, 4 and 7. The last
  // one's {1, 0, 1} becomes 8, 7, 8 and is kept although two corners are the same. The shift runs
  // on across sections, while the material changes with the section.
  EXPECT_EQ(Faces(mesh), (std::vector<std::array<int32_t, 4>>{
                             {0, 1, 2, 0}, {2, 1, 3, 0}, {4, 5, 6, 0}, {8, 7, 8, 1}}));
}

TEST(PkgImport, IndicesBeyondTheStripAreKeptAsUnsigned) {
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"a"});
  CPKGSection& section = AddSection(AddGeometry(pkg, "BODY_H"), 0);
  AddStrip(section, Vertices(3), {0, 1, 2});
  // The strip before it has three vertices, so 9 becomes 12 and 0xFFFF becomes 65538; read as
  // signed, 0xFFFF would give 2. The mesh has six vertices, and the import neither drops nor
  // clamps the numbers beyond them.
  AddStrip(section, Vertices(3), {9, 0xFFFF, 0});
  C3DModel model;
  Import(pkg, model);
  EXPECT_EQ(Faces(model.Meshes[0]),
            (std::vector<std::array<int32_t, 4>>{{0, 1, 2, 0}, {12, 65538, 3, 0}}));
}

struct ShaderIndexCase {
  int32_t shaderIndex;
  int32_t material;
};

void PrintTo(const ShaderIndexCase& c, std::ostream* os) { *os << "shader " << c.shaderIndex; }

class SectionMaterial : public testing::TestWithParam<ShaderIndexCase> {};

// The model has one material before the import, so the map is {1, 2}.
TEST_P(SectionMaterial, ShaderIndexBeyondTheMapUsesMaterialZero) {
  C3DModel model;
  model.Materials.Emplace().TextureName = "earlier";
  CPKG pkg;
  AddShaders(pkg, 1, 2, {"a", "b"});
  AddTriangleBlock(pkg, "BODY_H", GetParam().shaderIndex);
  Import(pkg, model);
  ASSERT_EQ(model.Materials.Count(), 3);
  EXPECT_EQ(model.Meshes[0].Faces[0].Material, GetParam().material);
}

// The map {1, 2} never yields 0, so a material of 0 can come only from the fallback. Shader 2 is
// the first index beyond the map and 1000 is one far beyond it.
INSTANTIATE_TEST_SUITE_P(PkgImport, SectionMaterial,
                         testing::Values(ShaderIndexCase{0, 1}, ShaderIndexCase{1, 2},
                                         ShaderIndexCase{2, 0}, ShaderIndexCase{1000, 0}));

TEST(PkgImport, NegativeShaderIndexStopsTheImport) {
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"a"});
  AddTriangleBlock(pkg, "BODY_H");
  CPKGFileData_HKLVL& broken = AddGeometry(pkg, "WHL0_H");
  // A good section comes first, so the block fails after part of its geometry was accepted. No
  // mesh of that name may remain in the model.
  AddStrip(AddSection(broken, 0), Vertices(3), {0, 1, 2});
  AddStrip(AddSection(broken, -1), Vertices(3), {0, 1, 2});
  AddTriangleBlock(pkg, "WHL1_H");
  C3DModel model;
  try {
    Import(pkg, model);
    FAIL() << "imported a section with shader -1";
  } catch (const KarveloError& error) {
    // The message has to name the block that stopped the import.
    EXPECT_NE(std::string(error.what()).find("WHL0_H"), std::string::npos) << error.what();
  }
  // What was finished before the stop stays: the material and BODY_H. WHL1_H, which follows the
  // broken block, is never reached.
  EXPECT_EQ(model.Materials.Count(), 1);
  EXPECT_EQ(MeshNames(model), (std::vector<std::string>{"BODY_H"}));
}

struct ShortShadersCase {
  const char* what;
  int32_t setCount;
  int32_t perSet;
  std::vector<std::string> names;
  int materials;  // made before the import stopped
};

void PrintTo(const ShortShadersCase& c, std::ostream* os) { *os << c.what; }

class ShortShaders : public testing::TestWithParam<ShortShadersCase> {};

TEST_P(ShortShaders, AFirstSetCutShortStopsTheImport) {
  const ShortShadersCase& c = GetParam();
  CPKG pkg;
  // The geometry stands before the shaders in the file, yet no mesh is expected, so materials have
  // to be settled before the first mesh is made.
  AddTriangleBlock(pkg, "BODY_H");
  AddShaders(pkg, c.setCount, c.perSet, c.names);  // last, so the data ends in it
  C3DModel model;
  EXPECT_THROW(Import(pkg, model), KarveloError) << c.what;
  EXPECT_EQ(model.Materials.Count(), c.materials) << c.what;
  EXPECT_EQ(model.Meshes.Count(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(PkgImport, ShortShaders,
                         testing::Values(ShortShadersCase{"no sets", 0, 2, {}, 0},
                                         // Refused as it is read: the bytes left cannot hold the records.
                                         ShortShadersCase{
                                             "file ends in the first set", 2, 3, {"a", "b"}, 0}));

TEST(PkgImport, ShadersEndingAfterTheFirstSetGivePartialPaintjobs) {
  // The data ends in the third set; the names are long enough that the
  // bytes left could hold the six records claimed.
  CPKG pkg;
  // Three sets of two claim six records and five are given, so the third set lacks its second
  // shader. The first set is whole, which is enough for the import to go on; material 0 gets three
  // names and material 1 two.
  AddShaders(pkg, 3, 2, {"paint_body_one", "paint_roof_one", "paint_body_two", "paint_roof_two", "paint_body_three"});
  C3DModel model;
  Import(pkg, model);
  ASSERT_EQ(model.Materials.Count(), 2);
  EXPECT_EQ(Paintjobs(model.Materials[0]),
            (std::vector<std::string>{"paint_body_one", "paint_body_two", "paint_body_three"}));
  EXPECT_EQ(Paintjobs(model.Materials[1]), (std::vector<std::string>{"paint_roof_one", "paint_roof_two"}));
}

TEST(PkgImport, BlockWithoutSectionsIsStillAMesh) {
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"a"});
  AddGeometry(pkg, "EMPTY_H");
  C3DModel model;
  Import(pkg, model);
  ASSERT_EQ(model.Meshes.Count(), 1);
  EXPECT_EQ(model.Meshes[0].Vertices.Count(), 0);
  EXPECT_EQ(model.Meshes[0].Faces.Count(), 0);
  // The vertex array is labelled with the name of its object, even when it has no elements.
  EXPECT_EQ(model.Meshes[0].Vertices.Name, "Object:EMPTY_H vertex");
}

struct NothingCase {
  const char* what;
  std::vector<uint8_t> bytes;
};

void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.what; }

class ImportsNothing : public testing::TestWithParam<NothingCase> {};

TEST_P(ImportsNothing, ModelKeepsWhatItHad) {
  C3DModel model;
  model.Materials.Emplace();
  model.Meshes.Emplace("OLD");
  CMemoryStream stream(GetParam().bytes);
  // Returns without throwing, unlike a shaders block whose first set is incomplete, which ends in
  // a KarveloError.
  ImportPKG(stream, model, "", 0, true);
  EXPECT_EQ(model.Materials.Count(), 1) << GetParam().what;
  EXPECT_EQ(MeshNames(model), std::vector<std::string>{"OLD"}) << GetParam().what;
}

// Has a complete geometry block, so the absent mesh shows that geometry is not imported from a
// package without shaders.
std::vector<uint8_t> WithoutShaders() {
  CPKG pkg;
  AddTriangleBlock(pkg, "BODY_H");
  return PkgBytes(pkg);
}

std::vector<uint8_t> WithMagic(const char* magic) {
  CPKG pkg = VehiclePackage();
  std::vector<uint8_t> bytes = PkgBytes(pkg);
  // Overwrites the first four bytes and leaves a complete package behind them, so the magic alone
  // decides the result. The text must have at least four characters.
  std::copy(magic, magic + 4, bytes.begin());
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(PkgImport, ImportsNothing,
                         testing::Values(NothingCase{"empty stream", {}},
                                         NothingCase{"not PKG3", WithMagic("PKG2")},
                                         NothingCase{"no shaders", WithoutShaders()}));

TEST(PkgImport, LargeModelKeepsEveryTriangle) {
  constexpr int kStrips = 5;
  // Gives 150,000 indices in a strip and 250,000 faces in all, so a count or a shifted index kept
  // in 16 bits would fail.
  constexpr int kFacesPerStrip = 50000;
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"a"});
  CPKGSection& section = AddSection(AddGeometry(pkg, "BODY_H"), 0);
  std::vector<uint16_t> indices;
  for (int f = 0; f < kFacesPerStrip; ++f) {
    // The largest sum is 49,999 + 2 = 50,001, so the remainder changes nothing at these sizes and
    // each index fits 16 bits.
    for (int k = 0; k < 3; ++k) indices.push_back(static_cast<uint16_t>((f + k) % 60000));
  }
  for (int s = 0; s < kStrips; ++s) AddStrip(section, Vertices(60000), indices);
  C3DModel model;
  Import(pkg, model);
  ASSERT_EQ(model.PolygonCount(), kStrips * kFacesPerStrip);
  const CMesh& mesh = model.Meshes[0];
  EXPECT_EQ(mesh.Vertices.Count(), kStrips * 60000);
  const CFace& last = mesh.Faces[mesh.Faces.Count() - 1];
  // Four strips lie before the last, which gives 240,000, and the last corner adds 50,001: 290,001
  // in all.
  EXPECT_EQ(last.V[2], 4 * 60000 + kFacesPerStrip + 1);
}

}  // namespace

namespace {

// A vertex whose every part tells block, strip and place apart.
CVertex Numbered(int block, int strip, int i) {
  // Vertex numbers stay below 1000, so strips and blocks never overlap: block 2, strip 1, vertex
  // 899 gives 21899. The quarter steps added below are exact in a float, so the test can compare
  // for equality.
  const float n = static_cast<float>(10000 * block + 1000 * strip + i);
  return CVertex{{n, n + 0.25f, n + 0.5f}, {n + 0.75f, -n}, {-n, -n - 0.25f, -n - 0.5f}};
}

class ImportedVertexFormat : public testing::TestWithParam<uint32_t> {};

// Blocks of many pages each, one left out between the two taken: every
// vertex and index arrives as the file holds it, with the parts the format
// selects and the others zero, whatever became of the bytes already read.
TEST_P(ImportedVertexFormat, LargeBlocksArriveWhole) {
  const uint32_t format = GetParam();
  // A multiple of three, so no index is left over. In the 32-byte format one strip holds 28,800
  // bytes of vertices.
  constexpr int kVertices = 900;
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"a"});
  std::vector<uint16_t> indices;
  // The indices run downwards, so a face shows both that its values arrived and that their order
  // was kept.
  for (int i = kVertices - 1; i >= 0; --i) indices.push_back(static_cast<uint16_t>(i));
  for (int block = 0; block < 3; ++block) {
    CPKGSection& section =
        AddSection(AddGeometry(pkg, block == 1 ? "SKIPPED_M" : "BLOCK_H", format), 0);
    for (int strip = 0; strip < 2; ++strip) {
      std::vector<CVertex> vertices;
      for (int i = 0; i < kVertices; ++i) vertices.push_back(Numbered(block, strip, i));
      AddStrip(section, vertices, indices);
    }
  }
  C3DModel model;
  Import(pkg, model, "_H");

  ASSERT_EQ(model.Meshes.Count(), 2);
  for (const int block : {0, 2}) {
    SCOPED_TRACE("block " + std::to_string(block));
    // Block 1 is filtered out, so blocks 0 and 2 of the file are meshes 0 and 1.
    const CMesh& mesh = model.Meshes[block / 2];
    ASSERT_EQ(mesh.Vertices.Count(), 2 * kVertices);
    for (int v = 0; v < mesh.Vertices.Count(); ++v) {
      const CVertex expected = Numbered(block, v / kVertices, v % kVertices);
      const CVertex& vertex = mesh.Vertices[v];
      ASSERT_EQ(vertex.Position, (format & kVertexPosition) ? expected.Position : Vec3{}) << v;
      ASSERT_EQ(vertex.Normal, (format & kVertexNormal) ? expected.Normal : Vec3{}) << v;
      using TexCoord = std::array<float, 2>;
      ASSERT_EQ(vertex.TexCoord, (format & kVertexTexCoord) ? expected.TexCoord : TexCoord{}) << v;
    }
    ASSERT_EQ(mesh.Faces.Count(), 2 * (kVertices / 3));
    for (int f = 0; f < mesh.Faces.Count(); ++f) {
      // Each strip gives 300 faces. Face 301 is the second of strip 1: 900 + 899 - 3 = 1796, so
      // its corners are 1796, 1795 and 1794.
      const int first = (f / (kVertices / 3)) * kVertices + kVertices - 1 - 3 * (f % (kVertices / 3));
      ASSERT_EQ(mesh.Faces[f].V, (std::array<int32_t, 3>{first, first - 1, first - 2})) << f;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PkgImport, ImportedVertexFormat,
                         testing::Values(kDefaultVertexFormat, 0x102u, 0x2u, 0x10u, 0x100u));

}  // namespace
