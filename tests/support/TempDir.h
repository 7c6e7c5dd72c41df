/*
 * Ties a directory's life to an object's: paths taken from it hold only while that object lives.
 */
#pragma once
// A directory of its own for one test, removed afterwards.

#include <filesystem>
#include <string>

#include "core/TemporaryDirectory.h"

class TempDir {
 public:
  TempDir() : path_(MakeTemporaryDirectory("karvelo-test-")) {}
  ~TempDir() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would delete the directory still in use by the other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};
