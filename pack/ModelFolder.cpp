/*
 * Serves the glTF library's requests for side files from the model's own folder and nowhere else.
 * The library calls ReadSideFile through the callbacks, which passes to Read; Read has Resolved
 * check the name and turn it into a path before the disk is read. Refusal and WhyNotRead use the
 * same check to explain a failure without reading. All files read through one object draw on the
 * same byte budget.
 */
#include "pack/ModelFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// "file:", "http:" and the like, and a drive letter ("C:").
bool HasScheme(const std::string& name) {
  const size_t colon = name.find(':');
  if (colon == std::string::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(name[0])))
    return false;
  return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

bool HasControlCharacter(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Whether `path` is `folder` or lies below it, compared name by name.
bool Inside(const fs::path& path, const fs::path& folder) {
  // Whole names are compared, so /cars/abc is not inside /cars/ab. A path shorter than the folder
  // stops early and fails.
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
         folder.end();
}

// The URI as the glTF library decodes it before it asks for the file: "%XX"
// as that byte, "+" as a space.
std::string Decoded(const std::string& uri) {
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
  };
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '+') {
      out += ' ';
    } else if (uri[i] == '%' && i + 2 < uri.size()) {
      // "%41" gives 4 << 4 | 1 = 65, an "A". A character that is no hex digit counts as 0, and a
      // "%" with fewer than two characters after it is kept.
      out += static_cast<char>(hex(uri[i + 1]) << 4 | hex(uri[i + 2]));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

// Every name counts as found, so that the read says why a file is refused
// and the library tries no other folder.
bool AnyFile(const std::string&, void*) { return true; }
std::string SameName(const std::string& name, void*) { return name; }
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}

}  // namespace

ModelFolder::ModelFolder(const std::string& gltfPath, uint64_t maxBytes) : bytesLeft_(maxBytes) {
  const fs::path parent = fs::path(gltfPath).parent_path();
  std::error_code error;
  // Made canonical so that it compares with the resolved paths. On failure folder_ stays empty and
  // Resolved refuses every name.
  const fs::path folder = fs::canonical(parent.empty() ? fs::path(".") : parent, error);
  if (!error) folder_ = folder;
}

tinygltf::FsCallbacks ModelFolder::Callbacks() {
  // The callbacks carry a bare pointer to this object, which must stay in place and alive while
  // they are in use.
  return {AnyFile, SameName, ReadSideFile, NoWrite, this};
}

std::optional<std::string> ModelFolder::Refusal(const std::string& name) const {
  std::string refusal;
  Resolved(name, refusal);
  if (refusal.empty()) return std::nullopt;
  return refusal;
}

std::string ModelFolder::WhyNotRead(const std::string& uri) const {
  return Refusal(Decoded(uri)).value_or("is missing or empty");
}

std::optional<fs::path> ModelFolder::Resolved(const std::string& name, std::string& refusal) const {
  if (!folder_) {
    refusal = "is not read from a glTF file held in memory";
    return std::nullopt;
  }
  if (HasControlCharacter(name)) {
    refusal = "holds a control character";
    return std::nullopt;
  }
  const fs::path relative(name);
  // The leading backslash is tested by hand, since only Windows takes it as a separator.
  if (HasScheme(name) || relative.has_root_name() || relative.has_root_directory() ||
      name[0] == '\\') {
    refusal =
        "is outside the model's folder: an absolute path or URI, where only names relative to it "
        "are read";
    return std::nullopt;
  }
  std::error_code error;
  // Resolves links and ".." but lets the file itself be missing, so that Read reports that. The
  // check must follow: from /cars/a, "../x.png" becomes /cars/x.png and is refused.
  fs::path resolved = fs::weakly_canonical(*folder_ / relative, error);
  if (error) {
    refusal = "cannot be resolved: " + error.message();
    return std::nullopt;
  }
  if (!Inside(resolved, *folder_)) {
    refusal = "is outside the model's folder";
    return std::nullopt;
  }
  return resolved;
}

// Gives nullopt on success and the reason on failure.
std::optional<std::string> ModelFolder::Read(const std::string& name,
                                             std::vector<unsigned char>& out) {
  std::string refusal;
  const std::optional<fs::path> path = Resolved(name, refusal);
  if (!path) return refusal;
  std::error_code error;
  if (!fs::is_regular_file(*path, error)) return std::string("was not found in the model's folder");
  const uintmax_t size = fs::file_size(*path, error);
  std::ifstream file(*path, std::ios::binary);
  if (error || !file) return std::string("cannot be opened");
  if (size > bytesLeft_)
    return "has " + std::to_string(size) +
           " bytes, more than are left of what a glTF file may read in all";
  // Spent before the read, so a failed read still counts. With 100 bytes left, a file of 60 leaves
  // 40 and a following one of 50 is refused.
  bytesLeft_ -= size;
  out.resize(static_cast<size_t>(size));
  if (!file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size)))
    return std::string("cannot be read");
  return std::nullopt;
}

bool ModelFolder::ReadSideFile(std::vector<unsigned char>* out, std::string* err,
                               const std::string& name, void* self) {
  auto& folder = *static_cast<ModelFolder*>(self);
  const std::optional<std::string> failure = folder.Read(name, *out);
  if (!failure) return true;
  // Kept with the name in front, while the library's `err` gets the reason alone.
  folder.lastFailure_ = "\"" + name + "\" " + *failure;
  if (err) *err = *failure;
  return false;
}
