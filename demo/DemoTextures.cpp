/*
 * Draws each picture by asking a function for the colour of every pixel. Paint runs the loops and
 * stores the RGBA bytes row by row; the pictures differ only in the rule that turns x and y into a
 * colour.
 */
#include "demo/DemoTextures.h"

#include <cstdlib>

CImage Paint(uint32_t width, uint32_t height, const std::function<Rgba(uint32_t, uint32_t)>& pixel) {
  // Widening to size_t first keeps the product from wrapping at 32 bits.
  CImage image{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const Rgba colour = pixel(x, y);
      // At width 64, the pixel x = 2, y = 1 starts at byte (64 + 2) * 4 = 264.
      std::copy(colour.begin(), colour.end(), image.Pixels.begin() + (size_t{y} * width + x) * 4);
    }
  return image;
}

namespace {

// Halves the colour, rounding down, and keeps alpha.
Rgba Darker(const Rgba& c) {
  return {static_cast<uint8_t>(c[0] / 2), static_cast<uint8_t>(c[1] / 2), static_cast<uint8_t>(c[2] / 2), c[3]};
}

}  // namespace

CImage BodyPicture(const Rgba& base, const Rgba& stripe) {
  return Paint(64, 64, [&](uint32_t, uint32_t y) {
    if (y >= 56) return Darker(base);              // sill at the bottom of each panel
    if (y >= 30 && y < 34) return stripe;          // band
    if (y >= 36 && y < 38) return stripe;
    return base;
  });
}

CImage NightBodyPicture(const Rgba& base) {
  const Rgba dark = Darker(Darker(base));
  return Paint(64, 64, [&](uint32_t x, uint32_t y) -> Rgba {
    // Every 16 columns hold one window 10 pixels wide, columns 3 to 12, so four fit across.
    if (y >= 12 && y < 26 && x % 16 >= 3 && x % 16 < 13) return {255, 220, 120, 255};
    return dark;
  });
}

CImage GlassPicture(uint8_t alpha) {
  return Paint(32, 32, [&](uint32_t x, uint32_t y) -> Rgba {
    // Diagonal streaks repeat every 16 pixels, which divides 32, so they continue across tiled
    // edges.
    const bool glint = (x + y) % 16 < 2;
    return glint ? Rgba{235, 245, 255, alpha} : Rgba{90, 130, 170, alpha};
  });
}

CImage TyrePicture() {
  return Paint(64, 16, [](uint32_t x, uint32_t y) -> Rgba {
    const bool groove = x % 8 < 2 || y < 2 || y >= 14;
    return groove ? Rgba{15, 15, 15, 255} : Rgba{45, 45, 48, 255};
  });
}

CImage LightPicture(bool lit) {
  return Paint(32, 8, [&](uint32_t x, uint32_t) -> Rgba {
    const bool lamp = x < 8 || x >= 24;
    if (!lamp) return {60, 60, 64, 255};
    return lit ? Rgba{255, 255, 200, 255} : Rgba{200, 200, 190, 255};
  });
}

CImage MetalPicture() {
  return Paint(16, 16, [](uint32_t x, uint32_t y) -> Rgba {
    // The remainder of 0 to 4 gives five shades, 140 to 188.
    const auto shade = static_cast<uint8_t>(140 + ((x * 7 + y * 3) % 5) * 12);
    return {shade, shade, static_cast<uint8_t>(shade + 8), 255};
  });
}

CImage DialPicture(const Rgba& face) {
  return Paint(64, 64, [&](uint32_t x, uint32_t y) -> Rgba {
    // Signed, because the left and upper halves lie below zero from the centre.
    const int dx = static_cast<int>(x) - 32, dy = static_cast<int>(y) - 32;
    const int r2 = dx * dx + dy * dy;
    // Comparing squares avoids a root: a corner has 2048 against 900 and falls outside the dial.
    if (r2 > 30 * 30) return {20, 20, 20, 255};
    // Four ticks, three pixels wide, between radius 26 and 30.
    if (r2 > 26 * 26 && (std::abs(dx) < 2 || std::abs(dy) < 2)) return {240, 240, 240, 255};
    return face;
  });
}

CImage PanelPicture() {
  return Paint(64, 32, [](uint32_t x, uint32_t y) -> Rgba {
    const bool seam = y % 16 == 0 || x % 32 == 0;
    return seam ? Rgba{25, 25, 28, 255} : Rgba{55, 52, 50, 255};
  });
}
