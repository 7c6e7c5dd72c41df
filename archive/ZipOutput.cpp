/*
 * Wraps libzip handles so that entries can be copied from an opened archive or added from memory,
 * then written out together. Add and Copy only register sources with the archive; the data is read
 * when Close runs, so the added bytes and any base archive must last until then. An archive in
 * memory goes into a buffer source that is read back after the close. Failures become exceptions
 * carrying the archive's own error text.
 */
#include "archive/ZipOutput.h"

#include <zip.h>

#include "core/Errors.h"

namespace {

zip_t* Open(const std::string& path, int flags) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), flags, &error);
  if (!archive) {
    // With no archive to ask, the reason is rebuilt from the bare code. The text belongs to the
    // error object, so it is copied before that is released.
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    const std::string text = zip_error_strerror(&reason);
    zip_error_fini(&reason);
    throw KarveloError("cannot open \"" + path + "\": " + text);
  }
  return archive;
}

[[noreturn]] void Fail(zip_t* archive, const std::string& what) {
  throw KarveloError(what + ": " + zip_strerror(archive));
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

ZipInput::ZipInput(const std::string& path) : path_(path), archive_(Open(path, ZIP_RDONLY)) {}

// Opened for reading only, so there is nothing to write back.
ZipInput::~ZipInput() { zip_discard(archive_); }

uint64_t ZipInput::Count() const {
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  return count < 0 ? 0 : static_cast<uint64_t>(count);
}

std::string ZipInput::Name(uint64_t index) const {
  const char* name = zip_get_name(archive_, index, ZIP_FL_ENC_RAW);
  if (!name) Fail(archive_, "cannot read " + Quoted(path_));
  return name;
}

ZipOutput::ZipOutput(const std::string& path)
    : path_(path), archive_(Open(path, ZIP_CREATE | ZIP_TRUNCATE)) {}

ZipOutput::ZipOutput() {
  zip_error_t error;
  zip_error_init(&error);
  memory_ = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!memory_) throw KarveloError(std::string("cannot make an archive: ") + zip_error_strerror(&error));
  // Kept past the archive's close, which writes into it.
  zip_source_keep(memory_);
  archive_ = zip_open_from_source(memory_, ZIP_TRUNCATE, &error);
  if (!archive_) {
    // The destructor does not run when a constructor throws, so the source is released here.
    zip_source_free(memory_);
    throw KarveloError(std::string("cannot make an archive: ") + zip_error_strerror(&error));
  }
}

ZipOutput::~ZipOutput() {
  // Still set only when Close did not succeed. The archive goes first, then this object's own
  // reference to the buffer.
  if (archive_) zip_discard(archive_);
  if (memory_) zip_source_free(memory_);
}

void ZipOutput::Add(const std::string& name, std::span<const uint8_t> bytes, bool deflate) {
  // The final 0 leaves the bytes with the caller: libzip neither copies nor frees them.
  zip_source_t* source = zip_source_buffer(archive_, bytes.data(), bytes.size(), 0);
  if (!source) Fail("cannot add " + Quoted(name));
  const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_RAW);
  if (index < 0) {
    // A successful add hands the source to the archive; after a failed one it is still ours to
    // free.
    zip_source_free(source);
    Fail("cannot add " + Quoted(name));
  }
  if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index),
                               deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) < 0)
    Fail("cannot compress " + Quoted(name));
}

void ZipOutput::Copy(const ZipInput& base, uint64_t index) {
  const std::string name = base.Name(index);
  zip_stat_t stat;
  // The stored method is needed below, so an entry that does not give one is refused. The error is
  // read from the base, where the call failed.
  if (zip_stat_index(base.archive_, index, ZIP_FL_ENC_RAW, &stat) < 0 ||
      !(stat.valid & ZIP_STAT_COMP_METHOD))
    ::Fail(base.archive_, "cannot read " + Quoted(name));
  // Takes the compressed bytes from offset 0 to the end (-1).
  zip_source_t* source = zip_source_zip(archive_, base.archive_, index, ZIP_FL_COMPRESSED, 0, -1);
  if (!source) Fail("cannot copy " + Quoted(name));
  const zip_int64_t added = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_RAW);
  if (added < 0) {
    zip_source_free(source);
    Fail("cannot copy " + Quoted(name));
  }
  const auto at = static_cast<zip_uint64_t>(added);
  if (zip_set_file_compression(archive_, at, stat.comp_method, 0) < 0) Fail("cannot copy " + Quoted(name));
  if (stat.valid & ZIP_STAT_MTIME) zip_file_set_mtime(archive_, at, stat.mtime, 0);
}

void ZipOutput::SetComment(const std::string& comment) {
  if (zip_set_archive_comment(archive_, comment.c_str(), static_cast<zip_uint16_t>(comment.size())) < 0)
    Fail("cannot comment the archive");
}

std::vector<uint8_t> ZipOutput::Close() {
  if (zip_close(archive_) < 0) Fail(memory_ ? "cannot make an archive" : "cannot write " + Quoted(path_));
  // A successful close has freed the archive, so the destructor must not discard it again. After a
  // failure the pointer stays, for the error text and the discard.
  archive_ = nullptr;
  if (!memory_) return {};
  zip_stat_t stat;
  if (zip_source_stat(memory_, &stat) < 0 || zip_source_open(memory_) < 0)
    throw KarveloError("cannot read the archive made");
  // Sized from the finished archive so that one read takes it all; any other count is a failure.
  std::vector<uint8_t> bytes(stat.size);
  const zip_int64_t read = zip_source_read(memory_, bytes.data(), bytes.size());
  zip_source_close(memory_);
  if (read != static_cast<zip_int64_t>(bytes.size())) throw KarveloError("cannot read the archive made");
  return bytes;
}

void ZipOutput::Fail(const std::string& what) const { ::Fail(archive_, what); }
