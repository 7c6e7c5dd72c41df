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
#include <span>
#include <string>

#include "core/Result.h"
#include "textures/Image.h"

inline constexpr size_t kTexHeaderSize = 14;
inline constexpr size_t kTexPaletteSize = 256 * 4;

inline constexpr const char* kTexShortHeader = "The TEX header is incomplete";
inline constexpr const char* kTexTooLarge = "The TEX picture is over the size limit";
inline constexpr const char* kTexUnreadable = "The TEX file cannot be opened";

// Decodes a TEX file held in memory into RGBA. Pixels the data stops short of
// are opaque white, whole or in part. A failure when the header is incomplete
// or the size is over the limit; width or height 0 gives an empty image.
Result<CImage> ReadTex(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The size ReadTex would decode the bytes to, without decoding them, or the
// failure ReadTex would give.
Result<PictureSize> CheckTex(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

// The same for a file; kTexUnreadable when it cannot be opened.
Result<CImage> ReadTex(const std::string& path, const LoadLimits& limits = {});
