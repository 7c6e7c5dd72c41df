#pragma once
// Whole-file reads and writes for the image readers and writers.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// At most maxBytes from the start of the file; nothing when it cannot be opened.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, uint64_t maxBytes);

// Creates or replaces the file. On failure, a text naming the path and the
// system's reason.
[[nodiscard]] std::optional<std::string> WriteFileBytes(const std::string& path,
                                                        std::span<const uint8_t> bytes);

// The text every image writer reports a failure with.
std::string WriteErrorText(const std::string& path, const std::string& reason);
