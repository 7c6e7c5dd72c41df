#include "archive/InflateEntry.h"

#include <bzlib.h>
#include <zlib.h>

#include <algorithm>

#include "archive/EntryChecksum.h"
#include "archive/WholeInflate.h"
#include "archive/Zipviewer.h"
#include "core/MallocArena.h"

namespace {

constexpr uint16_t kEncryptedFlag = 1;

// Deflate turns at best 2 bits into 258 bytes: a record that claims more
// than that from its compressed size is damaged, and is refused before
// anything is inflated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Buffers start at the most the compressed data can plausibly hold (deflate's
// ratio; the recorded size when smaller), so that an honest entry is
// inflated into one buffer. Data that overflows it (bzip2 has no bounding
// ratio) moves to one this many times larger: each move copies all that came
// before, and doubling copied a bomb's whole size once more.
constexpr size_t kFirstBuffer = 64 * 1024;
constexpr uint64_t kGrowthFactor = 8;
// Within its buffer the entry grows by this much at a time, just ahead of the
// decoder: pages are touched only as data arrives, and each step is cleared
// while it still sits in the cache.
constexpr size_t kGrowthStep = 256 * 1024;

enum class Progress { More, End, Error, Starved };

// Raw deflate, no zlib header.
class Inflater {
 public:
  explicit Inflater(std::span<const uint8_t> data) {
    ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
    stream_.next_in = const_cast<Bytef*>(data.data());
    stream_.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), UINT32_MAX));
  }
  ~Inflater() {
    if (ready_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  Progress Fill(uint8_t* out, size_t& room) {
    if (!ready_) return Progress::Error;
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(room);
    const int status = inflate(&stream_, Z_NO_FLUSH);
    room = stream_.avail_out;
    if (status == Z_STREAM_END) return Progress::End;
    if (status == Z_BUF_ERROR) return Progress::Starved;  // there was room: the input ran out
    return status == Z_OK ? Progress::More : Progress::Error;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

class Bunzipper {
 public:
  explicit Bunzipper(std::span<const uint8_t> data) {
    ready_ = BZ2_bzDecompressInit(&stream_, 0, 0) == BZ_OK;
    stream_.next_in = const_cast<char*>(reinterpret_cast<const char*>(data.data()));
    stream_.avail_in = static_cast<unsigned>(std::min<size_t>(data.size(), UINT32_MAX));
  }
  ~Bunzipper() {
    if (ready_) BZ2_bzDecompressEnd(&stream_);
  }
  Bunzipper(const Bunzipper&) = delete;
  Bunzipper& operator=(const Bunzipper&) = delete;

  Progress Fill(uint8_t* out, size_t& room) {
    if (!ready_) return Progress::Error;
    stream_.next_out = reinterpret_cast<char*>(out);
    stream_.avail_out = static_cast<unsigned>(room);
    const unsigned before = stream_.avail_out;
    const int status = BZ2_bzDecompress(&stream_);
    room = stream_.avail_out;
    if (status == BZ_STREAM_END) return Progress::End;
    if (status != BZ_OK) return Progress::Error;
    return (room == before && stream_.avail_in == 0) ? Progress::Starved : Progress::More;
  }

 private:
  bz_stream stream_{};
  bool ready_ = false;
};

// Decodes into `out`, a buffer of `firstBuffer` bytes at first, until the
// stream ends or `limit` bytes arrived: EntryFault::None then. BadData or Truncated when the stream is damaged.
template <class Decoder>
EntryFault Decode(Decoder& decoder, uint64_t limit, uint64_t firstBuffer,
                  std::vector<uint8_t>& out) {
  size_t written = 0;
  for (;;) {
    if (written == out.size()) {
      if (written == limit) return EntryFault::None;
      if (written == out.capacity()) {
        out.reserve(static_cast<size_t>(std::min<uint64_t>(
            written == 0 ? firstBuffer : kGrowthFactor * written, limit)));
        PreferLargePages(out.data(), out.capacity());
      }
      out.resize(std::min(written + kGrowthStep, out.capacity()));
    }
    size_t room = out.size() - written;
    const Progress progress = decoder.Fill(out.data() + written, room);
    written = out.size() - room;
    if (progress != Progress::More) out.resize(written);
    if (progress == Progress::Error) return EntryFault::BadData;
    if (progress == Progress::Starved) return EntryFault::Truncated;
    if (progress == Progress::End) return EntryFault::None;
  }
}

// Bytes an entry that is checked but not kept passes through at a time:
// small enough to stay in the cache between the decoder and the checksum.
constexpr size_t kCheckWindow = 64 * 1024;

// What passes through a check: the first bytes, the count and the checksum.
struct CheckedBytes {
  std::vector<uint8_t> Head;
  uint64_t Kept = 0;  // how many bytes Head takes at most
  uint64_t Produced = 0;
  uint32_t Crc = 0;

  void Take(const uint8_t* bytes, size_t n) {
    Crc = ContinueCrc32(Crc, {bytes, n});
    const size_t room = static_cast<size_t>(Kept - std::min<uint64_t>(Kept, Head.size()));
    Head.insert(Head.end(), bytes, bytes + std::min(room, n));
    Produced += n;
  }
};

// As Decode, through a window instead of into one buffer.
template <class Decoder>
EntryFault DecodeThrough(Decoder& decoder, uint64_t limit, CheckedBytes& out) {
  std::vector<uint8_t> window(kCheckWindow);
  for (;;) {
    if (out.Produced == limit) return EntryFault::None;
    const size_t offered = static_cast<size_t>(std::min<uint64_t>(window.size(), limit - out.Produced));
    size_t room = offered;
    const Progress progress = decoder.Fill(window.data(), room);
    out.Take(window.data(), offered - room);
    if (progress == Progress::Error) return EntryFault::BadData;
    if (progress == Progress::Starved) return EntryFault::Truncated;
    if (progress == Progress::End) return EntryFault::None;
  }
}

// Copies a stored entry with `stored(data)`, hands a whole deflated entry
// inflated at once to `inflated(bytes)`, or unpacks it with
// `decode(decoder)`; the fault found, or None.
template <class Stored, class Inflated, class DecodeWith>
EntryFault UnpackByMethod(const TZipFileHeader& header, std::span<const uint8_t> data, bool whole,
                          const Stored& stored, const Inflated& inflated,
                          const DecodeWith& decode) {
  switch (header.CompressionMethod) {
    case kMethodStored:
      stored(data);
      return EntryFault::None;
    case kMethodDeflated: {
      const uint64_t size = header.UncompressedSize;
      if (size > kMaxDeflateRatio * data.size()) return EntryFault::ImpossibleSize;
      if (whole && size <= kMaxWholeInflateRatio * data.size()) {
        if (auto bytes = InflateWhole(data, size)) {
          inflated(std::move(*bytes));
          return EntryFault::None;
        }
      }
      Inflater inflater(data);
      return decode(inflater);
    }
    default: {
      Bunzipper bunzipper(data);
      return decode(bunzipper);
    }
  }
}

struct MethodName {
  uint16_t Method;
  const char* Name;
};

// The methods other archivers write that a user may know by name.
constexpr MethodName kKnownMethods[] = {
    {1, "Shrink"},  {2, "Reduce"},    {3, "Reduce"}, {4, "Reduce"},     {5, "Reduce"},
    {6, "Implode"}, {9, "Deflate64"}, {14, "LZMA"},  {93, "Zstandard"}, {95, "xz"},
    {96, "JPEG"},   {97, "WavPack"},  {98, "PPMd"}};

std::string Megabytes(uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

std::string UnsupportedMethodText(uint16_t method) {
  std::string text = "compression method " + std::to_string(method);
  for (const MethodName& known : kKnownMethods)
    if (known.Method == method) text += std::string(" (") + known.Name + ")";
  return text + " is not supported";
}

std::string EntryFaultText(const std::string& entryName, EntryFault fault, uint16_t method,
                           const LoadLimits& limits) {
  const std::string damaged = entryName + " is damaged: ";
  switch (fault) {
    case EntryFault::None:
      return "";
    case EntryFault::Encrypted:
      return entryName + " is encrypted, which is not supported";
    case EntryFault::UnsupportedMethod:
      return entryName + ": " + UnsupportedMethodText(method);
    case EntryFault::TooLarge:
      return entryName + " is larger than " + Megabytes(limits.MaxEntrySize) +
             " unpacked, the most one entry may take";
    case EntryFault::OverBudget:
      return entryName + " was not unpacked: the load would unpack more than " +
             Megabytes(limits.MaxBytesUnpackedPerLoad) + " in all";
    case EntryFault::Missing:
      return damaged + "its local header is missing";
    case EntryFault::Truncated:
      return damaged + "its data is cut short";
    case EntryFault::ImpossibleSize:
      return damaged + "it records more bytes than its compressed data can hold";
    case EntryFault::BadData:
      return damaged + "its compressed data is invalid";
    case EntryFault::WrongSize:
      return damaged + "it does not unpack to its recorded size";
    case EntryFault::BadChecksum:
      return damaged + "its checksum does not match";
  }
  return damaged;
}

EntryFault RecordFault(const TZipFileHeader& header, const LoadLimits& limits) {
  if ((header.Flags & kEncryptedFlag) || header.CompressionMethod == kMethodAes)
    return EntryFault::Encrypted;
  const uint16_t method = header.CompressionMethod;
  if (method != kMethodStored && method != kMethodDeflated && method != kMethodBzip2)
    return EntryFault::UnsupportedMethod;
  if (header.UncompressedSize > limits.MaxEntrySize) return EntryFault::TooLarge;
  return EntryFault::None;
}

InflatedEntry CheckEntry(const TZipFileHeader& header, std::span<const uint8_t> data,
                         uint64_t kept, const LoadLimits& limits) {
  InflatedEntry result;
  result.Fault = RecordFault(header, limits);
  if (result.Fault != EntryFault::None) return result;
  const uint64_t size = header.UncompressedSize;
  const uint64_t limit = size + 1;
  CheckedBytes checked;
  checked.Kept = kept;
  result.Fault = UnpackByMethod(
      header, data, true,
      [&](std::span<const uint8_t> bytes) {
        checked.Take(bytes.data(), static_cast<size_t>(std::min<uint64_t>(bytes.size(), limit)));
      },
      [&](std::vector<uint8_t>&& bytes) { checked.Take(bytes.data(), bytes.size()); },
      [&](auto& decoder) { return DecodeThrough(decoder, limit, checked); });
  if (result.Fault == EntryFault::None && checked.Produced != size)
    result.Fault = EntryFault::WrongSize;
  if (result.Fault == EntryFault::None && checked.Crc != header.Crc32)
    result.Fault = EntryFault::BadChecksum;
  result.Produced = checked.Produced;
  if (result.Fault == EntryFault::None) result.Bytes = std::move(checked.Head);
  return result;
}

InflatedEntry InflateEntry(const TZipFileHeader& header, std::span<const uint8_t> data,
                           uint64_t wanted, const LoadLimits& limits) {
  InflatedEntry result;
  result.Fault = RecordFault(header, limits);
  if (result.Fault != EntryFault::None) return result;
  const uint64_t size = header.UncompressedSize;
  const bool whole = wanted >= size;
  // One byte past the record shows an entry that holds more than it says.
  const uint64_t limit = whole ? size + 1 : wanted;
  const uint64_t firstBuffer =
      std::min(limit, std::max<uint64_t>(kFirstBuffer, kMaxDeflateRatio * data.size()));
  std::vector<uint8_t>& bytes = result.Bytes;
  result.Fault = UnpackByMethod(
      header, data, whole,
      [&](std::span<const uint8_t> copied) {
        bytes.assign(copied.begin(),
                     copied.begin() + static_cast<long>(std::min<uint64_t>(copied.size(), limit)));
      },
      [&](std::vector<uint8_t>&& inflated) { bytes = std::move(inflated); },
      [&](auto& decoder) { return Decode(decoder, limit, firstBuffer, bytes); });
  const uint64_t expected = whole ? size : wanted;
  if (result.Fault == EntryFault::None && bytes.size() != expected)
    result.Fault = EntryFault::WrongSize;
  if (result.Fault == EntryFault::None && whole && ContinueCrc32(0, bytes) != header.Crc32)
    result.Fault = EntryFault::BadChecksum;
  result.Produced = bytes.size();
  if (result.Fault != EntryFault::None) bytes = {};
  return result;
}
