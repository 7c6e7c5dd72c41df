#include "archive/InflateEntry.h"

#include <zlib.h>

#include "archive/Zipviewer.h"

namespace {

constexpr uint16_t kEncryptedFlag = 1;

// Deflate turns at best 2 bits into 258 bytes: a record that claims more
// than that from its compressed size is damaged, and is refused before its
// buffer is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

bool Inflate(std::span<const uint8_t> data, std::vector<uint8_t>& out) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;  // raw deflate, no zlib header
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  Bytef none;  // zlib wants somewhere to write even when nothing is expected
  stream.next_out = out.empty() ? &none : out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  const bool whole = status == Z_STREAM_END && stream.total_out == out.size();
  inflateEnd(&stream);
  return whole;
}

}  // namespace

std::optional<std::vector<uint8_t>> InflateEntry(const TZipFileHeader& header,
                                                 std::span<const uint8_t> data) {
  const uint64_t size = header.UncompressedSize;
  if (size > kMaxEntrySize || (header.Flags & kEncryptedFlag)) return std::nullopt;
  std::vector<uint8_t> bytes;
  switch (header.CompressionMethod) {
    case kMethodStored:
      if (data.size() != size) return std::nullopt;
      bytes.assign(data.begin(), data.end());
      break;
    case kMethodDeflated:
      if (size > kMaxDeflateRatio * data.size()) return std::nullopt;
      bytes.resize(static_cast<size_t>(size));
      if (!Inflate(data, bytes)) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  const uInt length = static_cast<uInt>(bytes.size());
  if (crc32(crc32(0, nullptr, 0), bytes.data(), length) != header.Crc32) return std::nullopt;
  return bytes;
}
