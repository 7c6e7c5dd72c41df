/*
 * Decodes a PNG from memory through libpng's simplified API, checking the header's size before
 * allocating pixels.
 */
#include "textures/PngReader.h"

#include <png.h>

Result<CImage> DecodePng(std::span<const uint8_t> bytes, const LoadLimits& limits) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return Failure{kPngError};
  image.format = PNG_FORMAT_RGBA;
  if (!ImageSizeAllowed(image.width, image.height, limits)) {
    // Leaving before the finishing read means libpng's state must be released here.
    png_image_free(&image);
    return Failure{kPngTooLarge};
  }
  CImage out{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, out.Pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return Failure{kPngError};
  }
  return out;
}
