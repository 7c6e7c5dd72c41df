#include "pack/GltfInput.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "core/Text.h"
#include "export/ColourSpace.h"
#include "export/GltfScene.h"
#include "model/Dashboard.h"
#include "pack/DracoPrimitives.h"
#include "pack/GltfAccessors.h"
#include "pack/GltfBeforeParse.h"
#include "pack/GltfExtensions.h"
#include "pack/GltfExtras.h"
#include "pack/GltfJsonDepth.h"
#include "pack/GltfValues.h"
#include "pack/MeshoptViews.h"
#include "pack/ModelFolder.h"
#include "pack/NodePlacement.h"
#include "pack/NodeTree.h"
#include "pack/PackNames.h"
#include "pack/PictureSize.h"
#include "pack/StoredModel.h"
#include "pack/WebpPicture.h"

namespace {

using tinygltf::Value;

constexpr int kMostPaintjobs = 127;  // seven bits of a shaders block's set count
constexpr const char* kVariants = "KHR_materials_variants";
// Each primitive becomes a section of its own; a vehicle's objects have a few
// each, one per material.
constexpr uint64_t kMostPrimitives = 65536;

// Keeps a picture's own bytes: the pack copies them, it never decodes them
// here. Those of a buffer view are taken later, once the view is checked to
// lie inside its buffer, which the library does not check before it calls.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
  if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
  return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A total that stays at the largest value instead of wrapping.
void AddTo(uint64_t& total, uint64_t more) {
  total = more > std::numeric_limits<uint64_t>::max() - total ? std::numeric_limits<uint64_t>::max()
                                                              : total + more;
}

// A picture's entry as a texture name: without its folder and extension.
std::string PictureStem(const std::string& entry) {
  const size_t slash = entry.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? entry : entry.substr(slash + 1);
  return name.substr(0, name.rfind('.'));
}

// Numbers a float holds; anything else counts as absent.
template <size_t N>
std::optional<std::array<float, N>> ExtraNumbers(const Value& extras, const char* key) {
  if (!extras.IsObject() || !extras.Has(key)) return std::nullopt;
  const Value& list = extras.Get(key);
  if (!list.IsArray() || list.ArrayLen() != N) return std::nullopt;
  std::array<float, N> numbers{};
  for (size_t i = 0; i < N; ++i) {
    if (!list.Get(static_cast<int>(i)).IsNumber()) return std::nullopt;
    numbers[i] = static_cast<float>(list.Get(static_cast<int>(i)).GetNumberAsDouble());
    if (!std::isfinite(numbers[i])) return std::nullopt;
  }
  return numbers;
}

std::string MimeTypeOf(const SharedBytes& bytes) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return "image/png";
  if (bytes.size() >= 3 && bytes.data()[0] == 0xFF && bytes.data()[1] == 0xD8 &&
      bytes.data()[2] == 0xFF)
    return "image/jpeg";
  return {};
}

bool SameFactor(const Colour4& colour, const std::vector<double>& factor) {
  for (size_t i = 0; i < 4; ++i) {
    const double expected =
        i < 3 ? LinearFromShown(colour[i]) : std::clamp(double{colour[i]}, 0.0, 1.0);
    if (std::abs(expected - factor[i]) > 1e-5) return false;
  }
  return true;
}

bool Finite(const Vec3& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// A node with a mesh, where the walk over the node tree found it.
struct PlannedObject {
  int Node = -1;
  Placement Placed;
};

struct PlannedModel {
  std::string Name;
  std::array<double, 3> RootTranslation{0, 0, 0};
  std::optional<std::vector<std::string>> Exported;
  std::vector<std::string> LeftOut;
  std::optional<HitchPoint> Hitch;
  bool Dashboard = false;
  std::optional<std::string> Parameters;
  std::vector<PlannedObject> Objects;
};

class SceneReader {
 public:
  SceneReader(std::shared_ptr<tinygltf::Model> gltf, const ModelFolder& folder,
              const GltfInputOptions& options)
      : owner_(std::move(gltf)), gltf_(*owner_), folder_(folder), options_(options) {}

  PackScene Read() {
    CheckRequiredExtensions(gltf_.extensionsRequired);
    DecodeMeshoptViews(gltf_, options_.Limits.MaxPkgBytes);
    DecodeDracoPrimitives(gltf_, options_.Limits);
    ReadVariants();
    ReadImages();
    ReadMaterials();
    CheckPictureBudget();
    std::vector<PlannedModel> models = PlanModels();
    CheckGeometryBudget(models);
    for (const PlannedModel& planned : models) {
      PackModel& model = scene_.Models.emplace_back();
      model.Name = planned.Name;
      model.RootTranslation = planned.RootTranslation;
      model.Exported = planned.Exported;
      model.LeftOut = planned.LeftOut;
      model.Hitch = planned.Hitch;
      model.Dashboard = planned.Dashboard;
      model.Parameters = planned.Parameters;
      for (const PlannedObject& object : planned.Objects)
        model.Objects.push_back(ReadObject(object));
    }
    NameModels();
    PlaceTrailersAtTheirRoots(scene_.Models);
    return std::move(scene_);
  }

 private:
  void ReadVariants() {
    const auto found = gltf_.extensions.find(kVariants);
    if (found == gltf_.extensions.end() || !found->second.Has("variants")) return;
    const Value& variants = found->second.Get("variants");
    const int count = variants.IsArray() ? static_cast<int>(variants.ArrayLen()) : 0;
    if (count > kMostPaintjobs)
      throw PackError(std::string(kVariants) + ": " + std::to_string(count) +
                      " variants, a vehicle holds at most 127 paintjobs");
    scene_.Paintjobs = std::max(1, count);
  }

  static std::string ImageText(size_t index, const std::string& name) {
    return "image " + std::to_string(index) + " " + Quoted(name);
  }

  // Pictures keep their bytes where the file holds them: those of a buffer
  // view stay a part of the buffer, however many share it.
  void ReadImages() {
    std::map<std::string, size_t> entries;  // lower-cased, to the image that has it
    uint64_t webpBytes = 0;                 // the WebP pictures' pixels so far
    for (size_t i = 0; i < gltf_.images.size(); ++i) {
      tinygltf::Image& source = gltf_.images[i];
      const std::string what = ImageText(i, source.name);
      PackImage& image = scene_.Images.emplace_back();
      if (source.bufferView >= 0)
        image.Bytes = ViewBytes(source.bufferView, what);
      else
        image.Bytes = SharedBytes(std::move(source.image));
      if (image.Bytes.empty() && !source.uri.empty())
        throw PackError(what + ": its file " + Quoted(source.uri) + " " +
                        folder_.WhyNotRead(source.uri));
      if (IsWebp(image.Bytes)) image.Bytes = PngOfWebp(image.Bytes, what, webpBytes);
      image.MimeType = MimeTypeOf(image.Bytes);
      if (image.MimeType.empty()) throw PackError(what + ": neither PNG, JPEG nor WebP");
      image.Name = source.name;
      image.TexType = ExtraTexType(source.extras);
      if (const auto entry = ExtraText(source.extras, "entry")) {
        image.Entry = EntryPath(*entry, what);
        // Each entry is replaced once; a second picture for it would be
        // decoded and written again for nothing.
        const auto [other, added] = entries.emplace(AsciiLower(image.Entry), i);
        if (!added)
          throw PackError(what + ": its entry " + Quoted(*entry) + " is " +
                          ImageText(other->second, "") + "'s too");
      }
    }
  }

  // A WebP picture, which the rest of the pack sees as a PNG: its pixels,
  // alone and with those of the WebP pictures before it, are counted from
  // its header against what a load decodes before it is decoded.
  SharedBytes PngOfWebp(const SharedBytes& webp, const std::string& what, uint64_t& decoded) const {
    const LoadLimits& limits = options_.Limits;
    const std::optional<PictureSize> size = WebpSize(webp);
    if (!size) throw PackError(what + ": its WebP header does not give its size");
    const uint64_t bytes = uint64_t{size->Width} * size->Height * 4;
    if (bytes > limits.MaxImageBytes)
      throw PackError(what + ": " + std::to_string(size->Width) + " x " +
                      std::to_string(size->Height) +
                      " pixels, more than a load decodes in one picture");
    AddTo(decoded, bytes);
    if (decoded > limits.MaxBytesUnpackedPerLoad)
      throw PackError(what + ": with it the WebP pictures take " + std::to_string(decoded) +
                      " bytes, more than a load unpacks (" +
                      std::to_string(limits.MaxBytesUnpackedPerLoad) + ")");
    std::optional<std::vector<uint8_t>> png = PngFromWebp(webp);
    if (!png) throw PackError(what + ": the WebP picture does not decode");
    return SharedBytes(std::move(*png));
  }

  // Its picture: the texture's source, else the one its WebP extension names.
  int TextureImage(const tinygltf::Texture& texture) const {
    if (texture.source >= 0) return texture.source;
    const Value* webp = ExtensionOf(texture, "EXT_texture_webp");
    const std::optional<uint64_t> source = webp ? WholeNumber(*webp, "source") : std::nullopt;
    return source && *source < scene_.Images.size() ? static_cast<int>(*source) : -1;
  }

  SharedBytes ViewBytes(int index, const std::string& what) const {
    if (static_cast<size_t>(index) >= gltf_.bufferViews.size())
      throw PackError(what + ": buffer view " + std::to_string(index) + " does not exist");
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(index)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size())
      throw PackError(what + ": its buffer view has no buffer");
    const std::vector<unsigned char>& buffer = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
      throw PackError(what + ": buffer view " + std::to_string(index) + " reaches past its buffer");
    // Shares the ownership of the whole file's model, which holds the buffer.
    return SharedBytes(std::shared_ptr<const std::vector<uint8_t>>(owner_, &buffer),
                       std::span(buffer).subspan(view.byteOffset, view.byteLength));
  }

  void ReadMaterials() {
    for (size_t i = 0; i < gltf_.materials.size(); ++i) {
      const tinygltf::Material& source = gltf_.materials[i];
      const std::string what = "material " + std::to_string(i) + " " + Quoted(source.name);
      PackMaterial& material = scene_.Materials.emplace_back();
      const Value& extras = source.extras;
      material.Name = PkgName(ExtraText(extras, "name").value_or(source.name), what);
      material.TextureName =
          EntryNamePart(ExtraText(extras, "textureName")
                            .value_or(ExtraText(extras, "name").value_or(source.name)),
                        what);
      CMaterial& values = material.Values;
      material.Kept = ExtraNumbers<4>(extras, "colour2").has_value();
      const std::vector<double>& factor = source.pbrMetallicRoughness.baseColorFactor;
      if (factor.size() == 4)
        values.Colour1 = {ShownFromLinear(factor[0]), ShownFromLinear(factor[1]),
                          ShownFromLinear(factor[2]),
                          static_cast<float>(std::clamp(factor[3], 0.0, 1.0))};
      // The exact colour the file kept, unless the factor was edited since.
      const std::optional<Colour4> kept = ExtraNumbers<4>(extras, "colour1");
      if (kept && (factor.size() != 4 || SameFactor(*kept, factor))) values.Colour1 = *kept;
      values.Colour2 = ExtraNumbers<4>(extras, "colour2").value_or(values.Colour2);
      values.Colour3 = ExtraNumbers<4>(extras, "colour3").value_or(values.Colour3);
      values.ShaderColour4 = ExtraNumbers<4>(extras, "colour4").value_or(values.ShaderColour4);
      if (extras.IsObject() && extras.Has("value") && extras.Get("value").IsNumber() &&
          std::isfinite(static_cast<float>(extras.Get("value").GetNumberAsDouble())))
        values.ShaderValue = static_cast<float>(extras.Get("value").GetNumberAsDouble());
      values.ByteShader = extras.IsObject() && extras.Has("byteColours") &&
                          extras.Get("byteColours").IsBool() &&
                          extras.Get("byteColours").Get<bool>();
      const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
      if (texture >= 0 && static_cast<size_t>(texture) < gltf_.textures.size()) {
        const int image = TextureImage(gltf_.textures[static_cast<size_t>(texture)]);
        if (image >= 0 && static_cast<size_t>(image) < scene_.Images.size()) material.Image = image;
      }
    }
  }

  // The pictures the pack may write, each once by the entry it gets (a
  // material's texture name, an image's kept entry: the same picture when
  // the entry's name is the texture's), counted from their headers against
  // what a load unpacks, before any is decoded.
  void CheckPictureBudget() const {
    const LoadLimits& limits = options_.Limits;
    std::set<std::string> counted;
    uint64_t total = 0;
    const auto count = [&](size_t index, const std::string& textureName) {
      if (!counted.insert(AsciiLower(textureName)).second) return;
      const PackImage& image = scene_.Images[index];
      const std::string what = ImageText(index, image.Name);
      const std::optional<PictureSize> size =
          image.MimeType == "image/png" ? PngSize(image.Bytes) : JpegSize(image.Bytes);
      if (!size) throw PackError(what + ": its header does not give its size");
      const uint64_t most = limits.MaxImageBytes / 4;
      if (size->Width != 0 && size->Height > most / size->Width)
        throw PackError(what + ": " + std::to_string(size->Width) + " x " +
                        std::to_string(size->Height) +
                        " pixels, more than a load decodes in one picture");
      // A PNG is written decoded; a JPEG as it is, and decoded by the load.
      const uint64_t pixels = uint64_t{size->Width} * size->Height * 4;
      AddTo(total, image.MimeType == "image/png" ? pixels
                                                 : std::max<uint64_t>(pixels, image.Bytes.size()));
      if (total > limits.MaxBytesUnpackedPerLoad)
        throw PackError(what + ": with it the pictures take " + std::to_string(total) +
                        " bytes, more than a load unpacks (" +
                        std::to_string(limits.MaxBytesUnpackedPerLoad) + ")");
    };
    for (const PackMaterial& material : scene_.Materials)
      if (material.Image >= 0)
        count(static_cast<size_t>(material.Image), material.TextureName);
    for (size_t i = 0; i < scene_.Images.size(); ++i)
      if (!scene_.Images[i].Entry.empty()) count(i, PictureStem(scene_.Images[i].Entry));
  }

  // A list of object names the export put on the root (those it wrote,
  // those it left out); entries that are no text are skipped.
  static std::optional<std::vector<std::string>> ObjectList(const tinygltf::Node& root, const char* key,
                                                            const char* listName) {
    const Value& extras = root.extras;
    if (!extras.IsObject() || !extras.Has(key) || !extras.Get(key).IsArray()) return std::nullopt;
    const Value& list = extras.Get(key);
    const std::string what = "model " + Quoted(root.name) + ": " + listName;
    std::vector<std::string> names;
    for (size_t i = 0; i < list.ArrayLen(); ++i)
      if (const Value& name = list.Get(static_cast<int>(i)); name.IsString())
        names.push_back(EntryNamePart(name.Get<std::string>(), what));
    return names;
  }

  // The scene's root nodes are the models; a wrapper node that only holds
  // them, as some programs add, is looked through. Loose objects at the top
  // make one model of their own, or join the first.
  std::vector<PlannedModel> PlanModels() const {
    std::vector<int> roots = SceneRoots();
    CheckNodeTree(gltf_.nodes, roots, gltf_.scenes.empty());
    while (roots.size() == 1 && Node(roots[0]).mesh < 0 && !Node(roots[0]).children.empty() &&
           AllHaveChildren(Node(roots[0]).children))
      roots = Node(roots[0]).children;
    std::vector<PlannedModel> models;
    PlannedModel loose;
    for (const int root : roots) {
      const tinygltf::Node& node = Node(root);
      if (node.children.empty()) {
        if (node.mesh >= 0) loose.Objects.push_back({root, NodePlacement(node)});
        continue;
      }
      PlannedModel& model = models.emplace_back();
      model.Name = node.name;
      // Where a model lies is the load's to work out (a trailer is hitched),
      // so its root's translation is left out.
      Placement placement = NodePlacement(node);
      model.RootTranslation = placement.Translation;
      model.Exported = ObjectList(node, kObjects, "its exported objects");
      model.LeftOut = ObjectList(node, kLeftOut, "the objects its export left out").value_or(std::vector<std::string>{});
      model.Dashboard = IsDashboardName(node.name);
      model.Parameters = ParameterText(node);
      placement.Translation = {0, 0, 0};
      ForEachNodeBelow(gltf_.nodes, root, placement, [&](int index, const Placement& placed) {
        const tinygltf::Node& below = Node(index);
        // A dashboard's parts are placed by its parameters alone.
        if (below.mesh >= 0)
          model.Objects.push_back({index, model.Dashboard ? Placement{} : placed});
        else if (IsHitchNode(below))
          model.Hitch = HitchOf(below, placed);
      });
    }
    if (!loose.Objects.empty()) {
      if (models.empty()) {
        loose.Name = "model";
        models.push_back(std::move(loose));
      } else {
        models[0].Objects.insert(models[0].Objects.end(), loose.Objects.begin(),
                                 loose.Objects.end());
      }
    }
    if (models.empty()) throw PackError("the scene has no object with a mesh");
    return models;
  }

  std::vector<int> SceneRoots() const {
    if (!gltf_.scenes.empty()) {
      const size_t scene =
          gltf_.defaultScene >= 0 && static_cast<size_t>(gltf_.defaultScene) < gltf_.scenes.size()
              ? static_cast<size_t>(gltf_.defaultScene)
              : 0;
      return gltf_.scenes[scene].nodes;
    }
    // Without a scene, every node that is no one's child.
    std::vector<bool> child(gltf_.nodes.size(), false);
    for (const tinygltf::Node& node : gltf_.nodes)
      for (const int c : node.children)
        if (c >= 0 && static_cast<size_t>(c) < child.size()) child[static_cast<size_t>(c)] = true;
    std::vector<int> roots;
    for (size_t i = 0; i < child.size(); ++i)
      if (!child[i]) roots.push_back(static_cast<int>(i));
    return roots;
  }

  bool AllHaveChildren(const std::vector<int>& nodes) const {
    for (const int n : nodes)
      if (Node(n).children.empty()) return false;
    return true;
  }

  const tinygltf::Node& Node(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= gltf_.nodes.size())
      throw PackError("node " + std::to_string(index) + " does not exist");
    return gltf_.nodes[static_cast<size_t>(index)];
  }

  static std::string ObjectText(const tinygltf::Node& node) {
    return "object " + Quoted(node.name);
  }

  const tinygltf::Mesh& MeshOf(const tinygltf::Node& node) const {
    if (static_cast<size_t>(node.mesh) >= gltf_.meshes.size())
      throw PackError(ObjectText(node) + ": its mesh " + std::to_string(node.mesh) +
                      " does not exist");
    return gltf_.meshes[static_cast<size_t>(node.mesh)];
  }

  static std::string PrimitiveText(const tinygltf::Node& node, const tinygltf::Mesh& mesh,
                                   size_t p) {
    return ObjectText(node) + ", mesh " + Quoted(mesh.name) + " primitive " + std::to_string(p);
  }

  // What the objects will hold, from their accessors' counts, against what a
  // load takes, before a vertex is read: a mesh that many nodes use counts
  // for each of them.
  void CheckGeometryBudget(const std::vector<PlannedModel>& models) const {
    const LoadLimits& limits = options_.Limits;
    uint64_t objects = 0, primitives = 0, faces = 0, vertices = 0;
    for (const PlannedModel& model : models) objects += model.Objects.size();
    if (objects > static_cast<uint64_t>(limits.MaxImportedMeshes))
      throw PackError("the scene has " + std::to_string(objects) +
                      " objects, a load takes at most " + std::to_string(limits.MaxImportedMeshes));
    const auto check = [](const std::string& what, const char* counted, uint64_t count,
                          uint64_t most, const char* taker = "a load") {
      if (count > most)
        throw PackError(what + ": with it the scene has " + std::to_string(count) + " " + counted +
                        ", " + taker + " takes at most " + std::to_string(most));
    };
    for (const PlannedModel& model : models)
      for (const PlannedObject& object : model.Objects) {
        const tinygltf::Node& node = Node(object.Node);
        const tinygltf::Mesh& mesh = MeshOf(node);
        AddTo(primitives, mesh.primitives.size());
        check(ObjectText(node), "primitives", primitives, kMostPrimitives, "the pack");
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
          const tinygltf::Primitive& primitive = mesh.primitives[p];
          const auto position = primitive.attributes.find("POSITION");
          if (position == primitive.attributes.end()) continue;  // refused when it is read
          const std::string what = PrimitiveText(node, mesh, p);
          const size_t count =
              LocateAccessor(gltf_, position->second, TINYGLTF_TYPE_VEC3, what + " POSITION").Count;
          const size_t corners = primitive.indices >= 0
                                     ? LocateAccessor(gltf_, primitive.indices,
                                                      TINYGLTF_TYPE_SCALAR, what + " indices")
                                           .Count
                                     : count;
          AddTo(vertices, count);
          AddTo(faces, corners / 3);
        }
        check(ObjectText(node), "vertices", vertices,
              static_cast<uint64_t>(limits.MaxImportedVertices));
        check(ObjectText(node), "faces", faces, static_cast<uint64_t>(limits.MaxImportedFaces));
      }
  }

  PackObject ReadObject(const PlannedObject& planned) {
    const tinygltf::Node& node = Node(planned.Node);
    const Placement& placement = planned.Placed;
    const std::string what = ObjectText(node);
    PackObject object;
    // The export keeps the archive's name in extras; a node renamed since
    // (other than the number that keeps node names unique) takes its own.
    const std::optional<std::string> kept = ExtraText(node.extras, "name");
    const bool renamed = !kept || !(node.name == *kept || node.name.rfind(*kept + " ", 0) == 0);
    object.Name = EntryNamePart(renamed ? node.name : *kept, what);
    object.Offset = {static_cast<float>(placement.Translation[0]),
                     static_cast<float>(placement.Translation[1]),
                     static_cast<float>(placement.Translation[2])};
    if (!Finite(object.Offset))
      throw PackError(what + ": its translation is not a finite number of floats");
    object.Baked = !IsPlainTranslation(placement);
    if (node.extras.IsObject() && node.extras.Has("transform")) {
      const Value& transform = node.extras.Get("transform");
      CMTX mtx;
      mtx.MinBound = ExtraNumbers<3>(transform, "minBound").value_or(mtx.MinBound);
      mtx.MaxBound = ExtraNumbers<3>(transform, "maxBound").value_or(mtx.MaxBound);
      mtx.ThirdVector = ExtraNumbers<3>(transform, "thirdVector").value_or(mtx.ThirdVector);
      mtx.Offset = ExtraNumbers<3>(transform, "offset").value_or(mtx.Offset);
      object.Transform = mtx;
    }
    const tinygltf::Mesh& mesh = MeshOf(node);
    for (size_t p = 0; p < mesh.primitives.size(); ++p) {
      const std::string primitiveWhat = PrimitiveText(node, mesh, p);
      PackPrimitive& primitive =
          object.Primitives.emplace_back(ReadPrimitive(mesh.primitives[p], primitiveWhat));
      if (!object.Baked) continue;
      Bake(primitive, placement);
      for (const CVertex& vertex : primitive.Vertices)
        if (!Finite(vertex.Position))
          throw PackError(primitiveWhat +
                          ": its node's rotation or scale takes a position past the floats");
    }
    return object;
  }

  PackPrimitive ReadPrimitive(const tinygltf::Primitive& source, const std::string& what) {
    if (source.mode != -1 && source.mode != TINYGLTF_MODE_TRIANGLES)
      throw PackError(what + ": mode " + std::to_string(source.mode) + " is not triangles");
    const auto position = source.attributes.find("POSITION");
    if (position == source.attributes.end()) throw PackError(what + ": no POSITION");
    const auto normal = source.attributes.find("NORMAL");
    const auto uv = source.attributes.find("TEXCOORD_0");
    // Counts compared before anything is copied.
    const size_t count =
        LocateAccessor(gltf_, position->second, TINYGLTF_TYPE_VEC3, what + " POSITION").Count;
    if (normal != source.attributes.end() &&
        LocateAccessor(gltf_, normal->second, TINYGLTF_TYPE_VEC3, what + " NORMAL").Count != count)
      throw PackError(what + ": NORMAL and POSITION differ in count");
    if (uv != source.attributes.end() &&
        LocateAccessor(gltf_, uv->second, TINYGLTF_TYPE_VEC2, what + " TEXCOORD_0").Count != count)
      throw PackError(what + ": TEXCOORD_0 and POSITION differ in count");
    PackPrimitive out;
    const std::vector<std::array<float, 3>> positions =
        ReadVec3(gltf_, position->second, what + " POSITION");
    out.Vertices.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
      out.Vertices[i].Position = positions[i];
      if (!Finite(positions[i]))
        throw PackError(what + " POSITION: accessor " + std::to_string(position->second) +
                        " holds vertex " + std::to_string(i) + ", which is not a finite number");
    }
    if (normal != source.attributes.end()) {
      const auto normals = ReadVec3(gltf_, normal->second, what + " NORMAL");
      for (size_t i = 0; i < normals.size(); ++i) out.Vertices[i].Normal = normals[i];
      out.HasNormals = true;
    }
    if (uv != source.attributes.end()) {
      const auto uvs = ReadVec2(gltf_, uv->second, what + " TEXCOORD_0");
      for (size_t i = 0; i < uvs.size(); ++i) out.Vertices[i].TexCoord = uvs[i];
      out.HasTexCoords = true;
    }
    if (source.indices >= 0) {
      out.Corners = ReadIndices(gltf_, source.indices, what + " indices");
    } else {
      out.Corners.resize(positions.size());
      for (size_t i = 0; i < positions.size(); ++i) out.Corners[i] = static_cast<uint32_t>(i);
    }
    if (out.Corners.size() % 3 != 0)
      throw PackError(what + ": " + std::to_string(out.Corners.size()) +
                      " corners are no whole triangles");
    for (const uint32_t corner : out.Corners)
      if (corner >= positions.size())
        throw PackError(what + ": index " + std::to_string(corner) + " is past its " +
                        std::to_string(positions.size()) + " vertices");
    out.Materials = PaintjobMaterials(source, what);
    return out;
  }

  // A variant without a mapping shows the primitive's own material.
  std::vector<int> PaintjobMaterials(const tinygltf::Primitive& source,
                                     const std::string& what) const {
    const int own =
        source.material >= 0 && static_cast<size_t>(source.material) < scene_.Materials.size()
            ? source.material
            : -1;
    std::vector<int> materials(static_cast<size_t>(scene_.Paintjobs), own);
    const auto found = source.extensions.find(kVariants);
    if (found == source.extensions.end() || !found->second.Has("mappings")) return materials;
    const Value& mappings = found->second.Get("mappings");
    for (size_t m = 0; mappings.IsArray() && m < mappings.ArrayLen(); ++m) {
      const Value& mapping = mappings.Get(static_cast<int>(m));
      if (!mapping.Has("material") || !mapping.Get("material").IsNumber() ||
          !mapping.Has("variants"))
        continue;
      const int material = static_cast<int>(mapping.Get("material").GetNumberAsDouble());
      if (material < 0 || static_cast<size_t>(material) >= scene_.Materials.size())
        throw PackError(what + ": a variant mapping names material " + std::to_string(material) +
                        ", which does not exist");
      const Value& variants = mapping.Get("variants");
      for (size_t v = 0; variants.IsArray() && v < variants.ArrayLen(); ++v) {
        const double variant = variants.Get(static_cast<int>(v)).GetNumberAsDouble();
        if (variant >= 0 && variant < scene_.Paintjobs)
          materials[static_cast<size_t>(variant)] = material;
      }
    }
    return materials;
  }

  // The vehicle is the first model, a trailer the one whose name ends so;
  // --model renames both.
  void NameModels() {
    constexpr std::string_view kTrailer = "_trailer";
    const std::string& name = options_.ModelName;
    for (PackModel& model : scene_.Models) {
      const bool trailer =
          model.Name.size() > kTrailer.size() &&
          model.Name.compare(model.Name.size() - kTrailer.size(), kTrailer.size(), kTrailer) == 0;
      if (!name.empty()) model.Name = trailer ? name + std::string(kTrailer) : name;
      model.Name = EntryNamePart(model.Name, "model " + Quoted(model.Name));
      if (model.Name.empty()) throw PackError("a model without a name: give --model");
    }
  }

  std::shared_ptr<tinygltf::Model> owner_;
  tinygltf::Model& gltf_;
  const ModelFolder& folder_;
  const GltfInputOptions& options_;
  PackScene scene_;
};

// A glTF file and its side files hold at most the geometry a load reads and
// the pictures it unpacks.
uint64_t MostGltfBytes(const LoadLimits& limits) {
  return limits.MaxPkgBytes + limits.MaxBytesUnpackedPerLoad;
}

std::vector<uint8_t> FileBytes(const std::string& path, uint64_t most) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > most)
    throw PackError(Quoted(path) + " has " + std::to_string(size) +
                    " bytes, more than a glTF file may hold (" + std::to_string(most) + ")");
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::vector<uint8_t> bytes(error ? 0 : static_cast<size_t>(size));
  if (error || !file ||
      !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    throw PackError("cannot read " + Quoted(path));
  return bytes;
}

// The file's JSON is measured before it is parsed, its side files come from
// `folder` alone, and the copies of its binary chunk take at most what a
// file may hold, as the one copy of a legitimate file does.
std::shared_ptr<tinygltf::Model> ParseGltf(std::span<const uint8_t> bytes, ModelFolder& folder,
                                           uint64_t mostCopied) {
  if (JsonDepth(GltfJsonText(bytes), kDeepestGltfJson) > kDeepestGltfJson)
    throw PackError("its JSON nests deeper than " + std::to_string(kDeepestGltfJson) + " levels");
  const std::optional<std::vector<uint8_t>> rewritten = PreparedForParsing(bytes, mostCopied);
  if (rewritten) bytes = *rewritten;
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(KeepImageBytes, nullptr);
  loader.SetFsCallbacks(folder.Callbacks());
  auto gltf = std::make_shared<tinygltf::Model>();
  std::string err, warn;
  const auto size =
      static_cast<unsigned>(std::min<size_t>(bytes.size(), std::numeric_limits<unsigned>::max()));
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  // No base folder: the side file's name reaches the folder's callbacks as
  // the file wrote it.
  const bool loaded =
      binary ? loader.LoadBinaryFromMemory(gltf.get(), &err, &warn, bytes.data(), size, "")
             : loader.LoadASCIIFromString(gltf.get(), &err, &warn,
                                          reinterpret_cast<const char*>(bytes.data()), size, "");
  if (!loaded) {
    // Buffers are read in order and the first that fails ends the load.
    if (!folder.LastFailure().empty() && err.find("File read error") != std::string::npos)
      throw PackError("buffer " + std::to_string(gltf->buffers.size()) + ": its file " +
                      folder.LastFailure());
    throw PackError(err.empty() ? std::string("not a glTF file") : err);
  }
  return gltf;
}

}  // namespace

PackScene ReadGltfFile(const std::string& path, const GltfInputOptions& options) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw PackError("cannot open " + Quoted(path));
  const uint64_t most = MostGltfBytes(options.Limits);
  std::vector<uint8_t> bytes = FileBytes(path, most);
  ModelFolder folder(path, most - bytes.size());
  std::shared_ptr<tinygltf::Model> gltf = ParseGltf(bytes, folder, most);
  // The library keeps its own copy of a .glb's binary chunk: the file's
  // bytes go before the geometry is read out of that copy, so that a large
  // file is not held three times over.
  std::vector<uint8_t>().swap(bytes);
  return SceneReader(std::move(gltf), folder, options).Read();
}

PackScene ReadGltfBytes(std::span<const uint8_t> bytes, const GltfInputOptions& options) {
  ModelFolder none;
  return SceneReader(ParseGltf(bytes, none, MostGltfBytes(options.Limits)), none, options).Read();
}
