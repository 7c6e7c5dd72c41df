#pragma once
// The materials of a glTF scene, made as its primitives ask for them: one
// per model material with the drawing colour and the view's picture, and one
// plain white for faces without a material of the model.

#include <map>
#include <string>

#include "export/GltfScene.h"

class GltfMaterials {
 public:
  // Adds to scene.Model, and the pictures' PNG bytes to scene.Pictures.
  GltfMaterials(const C3DModel& model, const MaterialPictures& pictures, GltfScene& scene)
      : model_(model), pictures_(pictures), scene_(scene) {}

  // The glTF material for faces of model material `material` (-1 or an index
  // past the materials: the white one), made on first use. Raises
  // KarveloError when its picture cannot be encoded.
  int For(int material);

 private:
  tinygltf::Material Coloured(int material);
  int Texture(const CImage& picture, const std::string& material);
  int Sampler();

  const C3DModel& model_;
  const MaterialPictures& pictures_;
  GltfScene& scene_;
  std::map<int, int> made_;  // model material, -1 for the white one -> glTF material
  int sampler_ = -1;
};
