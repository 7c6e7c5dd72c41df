#pragma once
// Writing a picture in the format its file name asks for: PNG, JPEG or BMP.

#include <optional>
#include <string>

#include "textures/PixelView.h"

enum class PictureFormat { Png, Jpeg, Bmp };

// ".png", ".jpg"/".jpeg" or ".bmp" in any letter case; nothing for others.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);
// "png", "jpeg" or "jpg", "bmp"; nothing for others.
std::optional<PictureFormat> PictureFormatNamed(const std::string& name);

// PNG as 8-bit RGB, JPEG at quality 100, BMP 24-bit; any alpha is dropped.
// On failure, a text that says why.
[[nodiscard]] std::optional<std::string> WritePicture(const std::string& path, PictureFormat format,
                                                      const CPixelView& pixels);
