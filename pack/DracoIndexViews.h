#pragma once
// tinygltf refuses a file in which a primitive's indices have no buffer
// view, as those of a Draco-compressed primitive have none. Such indices are
// given the view of the primitive's compressed stream before tinygltf parses
// the file; the decoding replaces every accessor of the primitive before any
// is read.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The file (.glb or .gltf) with that change; nothing when it needs none or
// its JSON does not parse (tinygltf then says why).
std::optional<std::vector<uint8_t>> WithDracoIndexViews(std::span<const uint8_t> file);
