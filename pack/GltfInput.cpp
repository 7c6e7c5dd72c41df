#include "pack/GltfInput.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "core/NameText.h"
#include "export/ColourSpace.h"
#include "pack/NodePlacement.h"

namespace {

using tinygltf::Value;

constexpr int kMostPaintjobs = 127;  // seven bits of a shaders block's set count
constexpr size_t kMostNameBytes = 255;
constexpr const char* kVariants = "KHR_materials_variants";

// Keeps a picture's own bytes: the pack copies them, it never decodes them
// here. Those of a buffer view are taken later, once the view is checked to
// lie inside its buffer, which the library does not check before it calls.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
  if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
  return true;
}

bool NoFile(const std::string&, void*) { return false; }
std::string SamePath(const std::string& path, void*) { return path; }
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  *err = "side file \"" + path + "\" is not read from memory";
  return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string NameBytes(const std::string& text, const std::string& what) {
  const std::optional<std::string> bytes = PkgNameBytes(text);
  if (!bytes) throw PackError(what + ": the name " + Quoted(text) + " has characters Windows-1252 lacks");
  if (bytes->size() > kMostNameBytes)
    throw PackError(what + ": the name " + Quoted(text) + " is longer than 255 bytes");
  return *bytes;
}

std::optional<std::string> ExtraText(const Value& extras, const char* key) {
  if (!extras.IsObject() || !extras.Has(key) || !extras.Get(key).IsString()) return std::nullopt;
  return extras.Get(key).Get<std::string>();
}

template <size_t N>
std::optional<std::array<float, N>> ExtraNumbers(const Value& extras, const char* key) {
  if (!extras.IsObject() || !extras.Has(key)) return std::nullopt;
  const Value& list = extras.Get(key);
  if (!list.IsArray() || list.ArrayLen() != N) return std::nullopt;
  std::array<float, N> numbers{};
  for (size_t i = 0; i < N; ++i) {
    if (!list.Get(static_cast<int>(i)).IsNumber()) return std::nullopt;
    numbers[i] = static_cast<float>(list.Get(static_cast<int>(i)).GetNumberAsDouble());
  }
  return numbers;
}

std::string MimeTypeOf(const std::vector<uint8_t>& bytes) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return "image/png";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return "image/jpeg";
  return {};
}

bool SameFactor(const Colour4& colour, const std::vector<double>& factor) {
  for (size_t i = 0; i < 4; ++i) {
    const double expected = i < 3 ? LinearFromShown(colour[i]) : std::clamp(double{colour[i]}, 0.0, 1.0);
    if (std::abs(expected - factor[i]) > 1e-5) return false;
  }
  return true;
}

class SceneReader {
 public:
  SceneReader(const tinygltf::Model& gltf, const GltfInputOptions& options)
      : gltf_(gltf), options_(options) {}

  PackScene Read() {
    ReadVariants();
    ReadImages();
    ReadMaterials();
    ReadModels();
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

  void ReadImages() {
    for (size_t i = 0; i < gltf_.images.size(); ++i) {
      const tinygltf::Image& source = gltf_.images[i];
      const std::string what = "image " + std::to_string(i) + " " + Quoted(source.name);
      PackImage& image = scene_.Images.emplace_back();
      if (source.bufferView >= 0)
        image.Bytes = ViewBytes(source.bufferView, what);
      else
        image.Bytes.assign(source.image.begin(), source.image.end());
      if (image.Bytes.empty() && !source.uri.empty())
        throw PackError(what + ": its file " + Quoted(source.uri) + " is missing or empty");
      image.MimeType = MimeTypeOf(image.Bytes);
      if (image.MimeType.empty()) throw PackError(what + ": neither PNG nor JPEG");
      image.Name = source.name;
      if (const auto entry = ExtraText(source.extras, "entry")) image.Entry = NameBytes(*entry, what);
    }
  }

  std::vector<uint8_t> ViewBytes(int index, const std::string& what) const {
    if (static_cast<size_t>(index) >= gltf_.bufferViews.size())
      throw PackError(what + ": buffer view " + std::to_string(index) + " does not exist");
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(index)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size())
      throw PackError(what + ": its buffer view has no buffer");
    const std::vector<unsigned char>& buffer = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
      throw PackError(what + ": buffer view " + std::to_string(index) + " reaches past its buffer");
    return {buffer.begin() + static_cast<std::ptrdiff_t>(view.byteOffset),
            buffer.begin() + static_cast<std::ptrdiff_t>(view.byteOffset + view.byteLength)};
  }

  void ReadMaterials() {
    for (size_t i = 0; i < gltf_.materials.size(); ++i) {
      const tinygltf::Material& source = gltf_.materials[i];
      const std::string what = "material " + std::to_string(i) + " " + Quoted(source.name);
      PackMaterial& material = scene_.Materials.emplace_back();
      const Value& extras = source.extras;
      material.Name = NameBytes(ExtraText(extras, "name").value_or(source.name), what);
      material.TextureName =
          NameBytes(ExtraText(extras, "textureName").value_or(ExtraText(extras, "name").value_or(source.name)), what);
      CMaterial& values = material.Values;
      const std::vector<double>& factor = source.pbrMetallicRoughness.baseColorFactor;
      if (factor.size() == 4)
        values.Colour1 = {ShownFromLinear(factor[0]), ShownFromLinear(factor[1]), ShownFromLinear(factor[2]),
                          static_cast<float>(std::clamp(factor[3], 0.0, 1.0))};
      // The exact colour the file kept, unless the factor was edited since.
      const std::optional<Colour4> kept = ExtraNumbers<4>(extras, "colour1");
      if (kept && (factor.size() != 4 || SameFactor(*kept, factor))) values.Colour1 = *kept;
      values.Colour2 = ExtraNumbers<4>(extras, "colour2").value_or(values.Colour2);
      values.Colour3 = ExtraNumbers<4>(extras, "colour3").value_or(values.Colour3);
      values.ShaderColour4 = ExtraNumbers<4>(extras, "colour4").value_or(values.ShaderColour4);
      if (extras.IsObject() && extras.Has("value") && extras.Get("value").IsNumber())
        values.ShaderValue = static_cast<float>(extras.Get("value").GetNumberAsDouble());
      values.ByteShader = extras.IsObject() && extras.Has("byteColours") &&
                          extras.Get("byteColours").IsBool() && extras.Get("byteColours").Get<bool>();
      const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
      if (texture >= 0 && static_cast<size_t>(texture) < gltf_.textures.size()) {
        const int image = gltf_.textures[static_cast<size_t>(texture)].source;
        if (image >= 0 && static_cast<size_t>(image) < scene_.Images.size()) material.Image = image;
      }
    }
  }

  // The scene's root nodes are the models; a wrapper node that only holds
  // them, as some programs add, is looked through. Loose objects at the top
  // make one model of their own.
  void ReadModels() {
    std::vector<int> roots = SceneRoots();
    while (roots.size() == 1 && Node(roots[0]).mesh < 0 && !Node(roots[0]).children.empty() &&
           AllHaveChildren(Node(roots[0]).children))
      roots = Node(roots[0]).children;
    PackModel loose;
    for (const int root : roots) {
      const tinygltf::Node& node = Node(root);
      if (node.children.empty()) {
        if (node.mesh >= 0) AddObject(loose, root, NodePlacement(node));
        continue;
      }
      PackModel& model = scene_.Models.emplace_back();
      model.Name = node.name;
      // Where a model lies is the load's to work out (a trailer is hitched),
      // so its root's translation is left out.
      Placement placement = NodePlacement(node);
      placement.Translation = {0, 0, 0};
      AddObjects(model, root, placement);
    }
    if (!loose.Objects.empty()) {
      loose.Name = scene_.Models.empty() ? "model" : scene_.Models[0].Name;
      if (!scene_.Models.empty())
        for (PackObject& object : loose.Objects) scene_.Models[0].Objects.push_back(std::move(object));
      else
        scene_.Models.push_back(std::move(loose));
    }
    if (scene_.Models.empty()) throw PackError("the scene has no object with a mesh");
    NameModels();
    CheckLimits();
  }

  std::vector<int> SceneRoots() const {
    if (!gltf_.scenes.empty()) {
      const size_t scene = gltf_.defaultScene >= 0 && static_cast<size_t>(gltf_.defaultScene) < gltf_.scenes.size()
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

  void AddObjects(PackModel& model, int index, const Placement& placement) {
    if (++visited_ > gltf_.nodes.size()) throw PackError("the node tree has a cycle");
    const tinygltf::Node& node = Node(index);
    if (node.mesh >= 0) AddObject(model, index, placement);
    for (const int child : node.children)
      AddObjects(model, child, Combined(placement, NodePlacement(Node(child))));
  }

  void AddObject(PackModel& model, int index, const Placement& placement) {
    const tinygltf::Node& node = Node(index);
    const std::string what = "object " + Quoted(node.name);
    PackObject& object = model.Objects.emplace_back();
    // The export keeps the archive's name in extras; a node renamed since
    // (other than the number that keeps node names unique) takes its own.
    const std::optional<std::string> kept = ExtraText(node.extras, "name");
    const bool renamed = !kept || !(node.name == *kept || node.name.rfind(*kept + " ", 0) == 0);
    object.Name = NameBytes(renamed ? node.name : *kept, what);
    object.Offset = {static_cast<float>(placement.Translation[0]), static_cast<float>(placement.Translation[1]),
                     static_cast<float>(placement.Translation[2])};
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
    if (static_cast<size_t>(node.mesh) >= gltf_.meshes.size())
      throw PackError(what + ": its mesh " + std::to_string(node.mesh) + " does not exist");
    const tinygltf::Mesh& mesh = gltf_.meshes[static_cast<size_t>(node.mesh)];
    for (size_t p = 0; p < mesh.primitives.size(); ++p) {
      const std::string primitiveWhat = what + ", mesh " + Quoted(mesh.name) + " primitive " + std::to_string(p);
      object.Primitives.push_back(ReadPrimitive(mesh.primitives[p], primitiveWhat));
      if (object.Baked) Bake(object.Primitives.back(), placement);
    }
  }

  PackPrimitive ReadPrimitive(const tinygltf::Primitive& source, const std::string& what) {
    if (source.mode != -1 && source.mode != TINYGLTF_MODE_TRIANGLES)
      throw PackError(what + ": mode " + std::to_string(source.mode) + " is not triangles");
    const auto position = source.attributes.find("POSITION");
    if (position == source.attributes.end()) throw PackError(what + ": no POSITION");
    PackPrimitive out;
    const std::vector<std::array<float, 3>> positions = Floats<3>(position->second, what + " POSITION");
    out.Vertices.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) out.Vertices[i].Position = positions[i];
    if (const auto normal = source.attributes.find("NORMAL"); normal != source.attributes.end()) {
      const auto normals = Floats<3>(normal->second, what + " NORMAL");
      if (normals.size() != positions.size()) throw PackError(what + ": NORMAL and POSITION differ in count");
      for (size_t i = 0; i < normals.size(); ++i) out.Vertices[i].Normal = normals[i];
      out.HasNormals = true;
    }
    if (const auto uv = source.attributes.find("TEXCOORD_0"); uv != source.attributes.end()) {
      const auto uvs = Floats<2>(uv->second, what + " TEXCOORD_0");
      if (uvs.size() != positions.size()) throw PackError(what + ": TEXCOORD_0 and POSITION differ in count");
      for (size_t i = 0; i < uvs.size(); ++i) out.Vertices[i].TexCoord = uvs[i];
      out.HasTexCoords = true;
    }
    if (source.indices >= 0) {
      out.Corners = Indices(source.indices, what + " indices");
    } else {
      out.Corners.resize(positions.size());
      for (size_t i = 0; i < positions.size(); ++i) out.Corners[i] = static_cast<uint32_t>(i);
    }
    if (out.Corners.size() % 3 != 0)
      throw PackError(what + ": " + std::to_string(out.Corners.size()) + " corners are no whole triangles");
    for (const uint32_t corner : out.Corners)
      if (corner >= positions.size())
        throw PackError(what + ": index " + std::to_string(corner) + " is past its " +
                        std::to_string(positions.size()) + " vertices");
    out.Materials = PaintjobMaterials(source, what);
    return out;
  }

  // A variant without a mapping shows the primitive's own material.
  std::vector<int> PaintjobMaterials(const tinygltf::Primitive& source, const std::string& what) const {
    const int own = source.material >= 0 && static_cast<size_t>(source.material) < scene_.Materials.size()
                        ? source.material
                        : -1;
    std::vector<int> materials(static_cast<size_t>(scene_.Paintjobs), own);
    const auto found = source.extensions.find(kVariants);
    if (found == source.extensions.end() || !found->second.Has("mappings")) return materials;
    const Value& mappings = found->second.Get("mappings");
    for (size_t m = 0; mappings.IsArray() && m < mappings.ArrayLen(); ++m) {
      const Value& mapping = mappings.Get(static_cast<int>(m));
      if (!mapping.Has("material") || !mapping.Get("material").IsNumber() || !mapping.Has("variants")) continue;
      const int material = static_cast<int>(mapping.Get("material").GetNumberAsDouble());
      if (material < 0 || static_cast<size_t>(material) >= scene_.Materials.size())
        throw PackError(what + ": a variant mapping names material " + std::to_string(material) +
                        ", which does not exist");
      const Value& variants = mapping.Get("variants");
      for (size_t v = 0; variants.IsArray() && v < variants.ArrayLen(); ++v) {
        const double variant = variants.Get(static_cast<int>(v)).GetNumberAsDouble();
        if (variant >= 0 && variant < scene_.Paintjobs) materials[static_cast<size_t>(variant)] = material;
      }
    }
    return materials;
  }

  // The bytes of an accessor's elements, checked to lie inside the buffer.
  struct Elements {
    const uint8_t* First = nullptr;
    size_t Count = 0;
    size_t Stride = 0;
    int ComponentType = 0;
    bool Normalized = false;
  };

  Elements Locate(int index, int type, const std::string& what) const {
    if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size())
      throw PackError(what + ": accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& accessor = gltf_.accessors[static_cast<size_t>(index)];
    if (accessor.type != type) throw PackError(what + ": accessor " + std::to_string(index) + " has the wrong type");
    if (accessor.sparse.isSparse) throw PackError(what + ": sparse accessors are not read");
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    if (componentSize <= 0) throw PackError(what + ": unknown component type");
    const size_t elementSize = static_cast<size_t>(componentSize) * static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
    Elements elements{nullptr, accessor.count, elementSize, accessor.componentType, accessor.normalized};
    if (accessor.count == 0) return elements;
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= gltf_.bufferViews.size())
      throw PackError(what + ": accessor " + std::to_string(index) + " has no buffer view");
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size())
      throw PackError(what + ": its buffer view has no buffer");
    const std::vector<unsigned char>& buffer = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    if (view.byteStride != 0) elements.Stride = view.byteStride;
    if (elements.Stride < elementSize) throw PackError(what + ": its byte stride is too small");
    const uint64_t last = uint64_t{accessor.byteOffset} + uint64_t{elements.Stride} * (accessor.count - 1) + elementSize;
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset ||
        last > view.byteLength)
      throw PackError(what + ": accessor " + std::to_string(index) + " reaches past its buffer");
    elements.First = buffer.data() + view.byteOffset + accessor.byteOffset;
    return elements;
  }

  template <size_t N>
  std::vector<std::array<float, N>> Floats(int index, const std::string& what) const {
    const Elements elements = Locate(index, N == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC2, what);
    std::vector<std::array<float, N>> out(elements.Count);
    for (size_t i = 0; i < elements.Count; ++i) {
      const uint8_t* element = elements.First + i * elements.Stride;
      for (size_t c = 0; c < N; ++c) out[i][c] = Component(element, c, elements, what);
    }
    return out;
  }

  float Component(const uint8_t* element, size_t c, const Elements& elements, const std::string& what) const {
    switch (elements.ComponentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float value;
        std::memcpy(&value, element + 4 * c, 4);
        return value;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        if (elements.Normalized) return element[c] / 255.0f;
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        if (elements.Normalized) {
          uint16_t value;
          std::memcpy(&value, element + 2 * c, 2);
          return value / 65535.0f;
        }
        break;
    }
    throw PackError(what + ": components that are neither float nor normalized unsigned");
  }

  std::vector<uint32_t> Indices(int index, const std::string& what) const {
    const Elements elements = Locate(index, TINYGLTF_TYPE_SCALAR, what);
    std::vector<uint32_t> out(elements.Count);
    for (size_t i = 0; i < elements.Count; ++i) {
      const uint8_t* element = elements.First + i * elements.Stride;
      switch (elements.ComponentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[i] = element[0]; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t value;
          std::memcpy(&value, element, 2);
          out[i] = value;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out[i], element, 4); break;
        default: throw PackError(what + ": indices that are not unsigned integers");
      }
    }
    return out;
  }

  // The vehicle is the first model, a trailer the one whose name ends so;
  // --model renames both.
  void NameModels() {
    constexpr std::string_view kTrailer = "_trailer";
    const std::string& name = options_.ModelName;
    for (PackModel& model : scene_.Models) {
      const bool trailer = model.Name.size() > kTrailer.size() &&
                           model.Name.compare(model.Name.size() - kTrailer.size(), kTrailer.size(), kTrailer) == 0;
      if (!name.empty()) model.Name = trailer ? name + std::string(kTrailer) : name;
      model.Name = NameBytes(model.Name, "model " + Quoted(model.Name));
      if (model.Name.empty()) throw PackError("a model without a name: give --model");
    }
  }

  void CheckLimits() const {
    size_t objects = 0, faces = 0, vertices = 0;
    for (const PackModel& model : scene_.Models) {
      objects += model.Objects.size();
      for (const PackObject& object : model.Objects)
        for (const PackPrimitive& primitive : object.Primitives) {
          faces += primitive.Corners.size() / 3;
          vertices += primitive.Vertices.size();
        }
    }
    const LoadLimits& limits = options_.Limits;
    const auto check = [](const char* what, size_t count, int most) {
      if (count > static_cast<size_t>(most))
        throw PackError(std::string("the scene has ") + std::to_string(count) + " " + what +
                        ", a load takes at most " + std::to_string(most));
    };
    check("objects", objects, limits.MaxImportedMeshes);
    check("faces", faces, limits.MaxImportedFaces);
    check("vertices", vertices, limits.MaxImportedVertices);
  }

  const tinygltf::Model& gltf_;
  const GltfInputOptions& options_;
  PackScene scene_;
  size_t visited_ = 0;
};

PackScene Converted(bool loaded, const std::string& err, const tinygltf::Model& gltf,
                    const GltfInputOptions& options) {
  if (!loaded) throw PackError(err.empty() ? std::string("not a glTF file") : err);
  return SceneReader(gltf, options).Read();
}

}  // namespace

PackScene ReadGltfFile(const std::string& path, const GltfInputOptions& options) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(KeepImageBytes, nullptr);
  tinygltf::Model gltf;
  std::string err, warn;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw PackError("cannot open " + Quoted(path));
  bool binary = false;
  {
    FILE* file = std::fopen(path.c_str(), "rb");
    char magic[4] = {};
    if (file) {
      binary = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "glTF", 4) == 0;
      std::fclose(file);
    }
  }
  const bool loaded = binary ? loader.LoadBinaryFromFile(&gltf, &err, &warn, path)
                             : loader.LoadASCIIFromFile(&gltf, &err, &warn, path);
  return Converted(loaded, err, gltf, options);
}

PackScene ReadGltfBytes(std::span<const uint8_t> bytes, const GltfInputOptions& options) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(KeepImageBytes, nullptr);
  loader.SetFsCallbacks({NoFile, SamePath, NoRead, NoWrite, nullptr});
  tinygltf::Model gltf;
  std::string err, warn;
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  const bool loaded =
      binary ? loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()))
             : loader.LoadASCIIFromString(&gltf, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<unsigned>(bytes.size()), "");
  return Converted(loaded, err, gltf, options);
}
