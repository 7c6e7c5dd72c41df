/*
 * Reduces text and runs of zeros to the one byte-span Write that each sink implements.
 */
#include "export/ByteSink.h"

#include <algorithm>
#include <array>

void ByteSink::Write(const std::string& text) {
  Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void ByteSink::Zeros(size_t count) {
  static constexpr std::array<uint8_t, 4> kZeros{};
  // Ten zeros go out as 4, 4 and 2.
  for (; count > 0; count -= std::min(count, kZeros.size()))
    Write(std::span(kZeros).first(std::min(count, kZeros.size())));
}

void MemorySink::Write(std::span<const uint8_t> bytes) { Bytes.insert(Bytes.end(), bytes.begin(), bytes.end()); }
