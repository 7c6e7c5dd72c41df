#pragma once
// The uncompressed bytes of one archive entry, taken straight from its
// compressed data into the buffer that keeps them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/LoadLimits.h"

struct TZipFileHeader;

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflated = 8;
inline constexpr uint16_t kMethodBzip2 = 12;

// Whether InflateEntry knows the method at all.
bool CanInflate(uint16_t method);
// "compression method 14 (LZMA) is not supported"; the name in parentheses
// only for methods users know by name.
std::string UnsupportedMethodText(uint16_t method);

// The entry's bytes, checked against its directory record: a stored entry is
// copied, a deflated or bzip2 one inflated. Nothing for a damaged entry: any
// other compression method, an encrypted entry, an uncompressed size over
// the limits' MaxEntrySize, data that does not give exactly the recorded size,
// bad compressed data or a bad CRC-32. Memory follows the recorded size only as
// far as the compressed bytes can fill it.
std::optional<std::vector<uint8_t>> InflateEntry(const TZipFileHeader& header,
                                                 std::span<const uint8_t> data,
                                                 const LoadLimits& limits = {});
