#pragma once
// What an export keeps in the extras of a glTF file beside the scene: texts
// of the archive, a TEX picture's layout, a model's hitch point and a
// dashboard's parameter text. Values of the wrong kind count as absent;
// names are checked as the pack checks every name it stores.

#include <cstdint>
#include <optional>
#include <string>

#include "load/TransformStage.h"
#include "pack/NodePlacement.h"

namespace tinygltf {
class Value;
struct Node;
}  // namespace tinygltf

// The text under `key` of an extras object.
std::optional<std::string> ExtraText(const tinygltf::Value& extras, const char* key);

// An image's "texType": a TEX type, a whole number from 0 to 65535.
std::optional<uint16_t> ExtraTexType(const tinygltf::Value& extras);

// An empty leaf node that marks its model's hitch point: one with the
// extras "hitch", or, from a program that dropped the extras, one named
// after it (ending in " hitch").
bool IsHitchNode(const tinygltf::Node& node);

// The hitch point at `placed` and the object its extras name ("HITCH_H"
// when they name none). Raises PackError for a point that is no finite
// number of floats or a name an entry cannot hold.
HitchPoint HitchOf(const tinygltf::Node& node, const Placement& placed);

// A model root's "parameters" as Windows-1252 bytes. Raises PackError for
// text longer than a load reads or that the code page cannot hold.
std::optional<std::string> ParameterText(const tinygltf::Node& root);
