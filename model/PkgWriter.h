#pragma once
// PKG3 and MTX files built from plain geometry and written out: the reader's
// fields, plus the ones it skips (block sizes, vertex and index totals) with
// their true values.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/Pkgfile.h"

// The most vertices one strip can address with its 16-bit indices.
inline constexpr size_t kMostStripVertices = 65535;

// A block's Size and, for geometry, its vertex and index totals, set from
// its content.
void FillBlockFields(CPKGFile& file);

// Every block's fields filled, then the file's bytes.
std::vector<uint8_t> PkgFileBytes(CPKG& pkg);

std::vector<uint8_t> MtxFileBytes(const CMTX& mtx);

// A section of separate triangles (three corners each, into `vertices`) in
// as many strips as its 16-bit indices need: one strip with the vertices in
// their order when they fit, else strips that each take the vertices of
// their triangles. Vertex parts not in `format` are not written.
void AddTriangleSection(CPKGFileData_HKLVL& geometry, int32_t shaderIndex,
                        std::span<const CVertex> vertices, std::span<const uint32_t> corners);

// What AddTriangleSection would write for triangles of `vertexCount`
// vertices, counted without writing it: the strips that hold something (a
// reader's records) and their vertices and indices.
struct StripCounts {
  int64_t Strips = 0;
  int64_t Vertices = 0;
  int64_t Indices = 0;
};
StripCounts CountTriangleSection(size_t vertexCount, std::span<const uint32_t> corners);
