#include "archive/WholeInflate.h"

// This platform's builds inflate every entry with the streaming decoder.
std::optional<std::vector<uint8_t>> InflateWhole(std::span<const uint8_t>, uint64_t) {
  return std::nullopt;
}
