#pragma once
// Writing a rendered picture in the format its file name asks for.

#include <optional>
#include <string>

#include "textures/Image.h"

enum class PictureFormat { Png, Jpeg, Bmp };

// ".png", ".jpg"/".jpeg" or ".bmp" in any letter case; nothing for others.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);
// "png", "jpeg" or "jpg", "bmp"; nothing for others.
std::optional<PictureFormat> PictureFormatNamed(const std::string& name);

// PNG as 8-bit RGB without alpha, JPEG at quality 100, BMP 24-bit. The
// picture's alpha is dropped. Throws std::runtime_error saying why a write failed.
void WritePicture(const std::string& path, PictureFormat format, const CImage& rgba);
