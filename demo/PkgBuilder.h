#pragma once
// Assembles PKG3 object trees and MTX records for the demo vehicle and the
// tests; the bytes come from the classes' own Write.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Pkgfile.h"
#include "model/Uni3d.h"

// Appends a FILE block named `name` holding `data`.
CPKGFile& AddFile(CPKG& pkg, const std::string& name, std::unique_ptr<CPKGFileData> data);

// A "shaders" block. shaderSetCount is the stored field (bit 7: byte
// shaders). One record per name, set after set, colours zero.
CPKGFileData_Shaders& AddShaders(CPKG& pkg, int32_t shaderSetCount, int32_t shadersPerSet,
                                 const std::vector<std::string>& names);

// Colour `index` (0-based) of either kind; byte shaders store rgba × 255, rounded.
void SetShaderColour(CPKGShader& shader, size_t index, const Colour4& rgba);

// A geometry block: any name other than the three content words.
CPKGFileData_HKLVL& AddGeometry(CPKG& pkg, const std::string& name,
                                uint32_t vertexFormat = kDefaultVertexFormat);
CPKGSection& AddSection(CPKGFileData_HKLVL& geometry, int32_t shaderIndex);
// The vertices take the section's format.
CPKGStrip& AddStrip(CPKGSection& section, const std::vector<CVertex>& vertices,
                    const std::vector<uint16_t>& indices);

// Fills in what readers do not use (each block's Size, each geometry block's
// vertex and index totals) and returns the file's bytes.
std::vector<uint8_t> PkgBytes(CPKG& pkg);

// A 48-byte transform file with the given Offset and zero bounds.
std::vector<uint8_t> MtxBytes(const Vec3& offset);
