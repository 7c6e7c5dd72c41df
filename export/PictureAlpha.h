#pragma once
// What a picture's alpha asks of a renderer that sorts nothing it need not.

#include "textures/Image.h"

enum class PictureAlpha {
  Opaque,  // every texel 255
  CutOut,  // only 0 and 255: a test, no blending
  Partial, // some in between: blending
};

PictureAlpha AlphaOf(const CImage& picture);
