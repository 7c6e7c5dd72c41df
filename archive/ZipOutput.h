#pragma once
// ZIP archives written with libzip, to a file or into memory. A file is
// written beside its path under a temporary name and renamed over it when
// all went well, so a failed write leaves no half-written archive and the
// old file untouched. Every failure raises KarveloError with libzip's reason.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct zip;

// An archive read with libzip, for entries copied as they are stored.
class ZipInput {
 public:
  explicit ZipInput(const std::string& path);
  ZipInput(const ZipInput&) = delete;
  ZipInput& operator=(const ZipInput&) = delete;
  ~ZipInput();

  uint64_t Count() const;
  // The entry's name as stored, in no character set.
  std::string Name(uint64_t index) const;

 private:
  friend class ZipOutput;
  std::string path_;
  zip* archive_;
};

class ZipOutput {
 public:
  // An archive for `path`, which Close replaces.
  explicit ZipOutput(const std::string& path);
  // An archive in memory, whose bytes Close returns.
  ZipOutput();
  ZipOutput(const ZipOutput&) = delete;
  ZipOutput& operator=(const ZipOutput&) = delete;
  // Discards an archive that was not closed.
  ~ZipOutput();

  // `bytes` under `name` as it stands, deflated or stored; the bytes are
  // read at Close and must stay until then.
  void Add(const std::string& name, std::span<const uint8_t> bytes, bool deflate = true);
  // The base's entry as it is stored there: its compressed bytes, method,
  // CRC and time. A new entry is deflated unless told its method, and libzip
  // would inflate a stored entry's bytes to deflate them again.
  void Copy(const ZipInput& base, uint64_t index);
  void SetComment(const std::string& comment);
  // Writes the archive: to its path, or into the bytes returned.
  std::vector<uint8_t> Close();

 private:
  [[noreturn]] void Fail(const std::string& what) const;

  std::string path_;  // empty in memory
  struct zip_source* memory_ = nullptr;
  zip* archive_ = nullptr;
};
