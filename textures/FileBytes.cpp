/*
 * Reads files in chunks up to a byte limit and writes them in one go, turning write errors into a
 * text for the user.
 */
#include "textures/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, uint64_t maxBytes) {
  const FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  constexpr size_t kChunk = 64 * 1024;
  std::vector<uint8_t> bytes;
  while (bytes.size() < maxBytes) {
    const size_t start = bytes.size();
    // With a limit of 100000 bytes the loop asks for 65536, then 34464.
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(kChunk, maxBytes - start));
    bytes.resize(start + wanted);
    const size_t got = std::fread(bytes.data() + start, 1, wanted, file.get());
    bytes.resize(start + got);
    if (got < wanted) break;
  }
  return bytes;
}

std::optional<std::string> WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return WriteErrorText(path, std::strerror(errno));
  int error = 0;
  // An error code of 0 would pass for success below, so EIO stands in when errno is not set.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    error = errno != 0 ? errno : EIO;
  // Closing flushes buffered bytes and can itself fail; an earlier write error is kept.
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error != 0) return WriteErrorText(path, std::strerror(error));
  return std::nullopt;
}

std::string WriteErrorText(const std::string& path, const std::string& reason) {
  return "Cannot write file \"" + path + "\": " + reason;
}
