#pragma once
// How deep the JSON of a glTF file nests, measured before any parser sees
// it: parsers and the values they build recurse once per level, so a file
// of a few hundred kilobytes of brackets would exhaust the stack.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Deeper than any glTF a program writes: the format itself nests five levels,
// extras some more.
constexpr size_t kDeepestGltfJson = 64;

// The JSON of a glTF file: a .glb's JSON chunk (as far as the file holds it;
// empty when the header is cut short), otherwise the whole text.
std::string_view GltfJsonText(std::span<const uint8_t> file);

// The deepest nesting of arrays and objects in `json`, brackets inside
// strings not counted; counting stops past `enough`. Text that is no JSON
// gives whatever depth its brackets reach.
size_t JsonDepth(std::string_view json, size_t enough);
