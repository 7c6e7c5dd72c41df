#pragma once
// PNG pictures through libpng, for pictures that come from glTF files.

#include <cstdint>
#include <optional>
#include <span>

#include "textures/Image.h"

// Any PNG as RGBA; nothing when it does not decode or is over the limits.
std::optional<CImage> DecodePng(std::span<const uint8_t> bytes, const LoadLimits& limits = {});
