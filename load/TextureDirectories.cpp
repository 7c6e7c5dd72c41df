/*
 * Fills a store with textures from plain directories. Each directory is listed once into an index,
 * the texture names are looked up there with several suffixes, and a file that loads goes to the
 * store at its name's position. Nothing here clears the store, so a name without a file leaves the
 * picture already at its position, which the night pass depends on.
 */
#include "load/TextureDirectories.h"

#include <filesystem>
#include <unordered_map>

#include "core/Text.h"
#include "textures/ImageLoader.h"

namespace fs = std::filesystem;

namespace {

// Order is preference: the bare name wins over door.tga, and that over door.tex.
const char* const kSuffixes[] = {"", ".tga", ".tex", "-0001.tga", "-0001.tex"};

// The regular files of one directory by lower-cased name, read once.
using DirectoryIndex = std::unordered_map<std::string, std::string>;

DirectoryIndex IndexDirectory(const std::string& directory) {
  DirectoryIndex index;
  std::error_code error;
  const fs::path path = directory.empty() ? fs::path(".") : fs::path(directory);
  // An error, such as a missing directory, ends the loop and leaves the files indexed so far.
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    // Of two names that differ only in case, emplace keeps the first one listed.
    if (it->is_regular_file(ignored))
      index.emplace(AsciiLower(it->path().filename().string()), it->path().string());
  }
  return index;
}

std::string FindTextureFile(const std::string& name, const std::vector<DirectoryIndex>& indexes) {
  // Directories come before suffixes: door-0001.tex in the first one beats door.tga in the second.
  for (const DirectoryIndex& index : indexes)
    for (const char* suffix : kSuffixes) {
      const auto found = index.find(AsciiLower(name + suffix));
      if (found != index.end()) return found->second;
    }
  return {};
}

}  // namespace

void LoadTexturesFromDirectories(const std::vector<std::string>& names,
                                 const std::vector<std::string>& directories, TextureStore& store,
                                 UserInteraction& ui) {
  const size_t count = names.size();
  if (count > static_cast<size_t>(kTexturesPerSlot))
    ui.ShowMessage("Too many textures: " + std::to_string(count) + " max: " +
                   std::to_string(kTexturesPerSlot));
  std::vector<DirectoryIndex> indexes;
  for (const std::string& directory : directories) indexes.push_back(IndexDirectory(directory));

  for (size_t i = 0; i < std::min(count, static_cast<size_t>(kTexturesPerSlot)); ++i) {
    const std::string path = FindTextureFile(names[i], indexes);
    if (path.empty()) continue;
    if (auto image = LoadImageFile(path, kImageByExtension, &ui))
      store.Upload(static_cast<int>(i), std::move(*image));
  }
}

void NameTexturesForDirectory(C3DModel& vehicle) {
  for (CMaterial& material : vehicle.Materials)
    material.TextureName = TextureNameForDirectory(material.TextureName);
}

void ReloadDirectoryTextures(const C3DModel& vehicle, const std::string& directory, bool night,
                             TextureStore& store, UserInteraction& ui) {
  const std::vector<std::string> directories = {directory};
  std::vector<std::string> names = vehicle.TextureNameList();
  LoadTexturesFromDirectories(names, directories, store, ui);
  if (!night) return;
  // The second pass puts door_ni over door where such a file loads; other materials keep their day
  // picture.
  for (std::string& name : names) name += "_ni";
  LoadTexturesFromDirectories(names, directories, store, ui);
}

std::string WithTrailingSeparator(const std::string& directory) {
  const char separator = static_cast<char>(fs::path::preferred_separator);
  if (!directory.empty() && directory.back() == separator) return directory;
  return directory + separator;
}

std::string TextureNameForDirectory(const std::string& textureName) {
  // The position found in the lowered copy fits the original, since ASCII lowering keeps the
  // length. Only the first match changes: Truck_A01_a becomes Truck_#01_a.
  const size_t at = AsciiLower(textureName).find("_a");
  if (at == std::string::npos) return textureName;
  std::string result = textureName;
  result.replace(at, 2, "_#");
  return result;
}
