#pragma once
// Random access to the bytes of an archive, in a file or in memory. Reads
// never go past the end: they deliver what is there.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads up to n bytes at offset; returns how many arrived.
  virtual size_t ReadAt(uint64_t offset, void* buffer, size_t n) = 0;

  // The bytes [offset, offset + n) clipped to the source's end.
  std::vector<uint8_t> ReadRange(uint64_t offset, uint64_t n);
};

class FileSource : public ByteSource {
 public:
  // Raises FileOpenError when the file cannot be opened.
  explicit FileSource(const std::string& path);
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, void* buffer, size_t n) override;

 private:
  std::ifstream file_;
  uint64_t size_ = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::shared_ptr<const std::vector<uint8_t>> bytes)
      : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_->size(); }
  size_t ReadAt(uint64_t offset, void* buffer, size_t n) override;

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};
