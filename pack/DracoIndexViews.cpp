/*
 * Rewrites the JSON of a glTF file so that an indices accessor without a buffer view borrows the
 * one its primitive's Draco extension names. A text search spares files without the extension a
 * parse; the others are parsed, edited in place by GiveIndexViews and written out again only when
 * it reports a change. A .gltf comes back as bare JSON, a .glb with its header and JSON chunk
 * rebuilt around the untouched rest.
 */
#include "pack/DracoIndexViews.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "pack/GltfJsonDepth.h"

namespace {

using Json = nlohmann::json;

// Little-endian, low 32 bits only: 300 goes out as 2C 01 00 00.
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
      if (!primitive.contains(where) || !primitive[where].is_number_unsigned()) continue;
      const auto index = primitive["indices"].get<size_t>();
      // An accessor shared by two primitives gets the first one's view; the second finds it
      // present and leaves it.
      if (index >= accessors.size() || !accessors[index].is_object() ||
          accessors[index].contains("bufferView"))
        continue;
      accessors[index]["bufferView"] = primitive[where];
      changed = true;
    }
  }
  return changed;
}

}  // namespace

std::optional<std::vector<uint8_t>> WithDracoIndexViews(std::span<const uint8_t> file) {
  const std::string_view text = GltfJsonText(file);
  if (text.find("KHR_draco_mesh_compression") == std::string_view::npos) return std::nullopt;
  Json gltf = Json::parse(text, nullptr, false);
  if (gltf.is_discarded() || !GiveIndexViews(gltf)) return std::nullopt;
  std::string json = gltf.dump();
  const bool binary = file.size() >= 4 && std::memcmp(file.data(), "glTF", 4) == 0;
  if (!binary) return std::vector<uint8_t>(json.begin(), json.end());
  // The binary chunk and whatever follows it stay as they were.
  json.resize((json.size() + 3) / 4 * 4, ' ');
  // The text is a view into the file, so its end marks where the remaining chunks begin.
  const std::span<const uint8_t> rest = file.subspan(
      static_cast<size_t>(text.data() - reinterpret_cast<const char*>(file.data())) + text.size());
  std::vector<uint8_t> out(file.begin(), file.begin() + 8);  // magic and version
  // 20 is the 12-byte file header plus the 8-byte chunk header: 48 bytes of padded JSON and 100
  // after it give 168.
  PutU32(out, 20 + json.size() + rest.size());
  PutU32(out, json.size());
  out.insert(out.end(), {'J', 'S', 'O', 'N'});
  out.insert(out.end(), json.begin(), json.end());
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}
