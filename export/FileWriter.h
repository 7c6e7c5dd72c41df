#pragma once
// A file written in pieces, with the system's reason when that fails.

#include <cstdint>
#include <span>
#include <string>

#include "textures/FileBytes.h"

class FileWriter {
 public:
  // Creates or replaces the file. Raises KarveloError naming the path and
  // the reason when it cannot be opened, and so do Write and Close.
  explicit FileWriter(const std::string& path);
  void Write(std::span<const uint8_t> bytes);
  void Write(const std::string& text);
  void Zeros(size_t count);
  // Also when a write failed only in the closing flush.
  void Close();

 private:
  [[noreturn]] void Fail(int error);

  std::string path_;
  FilePtr file_;
};

// The whole file at once.
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);
