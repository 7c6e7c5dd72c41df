#pragma once
// Writer of the game's TEX textures, the layout Texreader reads: the 14-byte
// header, then a palette of 256 entries (blue, green, red, alpha) and an
// index byte per pixel for types 1 and 14, red, green, blue, alpha per pixel
// for type 18, red, green, blue for any other type.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "textures/Image.h"

// A TEX file as stored: the header with the 8 unused bytes given, then the
// payload unchanged (palette and index bytes for types 1 and 14, pixels
// otherwise), complete or not.
std::vector<uint8_t> WriteTexRaw(uint16_t width, uint16_t height, uint16_t type,
                                 std::span<const uint8_t> payload,
                                 const std::array<uint8_t, 8>& unused = {});

// The picture as a TEX of the type: 1 or 14 paletted, 18 four bytes per
// pixel, any other three (alpha dropped). Throws std::runtime_error for a
// side over 65535 or, paletted, more than 256 distinct colours.
std::vector<uint8_t> WriteTex(const CImage& picture, uint16_t type);

// `type` when it holds every pixel of the picture as it is, else 18.
uint16_t TexTypeHolding(const CImage& picture, uint16_t type);

// The type a TEX file's header names; nothing when the header is short.
std::optional<uint16_t> TexTypeOf(std::span<const uint8_t> bytes);
