#pragma once
// The textures, pictures and sampler of a glTF file, shared by every model
// it holds: a picture is written once however many materials show it, and
// once for models of one archive that show the same entry.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "export/ExportSource.h"
#include "export/GltfScene.h"

class GltfTextures {
 public:
  // Adds to json["textures"], ["samplers"] and ["images"], and the
  // pictures' bytes to scene.Pictures.
  explicit GltfTextures(GltfScene& scene) : scene_(scene) {}

  // The texture of a picture (which must be set), named after `textureName`,
  // made on first use. Raises KarveloError when it cannot be encoded.
  int For(const ExportPicture& picture, const std::string& textureName);

 private:
  int Sampler();

  GltfScene& scene_;
  std::map<const CImage*, int> byPicture_;
  // An archive entry's picture as written first: a texture per entry, as
  // long as the pixels agree.
  std::map<std::string, std::pair<const CImage*, int>> byEntry_;
};
