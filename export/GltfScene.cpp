#include "export/GltfScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "core/Errors.h"
#include "export/GltfBuffer.h"
#include "model/FaceRuns.h"
#include "textures/PngWriter.h"

namespace {

constexpr int kNoMaterial = -1;

bool Exported(const std::vector<uint8_t>& flags, int mesh) {
  const auto at = static_cast<size_t>(mesh);
  return at >= flags.size() || flags[at] != 0;
}

// The same matrix as the view's: translate, turn about the axis, then scale
// uniformly and horizontally; glTF composes translation * rotation * scale.
void Place(tinygltf::Node& node, const CTransformation& t) {
  if (t.Translation != Vec3{0, 0, 0})
    node.translation.assign(t.Translation.begin(), t.Translation.end());
  if (t.Axis >= kAxisX && t.Axis <= kAxisZ && t.Angle != 0) {
    const double half = t.Angle * std::numbers::pi / 360.0;
    node.rotation = {0, 0, 0, std::cos(half)};
    node.rotation[static_cast<size_t>(t.Axis - kAxisX)] = std::sin(half);
  }
  const double across = double{t.Scale} * t.HorizontalScale;
  if (t.Scale != 1 || across != 1) node.scale = {across, t.Scale, across};
}

bool PictureUsable(const CImage& picture) {
  return picture.Width > 0 && picture.Height > 0 &&
         picture.Pixels.size() >= uint64_t{picture.Width} * picture.Height * 4;
}

bool Translucent(const CImage& picture) {
  for (size_t i = 3; i < picture.Pixels.size(); i += 4)
    if (picture.Pixels[i] < 255) return true;
  return false;
}

// glTF materials made as the faces ask for them, one per model material and
// one plain white for faces without a material of the model.
class MaterialTable {
 public:
  MaterialTable(const C3DModel& model, const MaterialPictures& pictures, GltfScene& scene)
      : model_(model), pictures_(pictures), scene_(scene) {}

  int For(int material) {
    if (material < 0 || material >= model_.Materials.Count()) material = kNoMaterial;
    const auto found = made_.find(material);
    if (found != made_.end()) return found->second;
    tinygltf::Material made = material == kNoMaterial ? White() : Coloured(material);
    // The view's fixed-function light has no metal; glTF's default is fully metallic.
    made.pbrMetallicRoughness.metallicFactor = 0;
    scene_.Model.materials.push_back(made);
    return made_[material] = static_cast<int>(scene_.Model.materials.size() - 1);
  }

 private:
  static tinygltf::Material White() {
    tinygltf::Material white;
    white.name = "white";
    return white;
  }

  tinygltf::Material Coloured(int material) {
    const CMaterial& source = model_.Materials[material];
    tinygltf::Material made;
    made.name = source.Name;
    auto& factor = made.pbrMetallicRoughness.baseColorFactor;
    factor.clear();
    for (const float channel : source.Colour1) factor.push_back(std::clamp(channel, 0.0f, 1.0f));
    bool translucent = source.Colour1[3] < 1;
    const auto at = static_cast<size_t>(material);
    if (at < pictures_.size() && pictures_[at] && PictureUsable(*pictures_[at])) {
      made.pbrMetallicRoughness.baseColorTexture.index = Texture(*pictures_[at], source.Name);
      translucent = translucent || Translucent(*pictures_[at]);
    }
    made.alphaMode = translucent ? "BLEND" : "OPAQUE";
    return made;
  }

  int Texture(const CImage& picture, const std::string& material) {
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
  int Sampler() {
    if (sampler_ < 0) {
      tinygltf::Sampler nearest;
      nearest.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
      nearest.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
      scene_.Model.samplers.push_back(nearest);
      sampler_ = static_cast<int>(scene_.Model.samplers.size() - 1);
    }
    return sampler_;
  }

  const C3DModel& model_;
  const MaterialPictures& pictures_;
  GltfScene& scene_;
  std::map<int, int> made_;  // model material (kNoMaterial for none) -> glTF material
  int sampler_ = -1;
};

tinygltf::Mesh MeshOf(const CMesh& mesh, const CMeshFaces& faces, GltfBuffer& buffer,
                      MaterialTable& materials) {
  tinygltf::Mesh out;
  out.name = mesh.Name;
  const std::span vertices(mesh.Vertices.Data(), static_cast<size_t>(mesh.Vertices.Count()));
  const std::map<std::string, int> attributes = buffer.AddVertices(vertices);
  for (const CFaceRun& run : faces.Runs) {
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes = attributes;
    primitive.indices = buffer.AddIndices(
        std::span(faces.Corners).subspan(run.FirstCorner, run.CornerCount), vertices.size());
    primitive.material = materials.For(run.Material);
    out.primitives.push_back(primitive);
  }
  return out;
}

}  // namespace

GltfScene BuildGltfScene(const C3DModel& model, const std::vector<uint8_t>& exported,
                         const MaterialPictures& pictures, UserInteraction& ui) {
  GltfScene scene;
  tinygltf::Model& out = scene.Model;
  out.asset.version = "2.0";
  out.asset.generator = "Karvelo";
  GltfBuffer buffer(out);
  MaterialTable materials(model, pictures, scene);
  tinygltf::Scene nodes;
  bool reported = false;
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!Exported(exported, i)) continue;
    const CMesh& mesh = model.Meshes.Unchecked(i);
    const CMeshFaces faces = ArrangeFaces(mesh);
    if (faces.OutsideIndex && !reported) {
      reported = true;
      ui.ShowMessage(mesh.Vertices.BoundsMessage(*faces.OutsideIndex));
    }
    if (faces.Runs.empty()) continue;
    out.meshes.push_back(MeshOf(mesh, faces, buffer, materials));
    tinygltf::Node node;
    node.name = mesh.Name;
    node.mesh = static_cast<int>(out.meshes.size() - 1);
    Place(node, mesh.Transformation);
    out.nodes.push_back(node);
    nodes.nodes.push_back(static_cast<int>(out.nodes.size() - 1));
  }
  // A scene without nodes would be written as null, which readers refuse;
  // a file with no scene at all is valid.
  if (!nodes.nodes.empty()) {
    out.scenes.push_back(nodes);
    out.defaultScene = 0;
  }
  return scene;
}
