#include "textures/PngWriter.h"

#include <png.h>

#include "textures/FileBytes.h"

namespace {

std::vector<uint8_t> WithoutAlpha(const CPixelView& pixels) {
  const size_t count = size_t{pixels.Width} * pixels.Height;
  std::vector<uint8_t> rgb(count * 3);
  for (size_t i = 0; i < count; ++i)
    for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = pixels.Pixels[i * pixels.Channels + c];
  return rgb;
}

}  // namespace

std::optional<std::string> EncodePng(const CPixelView& pixels, bool keepAlpha,
                                     std::vector<uint8_t>& out) {
  out.clear();
  if (!pixels.Consistent()) return "Pixel bytes do not match the picture's size";
  const bool rgba = keepAlpha && pixels.Channels == 4;
  std::vector<uint8_t> rgb;
  if (!rgba && pixels.Channels == 4) rgb = WithoutAlpha(pixels);
  const void* rows = rgb.empty() ? pixels.Pixels.data() : rgb.data();

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = pixels.Width;
  image.height = pixels.Height;
  image.format = rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Pictures are written while someone waits for them: the fast setting
  // compresses a texture several times quicker for a file some tenths larger.
  image.flags = PNG_IMAGE_FLAG_FAST;
  // Room for the largest result, so that the picture is encoded once.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  out.resize(size);
  if (png_image_write_to_memory(&image, out.data(), &size, 0, rows, 0, nullptr)) {
    out.resize(size);
    return std::nullopt;
  }
  const std::string reason = image.message;
  png_image_free(&image);
  out.clear();
  return reason;
}

std::optional<std::string> WritePngFile(const std::string& path, const CPixelView& pixels) {
  std::vector<uint8_t> bytes;
  if (const auto failure = EncodePng(pixels, false, bytes)) return WriteErrorText(path, *failure);
  return WriteFileBytes(path, bytes);
}
