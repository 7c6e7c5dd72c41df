/*
 * Reads clipped ranges from a file stream or from shared memory; ReadRange builds on the ReadAt of
 * either, which reports how many bytes arrived.
 */
#include "archive/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/Errors.h"

std::vector<uint8_t> ByteSource::ReadRange(uint64_t offset, uint64_t n) {
  if (offset >= Size()) return {};
  const uint64_t count = std::min(n, Size() - offset);
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  // Drops the zeroed tail when fewer bytes arrived than were asked for.
  bytes.resize(ReadAt(offset, bytes.data(), bytes.size()));
  return bytes;
}

FileSource::FileSource(const std::string& path) {
  std::error_code error;
  // Opening a directory as a stream can succeed on some platforms, so it is refused first.
  if (std::filesystem::is_directory(path, error)) throw FileOpenError(path);
  file_.open(path, std::ios::binary);
  if (!file_) throw FileOpenError(path);
  file_.seekg(0, std::ios::end);
  const auto end = file_.tellg();
  // tellg gives -1 on failure, which counts as empty.
  size_ = end > 0 ? static_cast<uint64_t>(end) : 0;
}

size_t FileSource::ReadAt(uint64_t offset, void* buffer, size_t n) {
  if (offset >= size_ || n == 0) return 0;
  // An earlier short read leaves fail bits that would make seekg fail.
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(offset));
  file_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(std::min<uint64_t>(n, size_ - offset)));
  return static_cast<size_t>(std::max<std::streamsize>(file_.gcount(), 0));
}

size_t MemorySource::ReadAt(uint64_t offset, void* buffer, size_t n) {
  if (offset >= bytes_->size()) return 0;
  const size_t count = static_cast<size_t>(std::min<uint64_t>(n, bytes_->size() - offset));
  if (count > 0) std::memcpy(buffer, bytes_->data() + offset, count);
  return count;
}
