/*
 * Builds a PKG tree from the top down: blocks are appended to the package, sections to a geometry
 * block, strips to a section. The functions that append return the new object for the caller to
 * fill or extend. The vertex format is copied down at each step, so it has to be set on the
 * geometry before sections are added.
 */
#include "demo/PkgBuilder.h"

#include <cmath>

#include "model/PkgWriter.h"

CPKGFile& AddFile(CPKG& pkg, const std::string& name, std::unique_ptr<CPKGFileData> data) {
  CPKGFile& file = pkg.Files.Emplace();
  file.Name = CString(name);
  file.Data = std::move(data);
  return file;
}

// The kind is bit 7 of the stored count: 3 gives kind 0, while 0x83, three sets with the bit set,
// gives kind 1. The records are all made with that kind, which SetShaderColour later reads to
// choose its cast.
CPKGFileData_Shaders& AddShaders(CPKG& pkg, int32_t shaderSetCount, int32_t shadersPerSet,
                                 const std::vector<std::string>& names) {
  auto block = std::make_unique<CPKGFileData_Shaders>();
  block->ShaderSetCount = shaderSetCount;
  block->ShadersPerSet = shadersPerSet;
  block->ShaderKind = (shaderSetCount >> 7) & 1;
  for (const std::string& name : names) {
    block->Shaders.Add(MakeShader(block->ShaderKind)).Name = CString(name);
  }
  return static_cast<CPKGFileData_Shaders&>(*AddFile(pkg, "shaders", std::move(block)).Data);
}

void SetShaderColour(CPKGShader& shader, size_t index, const Colour4& rgba) {
  if (shader.Kind == kByteShader) {
    auto& colour = static_cast<CIntPKGShader&>(shader).Colours.at(index);
    // Components are expected in 0 to 1, as the cast would wrap a larger result; 0.55 becomes 140.
    for (size_t i = 0; i < 4; ++i) colour[i] = static_cast<uint8_t>(std::lround(rgba[i] * 255));
  } else {
    static_cast<CFloatPKGShader&>(shader).Colours.at(index) = rgba;
  }
}

CPKGFileData_HKLVL& AddGeometry(CPKG& pkg, const std::string& name, uint32_t vertexFormat) {
  auto geometry = std::make_unique<CPKGFileData_HKLVL>();
  geometry->VertexFormat = vertexFormat;
  return static_cast<CPKGFileData_HKLVL&>(*AddFile(pkg, name, std::move(geometry)).Data);
}

CPKGSection& AddSection(CPKGFileData_HKLVL& geometry, int32_t shaderIndex) {
  CPKGSection& section = geometry.Sections.Emplace();
  section.Format = geometry.VertexFormat;
  section.ShaderIndex = shaderIndex;
  return section;
}

CPKGStrip& AddStrip(CPKGSection& section, const std::vector<CVertex>& vertices,
                    const std::vector<uint16_t>& indices) {
  CPKGStrip& strip = section.Strips.Emplace();
  strip.Format = section.Format;
  for (const CVertex& source : vertices) {
    CPKGVertex& vertex = strip.Vertices.Emplace();
    vertex.Format = strip.Format;
    vertex.Position = source.Position;
    vertex.Normal = source.Normal;
    vertex.TexCoord = source.TexCoord;
  }
  for (uint16_t index : indices) strip.Indices.Emplace().Value = index;
  return strip;
}

std::vector<uint8_t> PkgBytes(CPKG& pkg) { return PkgFileBytes(pkg); }

// Sets the offset alone; the other fields keep what CMTX starts with.
std::vector<uint8_t> MtxBytes(const Vec3& offset) {
  CMTX mtx;
  mtx.Offset = offset;
  return MtxFileBytes(mtx);
}
