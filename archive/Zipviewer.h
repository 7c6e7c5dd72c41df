#pragma once
// Reading vehicle archives (ZIP): the directory, name masks, sub-archives
// made of copies of selected entries, and extraction of one entry of a
// sub-archive into memory. Archive bytes are untrusted: a directory that
// points outside the file ends where the data ends, a damaged entry is
// never copied nor extracted, and nothing reads outside the file's bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/MaskSet.h"
#include "core/MemoryStream.h"

// No entry expands beyond this in memory, so that a small archive cannot
// inflate into gigabytes; a larger entry counts as damaged.
inline constexpr uint64_t kMaxEntrySize = 256ull * 1024 * 1024;

struct TZipFileHeader {
  uint16_t VersionNeeded = 0;
  uint16_t Flags = 0;
  uint16_t CompressionMethod = 0;
  uint16_t ModTime = 0;
  uint16_t ModDate = 0;
  uint32_t Crc32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t NameLength = 0;
  uint16_t ExtraLength = 0;
  std::string FileName;  // stored name, ASCII letters lower-cased, at most 255 bytes
  uint32_t LocalHeaderOffset = 0;
};

using MaskList = std::vector<std::string>;

// Whole-name match of a mask: "*" any run (also across "/"), "?" one
// character, every other byte itself. Letter case counts here.
bool CompareString(std::string_view name, std::string_view mask);
// Does the name match any mask, ignoring ASCII letter case. Null: false.
bool IsOnTheList(std::string_view name, const MaskList* masks);

// A file whose first four bytes are "DAVE" is not a vehicle archive.
// A file that cannot be opened is not refused here.
bool IsRefusedArchive(const std::string& path);
inline constexpr const char* kRefusedMessage = "This file cannot be opened";

class ByteSource;

class TMyZIP {
 public:
  TMyZIP();
  ~TMyZIP();
  TMyZIP(const TMyZIP&) = delete;
  TMyZIP& operator=(const TMyZIP&) = delete;
  TMyZIP(TMyZIP&&) noexcept;
  TMyZIP& operator=(TMyZIP&&) noexcept;

  // Reads the directory of the archive file. Raises FileOpenError when the
  // file cannot be opened; a file without a ZIP directory gives no headers.
  bool Open(const std::string& path);
  // The same for an archive held in memory.
  bool OpenBytes(std::shared_ptr<const std::vector<uint8_t>> bytes);

  const std::vector<TZipFileHeader>& FileHeaders() const { return headers_; }
  const std::string& ArchiveName() const { return archiveName_; }

  // Appends to `destination` a complete ZIP archive holding copies of the
  // entries whose FileName is on the list, compressed data unchanged.
  // False only when no destination is given. Raises FileOpenError when the
  // archive file can no longer be opened.
  bool Extract(const MaskList& masks, CMemoryStream* destination,
               MaskKind kind = MaskKind::Wildcards) const;

 private:
  std::unique_ptr<ByteSource> Reopen() const;
  void ReadDirectory(ByteSource& source);

  std::string archiveName_;
  std::shared_ptr<const std::vector<uint8_t>> memoryBytes_;
  std::vector<TZipFileHeader> headers_;
  std::vector<std::vector<uint8_t>> centralRecords_;
};

// Archive operations. They never show a message: a missing or damaged
// entry yields an empty stream or nothing, and the caller decides.

// The first entry of a sub-archive that matches the mask (case ignored,
// wildcards), or nothing when none matches or its data is damaged.
StreamPtr ExtractFirstMatching(const CMemoryStream& subArchive, std::string_view mask);
// As above, but the name is compared literally (case ignored, no wildcards).
StreamPtr ExtractFirstNamed(const CMemoryStream& subArchive, std::string_view name);

// A sub-archive opened once for many lookups by name (case ignored, no
// wildcards); the texture stage tries up to six names per material.
class SubArchiveReader {
 public:
  explicit SubArchiveReader(const CMemoryStream& subArchive);
  ~SubArchiveReader();
  SubArchiveReader(const SubArchiveReader&) = delete;
  SubArchiveReader& operator=(const SubArchiveReader&) = delete;
  // The first entry of that name; an empty stream when missing or damaged.
  StreamPtr ExtractNamedEntry(std::string_view name) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

StreamPtr BuildSubArchive(const TMyZIP& archive, const MaskList& masks,
                          MaskKind kind = MaskKind::Wildcards);
// The first entry matching the name; an empty stream when there is none.
StreamPtr ExtractNamedEntry(const CMemoryStream& subArchive, std::string_view name);
// The first "geometry/*.pkg" entry among those named; nothing when none.
StreamPtr ExtractPkgEntry(const TMyZIP& archive, const std::string& entryName);
StreamPtr CollectMtxEntries(const TMyZIP& archive);
// "geometry/" + name, the name taken literally; an empty stream when missing.
StreamPtr ExtractMtxEntry(const CMemoryStream& transformEntries, const std::string& name);
// The sub-archive of every entry whose FileName contains the text in lower case.
StreamPtr CollectEntriesContaining(const TMyZIP& archive, const std::string& text);
