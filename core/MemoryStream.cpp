/*
 * Moves bytes between callers and one buffer at a shared position: reads stop at its end, writes
 * extend it.
 */
#include "core/MemoryStream.h"

#include <algorithm>
#include <cstring>

size_t CMemoryStream::Read(void* buffer, size_t n) {
  const size_t count = std::min(n, Remaining());
  if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

void CMemoryStream::Write(const void* data, size_t n) {
  if (n == 0) return;
  // A position beyond the end leaves a gap, which resize fills with zeros.
  if (position_ + n > bytes_.size()) bytes_.resize(position_ + n);
  std::memcpy(bytes_.data() + position_, data, n);
  position_ += n;
}
