/*
 * Edits a glTF file's JSON ahead of the library and builds a new file only when an edit was made.
 * A .gltf that mentions neither extension is left unparsed; a .glb goes on regardless, for its
 * chunk budget. Both edits work on one parsed tree, and the budget is checked after them, since a
 * fallback buffer that was given a URI no longer counts as a copy. A .glb is then reassembled
 * around the new JSON.
 */
#include "pack/GltfBeforeParse.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "pack/GltfJsonDepth.h"
#include "pack/PackScene.h"

namespace {

using Json = nlohmann::json;

// Lowest byte first, as .glb lengths are stored: 300 becomes 2C 01 00 00. Bits above the 32nd are
// dropped.
void PutU32(std::vector<uint8_t>& out, size_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Gives each Draco primitive's indices without a view the stream's view;
// true when one was given.
bool GiveIndexViews(Json& gltf) {
  if (!gltf.is_object() || !gltf.contains("meshes") || !gltf["meshes"].is_array() ||
      !gltf.contains("accessors") || !gltf["accessors"].is_array())
    return false;
  Json& accessors = gltf["accessors"];
  bool changed = false;
  for (Json& mesh : gltf["meshes"]) {
    if (!mesh.is_object() || !mesh.contains("primitives") || !mesh["primitives"].is_array())
      continue;
    for (Json& primitive : mesh["primitives"]) {
      if (!primitive.is_object() || !primitive.contains("indices") ||
          !primitive["indices"].is_number_unsigned())
        continue;
      const Json::json_pointer where("/extensions/KHR_draco_mesh_compression/bufferView");
      // The check must come before the lookup: on a non-const value, operator[] with a pointer
      // would create the missing levels.
      if (!primitive.contains(where) || !primitive[where].is_number_unsigned()) continue;
      const auto index = primitive["indices"].get<size_t>();
      // An accessor shared by several primitives keeps the view the first one gave it, as later
      // ones find it set.
      if (index >= accessors.size() || !accessors[index].is_object() ||
          accessors[index].contains("bufferView"))
        continue;
      accessors[index]["bufferView"] = primitive[where];
      changed = true;
    }
  }
  return changed;
}

// Meshopt's fallback buffers, which hold nothing the pack reads, are given
// four bytes of their own in place of a copy of the binary chunk, or of a
// file a .gltf never names; true when one was given.
bool GiveFallbacksBytes(Json& gltf) {
  if (!gltf.is_object() || !gltf.contains("buffers") || !gltf["buffers"].is_array()) return false;
  bool changed = false;
  const Json::json_pointer fallback("/extensions/EXT_meshopt_compression/fallback");
  for (Json& buffer : gltf["buffers"]) {
    if (!buffer.is_object() || buffer.contains("uri") || !buffer.contains(fallback) ||
        buffer[fallback] != true)
      continue;
    // The length must agree with the URI: eight base64 characters, two of them padding, hold 6 - 2
    // = 4 bytes.
    buffer["uri"] = "data:application/octet-stream;base64,AAAAAA==";
    buffer["byteLength"] = 4;
    changed = true;
  }
  return changed;
}

void CheckCopiesOfTheChunk(const Json& gltf, uint64_t mostCopied) {
  if (!gltf.is_object() || !gltf.contains("buffers") || !gltf["buffers"].is_array()) return;
  uint64_t copied = 0;
  for (const Json& buffer : gltf["buffers"]) {
    if (!buffer.is_object() || buffer.contains("uri") || !buffer.contains("byteLength") ||
        !buffer["byteLength"].is_number_unsigned())
      continue;
    const auto length = buffer["byteLength"].get<uint64_t>();
    // The length is compared with the room left, so a huge one cannot wrap the sum. With a budget
    // of 100 and 60 copied, 40 more gives 100 and passes; 50 exceeds the room and gives 101, which
    // raises the error.
    copied = length > mostCopied - std::min(copied, mostCopied) ? mostCopied + 1 : copied + length;
    if (copied > mostCopied)
      throw PackError("its buffers without a file of their own take more than " +
                      std::to_string(mostCopied) + " bytes of copies of its binary chunk");
  }
}

}  // namespace

std::optional<std::vector<uint8_t>> PreparedForParsing(std::span<const uint8_t> file,
                                                       uint64_t mostCopied) {
  const std::string_view text = GltfJsonText(file);
  const bool binary = file.size() >= 4 && std::memcmp(file.data(), "glTF", 4) == 0;
  const bool draco = text.find("KHR_draco_mesh_compression") != std::string_view::npos;
  const bool meshopt = text.find("EXT_meshopt_compression") != std::string_view::npos;
  if (!binary && !draco && !meshopt) return std::nullopt;
  Json gltf = Json::parse(text, nullptr, false);
  if (gltf.is_discarded()) return std::nullopt;
  const bool viewsGiven = draco && GiveIndexViews(gltf);
  const bool bytesGiven = meshopt && GiveFallbacksBytes(gltf);
  if (binary) CheckCopiesOfTheChunk(gltf, mostCopied);
  if (!viewsGiven && !bytesGiven) return std::nullopt;
  std::string json = gltf.dump();
  if (!binary) return std::vector<uint8_t>(json.begin(), json.end());
  // The binary chunk and whatever follows it stay as they were.
  json.resize((json.size() + 3) / 4 * 4, ' ');
  // Relies on the text being a view into `file`: the distance between their starts plus the text's
  // length is where the rest begins.
  const std::span<const uint8_t> rest = file.subspan(
      static_cast<size_t>(text.data() - reinterpret_cast<const char*>(file.data())) + text.size());
  std::vector<uint8_t> out(file.begin(), file.begin() + 8);  // magic and version
  // The total counts 12 bytes of file header and 8 of chunk header: JSON of 30 bytes, padded to
  // 32, with 100 after it gives 152.
  PutU32(out, 20 + json.size() + rest.size());
  PutU32(out, json.size());
  out.insert(out.end(), {'J', 'S', 'O', 'N'});
  out.insert(out.end(), json.begin(), json.end());
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}
