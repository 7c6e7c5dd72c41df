#include <libdeflate.h>

#include "archive/EntryChecksum.h"

// Some times quicker than zlib's: it folds the bytes with carry-less multiplies.
uint32_t ContinueCrc32(uint32_t crc, std::span<const uint8_t> bytes) {
  return libdeflate_crc32(crc, bytes.data(), bytes.size());
}
