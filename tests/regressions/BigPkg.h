#pragma once
// PKG3 files at and over the import limits, written field by field so that
// building them costs no object tree.

#include <cstdint>
#include <vector>

#include "VehicleFixtures.h"
#include "raw_pkg.h"

// One shader "body", then the raw blocks.
inline std::vector<uint8_t> WithShader(std::vector<uint8_t> blocks) {
  std::vector<uint8_t> pkg = QuadPkg({}, {"body"});
  pkg.insert(pkg.end(), blocks.begin(), blocks.end());
  return pkg;
}

// `count` geometry blocks without sections.
inline std::vector<uint8_t> ManyObjects(int count) {
  RawPkg raw("");
  for (int i = 0; i < count; ++i) raw.Block("PART_H").Ints({0, 0, 0, 0, kVertexPosition});
  return WithShader(raw.Take());
}

// One object of one strip: `vertices` positions and `faces` triangles of vertex 0.
inline std::vector<uint8_t> OneStrip(int vertices, int faces) {
  RawPkg raw("");
  raw.Block("BIG_H").Ints({1, vertices, 3 * faces, 1, kVertexPosition});
  raw.Ints({1, 0}).Ints({3, vertices}).Floats(3 * static_cast<size_t>(vertices), 0.5f);
  raw.Ints({3 * faces}).Bytes(6 * static_cast<size_t>(faces), 0);
  return WithShader(raw.Take());
}
