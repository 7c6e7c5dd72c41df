#include <libdeflate.h>

#include <memory>

#include "archive/WholeInflate.h"

std::optional<std::vector<uint8_t>> InflateWhole(std::span<const uint8_t> data, uint64_t size) {
  const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
      decompressor(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!decompressor) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  size_t produced = 0;
  const libdeflate_result result = libdeflate_deflate_decompress_ex(
      decompressor.get(), data.data(), data.size(), bytes.data(), bytes.size(), nullptr, &produced);
  // Ending within the data with exactly the recorded size; a stream that
  // goes on past it shows as no room.
  if (result != LIBDEFLATE_SUCCESS || produced != bytes.size()) return std::nullopt;
  return bytes;
}
