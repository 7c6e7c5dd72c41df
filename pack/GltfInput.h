#pragma once
// Reads a .glb or .gltf file (with its side files) into a PackScene. Every
// refusal raises PackError naming the element: a primitive that is not
// triangles or has no POSITION, an accessor outside its buffer, an index
// outside its primitive, a picture that is neither PNG nor JPEG, a name that
// Windows-1252 cannot hold, more paintjobs than a shaders block can count,
// more objects, faces or vertices than a load takes, missing side files.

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
