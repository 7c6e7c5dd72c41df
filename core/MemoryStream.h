#pragma once
// A byte stream held in memory: what comes out of an archive, and what the
// file-format writers produce. Reads report how many bytes they delivered.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CMemoryStream {
 public:
  CMemoryStream() = default;
  explicit CMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // Copies up to n bytes from the position on; returns how many arrived.
  size_t Read(void* buffer, size_t n);
  // True only when all n bytes arrived; a short read still consumes what was there.
  bool ReadExact(void* buffer, size_t n) { return Read(buffer, n) == n; }
  // Writes at the position, growing the stream as needed.
  void Write(const void* data, size_t n);
  void Write(std::span<const uint8_t> data) { Write(data.data(), data.size()); }
  void WriteString(const std::string& text) { Write(text.data(), text.size()); }

  template <class T>
  bool ReadValue(T& value) {
    return ReadExact(&value, sizeof(T));
  }
  template <class T>
  void WriteValue(const T& value) {
    Write(&value, sizeof(T));
  }

  size_t Size() const { return bytes_.size(); }
  size_t Position() const { return position_; }
  void SetPosition(size_t position) { position_ = position; }
  size_t Remaining() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() { position_ = 0; return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

using StreamPtr = std::unique_ptr<CMemoryStream>;
