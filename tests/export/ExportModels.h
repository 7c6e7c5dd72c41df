#pragma once
// Small models for export tests, made here.

#include <cstdint>
#include <string>

#include "model/Uni3d.h"
#include "textures/Image.h"

// A mesh of `count` vertices in two rows along a gentle curve, facing +z,
// two triangles of `material` between each pair of columns.
inline CMesh& AddMesh(C3DModel& model, const std::string& name, int count = 4, int material = 0) {
  CMesh& mesh = model.Meshes.Emplace(name);
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i / 2), y = static_cast<float>(i % 2);
    mesh.Vertices.Add({{x, y, 0.001f * x * x}, {x / 4, y}, {0, 0, 1}});
  }
  for (int i = 0; i + 3 < count; i += 2) {
    mesh.Faces.Add({{i, i + 2, i + 1}, material});
    mesh.Faces.Add({{i + 1, i + 2, i + 3}, material});
  }
  return mesh;
}

inline CMaterial& AddMaterial(C3DModel& model, const std::string& name,
                              Colour4 colour = {1, 1, 1, 1}) {
  CMaterial& material = model.Materials.Emplace();
  material.Name = name;
  material.Colour1 = colour;
  return material;
}

// A picture of w x h pixels that differ from each other, with the given alpha.
inline CImage Picture(uint32_t w, uint32_t h, uint8_t alpha = 255) {
  CImage picture{w, h, {}};
  for (uint32_t i = 0; i < w * h; ++i)
    picture.Pixels.insert(picture.Pixels.end(),
                          {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11),
                           static_cast<uint8_t>(255 - i), alpha});
  return picture;
}
