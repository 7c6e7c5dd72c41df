#pragma once
// A directory of its own for one test, removed afterwards.

#include <filesystem>
#include <string>

#include "core/TemporaryDirectory.h"

class TempDir {
 public:
  TempDir() : directory_("karvelo-test-") {}

  const std::filesystem::path& Path() const { return directory_.Path(); }
  std::string File(const std::string& name) const { return (Path() / name).string(); }

 private:
  CTemporaryDirectory directory_;
};
