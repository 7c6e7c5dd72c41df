#pragma once
// Writers of texture pictures for the demo vehicle and test fixtures: TEX in
// every layout, TGA plain and run-length encoded, JPEG. They throw
// std::runtime_error for a picture the format cannot hold.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "textures/Image.h"
#include "textures/TgaHeader.h"

// A TEX file as stored: the header with the 8 unused bytes given, then the
// payload unchanged (palette and index bytes for types 1 and 14, pixels
// otherwise), complete or not.
std::vector<uint8_t> WriteTexRaw(uint16_t width, uint16_t height, uint16_t type,
                                 std::span<const uint8_t> payload,
                                 const std::array<uint8_t, 8>& unused = {});

// The picture as a TEX of the type: 1 or 14 paletted (at most 256 distinct
// colours), 18 four bytes per pixel, any other three (alpha dropped).
std::vector<uint8_t> WriteTex(const CImage& picture, uint16_t type);

// The 18-byte TGA header; colour-map fields and origins are zero.
std::vector<uint8_t> WriteTgaHeader(const CTgaHeader& header);

struct TgaOptions {
  uint8_t Bits = 24;  // 24 or 32
  bool RunLength = false;
  std::string Id;  // identification field
};

// The picture as a true-colour TGA, bottom row first. Run-length packets run
// on across row ends.
std::vector<uint8_t> WriteTga(const CImage& picture, const TgaOptions& options = {});

// The picture as a JPEG, alpha dropped.
std::vector<uint8_t> WriteJpeg(const CImage& picture, int quality = 90);
