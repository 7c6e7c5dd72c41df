/*
 * Lays a picture out as TEX bytes. WriteTex builds the payload the type calls for and passes it to
 * WriteTexRaw, which puts the header in front without checking that the two agree. TexTypeHolding
 * can be asked beforehand for a type that loses nothing: its palette check counts colours by the
 * same key as the palette builder, so a paletted type it returns does not make the builder throw.
 */
#include "textures/Texwriter.h"

#include <map>

#include "core/Errors.h"

#include "textures/Texreader.h"

namespace {
bool IsPaletted(uint16_t type) { return type == 1 || type == 14; }

// Low byte first: 300 is stored as 0x2C, 0x01.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

const uint8_t* PixelAt(const CImage& picture, size_t index) {
  return picture.Pixels.data() + index * 4;
}

size_t PixelCount(const CImage& picture) { return size_t{picture.Width} * picture.Height; }

// Alpha is part of the key, so two pixels that differ only in alpha take two palette entries. p[3]
// is widened before the shift because 255 << 24 does not fit a 32-bit int.
uint32_t Key(const uint8_t* p) {
  return uint32_t{p[0]} | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}

std::vector<uint8_t> TexPalettedPayload(const CImage& picture) {
  std::vector<uint8_t> payload(kTexPaletteSize, 0);
  std::map<uint32_t, uint8_t> indexOf;
  for (size_t i = 0; i < PixelCount(picture); ++i) {
    const uint8_t* p = PixelAt(picture, i);
    // The size is read before the insertion, so colours are numbered from 0 in order of first
    // appearance. A 257th would wrap to index 0, but the check below throws before that entry is
    // overwritten.
    auto [found, added] = indexOf.try_emplace(Key(p), static_cast<uint8_t>(indexOf.size()));
    if (added) {
      if (indexOf.size() > 256) throw KarveloError("more than 256 colours for a palette");
      uint8_t* entry = &payload[found->second * 4];
      entry[0] = p[2];
      entry[1] = p[1];
      entry[2] = p[0];
      entry[3] = p[3];
    }
    payload.push_back(found->second);
  }
  return payload;
}

std::vector<uint8_t> TexDirectPayload(const CImage& picture, size_t bytesPerPixel) {
  std::vector<uint8_t> payload;
  payload.reserve(PixelCount(picture) * bytesPerPixel);
  for (size_t i = 0; i < PixelCount(picture); ++i)
    payload.insert(payload.end(), PixelAt(picture, i), PixelAt(picture, i) + bytesPerPixel);
  return payload;
}

bool FitsPalette(const CImage& picture) {
  std::map<uint32_t, bool> colours;
  // Stops at the 257th colour, which settles the answer without scanning the rest.
  for (size_t i = 0; i < PixelCount(picture) && colours.size() <= 256; ++i)
    colours[Key(PixelAt(picture, i))];
  return colours.size() <= 256;
}

bool Opaque(const CImage& picture) {
  for (size_t i = 0; i < PixelCount(picture); ++i)
    if (PixelAt(picture, i)[3] != 255) return false;
  return true;
}
}  // namespace

std::vector<uint8_t> WriteTexRaw(uint16_t width, uint16_t height, uint16_t type,
                                 std::span<const uint8_t> payload,
                                 const std::array<uint8_t, 8>& unused) {
  std::vector<uint8_t> out;
  Put16(out, width);
  Put16(out, height);
  Put16(out, type);
  out.insert(out.end(), unused.begin(), unused.end());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

std::vector<uint8_t> WriteTex(const CImage& picture, uint16_t type) {
  if (picture.Width > 0xFFFF || picture.Height > 0xFFFF)
    throw KarveloError("picture too large for TEX");
  const std::vector<uint8_t> payload = IsPaletted(type) ? TexPalettedPayload(picture)
                                       : type == 18     ? TexDirectPayload(picture, 4)
                                                        : TexDirectPayload(picture, 3);
  return WriteTexRaw(static_cast<uint16_t>(picture.Width), static_cast<uint16_t>(picture.Height),
                     type, payload);
}

uint16_t TexTypeHolding(const CImage& picture, uint16_t type) {
  if (IsPaletted(type)) return FitsPalette(picture) ? type : 18;
  if (type != 18) return Opaque(picture) ? type : 18;
  return type;
}

std::optional<uint16_t> TexTypeOf(std::span<const uint8_t> bytes) {
  if (bytes.size() < kTexHeaderSize) return std::nullopt;
  // The type follows the two 16-bit sides, low byte first.
  return static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
}
