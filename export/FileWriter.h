#pragma once
// Files written under temporary names beside the paths they are for, then
// put in place together. Nothing is ever written through a link: a link at
// a path is replaced, not followed. Until the set is placed its paths are
// untouched, and a set that goes without being placed (a write failed)
// removes every file it wrote.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "export/ByteSink.h"

// One file of a set, written in pieces. Write, Zeros and Close raise
// KarveloError naming the path it is for and the system's reason.
class FileWriter : public ByteSink {
 public:
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  ~FileWriter() override;

  using ByteSink::Write;
  void Write(std::span<const uint8_t> bytes) override;
  // Also when a write failed only in the closing flush.
  void Close();

 private:
  friend class StagedFiles;
  explicit FileWriter(std::string path);
  // Moves the closed file over its path.
  void Place();
  [[noreturn]] void Fail(int error);

  std::string path_;
  std::string temporary_;  // empty once placed
  std::FILE* file_ = nullptr;
};

class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // A new, empty file for `path`, in its folder. Raises KarveloError naming
  // `path` when none can be made there, or a folder is in its place.
  FileWriter& Add(const std::string& path);
  // Closes every file, then moves each over its path, in the order added.
  // Raises KarveloError naming the path that could not be placed; the files
  // moved before it stay (a move fails only when the folder changed since
  // the files were made in it, or where Windows finds the old file open in
  // another program).
  void Place();

 private:
  std::vector<std::unique_ptr<FileWriter>> files_;
};
