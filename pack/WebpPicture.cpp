/*
 * Recognises WebP data, reads its size and converts it to PNG through libwebp. The three functions
 * keep no state. WebpSize checks the container before it asks the library, while PngFromWebp hands
 * the bytes straight to the decoder and relies on its null result for bad data.
 */
#include "pack/WebpPicture.h"

#include <webp/decode.h>

#include <cstring>
#include <memory>

#include "textures/PixelView.h"
#include "textures/PngWriter.h"

bool IsWebp(std::span<const uint8_t> bytes) {
  // RIFF also wraps other formats such as WAV, so the form type at byte 8 must match too.
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

std::optional<PictureSize> WebpSize(std::span<const uint8_t> bytes) {
  int width = 0, height = 0;
  if (!IsWebp(bytes) || !WebPGetInfo(bytes.data(), bytes.size(), &width, &height) || width <= 0 ||
      height <= 0)
    return std::nullopt;
  return PictureSize{static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
}

std::optional<std::vector<uint8_t>> PngFromWebp(std::span<const uint8_t> bytes) {
  int width = 0, height = 0;
  // libwebp allocates the pixels, so WebPFree must release them, on the early returns as well.
  const std::unique_ptr<uint8_t, decltype(&WebPFree)> pixels(
      WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height), &WebPFree);
  if (!pixels || width <= 0 || height <= 0) return std::nullopt;
  const CPixelView view{std::span<const uint8_t>(pixels.get(), static_cast<size_t>(width) *
                                                                   static_cast<size_t>(height) * 4),
                        static_cast<uint32_t>(width), static_cast<uint32_t>(height), 4};
  std::vector<uint8_t> png;
  if (EncodePng(view, true, png)) return std::nullopt;
  return png;
}
