#pragma once
// Deflated data inflated at once into a buffer of the size its record gives,
// by a decoder some times faster than zlib's streaming one, for entries
// whose record is plausible enough to trust with the buffer.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// An entry whose record claims at most this many times its compressed size
// is inflated at once: the buffer then costs at most that many times the
// bytes the file holds, whatever the record claims.
inline constexpr uint64_t kMaxWholeInflateRatio = 8;

// Exactly `size` bytes inflated from `data`; nothing when the data does not
// inflate to exactly that many (damaged, or the record is wrong), so that
// the caller learns why from the streaming decoder. Nothing as well where the
// platform has no such decoder.
std::optional<std::vector<uint8_t>> InflateWhole(std::span<const uint8_t> data, uint64_t size);
