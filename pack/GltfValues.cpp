/*
 * Typed reads from extension objects that give nullopt for a missing key or wrong type instead of
 * raising.
 */
#include "pack/GltfValues.h"

#include <tiny_gltf.h>

#include <cmath>

std::optional<uint64_t> WholeNumber(const tinygltf::Value& object, const char* key) {
  if (!object.IsObject() || !object.Has(key) || !object.Get(key).IsNumber()) return std::nullopt;
  const double number = object.Get(key).GetNumberAsDouble();
  // Written as a negated range so that NaN fails too; the cast below then always fits. 2.5 fails
  // the floor test.
  if (!(number >= 0 && number <= 9007199254740992.0) || std::floor(number) != number)
    return std::nullopt;
  return static_cast<uint64_t>(number);
}

std::optional<std::string> TextValue(const tinygltf::Value& object, const char* key) {
  if (!object.IsObject() || !object.Has(key) || !object.Get(key).IsString()) return std::nullopt;
  return object.Get(key).Get<std::string>();
}
