/*
 * Turns a pixel view into an uncompressed BMP in memory, and optionally puts that on disk.
 * Encoding first checks the view and the format's size limits, then appends a 54-byte header and
 * the rows from last to first. Everything is appended to one vector in file order, so the order of
 * the Put calls is the file layout. A returned text means failure, an empty optional success.
 */
#include "textures/BmpWriter.h"

#include <limits>

#include "textures/FileBytes.h"

namespace {
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// Low byte first, as BMP requires: 2835 is 0x0B13 and is written as 13 0B.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

void PutHeaders(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint32_t imageSize) {
  out.push_back('B');
  out.push_back('M');
  Put32(out, kFileHeaderSize + kInfoHeaderSize + imageSize);
  Put32(out, 0);  // reserved
  Put32(out, kFileHeaderSize + kInfoHeaderSize);
  Put32(out, kInfoHeaderSize);
  Put32(out, width);
  Put32(out, height);  // positive: bottom row first
  Put16(out, 1);       // planes
  Put16(out, 24);      // bits per pixel
  Put32(out, 0);       // no compression
  Put32(out, imageSize);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // colours used
  Put32(out, 0);  // important colours
}
}  // namespace

std::optional<std::string> EncodeBmp(const CPixelView& pixels, std::vector<uint8_t>& out) {
  out.clear();
  if (!pixels.Consistent()) return "Pixel bytes do not match the picture's size";
  // Rounds the row up to a multiple of 4: width 5 needs 15 bytes, (15 + 3) / 4 * 4 = 16.
  const uint64_t rowSize = (uint64_t{pixels.Width} * 3 + 3) / 4 * 4;
  const uint64_t imageSize = rowSize * pixels.Height;
  constexpr uint64_t kLargest = std::numeric_limits<int32_t>::max();
  // The header's width and height are signed 32-bit fields. With both within that range the 64-bit
  // imageSize cannot wrap, so the test of the total size holds.
  if (pixels.Width > kLargest || pixels.Height > kLargest ||
      imageSize + kFileHeaderSize + kInfoHeaderSize > std::numeric_limits<uint32_t>::max())
    return "Picture too large for BMP";

  out.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
  PutHeaders(out, pixels.Width, pixels.Height, static_cast<uint32_t>(imageSize));
  const size_t stride = size_t{pixels.Width} * pixels.Channels;
  const size_t padding = rowSize - size_t{pixels.Width} * 3;
  // Tests before decrementing, so the unsigned counter ends after row 0 and a height of 0 writes
  // no rows.
  for (uint32_t y = pixels.Height; y-- > 0;) {
    const uint8_t* pixel = pixels.Pixels.data() + y * stride;
    for (uint32_t x = 0; x < pixels.Width; ++x, pixel += pixels.Channels) {
      // BMP stores blue, green, red, the reverse of the view's order.
      out.push_back(pixel[2]);
      out.push_back(pixel[1]);
      out.push_back(pixel[0]);
    }
    out.insert(out.end(), padding, 0);
  }
  return std::nullopt;
}

std::optional<std::string> WriteBmpFile(const std::string& path, const CPixelView& pixels) {
  std::vector<uint8_t> bytes;
  // Encoding comes before the file is opened, so a picture that is refused leaves an existing file
  // untouched.
  if (auto error = EncodeBmp(pixels, bytes)) return WriteErrorText(path, *error);
  return WriteFileBytes(path, bytes);
}
