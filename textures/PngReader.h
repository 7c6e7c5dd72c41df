#pragma once
// PNG pictures through libpng, for pictures that come from glTF files.

#include <cstdint>
#include <span>

#include "core/Result.h"
#include "textures/Image.h"

inline constexpr const char* kPngError = "The PNG picture does not decode";
inline constexpr const char* kPngTooLarge = "The PNG picture is over the size limit";

// Any PNG as RGBA; a failure when it does not decode or is over the limits.
Result<CImage> DecodePng(std::span<const uint8_t> bytes, const LoadLimits& limits = {});
