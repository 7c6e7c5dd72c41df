#pragma once
// Reads untrusted bytes front to back without ever leaving them. A read past
// the end delivers 0xFF: the image readers take missing bytes as opaque white.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

class CByteCursor {
 public:
  explicit CByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t Next() { return position_ < bytes_.size() ? bytes_[position_++] : 0xFF; }
  // Little-endian.
  uint16_t NextU16() {
    const uint8_t low = Next();
    return static_cast<uint16_t>(low | Next() << 8);
  }
  void Skip(size_t n) { position_ += std::min(n, Remaining()); }
  // The next n bytes, fewer when the end comes first; the cursor moves past them.
  std::span<const uint8_t> Take(size_t n) {
    const std::span<const uint8_t> part = bytes_.subspan(position_, std::min(n, Remaining()));
    position_ += part.size();
    return part;
  }
  size_t Remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};
