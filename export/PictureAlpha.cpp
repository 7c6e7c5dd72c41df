/*
 * Sorts a picture by its alpha bytes, stopping at the first one between 0 and 255.
 */
#include "export/PictureAlpha.h"

#include <cstddef>

PictureAlpha AlphaOf(const CImage& picture) {
  PictureAlpha alpha = PictureAlpha::Opaque;
  for (size_t i = 3; i < picture.Pixels.size(); i += 4) {
    const uint8_t a = picture.Pixels[i];
    if (a == 0) alpha = PictureAlpha::CutOut;
    else if (a != 255) return PictureAlpha::Partial;
  }
  return alpha;
}
