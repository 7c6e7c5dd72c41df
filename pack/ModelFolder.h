#pragma once
// The folder a glTF file lies in: the only place its buffers and pictures are
// read from. A name that would leave it (an absolute path, a URI other than
// data:, a climb with "..", a link that leads out) is refused with the
// reason, and the working folder is never tried in its place.

#include <tiny_gltf.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class ModelFolder {
 public:
  // No folder: a file held in memory, whose side files are never read.
  ModelFolder() = default;
  // The folder of the glTF file at `gltfPath`, from which at most `maxBytes`
  // are read in all, however often the file names the same side file.
  ModelFolder(const std::string& gltfPath, uint64_t maxBytes);

  // Callbacks through which the glTF library reads side files from this
  // folder; the folder must outlive the load they are given to.
  tinygltf::FsCallbacks Callbacks();

  // Why the side file `name` (its URI, percent-escapes decoded) is not read,
  // as words that follow its name ("is outside the model's folder"); nothing
  // when it lies inside the folder.
  std::optional<std::string> Refusal(const std::string& name) const;

  // Why the side file of URI `uri` was not read: the refusal, or that it is
  // missing or empty.
  std::string WhyNotRead(const std::string& uri) const;

  // The last side file that could not be read and why, as "\"NAME\" REASON";
  // empty when none failed.
  const std::string& LastFailure() const { return lastFailure_; }

 private:
  static bool ReadSideFile(std::vector<unsigned char>* out, std::string* err,
                           const std::string& name, void* self);
  std::optional<std::string> Read(const std::string& name, std::vector<unsigned char>& out);
  std::optional<std::filesystem::path> Resolved(const std::string& name,
                                                std::string& refusal) const;

  std::optional<std::filesystem::path> folder_;  // with every link resolved
  uint64_t bytesLeft_ = 0;
  std::string lastFailure_;
};
