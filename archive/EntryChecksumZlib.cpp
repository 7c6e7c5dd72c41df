/*
 * Continues a CRC-32 with zlib.
 */
#include <zlib.h>

#include "archive/EntryChecksum.h"

uint32_t ContinueCrc32(uint32_t crc, std::span<const uint8_t> bytes) {
  // crc32_z takes a size_t length; crc32's uInt could truncate it.
  return static_cast<uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}
