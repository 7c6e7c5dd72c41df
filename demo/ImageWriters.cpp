/*
 * Turns a picture into TGA or JPEG bytes in memory. WriteTga checks the limits before it narrows
 * any size, then writes header, identification field and pixels in that order; TgaPixels puts the
 * pixels in file order and PutRunLength packs them when asked. For JPEG the work is EncodeJpeg's,
 * whose error text becomes an exception.
 */
#include "demo/ImageWriters.h"

#include <stdexcept>

#include "textures/JpegCodec.h"

namespace {
// Low byte first, as TGA stores its sizes; a value above 65535 throws instead of losing its high
// bits.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  if (value > 0xFFFF) throw std::runtime_error("value does not fit 16 bits");
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

const uint8_t* PixelAt(const CImage& picture, size_t index) {
  return picture.Pixels.data() + index * 4;
}

// Pixels in file order, bottom row first, as blue, green, red (and alpha).
std::vector<std::vector<uint8_t>> TgaPixels(const CImage& picture, bool alpha) {
  std::vector<std::vector<uint8_t>> pixels;
  // The test comes before the decrement, so the unsigned y runs from Height - 1 down to 0, and a
  // height of zero gives no rows.
  for (uint32_t y = picture.Height; y-- > 0;)
    for (uint32_t x = 0; x < picture.Width; ++x) {
      const uint8_t* p = PixelAt(picture, size_t{y} * picture.Width + x);
      pixels.push_back({p[2], p[1], p[0]});
      if (alpha) pixels.back().push_back(p[3]);
    }
  return pixels;
}

// Runs of two or more equal pixels become run packets, everything else raw
// packets; neither looks at row ends.
void PutRunLength(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& pixels) {
  constexpr size_t kMaxPacket = 128;
  const auto sameAsNext = [&](size_t i) {
    return i + 1 < pixels.size() && pixels[i] == pixels[i + 1];
  };
  // A raw packet stops before a pixel that starts a run. Pixels A A B C C become 0x81 A, 0x00 B,
  // 0x81 C: the low seven bits hold the length less one, which is why a packet ends at 128 pixels.
  for (size_t i = 0; i < pixels.size();) {
    size_t end = i + 1;
    if (sameAsNext(i)) {
      while (end < pixels.size() && end - i < kMaxPacket && pixels[end] == pixels[i]) ++end;
      out.push_back(static_cast<uint8_t>(0x80 | (end - i - 1)));
      out.insert(out.end(), pixels[i].begin(), pixels[i].end());
    } else {
      while (end < pixels.size() && end - i < kMaxPacket && !sameAsNext(end)) ++end;
      out.push_back(static_cast<uint8_t>(end - i - 1));
      for (size_t k = i; k < end; ++k) out.insert(out.end(), pixels[k].begin(), pixels[k].end());
    }
    i = end;
  }
}
}  // namespace

std::vector<uint8_t> WriteTgaHeader(const CTgaHeader& header) {
  std::vector<uint8_t> out = {header.IdLength, header.ColourMapType, header.ImageType};
  // Nine zeros follow the three bytes above, which puts the width at offset 12, where readers look
  // for it.
  out.resize(12, 0);  // colour-map fields and origins
  Put16(out, header.Width);
  Put16(out, header.Height);
  out.push_back(header.Bits);
  out.push_back(header.Descriptor);
  return out;
}

std::vector<uint8_t> WriteTga(const CImage& picture, const TgaOptions& options) {
  if (options.Bits != 24 && options.Bits != 32) throw std::runtime_error("TGA takes 24 or 32 bits");
  if (picture.Width > 0xFFFF || picture.Height > 0xFFFF || options.Id.size() > 255)
    throw std::runtime_error("picture too large for TGA");
  CTgaHeader header;
  header.IdLength = static_cast<uint8_t>(options.Id.size());
  header.ImageType = options.RunLength ? 10 : 2;
  header.Width = static_cast<uint16_t>(picture.Width);
  header.Height = static_cast<uint16_t>(picture.Height);
  header.Bits = options.Bits;
  header.Descriptor = options.Bits == 32 ? 8 : 0;  // alpha bits; origin bottom left
  std::vector<uint8_t> out = WriteTgaHeader(header);
  out.insert(out.end(), options.Id.begin(), options.Id.end());
  const auto pixels = TgaPixels(picture, options.Bits == 32);
  if (options.RunLength)
    PutRunLength(out, pixels);
  else
    for (const auto& pixel : pixels) out.insert(out.end(), pixel.begin(), pixel.end());
  return out;
}

std::vector<uint8_t> WriteJpeg(const CImage& picture, int quality) {
  std::vector<uint8_t> out;
  if (auto error = EncodeJpeg(ViewOf(picture), quality, out)) throw std::runtime_error(*error);
  return out;
}
