#pragma once
// The decoded picture every image reader produces: width x height pixels of
// red, green, blue, alpha, top row first, rows without gaps.

#include <cstdint>
#include <vector>

struct CImage {
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint8_t> Pixels;  // Width * Height * 4 bytes
};

// No decoder allocates more than this for one picture: a header that claims
// a larger size yields no image instead of exhausting memory.
inline constexpr uint64_t kMaxImageBytes = 256ull * 1024 * 1024;

inline bool ImageSizeAllowed(uint64_t width, uint64_t height) {
  return width * height * 4 <= kMaxImageBytes;
}
