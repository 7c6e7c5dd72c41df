#include "textures/PictureFiles.h"

#include <png.h>

#include <filesystem>

#include "core/Text.h"
#include "textures/BmpWriter.h"
#include "textures/FileBytes.h"
#include "textures/JpegCodec.h"

namespace {

std::vector<uint8_t> WithoutAlpha(const CPixelView& pixels) {
  const size_t count = size_t{pixels.Width} * pixels.Height;
  std::vector<uint8_t> rgb(count * 3);
  for (size_t i = 0; i < count; ++i)
    for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = pixels.Pixels[i * pixels.Channels + c];
  return rgb;
}

std::optional<std::string> WritePngFile(const std::string& path, const CPixelView& pixels) {
  if (!pixels.Consistent())
    return WriteErrorText(path, "Pixel bytes do not match the picture's size");
  const std::vector<uint8_t> rgb = WithoutAlpha(pixels);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = pixels.Width;
  image.height = pixels.Height;
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) return std::nullopt;
  const std::string reason = image.message;
  png_image_free(&image);
  return WriteErrorText(path, reason);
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
  if (extension.empty()) return std::nullopt;
  return PictureFormatNamed(extension.substr(1));
}

std::optional<std::string> WritePicture(const std::string& path, PictureFormat format,
                                        const CPixelView& pixels) {
  switch (format) {
    case PictureFormat::Png:
      return WritePngFile(path, pixels);
    case PictureFormat::Jpeg:
      return WriteJpegFile(path, pixels, 100);
    case PictureFormat::Bmp:
      return WriteBmpFile(path, pixels);
  }
  return std::nullopt;
}
