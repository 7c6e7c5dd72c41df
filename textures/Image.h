#pragma once
// The decoded picture every image reader produces: width x height pixels of
// red, green, blue, alpha, top row first, rows without gaps.

#include <cstdint>
#include <vector>

#include "core/LoadLimits.h"

struct CImage {
  uint32_t Width = 0;
  uint32_t Height = 0;
  std::vector<uint8_t> Pixels;  // Width * Height * 4 bytes
};

// What a check learns of a picture that reads, without its pixels.
struct PictureSize {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint64_t DecodedBytes() const { return uint64_t{Width} * Height * 4; }
};

// Whether a decoder may allocate the picture: one whose header claims more
// than the limits' MaxImageBytes yields no image instead of exhausting memory.
inline bool ImageSizeAllowed(uint64_t width, uint64_t height, const LoadLimits& limits) {
  return width * height * 4 <= limits.MaxImageBytes;
}
