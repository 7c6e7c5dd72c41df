#pragma once
// WebP pictures, which the pack writes as PNG: their size from the header
// alone, so that what decoding costs is known first, then the pixels.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pack/PictureSize.h"

bool IsWebp(std::span<const uint8_t> bytes);
// Nothing when the header is no WebP's or is cut short.
std::optional<PictureSize> WebpSize(std::span<const uint8_t> bytes);
// The picture as a PNG with its alpha; nothing when it does not decode (an
// animation, damaged data). Decodes without asking: check WebpSize first.
std::optional<std::vector<uint8_t>> PngFromWebp(std::span<const uint8_t> bytes);
