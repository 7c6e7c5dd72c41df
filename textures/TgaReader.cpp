#include "textures/TgaReader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "textures/ByteCursor.h"
#include "textures/FileBytes.h"
#include "textures/TgaHeader.h"

namespace {
constexpr uint8_t kUncompressed = 2;
constexpr uint8_t kRunLength = 10;

CTgaHeader ReadHeader(CByteCursor& in) {
  CTgaHeader header;
  header.IdLength = in.Next();
  header.ColourMapType = in.Next();
  header.ImageType = in.Next();
  in.Skip(9);  // colour-map fields and origins: unused
  header.Width = in.NextU16();
  header.Height = in.NextU16();
  header.Bits = in.Next();
  header.Descriptor = in.Next();  // its origin bits are ignored
  return header;
}

using Pixel = std::array<uint8_t, 4>;

Pixel ReadPixel(CByteCursor& in, bool hasAlpha) {
  const uint8_t blue = in.Next();
  const uint8_t green = in.Next();
  const uint8_t red = in.Next();
  return {red, green, blue, hasAlpha ? in.Next() : uint8_t{255}};
}

// Takes pixels in file order: rows are stored bottom-up in this format, so
// the file's first row is the image's last.
class CRowFiller {
 public:
  explicit CRowFiller(CImage& image)
      : image_(image), row_(image.Height), remaining_(size_t{image.Width} * image.Height) {}

  bool Full() const { return remaining_ == 0; }

  void Put(const Pixel& pixel) {
    if (column_ == 0) --row_;
    uint8_t* out = image_.Pixels.data() + (size_t{row_} * image_.Width + column_) * 4;
    std::copy(pixel.begin(), pixel.end(), out);
    if (++column_ == image_.Width) column_ = 0;
    --remaining_;
  }

 private:
  CImage& image_;
  uint32_t row_;
  uint32_t column_ = 0;
  size_t remaining_;
};

void ReadUncompressed(CByteCursor& in, CRowFiller& rows, bool hasAlpha) {
  while (!rows.Full()) rows.Put(ReadPixel(in, hasAlpha));
}

// Packets run on across row ends; filling stops when row 0 is full, even in
// the middle of a packet.
void ReadRunLength(CByteCursor& in, CRowFiller& rows, bool hasAlpha) {
  while (!rows.Full()) {
    const uint8_t head = in.Next();
    const int count = (head & 0x7F) + 1;
    if (head & 0x80) {
      const Pixel pixel = ReadPixel(in, hasAlpha);
      for (int i = 0; i < count && !rows.Full(); ++i) rows.Put(pixel);
    } else {
      for (int i = 0; i < count && !rows.Full(); ++i) rows.Put(ReadPixel(in, hasAlpha));
    }
  }
}
// The header, when the pixels that follow it can be decoded.
Result<CTgaHeader> CheckHeader(std::span<const uint8_t> bytes, const LoadLimits& limits) {
  if (bytes.size() < kTgaHeaderSize) return Failure{kTgaUnreadable};
  CByteCursor in(bytes);
  const CTgaHeader header = ReadHeader(in);
  if (header.ImageType != kUncompressed && header.ImageType != kRunLength)
    return Failure{kTgaNotTrueColour};
  if (header.ColourMapType != 0 || (header.Bits != 24 && header.Bits != 32))
    return Failure{kTgaUnsupportedPixels};
  if (!ImageSizeAllowed(header.Width, header.Height, limits)) return Failure{kTgaTooLarge};
  return header;
}
}  // namespace

Result<PictureSize> CheckTGA(std::span<const uint8_t> bytes, const LoadLimits& limits) {
  const Result<CTgaHeader> header = CheckHeader(bytes, limits);
  if (!header) return Failure{header.Reason()};
  return PictureSize{header->Width, header->Height};
}

Result<CImage> LoadTGA(std::span<const uint8_t> bytes, const LoadLimits& limits) {
  const Result<CTgaHeader> checked = CheckHeader(bytes, limits);
  if (!checked) return Failure{checked.Reason()};
  const CTgaHeader& header = *checked;
  CByteCursor in(bytes);
  ReadHeader(in);

  CImage decoded;
  decoded.Width = header.Width;
  decoded.Height = header.Height;
  decoded.Pixels.resize(size_t{decoded.Width} * decoded.Height * 4);
  in.Skip(header.IdLength);
  CRowFiller rows(decoded);
  const bool hasAlpha = header.Bits == 32;
  if (header.ImageType == kUncompressed)
    ReadUncompressed(in, rows, hasAlpha);
  else
    ReadRunLength(in, rows, hasAlpha);

  return decoded;
}

Result<CImage> LoadTGA(const std::string& path, const LoadLimits& limits) {
  // A run-length file needs at most one packet byte per pixel more than a plain one.
  const uint64_t largestUseful = kTgaHeaderSize + 255 + limits.MaxImageBytes / 4 * 5;
  const auto bytes = ReadFileBytes(path, largestUseful);
  if (!bytes) return Failure{kTgaUnreadable};
  return LoadTGA(*bytes, limits);
}
