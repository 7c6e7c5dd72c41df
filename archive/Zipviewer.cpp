#include "archive/Zipviewer.h"

#include <algorithm>
#include <cstring>

#include "archive/FileContents.h"
#include "archive/ZipRecords.h"
#include "core/Text.h"

namespace {

constexpr size_t kMaxStoredNameLength = 255;

// The bytes [offset, offset + n) clipped to the end of `bytes`.
std::span<const uint8_t> Clipped(std::span<const uint8_t> bytes, uint64_t offset, uint64_t n) {
  if (offset >= bytes.size()) return {};
  return bytes.subspan(static_cast<size_t>(offset),
                       static_cast<size_t>(std::min<uint64_t>(n, bytes.size() - offset)));
}

// Offset of the end-of-central-directory record within `tail`, or npos.
// Searched from the end, so that an archive comment may follow it.
size_t FindEndRecord(std::span<const uint8_t> tail) {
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
  OpenBytes(std::make_shared<const std::vector<uint8_t>>(ReadFileContents(path)));
  archiveName_ = path;
  return !headers_.empty();
}

bool TMyZIP::OpenBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  *this = TMyZIP();
  bytes_ = *bytes;
  owner_ = std::move(bytes);
  ReadDirectory();
  return !headers_.empty();
}

void TMyZIP::ReadDirectory() {
  const size_t tailSize = std::min(bytes_.size(), kEndRecordSize + kMaxCommentSize);
  const std::span<const uint8_t> tail = bytes_.last(tailSize);
  const size_t endPos = FindEndRecord(tail);
  if (endPos == std::string::npos) return;

  const uint32_t directorySize = Get32(&tail[endPos + 12]);
  const uint32_t directoryOffset = Get32(&tail[endPos + 16]);
  // Clipped to the file: a directory that claims more simply ends early.
  const std::span<const uint8_t> directory = Clipped(bytes_, directoryOffset, directorySize);

  size_t pos = 0;
  while (pos + kCentralHeaderSize <= directory.size() &&
         Get32(&directory[pos]) == kCentralHeaderSignature) {
    const uint8_t* record = &directory[pos];
    const size_t nameLength = Get16(record + 28);
    const size_t recordSize =
        kCentralHeaderSize + nameLength + Get16(record + 30) + Get16(record + 32);
    if (pos + recordSize > directory.size()) break;
    headers_.push_back(HeaderFromCentralRecord(record, nameLength));
    centralRecords_.push_back(directory.subspan(pos, recordSize));
    pos += recordSize;
  }
}

std::optional<TMyZIP::LocalRecord> TMyZIP::Locate(size_t index) const {
  const TZipFileHeader& header = headers_.at(index);
  const std::span<const uint8_t> local =
      Clipped(bytes_, header.LocalHeaderOffset, kLocalHeaderSize);
  if (local.size() != kLocalHeaderSize || Get32(local.data()) != kLocalHeaderSignature)
    return std::nullopt;
  const uint64_t headerSize = kLocalHeaderSize + Get16(&local[26]) + Get16(&local[28]);
  const uint64_t recordSize = headerSize + header.CompressedSize;
  if (header.LocalHeaderOffset + recordSize > bytes_.size()) return std::nullopt;
  const std::span<const uint8_t> record =
      bytes_.subspan(header.LocalHeaderOffset, static_cast<size_t>(recordSize));
  return LocalRecord{record, record.subspan(static_cast<size_t>(headerSize))};
}

std::optional<std::span<const uint8_t>> TMyZIP::EntryData(size_t index) const {
  const auto located = Locate(index);
  if (!located) return std::nullopt;
  return located->Data;
}

SubArchive TMyZIP::Select(const std::function<bool(const TZipFileHeader&)>& wanted) const {
  std::vector<size_t> selected;
  uint64_t selectedBytes = 0;
  for (size_t i = 0; i < headers_.size(); ++i) {
    if (!wanted(headers_[i])) continue;
    const auto located = Locate(i);
    if (!located || selectedBytes + located->Whole.size() > bytes_.size()) continue;
    selectedBytes += located->Whole.size();
    selected.push_back(i);
  }
  return SubArchive(*this, std::move(selected));
}

bool TMyZIP::Extract(const MaskList& masks, CMemoryStream* destination, MaskKind kind) const {
  if (!destination) return false;
  struct Copied {
    size_t index;
    uint32_t newOffset;
  };
  std::vector<Copied> copied;
  const SubArchive selected = BuildSubArchive(*this, masks, kind);
  for (const size_t i : selected.Entries()) {
    const std::span<const uint8_t> record = Locate(i)->Whole;
    const uint64_t newOffset = destination->Position();
    if (newOffset + record.size() > 0xFFFFFFFFu) break;  // would need ZIP64
    destination->Write(record);
    copied.push_back({i, static_cast<uint32_t>(newOffset)});
  }

  const auto directoryOffset = static_cast<uint32_t>(destination->Position());
  for (const Copied& entry : copied) {
    std::vector<uint8_t> record(centralRecords_[entry.index].begin(),
                                centralRecords_[entry.index].end());
    Put16(&record[34], 0);  // disk number start
    Put32(&record[42], entry.newOffset);
    destination->Write(record);
  }
  const auto directorySize = static_cast<uint32_t>(destination->Position() - directoryOffset);
  WriteEndRecord(*destination, static_cast<uint32_t>(copied.size()), directorySize,
                 directoryOffset);
  return true;
}

bool IsRefusedArchive(const TMyZIP& archive) {
  const std::span<const uint8_t> bytes = archive.Bytes();
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "DAVE", 4) == 0;
}
