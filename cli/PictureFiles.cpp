/*
 * Chooses a picture format from a name or a path and writes an RGBA image in it. The format
 * writers return nothing on success and a reason on failure; WritePicture turns a reason into an
 * exception that names the path.
 */
#include "cli/PictureFiles.h"

#include <png.h>

#include <filesystem>
#include <stdexcept>

#include "core/Text.h"
#include "textures/BmpWriter.h"
#include "textures/JpegCodec.h"

namespace {

// Needs four bytes per pixel without row padding. Pixel 2 is read from bytes 8 to 10 and lands in
// bytes 6 to 8.
std::vector<uint8_t> WithoutAlpha(const CImage& rgba) {
  const size_t pixels = size_t{rgba.Width} * rgba.Height;
  std::vector<uint8_t> rgb(pixels * 3);
  for (size_t i = 0; i < pixels; ++i)
    for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba.Pixels[i * 4 + c];
  return rgb;
}

std::optional<std::string> WritePngFile(const std::string& path, const CImage& rgba) {
  const std::vector<uint8_t> rgb = WithoutAlpha(rgba);
  // libpng's simplified interface needs the structure zeroed and its version set before use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = rgba.Width;
  image.height = rgba.Height;
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that the rows are tightly packed.
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) return std::nullopt;
  std::string reason = image.message;
  png_image_free(&image);
  return reason;
}

}  // namespace

std::optional<PictureFormat> PictureFormatNamed(const std::string& name) {
  const std::string lower = AsciiLower(name);
  if (lower == "png") return PictureFormat::Png;
  if (lower == "jpg" || lower == "jpeg") return PictureFormat::Jpeg;
  if (lower == "bmp") return PictureFormat::Bmp;
  return std::nullopt;
}

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  // Without this return, substr(1) would throw on an empty extension. Otherwise it drops the dot:
  // "shot.JPG" gives "JPG", then Jpeg.
  if (extension.empty()) return std::nullopt;
  return PictureFormatNamed(extension.substr(1));
}

void WritePicture(const std::string& path, PictureFormat format, const CImage& rgba) {
  std::optional<std::string> failure;
  switch (format) {
    case PictureFormat::Png:
      failure = WritePngFile(path, rgba);
      break;
    case PictureFormat::Jpeg:
      failure = WriteJpegFile(path, ViewOf(rgba), 100);
      break;
    case PictureFormat::Bmp:
      failure = WriteBmpFile(path, ViewOf(rgba));
      break;
  }
  if (failure) throw std::runtime_error("cannot write " + path + ": " + *failure);
}
