/*
 * Reads single values out of glTF extras, where a missing value or one of another type gives
 * nothing instead of an error. ExtraText is the lookup the hitch and parameter readers share.
 * IsHitchNode has to be asked before HitchOf, which does not check the node itself.
 */
#include "pack/GltfExtras.h"

#include <tiny_gltf.h>

#include <cmath>

#include "core/Text.h"
#include "export/GltfScene.h"
#include "model/Dashboard.h"
#include "pack/PackNames.h"

namespace {

constexpr const char* kDefaultHitchObject = "HITCH_H";

std::string NodeText(const tinygltf::Node& node) { return "node \"" + node.name + "\""; }

}  // namespace

std::optional<std::string> ExtraText(const tinygltf::Value& extras, const char* key) {
  if (!extras.IsObject() || !extras.Has(key) || !extras.Get(key).IsString()) return std::nullopt;
  return extras.Get(key).Get<std::string>();
}

std::optional<uint16_t> ExtraTexType(const tinygltf::Value& extras) {
  if (!extras.IsObject() || !extras.Has("texType") || !extras.Get("texType").IsNumber()) return std::nullopt;
  const double type = extras.Get("texType").GetNumberAsDouble();
  // Written as a negated range so that NaN fails too, and tested before the cast; 12.5 is turned
  // away by the floor.
  if (!(type >= 0 && type <= 65535) || type != std::floor(type)) return std::nullopt;
  return static_cast<uint16_t>(type);
}

bool IsHitchNode(const tinygltf::Node& node) {
  if (node.mesh >= 0 || !node.children.empty()) return false;
  // A kept text counts even when empty. The space matters: "Truck HITCH" matches, a bare "hitch"
  // does not.
  return ExtraText(node.extras, kHitch) || EndsWith(AsciiLower(node.name), std::string(" ") + kHitch);
}

HitchPoint HitchOf(const tinygltf::Node& node, const Placement& placed) {
  HitchPoint hitch;
  hitch.Object = EntryNamePart(ExtraText(node.extras, kHitch).value_or(kDefaultHitchObject), NodeText(node));
  for (size_t i = 0; i < 3; ++i) {
    hitch.Offset[i] = static_cast<float>(placed.Translation[i]);
    // Checked after narrowing, as 1e39 is finite as a double but not as a float.
    if (!std::isfinite(hitch.Offset[i]))
      throw PackError(NodeText(node) + ": its hitch point is not a finite number of floats");
  }
  return hitch;
}

std::optional<std::string> ParameterText(const tinygltf::Node& root) {
  const std::optional<std::string> text = ExtraText(root.extras, kParameters);
  if (!text) return std::nullopt;
  return PkgText(*text, kMaxParameterTextBytes, "model \"" + root.name + "\": its parameter text");
}
