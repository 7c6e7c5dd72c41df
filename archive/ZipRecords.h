/*
 * Assembles and splits integers byte by byte, lowest byte first, so the result depends on neither
 * the host's byte order nor the pointer's alignment. None of the functions checks a length: the
 * caller makes sure enough bytes lie at the pointer.
 */
#pragma once
// Little-endian fields of the ZIP records: what the directory reader reads,
// and what writers of hand-made archives (the demo's bombs, tests) put.

#include <cstddef>
#include <cstdint>
#include <vector>

// In a file the bytes run in reverse: 0x04034b50 is stored as 50 4b 03 04.
inline constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
inline constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
inline constexpr uint32_t kEndRecordSignature = 0x06054b50;
inline constexpr uint32_t kZip64EndRecordSignature = 0x06064b50;
inline constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
// Sizes of the fixed parts only; names, extra fields and comments come on top.
inline constexpr size_t kLocalHeaderSize = 30;
inline constexpr size_t kCentralHeaderSize = 46;
inline constexpr size_t kEndRecordSize = 22;
inline constexpr size_t kZip64EndRecordSize = 56;
inline constexpr size_t kZip64LocatorSize = 20;
inline constexpr uint16_t kZip64ExtraId = 0x0001;
// The most a 16-bit length can give.
inline constexpr size_t kMaxCommentSize = 65535;

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Widened before shifting, since a top byte of 0x80 or more would reach the sign bit of an int.
inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t Get64(const uint8_t* p) {
  return static_cast<uint64_t>(Get32(p)) | (static_cast<uint64_t>(Get32(p + 4)) << 32);
}
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
