/*
 * Gives each pixel its tile's base colour plus a smooth wave and random grain, the same picture
 * for the same arguments.
 */
#include "bench/PaintedPicture.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

CImage PaintedPicture(uint32_t side, unsigned seed, uint32_t tileShift) {
  std::minstd_rand grain(seed);
  CImage image{side, side, std::vector<uint8_t>(size_t{side} * side * 4)};
  const uint32_t tileSide = std::max(side / 8, 1u);
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x) {
      // With side 256 a tile is 32 wide, so pixel (40, 70) lies in tile 1 + 8 * 2 = 17 before the
      // shift.
      const uint32_t tile = x / tileSide + 8 * (y / tileSide) + tileShift;
      const float wave = 30 * std::sin(0.05f * static_cast<float>(x)) *
                         std::cos(0.03f * static_cast<float>(y));
      const auto channel = [&](uint32_t base) {
        const float value = static_cast<float>(base) + wave + static_cast<float>(grain() % 40);
        return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
      };
      uint8_t* p = &image.Pixels[(size_t{y} * side + x) * 4];
      // Tile 17 gives 17 * 37 % 120 = 29, a red base of 89.
      p[0] = channel(60 + tile * 37 % 120);
      p[1] = channel(60 + tile * 53 % 120);
      p[2] = channel(60 + tile * 71 % 120);
      p[3] = 255;
    }
  return image;
}
