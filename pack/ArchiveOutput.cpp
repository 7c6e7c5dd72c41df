#include "pack/ArchiveOutput.h"

#include <zip.h>

#include <map>
#include <memory>

#include "core/Text.h"

namespace {

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

ZipPtr Open(const std::string& path, int flags) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), flags, &error);
  if (!archive) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    const std::string text = zip_error_strerror(&reason);
    zip_error_fini(&reason);
    throw PackError("cannot open \"" + path + "\": " + text);
  }
  return ZipPtr(archive);
}

[[noreturn]] void Fail(zip_t* archive, const std::string& what) {
  throw PackError(what + ": " + zip_strerror(archive));
}

void AddDeflated(zip_t* archive, const PackEntry& entry) {
  zip_source_t* source = zip_source_buffer(archive, entry.Bytes.data(), entry.Bytes.size(), 0);
  if (!source) Fail(archive, "cannot add \"" + entry.Name + "\"");
  const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_RAW);
  if (index < 0) {
    zip_source_free(source);
    Fail(archive, "cannot add \"" + entry.Name + "\"");
  }
  if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) < 0)
    Fail(archive, "cannot compress \"" + entry.Name + "\"");
}

// The base's entry as it is stored: its compressed bytes, method, CRC and
// time. A new entry is deflated unless told its method, and libzip would
// inflate a stored entry's bytes to deflate them again.
void AddCopied(zip_t* archive, zip_t* base, zip_uint64_t index, const char* name) {
  zip_stat_t stat;
  if (zip_stat_index(base, index, ZIP_FL_ENC_RAW, &stat) < 0 || !(stat.valid & ZIP_STAT_COMP_METHOD))
    Fail(base, std::string("cannot read \"") + name + "\"");
  zip_source_t* source = zip_source_zip(archive, base, index, ZIP_FL_COMPRESSED, 0, -1);
  if (!source) Fail(archive, std::string("cannot copy \"") + name + "\"");
  const zip_int64_t added = zip_file_add(archive, name, source, ZIP_FL_ENC_RAW);
  if (added < 0) {
    zip_source_free(source);
    Fail(archive, std::string("cannot copy \"") + name + "\"");
  }
  const auto at = static_cast<zip_uint64_t>(added);
  if (zip_set_file_compression(archive, at, stat.comp_method, 0) < 0)
    Fail(archive, std::string("cannot copy \"") + name + "\"");
  if (stat.valid & ZIP_STAT_MTIME) zip_file_set_mtime(archive, at, stat.mtime, 0);
}

// The base's entries in their order, each replaced by the entry of the same
// name when there is one, then the other entries.
void AddEntries(zip_t* archive, const std::vector<PackEntry>& entries, zip_t* base,
                const std::string& basePath) {
  std::map<std::string, const PackEntry*> replacing;
  for (const PackEntry& entry : entries) replacing.emplace(AsciiLower(entry.Name), &entry);
  if (base) {
    const zip_int64_t count = zip_get_num_entries(base, 0);
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
      const char* name = zip_get_name(base, i, ZIP_FL_ENC_RAW);
      if (!name) Fail(base, "cannot read \"" + basePath + "\"");
      const auto found = replacing.find(AsciiLower(name));
      if (found == replacing.end()) {
        AddCopied(archive, base, i, name);
      } else if (found->second) {
        if (!found->second->Removed) AddDeflated(archive, *found->second);
        found->second = nullptr;  // written
      }
    }
  }
  for (const PackEntry& entry : entries) {
    const auto found = replacing.find(AsciiLower(entry.Name));
    if (found->second != &entry || entry.Removed) continue;
    AddDeflated(archive, entry);
    found->second = nullptr;
  }
}

}  // namespace

void WritePackedArchive(const std::string& path, const std::vector<PackEntry>& entries,
                        const std::string& basePath) {
  ZipPtr base = basePath.empty() ? nullptr : Open(basePath, ZIP_RDONLY);
  ZipPtr archive = Open(path, ZIP_CREATE | ZIP_TRUNCATE);
  AddEntries(archive.get(), entries, base.get(), basePath);
  if (zip_close(archive.get()) < 0) Fail(archive.get(), "cannot write \"" + path + "\"");
  archive.release();
}

std::vector<uint8_t> PackedArchiveBytes(const std::vector<PackEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!source) throw PackError(std::string("cannot make an archive: ") + zip_error_strerror(&error));
  // Kept past the archive's close, which writes into it.
  zip_source_keep(source);
  const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> owned(source, zip_source_free);
  ZipPtr archive(zip_open_from_source(source, ZIP_TRUNCATE, &error));
  if (!archive) throw PackError(std::string("cannot make an archive: ") + zip_error_strerror(&error));
  AddEntries(archive.get(), entries, nullptr, "");
  if (zip_close(archive.get()) < 0) Fail(archive.get(), "cannot make an archive");
  archive.release();
  zip_stat_t stat;
  if (zip_source_stat(source, &stat) < 0 || zip_source_open(source) < 0)
    throw PackError("cannot read the archive made");
  std::vector<uint8_t> bytes(stat.size);
  const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (read != static_cast<zip_int64_t>(bytes.size())) throw PackError("cannot read the archive made");
  return bytes;
}

