#pragma once
// Uncompressed 24-bit BMP pictures, for screenshots.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "textures/PixelView.h"

// Encodes the pixels into out, replacing its contents: rows stored bottom-up,
// each padded to a multiple of 4 bytes. On failure (a picture too large for
// the format's 32-bit sizes), a text that says why.
[[nodiscard]] std::optional<std::string> EncodeBmp(const CPixelView& pixels,
                                                   std::vector<uint8_t>& out);

// Encodes and writes the file. On failure, a text that says why.
[[nodiscard]] std::optional<std::string> WriteBmpFile(const std::string& path,
                                                      const CPixelView& pixels);
