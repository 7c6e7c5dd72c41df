/*
 * Reads a glTF file into a scene with default options and packs that into shared, read-only
 * archive bytes.
 */
#include "pack/GltfPreview.h"

#include "pack/ArchiveOutput.h"
#include "pack/GltfInput.h"

std::shared_ptr<const std::vector<uint8_t>> PackedPreview(const std::string& gltfPath) {
  const PackScene scene = ReadGltfFile(gltfPath, {});
  return std::make_shared<const std::vector<uint8_t>>(PackedArchiveBytes(BuildArchiveFiles(scene).Entries));
}
