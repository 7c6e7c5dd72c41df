/*
 * Takes the JSON text out of a .glb or .gltf held as bytes and measures its bracket nesting in one
 * pass, without recursion. The returned view points into the caller's bytes and lives no longer
 * than they do.
 */
#include "pack/GltfJsonDepth.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t LittleEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

}  // namespace

std::string_view GltfJsonText(std::span<const uint8_t> file) {
  const auto* text = reinterpret_cast<const char*>(file.data());
  if (file.size() < 4 || std::memcmp(file.data(), "glTF", 4) != 0) return {text, file.size()};
  // Twelve bytes of header, then the JSON chunk's length and type.
  constexpr size_t kJsonStart = 20;
  if (file.size() < kJsonStart) return {};
  // The claimed length is cut to what the file holds: 100 bytes claiming 500 give 80.
  const size_t length =
      std::min<size_t>(LittleEndian32(file.data() + 12), file.size() - kJsonStart);
  return {text + kJsonStart, length};
}

size_t JsonDepth(std::string_view json, size_t enough) {
  size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : json) {
    if (inString) {
      // A backslash shields one character, so \" does not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // With `enough` 64 the 65th open level returns 65.
      if (deepest > enough) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}
