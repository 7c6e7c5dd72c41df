#pragma once
// The elements of glTF accessors, located and checked to lie inside their
// buffer before a byte of them is read. Floats, and integers of 8 or 16 bits
// as quantized files hold them (normalized or not), come out as floats;
// sparse accessors come out with their substitutions made. Every refusal
// raises PackError with `what` and the accessor named.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

// Where an accessor's elements lie: Count elements, Stride bytes apart.
// First is null when the accessor has no buffer view: all its elements are
// zero but those its sparse part gives.
struct AccessorElements {
  const uint8_t* First = nullptr;
  size_t Count = 0;
  size_t Stride = 0;
  int ComponentType = 0;
  bool Normalized = false;
};

// Accessor `index` of `type` (TINYGLTF_TYPE_*): it exists, every element
// lies inside its buffer view and that inside its buffer, and so do the
// indices and values of its sparse part, whose count is at most its own.
AccessorElements LocateAccessor(const tinygltf::Model& gltf, int index, int type,
                                const std::string& what);

// Floats, or 8- and 16-bit integers, signed or not, normalized or not.
std::vector<std::array<float, 3>> ReadVec3(const tinygltf::Model& gltf, int index,
                                           const std::string& what);
std::vector<std::array<float, 2>> ReadVec2(const tinygltf::Model& gltf, int index,
                                           const std::string& what);
// Unsigned integers of any width.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& gltf, int index, const std::string& what);
