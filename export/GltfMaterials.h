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

class GltfMaterials {
 public:
  // Adds to json["materials"], ["textures"], ["samplers"] and ["images"],
  // and the pictures' bytes to scene.Pictures.
  GltfMaterials(const ExportSource& source, GltfScene& scene) : source_(source), scene_(scene) {}

  // The glTF material for faces of model material `material` (-1 or an index
  // past the materials: the white one) in the paintjob, made on first use.
  // Raises KarveloError when its picture cannot be encoded.
  int For(int material, int paintjob);

 private:
  nlohmann::ordered_json Coloured(int material, const std::string& textureName,
                                  const ExportPicture& picture);
  int Texture(const ExportPicture& picture, const std::string& textureName);
  int Sampler();

  const ExportSource& source_;
  GltfScene& scene_;
  // (model material, texture name, picture) -> glTF material; -1 the white one
  std::map<std::tuple<int, std::string, const CImage*>, int> made_;
  std::map<const CImage*, int> textures_;
};
