/*
 * Looks up each extension a file requires in a table of those the pack reads, and raises PackError
 * for the first one missing from it, worded from a second table where a remedy is known.
 */
#include "pack/GltfExtensions.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "pack/PackScene.h"

namespace {

// A name listed here passes with no further check, so it belongs here only once the reader handles
// it; the array's size must grow with it.
constexpr std::array<std::string_view, 5> kRead = {
    "KHR_mesh_quantization", "EXT_meshopt_compression", "KHR_draco_mesh_compression",
    "EXT_texture_webp", "KHR_materials_variants"};

struct Undoing {
  std::string_view Extension;
  std::string_view Why;  // what the file holds, and how to write it without
};

constexpr std::array<Undoing, 2> kUndoings = {{
    // gltf-transform's png leaves AVIF pictures alone unless told, and
    // cannot read KTX2 at all.
    {"KHR_texture_basisu",
     "pictures compressed as KTX2; write them as PNG (gltf-transform ktxdecompress)"},
    {"EXT_texture_avif",
     "pictures as AVIF; write them as PNG (gltf-transform png --formats avif)"},
}};

}  // namespace

void CheckRequiredExtensions(const std::vector<std::string>& required) {
  for (const std::string& name : required) {
    if (std::find(kRead.begin(), kRead.end(), name) != kRead.end()) continue;
    // KHR_texture_basisu, for example, gets its KTX2 advice after the name, while a name in
    // neither table gets the general text.
    const auto known = std::find_if(kUndoings.begin(), kUndoings.end(),
                                    [&](const Undoing& u) { return u.Extension == name; });
    throw PackError(name + ": " +
                    (known != kUndoings.end()
                         ? std::string(known->Why)
                         : std::string("an extension the pack does not read; write the file "
                                       "without it")));
  }
}
