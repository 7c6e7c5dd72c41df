#pragma once
// The fields of a TGA file's 18-byte header that the reader takes and the
// fixture writer sets; colour-map fields and origins stay zero.

#include <cstddef>
#include <cstdint>

inline constexpr size_t kTgaHeaderSize = 18;

struct CTgaHeader {
  uint8_t IdLength = 0;
  uint8_t ColourMapType = 0;
  uint8_t ImageType = 2;  // uncompressed true colour
  uint16_t Width = 0;
  uint16_t Height = 0;
  uint8_t Bits = 24;
  uint8_t Descriptor = 0;  // alpha bits and origin
};
