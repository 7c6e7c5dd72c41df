#pragma once
// The CRC-32 a ZIP record keeps of its entry, by the quickest routine the
// platform's builds have: the check runs over every byte a load unpacks.

#include <cstdint>
#include <span>

// `crc` (0 for the first bytes) carried on over `bytes`.
uint32_t ContinueCrc32(uint32_t crc, std::span<const uint8_t> bytes);
