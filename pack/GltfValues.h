#pragma once
// Values out of the objects of a glTF file's extensions, each absent when
// the file gives something else.

#include <cstdint>
#include <optional>
#include <string>

namespace tinygltf {
class Value;
}

// A whole number from 0 to 2^53, which a double holds exactly.
std::optional<uint64_t> WholeNumber(const tinygltf::Value& object, const char* key);
std::optional<std::string> TextValue(const tinygltf::Value& object, const char* key);
// The extension's object on an element; nullptr when the element has none.
template <typename Element>
const tinygltf::Value* ExtensionOf(const Element& element, const char* name) {
  const auto found = element.extensions.find(name);
  return found == element.extensions.end() || !found->second.IsObject() ? nullptr : &found->second;
}
