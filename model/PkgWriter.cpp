#include "model/PkgWriter.h"

#include <limits>

namespace {

template <class Record>
std::vector<uint8_t> WrittenBytes(const Record& record) {
  CMemoryStream stream;
  record.Write(stream);
  return stream.TakeBytes();
}

void FillTotals(CPKGFileData_HKLVL& geometry) {
  geometry.VertexCount = 0;
  geometry.IndexCount = 0;
  for (const CPKGSection& section : geometry.Sections) {
    for (const CPKGStrip& strip : section.Strips) {
      geometry.VertexCount += strip.Vertices.Count();
      geometry.IndexCount += strip.Indices.Count();
    }
  }
}

CPKGStrip& AddStrip(CPKGSection& section) {
  CPKGStrip& strip = section.Strips.Emplace();
  strip.Format = section.Format;
  return strip;
}

void AddVertex(CPKGStrip& strip, const CVertex& source) {
  CPKGVertex& vertex = strip.Vertices.Emplace();
  vertex.Format = strip.Format;
  vertex.Position = source.Position;
  vertex.Normal = source.Normal;
  vertex.TexCoord = source.TexCoord;
}

}  // namespace

void FillBlockFields(CPKGFile& file) {
  if (!file.Data) return;
  if (file.Data->Kind == kPkgGeometry) FillTotals(static_cast<CPKGFileData_HKLVL&>(*file.Data));
  file.Size = static_cast<uint32_t>(WrittenBytes(*file.Data).size());
}

std::vector<uint8_t> PkgFileBytes(CPKG& pkg) {
  for (CPKGFile& file : pkg.Files) FillBlockFields(file);
  return WrittenBytes(pkg);
}

std::vector<uint8_t> MtxFileBytes(const CMTX& mtx) { return WrittenBytes(mtx); }

void AddTriangleSection(CPKGFileData_HKLVL& geometry, int32_t shaderIndex,
                        std::span<const CVertex> vertices, std::span<const uint32_t> corners) {
  CPKGSection& section = geometry.Sections.Emplace();
  section.Format = geometry.VertexFormat;
  section.ShaderIndex = shaderIndex;
  if (vertices.size() <= kMostStripVertices) {
    CPKGStrip& strip = AddStrip(section);
    strip.Vertices.Reserve(vertices.size());
    for (const CVertex& vertex : vertices) AddVertex(strip, vertex);
    strip.Indices.Reserve(corners.size());
    for (const uint32_t corner : corners) strip.Indices.Add(CPKGIndic{static_cast<uint16_t>(corner)});
    return;
  }
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> local(vertices.size(), kNone);
  std::vector<uint32_t> taken;  // the vertices the strip has, to reset `local`
  CPKGStrip* strip = &AddStrip(section);
  for (size_t face = 0; face + 2 < corners.size(); face += 3) {
    size_t added = 0;
    for (size_t k = 0; k < 3; ++k) added += local[corners[face + k]] == kNone;
    if (strip->Vertices.Count() + added > kMostStripVertices) {
      for (const uint32_t index : taken) local[index] = kNone;
      taken.clear();
      strip = &AddStrip(section);
    }
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t corner = corners[face + k];
      if (local[corner] == kNone) {
        local[corner] = static_cast<uint32_t>(strip->Vertices.Count());
        taken.push_back(corner);
        AddVertex(*strip, vertices[corner]);
      }
      strip->Indices.Add(CPKGIndic{static_cast<uint16_t>(local[corner])});
    }
  }
}
