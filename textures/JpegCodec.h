#pragma once
// JPEG pictures through libjpeg: decoding textures, encoding screenshots.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Result.h"
#include "textures/Image.h"
#include "textures/PixelView.h"

// Every failure to decode, as the viewer reports it.
inline constexpr const char* kJpegErrorMessage = "Error in JPEG file";

// Decodes a gray or colour JPEG held in memory into RGBA, alpha 255, top row
// first. kJpegErrorMessage when libjpeg reports an error or the size is over the
// limit; damage libjpeg only warns about (such as missing data at the end)
// decodes.
Result<CImage> DecodeJpeg(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The size DecodeJpeg would decode the bytes to, a failure exactly when it
// would fail; no more than a row of pixels is held at a time.
Result<PictureSize> CheckJpeg(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The same for a file; kJpegErrorMessage also when it cannot be opened.
Result<CImage> DecodeJpegFile(const std::string& path, const LoadLimits& limits = {});

// Encodes the pixels at quality 1 to 100 into out, replacing its contents.
// On failure, libjpeg's error text.
[[nodiscard]] std::optional<std::string> EncodeJpeg(const CPixelView& pixels, int quality,
                                                    std::vector<uint8_t>& out);

// Encodes and writes the file. On failure, a text that says why.
[[nodiscard]] std::optional<std::string> WriteJpegFile(const std::string& path,
                                                       const CPixelView& pixels, int quality);
