// Extraction from sub-archives through libzip, and the archive operations
// that combine it with sub-archive building.

#include <zip.h>

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "archive/Zipviewer.h"
#include "core/Text.h"

namespace {

using NamePredicate = std::function<bool(std::string_view upperName)>;

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The uncompressed bytes of entry `index`, or nothing when the entry is
// larger than kMaxEntrySize or its data is damaged (bad CRC, bad deflate
// data, a size that does not match). The buffer grows with the data that
// arrives: the size in the directory only caps it, so a few bytes that claim
// a large entry cost no more than they hold.
StreamPtr ReadEntry(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0) return nullptr;
  if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxEntrySize) return nullptr;
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) return nullptr;

  constexpr size_t kFirstChunk = 64 * 1024;
  const auto size = static_cast<size_t>(stat.size);
  std::vector<uint8_t> bytes;
  size_t total = 0;
  while (total < size) {
    if (total == bytes.size()) bytes.resize(std::min(size, std::max(2 * total, kFirstChunk)));
    const zip_int64_t got = zip_fread(file.get(), bytes.data() + total, bytes.size() - total);
    if (got <= 0) return nullptr;
    total += static_cast<size_t>(got);
  }
  // Reading one byte more both proves the size and lets libzip check the CRC.
  uint8_t extra;
  if (zip_fread(file.get(), &extra, 1) != 0) return nullptr;
  return std::make_unique<CMemoryStream>(std::move(bytes));
}

using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Opens the archive held in the stream; the stream must outlive the result.
ZipPtr OpenInMemory(const CMemoryStream& stream) {
  zip_error_t error;
  zip_error_init(&error);
  const auto& bytes = stream.Bytes();
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) return nullptr;
  ZipPtr archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!archive) zip_source_free(source);
  return archive;
}

StreamPtr ExtractFirst(const CMemoryStream& subArchive, const NamePredicate& matches) {
  const ZipPtr archive = OpenInMemory(subArchive);
  if (!archive) return nullptr;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name && matches(AsciiUpper(name))) return ReadEntry(archive.get(), static_cast<zip_uint64_t>(i));
  }
  return nullptr;
}

StreamPtr EmptyIfNothing(StreamPtr stream) {
  return stream ? std::move(stream) : std::make_unique<CMemoryStream>();
}

}  // namespace

struct SubArchiveReader::Impl {
  ZipPtr archive;
  std::unordered_map<std::string, zip_uint64_t> firstIndexByName;  // upper case
};

SubArchiveReader::SubArchiveReader(const CMemoryStream& subArchive) : impl_(std::make_unique<Impl>()) {
  impl_->archive = OpenInMemory(subArchive);
  if (!impl_->archive) return;
  const zip_int64_t count = zip_get_num_entries(impl_->archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name =
        zip_get_name(impl_->archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name) impl_->firstIndexByName.emplace(AsciiUpper(name), static_cast<zip_uint64_t>(i));
  }
}

SubArchiveReader::~SubArchiveReader() = default;

StreamPtr SubArchiveReader::ExtractNamedEntry(std::string_view name) const {
  const auto found = impl_->firstIndexByName.find(AsciiUpper(name));
  if (found == impl_->firstIndexByName.end()) return std::make_unique<CMemoryStream>();
  return EmptyIfNothing(ReadEntry(impl_->archive.get(), found->second));
}

StreamPtr ExtractFirstMatching(const CMemoryStream& subArchive, std::string_view mask) {
  const std::string upperMask = AsciiUpper(mask);
  return ExtractFirst(subArchive,
                      [&](std::string_view name) { return CompareString(name, upperMask); });
}

StreamPtr ExtractFirstNamed(const CMemoryStream& subArchive, std::string_view name) {
  const std::string upperName = AsciiUpper(name);
  return ExtractFirst(subArchive, [&](std::string_view entry) { return entry == upperName; });
}

StreamPtr BuildSubArchive(const TMyZIP& archive, const MaskList& masks, MaskKind kind) {
  auto stream = std::make_unique<CMemoryStream>();
  archive.Extract(masks, stream.get(), kind);
  stream->SetPosition(0);
  return stream;
}

StreamPtr ExtractNamedEntry(const CMemoryStream& subArchive, std::string_view name) {
  return EmptyIfNothing(ExtractFirstNamed(subArchive, name));
}

StreamPtr ExtractPkgEntry(const TMyZIP& archive, const std::string& entryName) {
  const StreamPtr subArchive = BuildSubArchive(archive, {entryName}, MaskKind::Literal);
  return ExtractFirstMatching(*subArchive, "geometry/*.pkg");
}

StreamPtr CollectMtxEntries(const TMyZIP& archive) { return BuildSubArchive(archive, {"*.mtx"}); }

StreamPtr ExtractMtxEntry(const CMemoryStream& transformEntries, const std::string& name) {
  return ExtractNamedEntry(transformEntries, "geometry/" + name);
}

StreamPtr CollectEntriesContaining(const TMyZIP& archive, const std::string& text) {
  const std::string lowerText = AsciiLower(text);
  MaskList names;
  for (const TZipFileHeader& header : archive.FileHeaders())
    if (Contains(header.FileName, lowerText)) names.push_back(header.FileName);
  return BuildSubArchive(archive, names, MaskKind::Literal);
}
