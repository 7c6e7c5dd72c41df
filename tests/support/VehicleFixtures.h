#pragma once
// Small vehicle archives for load tests, built with our own PKG3 writer.

#include <string>
#include <vector>

#include "demo/PkgBuilder.h"
#include "demo/ZipWriter.h"

// A unit quad (two triangles) at the origin, in the z = 0 plane.
inline std::vector<CVertex> QuadVertices() {
  std::vector<CVertex> vertices(4);
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (size_t i = 0; i < 4; ++i) {
    vertices[i].Position = {corners[i][0], corners[i][1], 0};
    vertices[i].TexCoord = {corners[i][0], corners[i][1]};
    vertices[i].Normal = {0, 0, 1};
  }
  return vertices;
}

// A PKG3 file with one shader set of the given names and one quad per mesh.
inline std::vector<uint8_t> QuadPkg(const std::vector<std::string>& meshNames,
                                    const std::vector<std::string>& shaders = {"body"},
                                    int shaderSets = 1) {
  CPKG pkg;
  AddShaders(pkg, shaderSets, static_cast<int32_t>(shaders.size() / static_cast<size_t>(shaderSets)),
             shaders);
  for (const std::string& name : meshNames)
    AddStrip(AddSection(AddGeometry(pkg, name), 0), QuadVertices(), {0, 1, 2, 0, 2, 3});
  return PkgBytes(pkg);
}
