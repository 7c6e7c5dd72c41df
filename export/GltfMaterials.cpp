#include "export/GltfMaterials.h"

#include <algorithm>

#include "core/Errors.h"
#include "textures/PngWriter.h"
#include "core/NameText.h"

namespace {

constexpr int kWhite = -1;

bool Translucent(const CImage& picture) {
  for (size_t i = 3; i < picture.Pixels.size(); i += 4)
    if (picture.Pixels[i] < 255) return true;
  return false;
}

}  // namespace

int GltfMaterials::For(int material) {
  if (!HasMaterial(model_, material)) material = kWhite;
  const auto found = made_.find(material);
  if (found != made_.end()) return found->second;
  tinygltf::Material made;
  if (material == kWhite)
    made.name = "white";
  else
    made = Coloured(material);
  // The view's fixed-function light has no metal; glTF's default is fully metallic.
  made.pbrMetallicRoughness.metallicFactor = 0;
  scene_.Model.materials.push_back(made);
  return made_[material] = static_cast<int>(scene_.Model.materials.size() - 1);
}

tinygltf::Material GltfMaterials::Coloured(int material) {
  const CMaterial& source = model_.Materials[material];
  const MaterialLook look = ResolveMaterial(model_, material, pictures_);
  tinygltf::Material made;
  made.name = PkgNameText(source.Name);
  auto& factor = made.pbrMetallicRoughness.baseColorFactor;
  factor.clear();
  for (const float channel : look.Colour) factor.push_back(std::clamp(channel, 0.0f, 1.0f));
  // The view blends every face: a translucent colour shows as one as well.
  bool translucent = look.Colour[3] < 1;
  if (look.Picture) {
    made.pbrMetallicRoughness.baseColorTexture.index =
        Texture(*look.Picture, PkgNameText(source.Name));
    translucent = translucent || Translucent(*look.Picture);
  }
  made.alphaMode = translucent ? "BLEND" : "OPAQUE";
  return made;
}

int GltfMaterials::Texture(const CImage& picture, const std::string& material) {
  std::vector<uint8_t> png;
  if (const auto failure = EncodePng(ViewOf(picture), true, png))
    throw KarveloError("Cannot encode the picture of material \"" + material + "\": " + *failure);
  tinygltf::Model& out = scene_.Model;
  tinygltf::Image image;
  image.mimeType = "image/png";
  out.images.push_back(image);
  scene_.Pictures.push_back(std::move(png));
  tinygltf::Texture texture;
  texture.source = static_cast<int>(out.images.size() - 1);
  texture.sampler = Sampler();
  out.textures.push_back(texture);
  return static_cast<int>(out.textures.size() - 1);
}

// The view samples every texture nearest, without mipmaps.
int GltfMaterials::Sampler() {
  if (sampler_ < 0) {
    tinygltf::Sampler nearest;
    nearest.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    nearest.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    scene_.Model.samplers.push_back(nearest);
    sampler_ = static_cast<int>(scene_.Model.samplers.size() - 1);
  }
  return sampler_;
}
