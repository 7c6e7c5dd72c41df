#pragma once
// 8-bit PNG pictures through libpng: screenshots and the pictures of an export.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "textures/PixelView.h"

// Encodes the pixels into out, replacing its contents: RGBA when `keepAlpha`
// and the view has four channels, else RGB. On failure, libpng's reason.
[[nodiscard]] std::optional<std::string> EncodePng(const CPixelView& pixels, bool keepAlpha,
                                                   std::vector<uint8_t>& out);

// Encodes as RGB, dropping any alpha, and writes the file. On failure, a text
// that says why.
[[nodiscard]] std::optional<std::string> WritePngFile(const std::string& path,
                                                      const CPixelView& pixels);
