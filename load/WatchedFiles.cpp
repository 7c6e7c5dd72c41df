/*
 * Collects the paths a model is built from and records size and change time for each one found on
 * disk. FilesOfModel gives a list that StampsOf can take, and two stamp maps can then be compared.
 * Nothing is kept between calls, so each call looks at the disk afresh.
 */
#include "load/WatchedFiles.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Text.h"

namespace fs = std::filesystem;

namespace {

// "%20" and the like as the bytes they stand for.
std::string DecodedUri(const std::string& uri) {
  std::string decoded;
  for (size_t i = 0; i < uri.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" or a "%zz" is copied unchanged and
    // stoi sees only hex digits.
    if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
      // In "a%20b", "20" gives 32, a blank; the skip of two then lands the loop on "b".
      decoded += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += uri[i];
    }
  }
  return decoded;
}

// The files named by the "uri" of each element of `array`, embedded data left out.
void AddNamedFiles(const nlohmann::json& gltf, const char* array, const fs::path& folder,
                   std::vector<std::string>& files) {
  const auto elements = gltf.find(array);
  if (elements == gltf.end() || !elements->is_array()) return;
  for (const nlohmann::json& element : *elements) {
    if (!element.is_object()) continue;
    const auto uri = element.find("uri");
    if (uri == element.end() || !uri->is_string()) continue;
    const std::string text = uri->get<std::string>();
    if (!text.starts_with("data:")) files.push_back((folder / DecodedUri(text)).string());
  }
}

// A file whose size or time can't be read gets no entry, so its removal shows as a missing key.
void Stamp(const fs::path& file, FileStamps& stamps) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  if (error) return;
  const auto changed = fs::last_write_time(file, error);
  if (error) return;
  stamps[file.string()] = {size, changed.time_since_epoch().count()};
}

}  // namespace

std::vector<std::string> FilesOfModel(const std::string& path) {
  std::vector<std::string> files{path};
  if (AsciiLower(fs::path(path).extension().string()) != ".gltf") return files;
  std::ifstream in(path, std::ios::binary);
  // With exceptions off, malformed text gives a discarded value, which fails the object test
  // below.
  const nlohmann::json gltf = nlohmann::json::parse(in, nullptr, false);
  if (!gltf.is_object()) return files;
  const fs::path folder = fs::path(path).parent_path();
  AddNamedFiles(gltf, "buffers", folder, files);
  AddNamedFiles(gltf, "images", folder, files);
  return files;
}

FileStamps StampsOf(const std::vector<std::string>& files, const std::string& directory) {
  FileStamps stamps;
  for (const std::string& file : files) Stamp(file, stamps);
  if (directory.empty()) return stamps;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    // Kept apart from the loop's own error, so one unreadable entry doesn't end the listing.
    std::error_code ignored;
    if (it->is_regular_file(ignored)) Stamp(it->path(), stamps);
  }
  return stamps;
}
