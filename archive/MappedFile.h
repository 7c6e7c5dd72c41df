#pragma once
// The bytes of a file, read-only, for as long as the object lives. The file
// is mapped into memory, so that only the pages a reader touches are loaded;
// where it cannot be mapped (a pipe, a special file) it is read whole.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class MappedFile {
 public:
  // Raises FileOpenError when the file cannot be opened or is a directory.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  void* mapping_ = nullptr;
  size_t mappedSize_ = 0;
  std::vector<uint8_t> copy_;  // the bytes of a file that could not be mapped
  std::span<const uint8_t> bytes_;
};
