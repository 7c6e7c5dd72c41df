#include "archive/InflateEntry.h"

#include <bzlib.h>
#include <zlib.h>

#include <algorithm>

#include "archive/Zipviewer.h"

namespace {

constexpr uint16_t kEncryptedFlag = 1;

// Deflate turns at best 2 bits into 258 bytes: a record that claims more
// than that from its compressed size is damaged, and is refused before its
// buffer is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Bzip2 can turn a few dozen bytes into a whole block of megabytes, so no
// ratio bounds its record: its buffer starts at this and doubles only as the
// data fills it.
constexpr size_t kFirstBzip2Buffer = 64 * 1024;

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

// Output beyond `size` is caught by the one spare byte the buffer keeps.
bool Bunzip(std::span<const uint8_t> data, size_t size, std::vector<uint8_t>& out) {
  bz_stream stream{};
  if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) return false;
  stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(data.data()));
  stream.avail_in = static_cast<unsigned>(data.size());
  size_t written = 0;
  int status = BZ_OK;
  while (status == BZ_OK) {
    if (written == out.size()) {
      if (out.size() > size) break;
      out.resize(std::min(std::max(2 * out.size(), kFirstBzip2Buffer), size + 1));
    }
    stream.next_out = reinterpret_cast<char*>(out.data() + written);
    stream.avail_out = static_cast<unsigned>(out.size() - written);
    status = BZ2_bzDecompress(&stream);
    const size_t before = written;
    written = out.size() - stream.avail_out;
    if (status == BZ_OK && written == before && stream.avail_in == 0) break;  // cut short
  }
  BZ2_bzDecompressEnd(&stream);
  out.resize(written);
  return status == BZ_STREAM_END && written == size;
}

struct MethodName {
  uint16_t Method;
  const char* Name;
};

// The methods other archivers write that a user may know by name.
constexpr MethodName kKnownMethods[] = {
    {1, "Shrink"},  {2, "Reduce"},    {3, "Reduce"}, {4, "Reduce"},     {5, "Reduce"},
    {6, "Implode"}, {9, "Deflate64"}, {14, "LZMA"},  {93, "Zstandard"}, {95, "xz"},
    {96, "JPEG"},   {97, "WavPack"},  {98, "PPMd"},  {99, "AES"}};

}  // namespace

bool CanInflate(uint16_t method) {
  return method == kMethodStored || method == kMethodDeflated || method == kMethodBzip2;
}

std::string UnsupportedMethodText(uint16_t method) {
  std::string text = "compression method " + std::to_string(method);
  for (const MethodName& known : kKnownMethods)
    if (known.Method == method) text += std::string(" (") + known.Name + ")";
  return text + " is not supported";
}

std::optional<std::vector<uint8_t>> InflateEntry(const TZipFileHeader& header,
                                                 std::span<const uint8_t> data,
                                                 const LoadLimits& limits) {
  const uint64_t size = header.UncompressedSize;
  if (size > limits.MaxEntrySize || (header.Flags & kEncryptedFlag)) return std::nullopt;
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
    case kMethodBzip2:
      if (!Bunzip(data, static_cast<size_t>(size), bytes)) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  const uInt length = static_cast<uInt>(bytes.size());
  if (crc32(crc32(0, nullptr, 0), bytes.data(), length) != header.Crc32) return std::nullopt;
  return bytes;
}
