#pragma once
// Reads a .glb or .gltf file (with its side files) into a PackScene. What the
// file will make is counted before it is made: the JSON's depth before it is
// parsed, the objects, vertices and faces of every node that draws a mesh
// before a vertex is read, the pictures' sizes from their headers before one
// is decoded. Every refusal raises PackError naming the element: JSON nested
// too deep, a node tree with a cycle or a node reached twice, a primitive
// that is not triangles or has no POSITION, an accessor outside its buffer, a
// position that is no finite number, an index outside its primitive, a
// picture that is neither PNG, JPEG nor WebP, a name that Windows-1252 cannot hold
// or that would take an archive entry out of its folder, more paintjobs than
// a shaders block can count, more objects, faces, vertices or picture bytes
// than a load takes, side files that are missing or lie outside the model's
// folder, a required extension the pack does not read. Quantized, sparse,
// meshopt- and Draco-compressed geometry is decoded and WebP pictures become
// PNG, each counted before it is decoded.

#include <cstdint>
#include <span>
#include <string>

#include "core/LoadLimits.h"
#include "pack/PackScene.h"

struct GltfInputOptions {
  std::string ModelName;  // empty: the root node's
  LoadLimits Limits;
};

PackScene ReadGltfFile(const std::string& path, const GltfInputOptions& options);

// A .glb held in memory; a .gltf text when it does not start as a .glb.
// Side files are never read: a .gltf needs its buffers and pictures inline.
PackScene ReadGltfBytes(std::span<const uint8_t> bytes, const GltfInputOptions& options);
