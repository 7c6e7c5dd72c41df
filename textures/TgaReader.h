#pragma once
// Reader of true-colour TGA pictures: uncompressed (image type 2) or
// run-length encoded (type 10), 24 or 32 bits per pixel, no colour map.

#include <cstdint>
#include <span>
#include <string>

#include "textures/Image.h"

inline constexpr int kTgaOk = 0;
inline constexpr int kTgaNotTrueColour = -1;      // image type neither 2 nor 10
inline constexpr int kTgaUnsupportedPixels = -2;  // a colour map, or neither 24 nor 32 bits
inline constexpr int kTgaUnreadable = -3;         // no file, or shorter than the 18-byte header
inline constexpr int kTgaTooLarge = -4;           // over the size limit

// Decodes a TGA held in memory into image (RGBA, top row first) and sets
// bitsPerPixel; both stay as they were unless the result is kTgaOk.
// The first row in the file becomes the bottom row whatever the image
// descriptor says. Bytes past the end read as 255; the image is always filled.
int LoadTGA(std::span<const uint8_t> bytes, CImage& image, int& bitsPerPixel,
            const LoadLimits& limits = {});

// The size LoadTGA would decode the bytes to, without decoding them, or the
// result it would give instead of kTgaOk.
int CheckTGA(std::span<const uint8_t> bytes, PictureSize& size, const LoadLimits& limits = {});

// The same for a file.
int LoadTGA(const std::string& path, CImage& image, int& bitsPerPixel,
            const LoadLimits& limits = {});
