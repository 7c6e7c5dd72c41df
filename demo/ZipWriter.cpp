/*
 * Builds ZIP archives from a list of entry specs, in memory or straight to a path, and moves whole
 * files between disk and byte vectors. The two archive functions differ only in how they construct
 * the ZipOutput; a shared helper then adds the entries in list order and closes it.
 */
#include "demo/ZipWriter.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "archive/ZipOutput.h"

namespace {

std::vector<uint8_t> Written(ZipOutput& archive, const std::vector<ZipEntrySpec>& entries,
                             const std::string& comment) {
  for (const ZipEntrySpec& entry : entries) archive.Add(entry.Name, entry.Data, entry.Deflate);
  // With an empty comment SetComment is not called at all.
  if (!comment.empty()) archive.SetComment(comment);
  return archive.Close();
}

}  // namespace

std::vector<uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

void WriteZipFile(const std::string& path, const std::vector<ZipEntrySpec>& entries,
                  const std::string& comment) {
  ZipOutput archive(path);
  // The returned bytes are dropped: the result wanted here is the file at the path.
  Written(archive, entries, comment);
}

std::vector<uint8_t> WriteZip(const std::vector<ZipEntrySpec>& entries, const std::string& comment) {
  ZipOutput archive;
  return Written(archive, entries, comment);
}

void WriteBytesFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadBytesFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  // Stream buffer iterators take raw characters, so whitespace bytes are kept; an empty file gives
  // an empty vector.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
