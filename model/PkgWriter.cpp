#include "model/PkgWriter.h"

#include <algorithm>
#include <limits>

namespace {

template <class Record>
std::vector<uint8_t> WrittenBytes(const Record& record) {
  CMemoryStream stream;
  record.Write(stream);
  return stream.TakeBytes();
}

// Readers keep the totals without using them; one too large for its field
// is written as the largest it holds.
int32_t Total(int64_t count) {
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

void FillTotals(CPKGFileData_HKLVL& geometry) {
  int64_t vertices = 0;
  int64_t indices = 0;
  for (const CPKGSection& section : geometry.Sections) {
    for (const CPKGStrip& strip : section.Strips) {
      vertices += strip.VertexCount();
      indices += strip.IndexCount();
    }
  }
  geometry.VertexCount = Total(vertices);
  geometry.IndexCount = Total(indices);
}

// Separate triangles in strips that their 16-bit indices can address:
// one strip of the vertices in their order when they fit, else strips that
// each take the vertices of their triangles. The sink is told Strip() as a
// strip starts, Vertex(v) for each vertex it takes and Index(i) for each
// corner, i counting in the strip.
template <class Sink>
void SplitTriangles(size_t vertexCount, std::span<const uint32_t> corners, Sink& sink) {
  sink.Strip();
  if (vertexCount <= kMostStripVertices) {
    for (size_t v = 0; v < vertexCount; ++v) sink.Vertex(v);
    for (const uint32_t corner : corners) sink.Index(corner);
    return;
  }
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> local(vertexCount, kNone);
  std::vector<uint32_t> taken;  // the vertices the strip has, to reset `local`
  for (size_t face = 0; face + 2 < corners.size(); face += 3) {
    size_t added = 0;
    for (size_t k = 0; k < 3; ++k) added += local[corners[face + k]] == kNone;
    if (taken.size() + added > kMostStripVertices) {
      for (const uint32_t index : taken) local[index] = kNone;
      taken.clear();
      sink.Strip();
    }
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t corner = corners[face + k];
      if (local[corner] == kNone) {
        local[corner] = static_cast<uint32_t>(taken.size());
        taken.push_back(corner);
        sink.Vertex(corner);
      }
      sink.Index(local[corner]);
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
  const size_t size = WrittenBytes(*file.Data).size();
  file.Size = static_cast<uint32_t>(std::min<size_t>(size, std::numeric_limits<uint32_t>::max()));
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
  struct {
    CPKGSection& section;
    std::span<const CVertex> vertices;
    CPKGStrip* strip = nullptr;
    void Strip() { strip = &AddStrip(section); }
    void Vertex(size_t v) { AddVertex(*strip, vertices[v]); }
    void Index(uint32_t i) { strip->Indices.Add(CPKGIndic{static_cast<uint16_t>(i)}); }
  } sink{section, vertices};
  SplitTriangles(vertices.size(), corners, sink);
}

StripCounts CountTriangleSection(size_t vertexCount, std::span<const uint32_t> corners) {
  struct {
    StripCounts counts;
    bool filled = false;  // the present strip holds something
    void Strip() { filled = false; }
    void Vertex(size_t) { Add(); ++counts.Vertices; }
    void Index(uint32_t) { Add(); ++counts.Indices; }
    void Add() {
      counts.Strips += !filled;
      filled = true;
    }
  } sink;
  SplitTriangles(vertexCount, corners, sink);
  return sink.counts;
}
