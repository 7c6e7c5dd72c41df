#pragma once
// The materials, textures and pictures of a glTF file, made as its
// primitives ask for them: one per model material and texture it shows in a
// paintjob, and one plain white for faces without a material of the model.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "export/ExportSource.h"
#include "export/GltfScene.h"
#include "export/GltfTextures.h"

class GltfMaterials {
 public:
  // Adds to json["materials"], and the pictures to `textures`.
  GltfMaterials(const ExportSource& source, GltfScene& scene, GltfTextures& textures)
      : source_(source), scene_(scene), textures_(textures) {}

  // The glTF material for faces of model material `material` (-1 or an index
  // past the materials: the white one) in the paintjob, made on first use.
  // Raises KarveloError when its picture cannot be encoded.
  int For(int material, int paintjob);

 private:
  nlohmann::ordered_json Coloured(int material, const std::string& textureName,
                                  const ExportPicture& picture);

  const ExportSource& source_;
  GltfScene& scene_;
  GltfTextures& textures_;
  // (model material, texture name, picture) -> glTF material; -1 the white one
  std::map<std::tuple<int, std::string, const CImage*>, int> made_;
};
