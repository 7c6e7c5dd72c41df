#pragma once
// Writers of texture pictures for the demo vehicle and test fixtures: TEX in
// every layout (the core's writer), TGA plain and run-length encoded, JPEG.
// They throw std::runtime_error for a picture the format cannot hold.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "textures/Image.h"
#include "textures/Texwriter.h"
#include "textures/TgaHeader.h"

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
