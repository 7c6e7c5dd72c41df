#pragma once
// The export read back with tinygltf and compared with the model it came
// from: world positions by the view's placement rule, everything else
// worked out here from the model, not from the export's own code.

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <span>
#include <string>
#include <vector>

#include "export/ExportSource.h"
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
};
ExpectedCounts CountsOf(const C3DModel& model, const std::vector<uint8_t>& exported);

// The nodes that carry a mesh, in the order they were made.
std::vector<int> ObjectNodes(const tinygltf::Model& gltf);
// Where the node and its parents put a point of the node's mesh.
Vec3 WorldPoint(const tinygltf::Model& gltf, int node, const Vec3& point);

// One root per model, unique node names, for each exported mesh a node
// whose world positions are the view's, welded primitives with unit
// normals and the faces' texture coordinates, the chosen paintjob's
// materials by default and every paintjob's through its variant, with their
// colours, alpha and pictures. Names are compared as text: the model's are
// Windows-1252 bytes.
void ExpectSceneOf(const tinygltf::Model& gltf, std::span<const ExportSource* const> sources);
void ExpectSceneOf(const tinygltf::Model& gltf, const ExportSource& source);
