#pragma once
// Small pictures and comparisons for the texture tests.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "textures/Image.h"

using Bytes = std::vector<uint8_t>;

// Every pixel and every channel different, so that swapped channels, flipped
// rows and shifted pixels all show.
inline CImage DistinctPicture(uint32_t width, uint32_t height) {
  CImage picture{width, height, {}};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      picture.Pixels.insert(
          picture.Pixels.end(),
          {static_cast<uint8_t>(10 + 37 * x + 3 * y), static_cast<uint8_t>(200 - 11 * y + x),
           static_cast<uint8_t>(1 + 5 * x * y + 90 * y), static_cast<uint8_t>(255 - 20 * (x + y))});
  return picture;
}

// A smooth picture for lossy codecs, gentle enough for chroma subsampling:
// brighter to the right and to the bottom, alpha 255.
inline CImage GradientPicture(uint32_t width, uint32_t height) {
  const auto level = [](uint32_t value) { return static_cast<uint8_t>(std::min(255u, value)); };
  CImage picture{width, height, {}};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      picture.Pixels.insert(picture.Pixels.end(),
                            {level(30 + 3 * x), level(30 + 3 * y), level(60 + x + y), 255});
  return picture;
}

inline CImage WithOpaqueAlpha(CImage picture) {
  for (size_t i = 3; i < picture.Pixels.size(); i += 4) picture.Pixels[i] = 255;
  return picture;
}

// The largest difference of red, green or blue between two pictures of the
// same size.
inline int MaxColourDifference(const CImage& a, const CImage& b) {
  int largest = 0;
  for (size_t i = 0; i < a.Pixels.size() && i < b.Pixels.size(); ++i)
    if (i % 4 != 3) largest = std::max(largest, std::abs(a.Pixels[i] - b.Pixels[i]));
  return largest;
}

inline bool AllOpaque(const CImage& picture) {
  for (size_t i = 3; i < picture.Pixels.size(); i += 4)
    if (picture.Pixels[i] != 255) return false;
  return true;
}

// The first length bytes.
inline Bytes FirstBytes(const Bytes& bytes, size_t length) {
  return Bytes(bytes.begin(),
               bytes.begin() + static_cast<ptrdiff_t>(std::min(length, bytes.size())));
}

// The offset of the first JPEG marker 0xFF code, or the size.
inline size_t FindJpegMarker(const Bytes& jpeg, uint8_t code) {
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
  return jpeg.size();
}
