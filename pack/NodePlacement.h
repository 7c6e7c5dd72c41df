#pragma once
// Where a glTF node puts its mesh, as a linear part and a translation. The
// archive holds only the translation of an object; anything else is baked
// into its vertices.

#include <array>

#include "pack/PackScene.h"

namespace tinygltf {
struct Node;
}

struct Placement {
  std::array<std::array<double, 3>, 3> Linear{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::array<double, 3> Translation{0, 0, 0};
};

// The node's matrix, or its translation, rotation and scale.
Placement NodePlacement(const tinygltf::Node& node);
// The child's placement inside its parent's.
Placement Combined(const Placement& parent, const Placement& child);
// No rotation and no scale.
bool IsPlainTranslation(const Placement& placement);
// Applies the linear part to the positions and normals (normals kept unit
// length when they were), leaving the translation to the object's offset.
void Bake(PackPrimitive& primitive, const Placement& placement);
