#pragma once
// The size a PNG or JPEG picture declares in its header, read without
// decoding it, so that what it will cost is known before it is decoded.

#include <cstdint>
#include <optional>
#include <span>

#include "textures/Image.h"

// Nothing when the bytes are neither, or their header is cut short.
std::optional<PictureSize> PngSize(std::span<const uint8_t> bytes);
// The size of the first frame; nothing when no frame header comes before the
// first scan or the end.
std::optional<PictureSize> JpegSize(std::span<const uint8_t> bytes);
