#include "demo/ZipWriter.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/TemporaryDirectory.h"

std::vector<uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

void WriteZipFile(const std::string& path, const std::vector<ZipEntrySpec>& entries,
                  const std::string& comment) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create " + path);
  for (const ZipEntrySpec& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.Data.data(), entry.Data.size(), 0);
    const zip_int64_t index =
        zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_RAW);
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + entry.Name);
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             entry.Deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  if (!comment.empty())
    zip_set_archive_comment(archive, comment.c_str(), static_cast<zip_uint16_t>(comment.size()));
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path);
  }
}

std::vector<uint8_t> WriteZip(const std::vector<ZipEntrySpec>& entries, const std::string& comment) {
  const CTemporaryDirectory directory("karvelo-zip-");
  const std::string path = (directory.Path() / "archive.zip").string();
  WriteZipFile(path, entries, comment);
  return ReadBytesFile(path);
}

void WriteBytesFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadBytesFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
