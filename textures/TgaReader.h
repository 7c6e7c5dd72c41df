#pragma once
// Reader of true-colour TGA pictures: uncompressed (image type 2) or
// run-length encoded (type 10), 24 or 32 bits per pixel, no colour map.

#include <cstdint>
#include <span>
#include <string>

#include "core/Result.h"
#include "textures/Image.h"

// Why a TGA does not decode.
inline constexpr const char* kTgaNotTrueColour =
    "The TGA picture is not true-colour";  // type neither 2 nor 10
inline constexpr const char* kTgaUnsupportedPixels =
    "The TGA picture has a colour map, or neither 24 nor 32 bits per pixel";
inline constexpr const char* kTgaUnreadable = "The TGA file is missing or shorter than its header";
inline constexpr const char* kTgaTooLarge = "The TGA picture is over the size limit";

// Decodes a TGA held in memory into RGBA, top row first. The first row in
// the file becomes the bottom row whatever the image descriptor says. Bytes
// past the end read as 255; the image is always filled.
Result<CImage> LoadTGA(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The size LoadTGA would decode the bytes to, without decoding them, or the
// failure it would give.
Result<PictureSize> CheckTGA(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The same for a file.
Result<CImage> LoadTGA(const std::string& path, const LoadLimits& limits = {});
