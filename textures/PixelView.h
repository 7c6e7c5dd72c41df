#pragma once
// Pixels handed to an encoder: rows top first without gaps, 3 bytes (red,
// green, blue) or 4 bytes (the same and alpha, which encoders ignore) each.

#include <cstdint>
#include <span>

#include "textures/Image.h"

struct CPixelView {
  std::span<const uint8_t> Pixels;
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t Channels = 3;

  // True when the layout is one the encoders take and the bytes cover it.
  bool Consistent() const {
    return (Channels == 3 || Channels == 4) && Pixels.size() >= uint64_t{Width} * Height * Channels;
  }
};

inline CPixelView ViewOf(const CImage& image) {
  return {image.Pixels, image.Width, image.Height, 4};
}
