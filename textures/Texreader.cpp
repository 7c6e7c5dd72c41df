/*
 * Turns TEX bytes into an RGBA picture. CheckTex vets the header and size, and ReadTex runs it
 * before allocating, then starts a second cursor at the front and hands it to the paletted or
 * direct reader. Both write into a buffer already filled with 0xFF, so whatever the data fails to
 * reach stays opaque white.
 */
#include "textures/Texreader.h"

#include "textures/ByteCursor.h"
#include "textures/FileBytes.h"

namespace {
bool IsPaletted(uint16_t type) { return type == 1 || type == 14; }

// A pixel whose index byte is missing stays white: a palette without its
// indices says nothing about the picture.
void ReadPaletted(CByteCursor& in, CImage& image) {
  const std::span<const uint8_t> palette = in.Take(kTexPaletteSize);
  if (palette.size() < kTexPaletteSize) return;
  uint8_t* out = image.Pixels.data();
  for (const uint8_t index : in.Take(image.Pixels.size() / 4)) {
    // An index byte of 255 reaches bytes 1020 to 1023, the last of the 1024, so no index can leave
    // a full palette.
    const uint8_t* entry = &palette[index * 4];
    *out++ = entry[2];
    *out++ = entry[1];
    *out++ = entry[0];
    *out++ = entry[3];
  }
}

// Bytes past the end read as 0xFF, which is what a pixel that never arrived
// keeps.
void ReadDirect(CByteCursor& in, CImage& image, size_t bytesPerPixel) {
  for (size_t pixel = 0; pixel < image.Pixels.size(); pixel += 4)
    for (size_t c = 0; c < bytesPerPixel; ++c) image.Pixels[pixel + c] = in.Next();
}
}  // namespace

Result<PictureSize> CheckTex(std::span<const uint8_t> bytes, const LoadLimits& limits) {
  // Must precede the reads: missing bytes would come back as 0xFF and pass for a size.
  if (bytes.size() < kTexHeaderSize) return Failure{kTexShortHeader};
  CByteCursor in(bytes);
  PictureSize size;
  size.Width = in.NextU16();
  size.Height = in.NextU16();
  if (!ImageSizeAllowed(size.Width, size.Height, limits)) return Failure{kTexTooLarge};
  return size;
}

Result<CImage> ReadTex(std::span<const uint8_t> bytes, const LoadLimits& limits) {
  const Result<PictureSize> size = CheckTex(bytes, limits);
  if (!size) return Failure{size.Reason()};
  CByteCursor in(bytes);
  in.Skip(4);
  const uint16_t type = in.NextU16();
  in.Skip(8);
  CImage image;
  image.Width = size->Width;
  image.Height = size->Height;
  // Three-byte pixels never write the fourth byte, so their alpha of 255 comes from this fill.
  image.Pixels.assign(size_t{image.Width} * image.Height * 4, 0xFF);
  if (IsPaletted(type))
    ReadPaletted(in, image);
  else
    ReadDirect(in, image, type == 18 ? 4 : 3);
  return image;
}

Result<CImage> ReadTex(const std::string& path, const LoadLimits& limits) {
  const auto bytes = ReadFileBytes(path, kTexHeaderSize + kTexPaletteSize + limits.MaxImageBytes);
  if (!bytes) return Failure{kTexUnreadable};
  return ReadTex(*bytes, limits);
}
