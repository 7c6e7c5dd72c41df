#pragma once
// Reading vehicle archives (ZIP) in place: the archive is opened once over
// its source (its bytes in memory, or its file read in pieces), and its
// directory read. Name
// masks select sub-archives, and every entry is inflated straight from the
// archive's bytes into memory of its own. Archive bytes are untrusted: a
// directory that points outside the file ends where the data ends, a
// damaged entry is never selected nor extracted, and nothing reads outside
// the file's bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/ArchiveSource.h"
#include "archive/InflateEntry.h"
#include "archive/MaskSet.h"
#include "core/MemoryStream.h"

// Why a whole file cannot be read as an archive.
inline constexpr const char* kNotZipMessage = "This file is not a ZIP archive";
inline constexpr const char* kDamagedDirectoryMessage =
    "This archive is damaged: its directory cannot be read";

struct TZipFileHeader {
  uint16_t VersionNeeded = 0;
  uint16_t Flags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t ModTime = 0;
  uint16_t ModDate = 0;
  uint32_t Crc32 = 0;
  uint64_t CompressedSize = 0;  // ZIP64 values where the record defers to them
  uint64_t UncompressedSize = 0;
  uint16_t NameLength = 0;
  uint16_t ExtraLength = 0;
  // The stored name with ASCII letters lower-cased, a "\" read as "/" and a
  // leading "./" or "/" dropped; at most 255 bytes.
  std::string FileName;
  uint64_t LocalHeaderOffset = 0;  // in the file, data before the archive counted
};

using MaskList = std::vector<std::string>;

// Whole-name match of a mask: "*" any run (also across "/"), "?" one
// character, every other byte itself. Letter case counts here.
bool CompareString(std::string_view name, std::string_view mask);

class SubArchive;

class TMyZIP {
 public:
  TMyZIP();
  ~TMyZIP();
  TMyZIP(const TMyZIP&) = delete;
  TMyZIP& operator=(const TMyZIP&) = delete;
  TMyZIP(TMyZIP&&) noexcept;
  TMyZIP& operator=(TMyZIP&&) noexcept;

  // Reads the archive file into memory and its directory. Raises
  // FileOpenError when the file cannot be opened; a file without a ZIP
  // directory gives no headers. An archive opened earlier is let go first.
  bool Open(const std::string& path);
  // The same for an archive held in memory, known by `name`.
  bool OpenBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name = {});
  // The same for an archive read from its source.
  bool OpenSource(ArchiveSourcePtr source, std::string name = {});

  const std::vector<TZipFileHeader>& FileHeaders() const { return headers_; }
  const std::string& ArchiveName() const { return archiveName_; }
  // The size of the opened file, and bytes of it (ArchiveSource::Read).
  uint64_t Size() const { return size_; }
  ArchivePiece Read(uint64_t offset, uint64_t n) const;

  // The sub-archive of the entries, in directory order, for which `wanted`
  // holds. Every entry past the point where the selected entries together
  // would take more than the file is left out: entries of a sound archive
  // never share data. A damaged entry stays in, to fail with its reason.
  SubArchive Select(const std::function<bool(const TZipFileHeader&)>& wanted) const;

  // The limits of the load the archive is opened for; the defaults until then.
  void UseLimits(const LoadLimits& limits) const;
  // The bytes of entry `index`, or its first `wanted` bytes, counted against
  // the limits' MaxBytesUnpackedPerLoad; nothing when it cannot be read
  // (InflateEntry).
  // An entry that failed is noted with its reason and never unpacked again:
  // an archive is opened for one load. Safe on several threads at once.
  [[nodiscard]] StreamPtr ReadEntry(size_t index, uint64_t wanted = kWholeEntry) const;
  // The same for the whole entry, unpacked and checked (CheckEntry in
  // InflateEntry.h), of which only its first `kept` bytes are kept.
  [[nodiscard]] StreamPtr CheckEntry(size_t index, uint64_t kept) const;
  // The reasons, each naming its entry, in directory order.
  std::vector<std::string> UnreadEntries() const;
  // The reason the first entry of that FileName failed, or empty.
  std::string FaultOf(std::string_view fileName) const;
  // kNotZipMessage, kDamagedDirectoryMessage, or empty when the directory
  // was read whole.
  const std::string& DirectoryFault() const { return directoryFault_; }

 private:
  // Where an entry's local header with its name, extra field and data lies,
  // and where its data lies.
  struct LocalRecord {
    uint64_t WholeSize = 0;
    uint64_t DataOffset = 0;
    uint64_t DataSize = 0;
  };

  struct Ledger;
  class ReadingScope;
  class CheckingScope;
  using Unpacker = std::function<InflatedEntry(const TZipFileHeader&, std::span<const uint8_t> data,
                                               const LoadLimits&)>;

  // ReadEntry's budget and faults around one way of unpacking the entry's
  // data; a check also waits for its room among the checks under way.
  StreamPtr Unpack(size_t index, uint64_t wanted, bool check, const Unpacker& unpack) const;

  void ReadDirectory();
  // Sets `fault`, when given, to why the record cannot be located.
  std::optional<LocalRecord> Locate(size_t index, EntryFault* fault = nullptr) const;
  void NoteFault(size_t index, EntryFault fault) const;

  std::string archiveName_;
  ArchiveSourcePtr source_;
  uint64_t size_ = 0;
  std::vector<TZipFileHeader> headers_;
  std::string directoryFault_;
  std::unique_ptr<Ledger> ledger_;
};

// A file whose first four bytes are "DAVE" is not a vehicle archive.
bool IsRefusedArchive(const TMyZIP& archive);
inline constexpr const char* kRefusedMessage = "This file cannot be opened";

// A sub-archive: entries of an open archive, in directory order, read in
// place from the archive's bytes. Valid while the archive stays open.
class SubArchive {
 public:
  SubArchive(const TMyZIP& archive, std::vector<size_t> entries)
      : archive_(&archive), entries_(std::move(entries)) {}
  const TMyZIP& Archive() const { return *archive_; }
  // Indices into the archive's FileHeaders.
  const std::vector<size_t>& Entries() const { return entries_; }

 private:
  const TMyZIP* archive_;
  std::vector<size_t> entries_;
};

// Archive operations. They never show a message: a missing or unreadable
// entry yields an empty stream or nothing, and the caller decides; the
// archive notes why an entry could not be read (UnreadEntries).

// The uncompressed bytes of entry `index` of FileHeaders, at position 0, or
// nothing when the entry cannot be read (TMyZIP::ReadEntry).
[[nodiscard]] StreamPtr ExtractEntry(const TMyZIP& archive, size_t index,
                                     uint64_t wanted = kWholeEntry);

// The first entry of a sub-archive that matches the mask (case ignored,
// wildcards), or nothing when none matches or its data is damaged.
[[nodiscard]] StreamPtr ExtractFirstMatching(const SubArchive& subArchive, std::string_view mask);
// As above, but the name is compared literally (case ignored, no wildcards).
[[nodiscard]] StreamPtr ExtractFirstNamed(const SubArchive& subArchive, std::string_view name,
                                          uint64_t wanted = kWholeEntry);

// A sub-archive indexed once for many lookups by name (case ignored, no
// wildcards); the texture stage tries up to six names per material. Lookups
// may run on several threads at once.
class SubArchiveReader {
 public:
  explicit SubArchiveReader(const SubArchive& subArchive);
  // The first entry of that name; an empty stream when missing or damaged.
  [[nodiscard]] StreamPtr ExtractNamedEntry(std::string_view name) const;
  // The same, checked whole with only its first `kept` bytes kept
  // (TMyZIP::CheckEntry).
  StreamPtr CheckNamedEntry(std::string_view name, uint64_t kept) const;

 private:
  const TMyZIP& archive_;
  std::unordered_map<std::string, size_t> firstIndexByName_;  // upper case
};

SubArchive BuildSubArchive(const TMyZIP& archive, const MaskList& masks,
                           MaskKind kind = MaskKind::Wildcards);
// The first entry matching the name, or its first `wanted` bytes; an empty
// stream when there is none.
[[nodiscard]] StreamPtr ExtractNamedEntry(const SubArchive& subArchive, std::string_view name,
                                          uint64_t wanted = kWholeEntry);
// The first "geometry/*.pkg" entry among those named; nothing when none.
[[nodiscard]] StreamPtr ExtractPkgEntry(const TMyZIP& archive, const std::string& entryName);
SubArchive CollectMtxEntries(const TMyZIP& archive);
// "geometry/" + name, the name taken literally, its first `wanted` bytes;
// an empty stream when missing.
[[nodiscard]] StreamPtr ExtractMtxEntry(const SubArchive& transformEntries, const std::string& name,
                                        uint64_t wanted = kWholeEntry);
// The sub-archive of every entry whose FileName contains the text in lower case.
SubArchive CollectEntriesContaining(const TMyZIP& archive, const std::string& text);
