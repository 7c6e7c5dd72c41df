#include "archive/Zipviewer.h"

#include <algorithm>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "archive/FileContents.h"
#include "archive/ZipRecords.h"
#include "core/Text.h"
#include "core/NameText.h"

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

// A "\" is a Windows writer's "/"; a leading "./" or "/" names the same entry.
std::string NormalizedName(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  size_t start = 0;
  for (;;) {
    if (name.compare(start, 1, "/") == 0) {
      start += 1;
    } else if (name.compare(start, 2, "./") == 0) {
      start += 2;
    } else {
      break;
    }
  }
  return name.substr(start);
}

// Fields of 0xFFFFFFFF defer to the ZIP64 extra field, which holds the
// deferred ones in a fixed order. A missing or short extra field leaves them.
void ReadZip64Extra(std::span<const uint8_t> extra, TZipFileHeader& h) {
  for (size_t pos = 0; pos + 4 <= extra.size();) {
    const uint16_t id = Get16(&extra[pos]);
    const size_t size = Get16(&extra[pos + 2]);
    const std::span<const uint8_t> field = Clipped(extra, pos + 4, size);
    pos += 4 + size;
    if (id != kZip64ExtraId) continue;
    size_t at = 0;
    for (uint64_t* value : {&h.UncompressedSize, &h.CompressedSize, &h.LocalHeaderOffset}) {
      if (*value != 0xFFFFFFFFu) continue;
      if (at + 8 > field.size()) return;
      *value = Get64(&field[at]);
      at += 8;
    }
    return;
  }
}

TZipFileHeader HeaderFromCentralRecord(std::span<const uint8_t> record) {
  const uint8_t* r = record.data();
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
  ReadZip64Extra(record.subspan(kCentralHeaderSize + h.NameLength, h.ExtraLength), h);
  const auto* name = reinterpret_cast<const char*>(r + kCentralHeaderSize);
  std::string normalized = NormalizedName(AsciiLower(std::string_view(name, h.NameLength)));
  if (normalized.size() > kMaxStoredNameLength) normalized.resize(kMaxStoredNameLength);
  h.FileName = std::move(normalized);
  return h;
}

// Where the directory lies as its end records describe it: the offset and
// size they claim, and where the records themselves begin, which is where
// the directory must end.
struct DirectoryPlace {
  uint64_t Offset = 0;
  uint64_t Size = 0;
  uint64_t End = 0;
};

// The ZIP64 end record, when a locator stands right before the end record.
// A writer that put data before the archive left the locator's offset
// short by that much, so the record is also looked for where it would
// lie when it has no extensible data, right before the locator.
std::optional<DirectoryPlace> Zip64Place(const ArchiveSource& source, uint64_t endRecordOffset) {
  if (endRecordOffset < kZip64LocatorSize) return std::nullopt;
  const uint64_t locator = endRecordOffset - kZip64LocatorSize;
  const ArchivePiece locatorPiece = source.Read(locator, kZip64LocatorSize);
  const std::span<const uint8_t> locatorBytes = locatorPiece.Bytes();
  if (locatorBytes.size() < kZip64LocatorSize ||
      Get32(locatorBytes.data()) != kZip64LocatorSignature)
    return std::nullopt;
  const uint64_t claimed = Get64(&locatorBytes[8]);
  for (const uint64_t record : {claimed, locator - std::min<uint64_t>(locator, kZip64EndRecordSize)}) {
    if (record > locator || locator - record < kZip64EndRecordSize) continue;
    const ArchivePiece piece = source.Read(record, kZip64EndRecordSize);
    const std::span<const uint8_t> found = piece.Bytes();
    if (found.size() < kZip64EndRecordSize || Get32(found.data()) != kZip64EndRecordSignature)
      continue;
    return DirectoryPlace{Get64(&found[48]), Get64(&found[40]), record};
  }
  return std::nullopt;
}

}  // namespace

// What one load has unpacked, and what it could not.
struct TMyZIP::Ledger {
  std::mutex Mutex;
  LoadLimits Limits;
  std::condition_variable Done;       // an entry left Reading
  uint64_t Unpacked = 0;              // bytes produced, or reserved by reads under way
  std::condition_variable RoomFreed;  // a check let go of its bytes
  uint64_t Checking = 0;              // held by checks under way
  std::map<size_t, EntryFault> Faults;  // by index: in directory order
  // Entries being read: a second reader of one waits, so that an entry
  // that fails is unpacked once even when several threads want it.
  std::unordered_set<size_t> Reading;
};

// Marks an entry as being read for as long as it lives.
class TMyZIP::ReadingScope {
 public:
  // Waits while another thread reads the entry. False when it has failed.
  ReadingScope(Ledger& ledger, size_t index) : ledger_(ledger), index_(index) {
    std::unique_lock lock(ledger_.Mutex);
    ledger_.Done.wait(lock, [&] { return !ledger_.Reading.count(index_); });
    failed_ = ledger_.Faults.count(index_) > 0;
    if (!failed_) ledger_.Reading.insert(index_);
  }
  ~ReadingScope() {
    if (failed_) return;
    {
      const std::lock_guard lock(ledger_.Mutex);
      ledger_.Reading.erase(index_);
    }
    ledger_.Done.notify_all();
  }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;
  bool Failed() const { return failed_; }

 private:
  Ledger& ledger_;
  size_t index_;
  bool failed_ = false;
};

// Holds an entry's room among the checks under way (MaxBytesCheckedAtOnce)
// for as long as it lives; waits for it while the others hold too much.
class TMyZIP::CheckingScope {
 public:
  CheckingScope(Ledger& ledger, uint64_t room, uint64_t limit) : ledger_(ledger), room_(room) {
    std::unique_lock lock(ledger_.Mutex);
    ledger_.RoomFreed.wait(lock, [&] {
      return ledger_.Checking == 0 || ledger_.Checking <= limit - std::min(limit, room_);
    });
    ledger_.Checking += room_;
  }
  ~CheckingScope() {
    {
      const std::lock_guard lock(ledger_.Mutex);
      ledger_.Checking -= room_;
    }
    ledger_.RoomFreed.notify_all();
  }
  CheckingScope(const CheckingScope&) = delete;
  CheckingScope& operator=(const CheckingScope&) = delete;

 private:
  Ledger& ledger_;
  uint64_t room_;
};

TMyZIP::TMyZIP() : ledger_(std::make_unique<Ledger>()) {}
TMyZIP::~TMyZIP() = default;
TMyZIP::TMyZIP(TMyZIP&&) noexcept = default;
TMyZIP& TMyZIP::operator=(TMyZIP&&) noexcept = default;

bool TMyZIP::Open(const std::string& path) {
  return OpenBytes(std::make_shared<const std::vector<uint8_t>>(ReadFileContents(path)), path);
}

bool TMyZIP::OpenBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name) {
  return OpenSource(ArchiveInMemory(std::move(bytes)), std::move(name));
}

bool TMyZIP::OpenSource(ArchiveSourcePtr source, std::string name) {
  *this = TMyZIP();
  archiveName_ = std::move(name);
  size_ = source->Size();
  source_ = std::move(source);
  ReadDirectory();
  return !headers_.empty();
}

ArchivePiece TMyZIP::Read(uint64_t offset, uint64_t n) const {
  if (!source_) return ArchivePiece(std::span<const uint8_t>());
  return source_->Read(offset, n);
}

void TMyZIP::ReadDirectory() {
  const uint64_t tailSize = std::min<uint64_t>(size_, kEndRecordSize + kMaxCommentSize);
  const ArchivePiece tailPiece = Read(size_ - tailSize, tailSize);
  const std::span<const uint8_t> tail = tailPiece.Bytes();
  const size_t endPos = FindEndRecord(tail);
  if (endPos == std::string::npos) {
    // An archive cut short starts like one but has lost its end.
    const ArchivePiece start = Read(0, 4);
    const bool startsLikeArchive =
        start.Bytes().size() == 4 && Get32(start.Bytes().data()) == kLocalHeaderSignature;
    directoryFault_ = startsLikeArchive ? kDamagedDirectoryMessage : kNotZipMessage;
    return;
  }
  const uint64_t endRecordOffset = size_ - tailSize + endPos;

  DirectoryPlace place{Get32(&tail[endPos + 16]), Get32(&tail[endPos + 12]), endRecordOffset};
  if (const auto zip64 = Zip64Place(*source_, endRecordOffset)) place = *zip64;
  // Data before the archive (a self-extracting stub) moves every offset by
  // its length, which shows as a gap between the directory and its end
  // records. Taken as unzip takes it: only where the directory is found.
  uint64_t shift = 0;
  if (place.Offset <= place.End && place.Size <= place.End - place.Offset) {
    const uint64_t gap = place.End - place.Offset - place.Size;
    const ArchivePiece moved = Read(place.Offset + gap, 4);
    if (gap > 0 && moved.Bytes().size() == 4 &&
        Get32(moved.Bytes().data()) == kCentralHeaderSignature)
      shift = gap;
  }
  // Clipped to the file: a directory that claims more simply ends early.
  const ArchivePiece directoryPiece = Read(place.Offset + shift, place.Size);
  const std::span<const uint8_t> directory = directoryPiece.Bytes();

  size_t pos = 0;
  while (pos + kCentralHeaderSize <= directory.size() &&
         Get32(&directory[pos]) == kCentralHeaderSignature) {
    const uint8_t* record = &directory[pos];
    const size_t recordSize =
        kCentralHeaderSize + Get16(record + 28) + Get16(record + 30) + Get16(record + 32);
    if (pos + recordSize > directory.size()) break;
    headers_.push_back(HeaderFromCentralRecord(directory.subspan(pos, recordSize)));
    headers_.back().LocalHeaderOffset += shift;
    pos += recordSize;
  }
  if (pos != place.Size) directoryFault_ = kDamagedDirectoryMessage;
}

std::optional<TMyZIP::LocalRecord> TMyZIP::Locate(size_t index, EntryFault* fault) const {
  const TZipFileHeader& header = headers_.at(index);
  const ArchivePiece localPiece = Read(header.LocalHeaderOffset, kLocalHeaderSize);
  const std::span<const uint8_t> local = localPiece.Bytes();
  if (local.size() != kLocalHeaderSize || Get32(local.data()) != kLocalHeaderSignature) {
    if (fault) *fault = EntryFault::Missing;
    return std::nullopt;
  }
  const uint64_t headerSize = kLocalHeaderSize + Get16(&local[26]) + Get16(&local[28]);
  const uint64_t room = size_ - header.LocalHeaderOffset;
  if (header.CompressedSize > room || headerSize > room - header.CompressedSize) {
    if (fault) *fault = EntryFault::Truncated;
    return std::nullopt;
  }
  return LocalRecord{headerSize + header.CompressedSize, header.LocalHeaderOffset + headerSize,
                     header.CompressedSize};
}

void TMyZIP::UseLimits(const LoadLimits& limits) const {
  const std::lock_guard lock(ledger_->Mutex);
  ledger_->Limits = limits;
}

StreamPtr TMyZIP::ReadEntry(size_t index, uint64_t wanted) const {
  return Unpack(index, wanted, false, [&](const TZipFileHeader& header,
                                          std::span<const uint8_t> data, const LoadLimits& limits) {
    return InflateEntry(header, data, wanted, limits);
  });
}

StreamPtr TMyZIP::CheckEntry(size_t index, uint64_t kept) const {
  return Unpack(index, kWholeEntry, true, [&](const TZipFileHeader& header,
                                              std::span<const uint8_t> data,
                                              const LoadLimits& limits) {
    return ::CheckEntry(header, data, kept, limits);
  });
}

StreamPtr TMyZIP::Unpack(size_t index, uint64_t wanted, bool check,
                         const Unpacker& unpack) const {
  const TZipFileHeader& header = headers_.at(index);
  const ReadingScope reading(*ledger_, index);
  if (reading.Failed()) return nullptr;
  LoadLimits limits;
  {
    const std::lock_guard lock(ledger_->Mutex);
    limits = ledger_->Limits;
  }
  EntryFault fault = RecordFault(header, limits);
  std::optional<LocalRecord> located;
  if (fault == EntryFault::None) located = Locate(index, &fault);
  if (fault != EntryFault::None) {
    NoteFault(index, fault);
    return nullptr;
  }
  // Reserved first, so that reads on several threads cannot pass the budget
  // together; what the entry did not take is given back.
  const uint64_t reserved = std::min(wanted, header.UncompressedSize) + 1;
  {
    const std::lock_guard lock(ledger_->Mutex);
    if (reserved > limits.MaxBytesUnpackedPerLoad - std::min(limits.MaxBytesUnpackedPerLoad,
                                                             ledger_->Unpacked)) {
      fault = EntryFault::OverBudget;
    } else {
      ledger_->Unpacked += reserved;
    }
  }
  if (fault != EntryFault::None) {
    NoteFault(index, fault);
    return nullptr;
  }
  InflatedEntry inflated = [&] {
    std::optional<CheckingScope> room;
    if (check)
      room.emplace(*ledger_, located->DataSize + header.UncompressedSize,
                   limits.MaxBytesCheckedAtOnce);
    const ArchivePiece data = Read(located->DataOffset, located->DataSize);
    // Short only when the file has shrunk since it was opened.
    if (data.Bytes().size() < located->DataSize) return InflatedEntry{{}, EntryFault::Truncated, 0};
    return unpack(header, data.Bytes(), limits);
  }();
  {
    const std::lock_guard lock(ledger_->Mutex);
    ledger_->Unpacked -= reserved - std::min(reserved, inflated.Produced);
  }
  if (inflated.Fault != EntryFault::None) {
    NoteFault(index, inflated.Fault);
    return nullptr;
  }
  return std::make_unique<CMemoryStream>(std::move(inflated.Bytes));
}

void TMyZIP::NoteFault(size_t index, EntryFault fault) const {
  const std::lock_guard lock(ledger_->Mutex);
  ledger_->Faults.emplace(index, fault);
}

std::vector<std::string> TMyZIP::UnreadEntries() const {
  const std::lock_guard lock(ledger_->Mutex);
  std::vector<std::string> reasons;
  for (const auto& [index, fault] : ledger_->Faults) {
    const TZipFileHeader& header = headers_[index];
    reasons.push_back(
        EntryFaultText(EntryNameText(header.FileName), fault, header.CompressionMethod,
                       ledger_->Limits));
  }
  return reasons;
}

std::string TMyZIP::FaultOf(std::string_view fileName) const {
  const std::lock_guard lock(ledger_->Mutex);
  for (const auto& [index, fault] : ledger_->Faults) {
    const TZipFileHeader& header = headers_[index];
    if (header.FileName == fileName)
      return EntryFaultText(EntryNameText(header.FileName), fault, header.CompressionMethod,
                            ledger_->Limits);
  }
  return "";
}

SubArchive TMyZIP::Select(const std::function<bool(const TZipFileHeader&)>& wanted) const {
  std::vector<size_t> selected;
  uint64_t selectedBytes = 0;
  for (size_t i = 0; i < headers_.size(); ++i) {
    if (!wanted(headers_[i])) continue;
    const auto located = Locate(i);
    const uint64_t size = located ? located->WholeSize : 0;
    if (selectedBytes + size > size_) continue;
    selectedBytes += size;
    selected.push_back(i);
  }
  return SubArchive(*this, std::move(selected));
}

bool IsRefusedArchive(const TMyZIP& archive) {
  const ArchivePiece start = archive.Read(0, 4);
  const std::span<const uint8_t> bytes = start.Bytes();
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "DAVE", 4) == 0;
}
