#pragma once
// Reader of the game's TEX textures: a 14-byte header (width, height and type,
// 2 bytes each, then 8 unused bytes) and the pixels row after row, kept in
// file order.
//
// Types 1 and 14: a palette of 256 entries (blue, green, red, alpha), then
// one index byte per pixel. Type 18: red, green, blue, alpha per pixel. Any
// other type: red, green, blue per pixel, alpha 255.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "textures/Image.h"

inline constexpr size_t kTexHeaderSize = 14;
inline constexpr size_t kTexPaletteSize = 256 * 4;

// Decodes a TEX file held in memory into RGBA. Pixels the data stops short of
// are opaque white, whole or in part. Nothing when the header is incomplete or
// the size is over the limit; width or height 0 gives an empty image.
std::optional<CImage> ReadTex(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The size ReadTex would decode the bytes to, without decoding them: nothing
// exactly when ReadTex gives nothing.
std::optional<PictureSize> CheckTex(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The same for a file; nothing when it cannot be opened.
std::optional<CImage> ReadTex(const std::string& path, const LoadLimits& limits = {});
