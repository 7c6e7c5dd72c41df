#pragma once
// ZIP archives for the demo vehicle and test fixtures, through
// archive/ZipOutput.h.

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntrySpec {
  std::string Name;
  std::vector<uint8_t> Data;
  bool Deflate = true;
};

std::vector<uint8_t> BytesOf(const std::string& text);

// The archive's bytes; entries in the given order.
std::vector<uint8_t> WriteZip(const std::vector<ZipEntrySpec>& entries,
                              const std::string& comment = "");
void WriteZipFile(const std::string& path, const std::vector<ZipEntrySpec>& entries,
                  const std::string& comment = "");
void WriteBytesFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytesFile(const std::string& path);
