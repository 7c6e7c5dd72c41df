#pragma once
// The export read back with tinygltf and compared with the model it came
// from, worked out here from the model's faces and placements, not from the
// export's own code.

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <string>
#include <vector>

#include "export/GltfScene.h"
#include "model/Uni3d.h"

// The .glb or .gltf file, its buffer and pictures decoded.
::testing::AssertionResult ReadGltf(const std::string& path, tinygltf::Model& out);

// The accessor's elements, each component as float (indices as their integer values).
std::vector<float> AccessorFloats(const tinygltf::Model& gltf, int accessor);
// The component type of the accessor of the first primitive's indices of the mesh.
int IndexComponentType(const tinygltf::Model& gltf, int mesh);

// What a reader that makes one mesh per glTF primitive counts.
struct ExpectedCounts {
  long Primitives = 0;
  long Triangles = 0;
  long Materials = 0;
};
ExpectedCounts CountsOf(const C3DModel& model, const std::vector<uint8_t>& exported);

// Node names and placements, the corners of every triangle (positions,
// normals, texture coordinates, in face order), the materials and their
// embedded pictures, against the exported meshes of the model.
void ExpectSceneOf(const tinygltf::Model& gltf, const C3DModel& model,
                   const std::vector<uint8_t>& exported, const MaterialPictures& pictures);
