// The PKG3 writer: what it writes reads back through the import as the
// triangles it was given, in strips that 16-bit indices can address, and
// names go into Windows-1252 and back.
#include <gtest/gtest.h>

#include "core/NameText.h"
#include "model/PkgImport.h"
#include "model/PkgWriter.h"

namespace {

// A fan of triangles over `count` vertices, each vertex used.
std::pair<std::vector<CVertex>, std::vector<uint32_t>> Fan(size_t count) {
  std::vector<CVertex> vertices(count);
  for (size_t i = 0; i < count; ++i) {
    vertices[i].Position = {static_cast<float>(i), static_cast<float>(i % 7), 0};
    vertices[i].TexCoord = {static_cast<float>(i % 3), 1};
    vertices[i].Normal = {0, 0, 1};
  }
  std::vector<uint32_t> corners;
  for (uint32_t i = 1; i + 1 < count; ++i) corners.insert(corners.end(), {0, i, i + 1});
  return {vertices, corners};
}

class TriangleSection : public ::testing::TestWithParam<size_t> {};

TEST_P(TriangleSection, ReadsBackAsTheSameTrianglesInStripsOfAtMost65535Vertices) {
  const auto [vertices, corners] = Fan(GetParam());
  CPKG pkg;
  auto shaders = std::make_unique<CPKGFileData_Shaders>();
  shaders->ShaderSetCount = 1;
  shaders->ShadersPerSet = 1;
  shaders->Shaders.Add(MakeShader(kFloatShader)).Name = CString("paint");
  pkg.Files.Emplace().Name = CString("shaders");
  pkg.Files.Unchecked(0).Data = std::move(shaders);
  auto geometry = std::make_unique<CPKGFileData_HKLVL>();
  AddTriangleSection(*geometry, 0, vertices, corners);
  StripCounts made;
  for (const CPKGStrip& strip : geometry->Sections.Unchecked(0).Strips) {
    EXPECT_LE(static_cast<size_t>(strip.Vertices.Count()), kMostStripVertices);
    ++made.Strips;
    made.Vertices += strip.Vertices.Count();
    made.Indices += strip.Indices.Count();
  }
  // Counted without writing them: the same strips, vertices and indices.
  const StripCounts counted = CountTriangleSection(vertices.size(), corners);
  EXPECT_EQ(counted.Strips, made.Strips);
  EXPECT_EQ(counted.Vertices, made.Vertices);
  EXPECT_EQ(counted.Indices, made.Indices);
  CPKGFile& block = pkg.Files.Emplace();
  block.Name = CString("FAN_H");
  block.Data = std::move(geometry);

  CMemoryStream stream(PkgFileBytes(pkg));
  C3DModel model;
  ImportPKG(stream, model, "H", 0, true);
  ASSERT_EQ(model.Meshes.Count(), 1);
  const CMesh& mesh = model.Meshes.Unchecked(0);
  ASSERT_EQ(static_cast<size_t>(mesh.Faces.Count()) * 3, corners.size());
  for (int f = 0; f < mesh.Faces.Count(); ++f)
    for (int k = 0; k < 3; ++k) {
      const CVertex& read = mesh.Vertices[mesh.Faces[f].V[static_cast<size_t>(k)]];
      const CVertex& given = vertices[corners[static_cast<size_t>(f) * 3 + static_cast<size_t>(k)]];
      ASSERT_EQ(read.Position, given.Position) << "face " << f;
      ASSERT_EQ(read.TexCoord, given.TexCoord) << "face " << f;
    }
  // Vertices that fit one strip keep their order, so the file holds them as given.
  if (vertices.size() <= kMostStripVertices) {
    EXPECT_EQ(mesh.Vertices.Count(), static_cast<int>(vertices.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(VertexCounts, TriangleSection, ::testing::Values(3, 65535, 65536, 140000));

TEST(PkgWriter, BlockFieldsHoldTheTrueSizeAndTotals) {
  CPKGFile file;
  file.Name = CString("A_H");
  auto geometry = std::make_unique<CPKGFileData_HKLVL>();
  const auto [vertices, corners] = Fan(5);
  AddTriangleSection(*geometry, 0, vertices, corners);
  file.Data = std::move(geometry);
  FillBlockFields(file);
  const auto& filled = static_cast<const CPKGFileData_HKLVL&>(*file.Data);
  EXPECT_EQ(filled.VertexCount, 5);
  EXPECT_EQ(filled.IndexCount, 9);
  CMemoryStream content;
  file.Data->Write(content);
  EXPECT_EQ(file.Size, content.Size());
}

struct NameCase {
  const char* Text;  // UTF-8
  std::optional<std::string> Bytes;
};

TEST(PkgNameBytes, TextIntoWindows1252) {
  const NameCase cases[] = {
      {"BODY_H", "BODY_H"},
      {"CAP\xC3\x93_H", "CAP\xD3_H"},          // Ó, Latin-1
      {"\xE2\x82\xAC", "\x80"},                 // €, where Latin-1 has a control
      {"\xC5\xA0", "\x8A"},                     // Š
      {"\xC2\x81", "\x81"},                     // a byte the code page leaves undefined
      {"\xCE\xA9", std::nullopt},               // Ω
      {"\xC2\x80", std::nullopt},               // U+0080: € took its place
      {"\xFF", std::nullopt},                   // not UTF-8
  };
  for (const NameCase& c : cases) EXPECT_EQ(PkgNameBytes(c.Text), c.Bytes) << c.Text;
}

TEST(PkgNameBytes, EveryByteComesBackFromItsText) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(PkgNameBytes(PkgNameText(byte)), byte) << b;
  }
}

}  // namespace
