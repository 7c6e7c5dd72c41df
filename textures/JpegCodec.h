#pragma once
// JPEG pictures through libjpeg: decoding textures, encoding screenshots.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "textures/Image.h"
#include "textures/PixelView.h"

// Decodes a gray or colour JPEG held in memory into RGBA, alpha 255, top row
// first. Nothing when libjpeg reports an error or the size is over the limit;
// damage libjpeg only warns about (such as missing data at the end) decodes.
std::optional<CImage> DecodeJpeg(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The size DecodeJpeg would decode the bytes to, nothing exactly when it
// would give nothing; no more than a row of pixels is held at a time.
std::optional<PictureSize> CheckJpeg(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The same for a file; nothing when it cannot be opened.
std::optional<CImage> DecodeJpegFile(const std::string& path, const LoadLimits& limits = {});

// Encodes the pixels at quality 1 to 100 into out, replacing its contents.
// On failure, libjpeg's error text.
std::optional<std::string> EncodeJpeg(const CPixelView& pixels, int quality,
                                      std::vector<uint8_t>& out);

// Encodes and writes the file. On failure, a text that says why.
std::optional<std::string> WriteJpegFile(const std::string& path, const CPixelView& pixels,
                                         int quality);
