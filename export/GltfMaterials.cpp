/*
 * Makes glTF materials on demand for one model. GltfMaterials::For picks what a material shows in
 * a paintjob, looks that up in made_, and on a miss appends an entry to the scene's list, built by
 * Coloured with a texture from the shared GltfTextures. The numbers handed out are positions in
 * that list, so entries must not be removed or reordered afterwards.
 */
#include "export/GltfMaterials.h"

#include <algorithm>
#include <cmath>

#include "export/ColourSpace.h"
#include "export/ExportedName.h"
#include "export/FiniteValues.h"
#include "export/PictureAlpha.h"

namespace {

constexpr int kWhite = -1;

// Models exported together share the white material.
int Shared(nlohmann::ordered_json& list, nlohmann::ordered_json item) {
  // made_ serves one model only, so the next model finds an existing white material by this
  // comparison of whole values.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == item) return static_cast<int>(i);
  list.push_back(std::move(item));
  return static_cast<int>(list.size() - 1);
}

// glTF takes colour factors as linear values, but alpha is not gamma-coded, so the fourth
// component skips the conversion.
nlohmann::ordered_json ColourFactor(const Colour4& colour) {
  return {LinearFromShown(colour[0]), LinearFromShown(colour[1]), LinearFromShown(colour[2]),
          ShownClamped(colour[3])};
}

}  // namespace

int GltfMaterials::For(int material, int paintjob) {
  if (!HasMaterial(source_.Model, material)) material = kWhite;
  const ExportPaintjob& look = source_.Paintjobs.at(static_cast<size_t>(paintjob));
  const auto at = static_cast<size_t>(material);
  // A paintjob may name fewer textures than the model has materials; the rest get no texture. Only
  // TextureNames is measured, so Pictures must be at least as long.
  const bool own = material != kWhite && at < look.TextureNames.size();
  const std::string textureName = own ? look.TextureNames[at] : std::string();
  const ExportPicture picture = own ? look.Pictures[at] : ExportPicture{};
  // Paintjobs that give a material the same texture name and picture share one entry: if 0 and 2
  // agree and 1 differs, two materials result, and the variant mappings group them as 0, 2 and 1.
  const auto key = std::tuple(material, textureName, picture.Picture);
  const auto found = made_.find(key);
  if (found != made_.end()) return found->second;

  nlohmann::ordered_json& materials = scene_.Json["materials"];
  if (material == kWhite)
    return made_[key] = Shared(materials, {{"name", "white"}, {"pbrMetallicRoughness", {{"metallicFactor", 0}}}});
  materials.push_back(Coloured(material, textureName, picture));
  return made_[key] = static_cast<int>(materials.size() - 1);
}

nlohmann::ordered_json GltfMaterials::Coloured(int material, const std::string& textureName,
                                               const ExportPicture& picture) {
  const CMaterial& source = source_.Model.Materials[material];
  nlohmann::ordered_json made;
  const std::string name = textureName.empty() ? source.Name : textureName;
  made["name"] = ExportedName(name);
  nlohmann::ordered_json& pbr = made["pbrMetallicRoughness"];
  pbr["baseColorFactor"] = ColourFactor(source.Colour1);
  if (picture.Picture) pbr["baseColorTexture"] = {{"index", textures_.For(picture, name)}};
  // The view's fixed-function light has no metal; glTF's default is fully metallic.
  pbr["metallicFactor"] = 0;
  // A translucent Colour1 decides before the picture is scanned: alpha 0.5 blends even an opaque
  // picture. Opaque writes no alphaMode, since that is glTF's default.
  const PictureAlpha alpha = source.Colour1[3] < 1    ? PictureAlpha::Partial
                             : picture.Picture ? AlphaOf(*picture.Picture)
                                               : PictureAlpha::Opaque;
  if (alpha == PictureAlpha::Partial) made["alphaMode"] = "BLEND";
  if (alpha == PictureAlpha::CutOut) {
    made["alphaMode"] = "MASK";
    made["alphaCutoff"] = 0.5;
  }
  // What the archive holds that glTF has no place for, exactly.
  // A value that is not a number has no place in a file: left out.
  nlohmann::ordered_json& extras = made["extras"] = {{"name", ExportedName(source.Name)},
                                                     {"textureName", ExportedName(textureName)}};
  // The first colour is also in baseColorFactor, but converted there, so the source value is kept
  // here.
  const std::pair<const char*, const Colour4*> colours[] = {{"colour1", &source.Colour1},
                                                            {"colour2", &source.Colour2},
                                                            {"colour3", &source.Colour3},
                                                            {"colour4", &source.ShaderColour4}};
  for (const auto& [key, colour] : colours)
    if (AllFinite(*colour)) extras[key] = *colour;
  if (std::isfinite(source.ShaderValue)) extras["value"] = source.ShaderValue;
  if (source.ByteShader) extras["byteColours"] = true;
  return made;
}
