#include "archive/Zipviewer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "archive/ByteSource.h"
#include "archive/MaskSet.h"
#include "archive/ZipRecords.h"
#include "core/Text.h"

namespace {

constexpr size_t kMaxStoredNameLength = 255;

// Offset of the end-of-central-directory record within `tail`, or npos.
// Searched from the end, so that an archive comment may follow it.
size_t FindEndRecord(const std::vector<uint8_t>& tail) {
  if (tail.size() < kEndRecordSize) return std::string::npos;
  for (size_t pos = tail.size() - kEndRecordSize + 1; pos-- > 0;) {
    if (Get32(&tail[pos]) != kEndRecordSignature) continue;
    const size_t commentLength = Get16(&tail[pos + 20]);
    if (pos + kEndRecordSize + commentLength <= tail.size()) return pos;
  }
  return std::string::npos;
}

TZipFileHeader HeaderFromCentralRecord(const uint8_t* r, size_t nameLength) {
  TZipFileHeader h;
  h.VersionNeeded = Get16(r + 6);
  h.Flags = Get16(r + 8);
  h.CompressionMethod = Get16(r + 10);
  h.ModTime = Get16(r + 12);
  h.ModDate = Get16(r + 14);
  h.Crc32 = Get32(r + 16);
  h.CompressedSize = Get32(r + 20);
  h.UncompressedSize = Get32(r + 24);
  h.NameLength = Get16(r + 28);
  h.ExtraLength = Get16(r + 30);
  h.LocalHeaderOffset = Get32(r + 42);
  const auto* name = reinterpret_cast<const char*>(r + kCentralHeaderSize);
  h.FileName = AsciiLower(std::string_view(name, std::min(nameLength, kMaxStoredNameLength)));
  return h;
}

void WriteEndRecord(CMemoryStream& out, uint32_t count, uint32_t directorySize,
                    uint32_t directoryOffset) {
  uint8_t end[kEndRecordSize] = {};
  const auto entries = static_cast<uint16_t>(std::min<uint32_t>(count, 0xFFFF));
  Put32(end, kEndRecordSignature);
  Put16(end + 8, entries);
  Put16(end + 10, entries);
  Put32(end + 12, directorySize);
  Put32(end + 16, directoryOffset);
  out.Write(end, sizeof end);
}

}  // namespace

TMyZIP::TMyZIP() = default;
TMyZIP::~TMyZIP() = default;
TMyZIP::TMyZIP(TMyZIP&&) noexcept = default;
TMyZIP& TMyZIP::operator=(TMyZIP&&) noexcept = default;

bool TMyZIP::Open(const std::string& path) {
  headers_.clear();
  centralRecords_.clear();
  memoryBytes_.reset();
  archiveName_ = path;
  FileSource source(path);
  ReadDirectory(source);
  return !headers_.empty();
}

bool TMyZIP::OpenBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  headers_.clear();
  centralRecords_.clear();
  archiveName_.clear();
  memoryBytes_ = std::move(bytes);
  MemorySource source(memoryBytes_);
  ReadDirectory(source);
  return !headers_.empty();
}

std::unique_ptr<ByteSource> TMyZIP::Reopen() const {
  if (memoryBytes_) return std::make_unique<MemorySource>(memoryBytes_);
  return std::make_unique<FileSource>(archiveName_);
}

void TMyZIP::ReadDirectory(ByteSource& source) {
  const uint64_t size = source.Size();
  const uint64_t tailSize = std::min<uint64_t>(size, kEndRecordSize + kMaxCommentSize);
  const std::vector<uint8_t> tail = source.ReadRange(size - tailSize, tailSize);
  const size_t endPos = FindEndRecord(tail);
  if (endPos == std::string::npos) return;

  const uint32_t directorySize = Get32(&tail[endPos + 12]);
  const uint32_t directoryOffset = Get32(&tail[endPos + 16]);
  // Clipped to the file: a directory that claims more simply ends early.
  const std::vector<uint8_t> directory = source.ReadRange(directoryOffset, directorySize);

  size_t pos = 0;
  while (pos + kCentralHeaderSize <= directory.size() &&
         Get32(&directory[pos]) == kCentralHeaderSignature) {
    const uint8_t* record = &directory[pos];
    const size_t nameLength = Get16(record + 28);
    const size_t recordSize =
        kCentralHeaderSize + nameLength + Get16(record + 30) + Get16(record + 32);
    if (pos + recordSize > directory.size()) break;
    headers_.push_back(HeaderFromCentralRecord(record, nameLength));
    centralRecords_.emplace_back(record, record + recordSize);
    pos += recordSize;
  }
}

bool TMyZIP::Extract(const MaskList& masks, CMemoryStream* destination, MaskKind kind) const {
  if (!destination) return false;
  const MaskSet maskSet(masks, kind);
  auto source = Reopen();

  struct Copied {
    size_t record;
    uint32_t newOffset;
  };
  std::vector<Copied> copied;
  // Entries of a sound archive do not overlap, so their copies together never
  // take more than the archive's size. Directory records that share or
  // overlap data could otherwise turn a small file into gigabytes of copies:
  // past that size they count as damaged.
  uint64_t copiedBytes = 0;
  for (size_t i = 0; i < headers_.size(); ++i) {
    const TZipFileHeader& header = headers_[i];
    if (!maskSet.Matches(header.FileName)) continue;
    uint8_t local[kLocalHeaderSize];
    if (source->ReadAt(header.LocalHeaderOffset, local, sizeof local) != sizeof local ||
        Get32(local) != kLocalHeaderSignature)
      continue;
    const uint64_t entrySize = kLocalHeaderSize + Get16(local + 26) + Get16(local + 28) +
                               uint64_t{header.CompressedSize};
    // An entry whose data runs past the end of the file is damaged: leave it out.
    if (header.LocalHeaderOffset + entrySize > source->Size()) continue;
    if (copiedBytes + entrySize > source->Size()) continue;
    copiedBytes += entrySize;
    const uint64_t newOffset = destination->Position();
    if (newOffset + entrySize > 0xFFFFFFFFu) break;  // would need ZIP64
    destination->Write(source->ReadRange(header.LocalHeaderOffset, entrySize));
    copied.push_back({i, static_cast<uint32_t>(newOffset)});
  }

  const auto directoryOffset = static_cast<uint32_t>(destination->Position());
  for (const Copied& entry : copied) {
    std::vector<uint8_t> record = centralRecords_[entry.record];
    Put16(&record[34], 0);  // disk number start
    Put32(&record[42], entry.newOffset);
    destination->Write(record);
  }
  const auto directorySize = static_cast<uint32_t>(destination->Position() - directoryOffset);
  WriteEndRecord(*destination, static_cast<uint32_t>(copied.size()), directorySize,
                 directoryOffset);
  return true;
}

bool IsRefusedArchive(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  char magic[4] = {};
  file.read(magic, sizeof magic);
  return file.gcount() == 4 && std::memcmp(magic, "DAVE", 4) == 0;
}
