/*
 * Writes the header by byte offset into a zeroed block, leaving unset fields 0, then appends the
 * pixels as blue, green, red, alpha from the bottom row up.
 */
#include "textures/TgaWriter.h"

#include <stdexcept>

#include "textures/TgaHeader.h"

std::vector<uint8_t> WriteTga32(const CImage& picture) {
  if (picture.Width > 0xFFFF || picture.Height > 0xFFFF)
    throw std::length_error("a TGA picture holds at most 65535 x 65535 pixels");
  std::vector<uint8_t> out(kTgaHeaderSize, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<uint8_t>(picture.Width);
  out[13] = static_cast<uint8_t>(picture.Width >> 8);
  out[14] = static_cast<uint8_t>(picture.Height);
  out[15] = static_cast<uint8_t>(picture.Height >> 8);
  out[16] = 32;
  out[17] = 8;  // alpha bits, bottom row first
  out.reserve(out.size() + picture.Pixels.size());
  const size_t row = size_t{picture.Width} * 4;
  // Testing before decrementing lets the unsigned y end at row 0: height 2 visits rows 1 and 0,
  // height 0 none.
  for (size_t y = picture.Height; y-- > 0;) {
    const uint8_t* pixel = picture.Pixels.data() + y * row;
    for (size_t x = 0; x < picture.Width; ++x, pixel += 4)
      out.insert(out.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
  }
  return out;
}
