#pragma once
// Bytes that readers can open by path without a file on disk: an anonymous
// memory file, named through /proc/self/fd.

#include <cstdint>
#include <span>
#include <string>

class MemoryFile {
 public:
  explicit MemoryFile(std::span<const uint8_t> bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};
