#pragma once
// A picture as an uncompressed 32-bit TGA, bottom row first, alpha kept:
// what LoadTGA reads back pixel for pixel.

#include <cstdint>
#include <vector>

#include "textures/Image.h"

// Pictures wider or higher than 65535 pixels do not fit the header.
std::vector<uint8_t> WriteTga32(const CImage& picture);
