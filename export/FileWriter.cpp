#include "export/FileWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/Errors.h"
#include "core/NewFile.h"
#include "textures/FileBytes.h"

namespace {

namespace fs = std::filesystem;

// A short name, so that it fits wherever the file's own name fits, and one
// that no export leaves behind: a file of that name is a crashed export's.
std::string TemporaryName() {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> digit(0, sizeof kDigits - 2);
  std::string name = ".karvelo-";
  for (int i = 0; i < 10; ++i) name += kDigits[digit(random)];
  return name + ".tmp";
}

}  // namespace

FileWriter::FileWriter(std::string path) : path_(std::move(path)) {
  std::error_code unknown;
  // A folder is not replaced: rename would refuse it after every other file moved.
  if (fs::is_directory(fs::symlink_status(path_, unknown))) Fail(EISDIR);
  const fs::path folder = fs::path(path_).parent_path();
  // Refused now, not when the files before it have been moved in place.
  if (FileNameLength(fs::path(path_).filename().string()) > LongestFileName(folder.string()))
    Fail(ENAMETOOLONG);
  for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
    temporary_ = (folder / TemporaryName()).string();
    file_ = CreateNewFile(temporary_);
    if (!file_ && errno != EEXIST) break;
  }
  if (!file_) {
    const int error = errno;
    temporary_.clear();
    Fail(error);
  }
}

FileWriter::~FileWriter() {
  if (file_) std::fclose(file_);
  std::error_code ignored;
  if (!temporary_.empty()) fs::remove(temporary_, ignored);
}

void FileWriter::Write(std::span<const uint8_t> bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    Fail(errno != 0 ? errno : EIO);
}

void FileWriter::Close() {
  if (!file_) return;
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) Fail(errno);
}

void FileWriter::Place() {
  Close();
  if (const int error = MoveOver(temporary_, path_)) Fail(error);
  temporary_.clear();
}

void FileWriter::Fail(int error) {
  throw KarveloError(WriteErrorText(path_, std::strerror(error)));
}

FileWriter& StagedFiles::Add(const std::string& path) {
  files_.push_back(std::unique_ptr<FileWriter>(new FileWriter(path)));
  return *files_.back();
}

void StagedFiles::Place() {
  for (const std::unique_ptr<FileWriter>& file : files_) file->Close();
  for (const std::unique_ptr<FileWriter>& file : files_) file->Place();
}
