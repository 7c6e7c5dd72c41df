#pragma once
// Pictures for the benchmark models: about as hard to compress as a painted
// texture of their size.

#include <cstdint>

#include "textures/Image.h"

// Eight by eight tiles of shifting colour under waves and grain; `seed`
// draws the grain, `tileShift` moves the colours from tile to tile.
CImage PaintedPicture(uint32_t side, unsigned seed, uint32_t tileShift = 0);
