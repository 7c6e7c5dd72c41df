#include "export/FileWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/Errors.h"

FileWriter::FileWriter(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "wb")) {
  if (file_) return;
  // Windows' C library calls a directory in the way a denied permission.
  const int error = errno;
  std::error_code ignored;
  Fail(error == EACCES && std::filesystem::is_directory(path, ignored) ? EISDIR : error);
}

void FileWriter::Write(std::span<const uint8_t> bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
    Fail(errno != 0 ? errno : EIO);
}

void FileWriter::Write(const std::string& text) {
  Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void FileWriter::Zeros(size_t count) {
  static constexpr std::array<uint8_t, 4> kZeros{};
  for (; count > 0; count -= std::min(count, kZeros.size()))
    Write(std::span(kZeros).first(std::min(count, kZeros.size())));
}

void FileWriter::Close() {
  if (std::fclose(file_.release()) != 0) Fail(errno);
}

void FileWriter::Fail(int error) {
  file_.reset();
  throw KarveloError(WriteErrorText(path_, std::strerror(error)));
}

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  FileWriter file(path);
  file.Write(bytes);
  file.Close();
}
