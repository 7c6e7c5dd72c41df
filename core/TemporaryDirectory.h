#pragma once
// A new, empty directory under the system's temporary directory, for files
// written only to be read back. Creating a directory fails when the name is
// taken, on every system, so no other process can share it.

#include <filesystem>
#include <string>

// Named PREFIX and a random suffix. Throws std::filesystem::filesystem_error
// when none can be made.
std::filesystem::path MakeTemporaryDirectory(const std::string& prefix);

// The directory and what is in it, removed when this goes.
class CTemporaryDirectory {
 public:
  explicit CTemporaryDirectory(const std::string& prefix) : path_(MakeTemporaryDirectory(prefix)) {}
  ~CTemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  CTemporaryDirectory(const CTemporaryDirectory&) = delete;
  CTemporaryDirectory& operator=(const CTemporaryDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
