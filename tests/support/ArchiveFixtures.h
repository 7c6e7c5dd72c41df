#pragma once
// Small archives for tests, written by libzip or by the standard zip tool.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "demo/ZipWriter.h"

inline std::shared_ptr<const std::vector<uint8_t>> Shared(std::vector<uint8_t> bytes) {
  return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

inline std::vector<std::string> NamesOf(const TMyZIP& archive) {
  std::vector<std::string> names;
  for (const TZipFileHeader& header : archive.FileHeaders()) names.push_back(header.FileName);
  return names;
}

inline std::vector<std::string> NamesOf(const SubArchive& subArchive) {
  std::vector<std::string> names;
  for (const size_t i : subArchive.Entries())
    names.push_back(subArchive.Archive().FileHeaders()[i].FileName);
  return names;
}

inline std::string TextOf(const CMemoryStream& stream) {
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// Runs the zip tool in `dir` with `arguments`; the files named there must exist.
inline int RunZipTool(const std::filesystem::path& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir.string() + "' && zip -q " + arguments + " 2>/dev/null";
  return std::system(command.c_str());
}

inline void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
