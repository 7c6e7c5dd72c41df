#include "GltfReadBack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <set>

#include "core/Text.h"

namespace {

constexpr int kWhite = -1;  // faces without a material of the model

bool FaceInside(const CMesh& mesh, const CFace& face) {
  return std::all_of(face.V.begin(), face.V.end(),
                     [&](int32_t v) { return v >= 0 && v < mesh.Vertices.Count(); });
}

int MaterialKey(const C3DModel& model, int material) {
  return material >= 0 && material < model.Materials.Count() ? material : kWhite;
}

bool IsExported(const C3DModel& model, const std::vector<uint8_t>& exported, int i) {
  const CMesh& mesh = model.Meshes.Unchecked(i);
  const bool checked =
      static_cast<size_t>(i) >= exported.size() || exported[static_cast<size_t>(i)];
  return checked && std::any_of(mesh.Faces.begin(), mesh.Faces.end(),
                                [&](const CFace& face) { return FaceInside(mesh, face); });
}

// As the view's matrix stack places a point: horizontal scale, uniform
// scale, a turn about the axis (counter-clockwise looking down it), the
// translation.
Vec3 PlacedAsDrawn(const CTransformation& t, const Vec3& p) {
  const double h = t.HorizontalScale, s = t.Scale;
  double x = p[0] * h * s, y = p[1] * s, z = p[2] * h * s;
  const double a = t.Angle * std::numbers::pi / 180, c = std::cos(a), n = std::sin(a);
  if (t.Axis == kAxisX) std::tie(y, z) = std::pair(c * y - n * z, n * y + c * z);
  if (t.Axis == kAxisY) std::tie(x, z) = std::pair(c * x + n * z, -n * x + c * z);
  if (t.Axis == kAxisZ) std::tie(x, y) = std::pair(c * x - n * y, n * x + c * y);
  return {static_cast<float>(x + t.Translation[0]), static_cast<float>(y + t.Translation[1]),
          static_cast<float>(z + t.Translation[2])};
}

// As glTF places a point: scale, rotate by the unit quaternion, translate.
Vec3 PlacedByNode(const tinygltf::Node& node, const Vec3& p) {
  std::array<double, 3> v{p[0], p[1], p[2]};
  if (node.scale.size() == 3)
    for (size_t k = 0; k < 3; ++k) v[k] *= node.scale[k];
  if (node.rotation.size() == 4) {
    const double qx = node.rotation[0], qy = node.rotation[1], qz = node.rotation[2],
                 qw = node.rotation[3];
    // v + 2w (q x v) + 2 q x (q x v)
    const std::array<double, 3> t{2 * (qy * v[2] - qz * v[1]), 2 * (qz * v[0] - qx * v[2]),
                                  2 * (qx * v[1] - qy * v[0])};
    v = {v[0] + qw * t[0] + (qy * t[2] - qz * t[1]), v[1] + qw * t[1] + (qz * t[0] - qx * t[2]),
         v[2] + qw * t[2] + (qx * t[1] - qy * t[0])};
  }
  if (node.translation.size() == 3)
    for (size_t k = 0; k < 3; ++k) v[k] += node.translation[k];
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

void ExpectPlacement(const tinygltf::Node& node, const CMesh& mesh) {
  for (const CVertex& vertex : mesh.Vertices) {
    const Vec3 expected = PlacedAsDrawn(mesh.Transformation, vertex.Position);
    const Vec3 actual = PlacedByNode(node, vertex.Position);
    for (size_t k = 0; k < 3; ++k)
      ASSERT_NEAR(actual[k], expected[k], 1e-4 * std::max(1.0f, std::abs(expected[k])))
          << mesh.Name << " component " << k;
  }
}

std::vector<float> Attribute(const tinygltf::Model& gltf, const tinygltf::Primitive& primitive,
                             const char* name) {
  const auto found = primitive.attributes.find(name);
  return found == primitive.attributes.end() ? std::vector<float>()
                                             : AccessorFloats(gltf, found->second);
}

// The corners of the mesh's triangles as exported, each with the glTF
// material of its primitive, against the model's faces in order.
void ExpectTriangles(const tinygltf::Model& gltf, const tinygltf::Mesh& exported,
                     const C3DModel& model, const CMesh& mesh, std::map<int, int>& materialKeys) {
  std::vector<const CFace*> faces;
  for (const CFace& face : mesh.Faces)
    if (FaceInside(mesh, face)) faces.push_back(&face);
  size_t next = 0;
  for (const tinygltf::Primitive& primitive : exported.primitives) {
    ASSERT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES);
    const std::vector<float> positions = Attribute(gltf, primitive, "POSITION");
    const std::vector<float> normals = Attribute(gltf, primitive, "NORMAL");
    const std::vector<float> texCoords = Attribute(gltf, primitive, "TEXCOORD_0");
    const std::vector<float> indices = AccessorFloats(gltf, primitive.indices);
    ASSERT_EQ(indices.size() % 3, 0u);
    for (size_t corner = 0; corner < indices.size(); ++corner) {
      ASSERT_LT(next + corner / 3, faces.size()) << mesh.Name << ": more triangles than faces";
      const CFace& face = *faces[next + corner / 3];
      const CVertex& vertex = mesh.Vertices[face.V[corner % 3]];
      const auto i = static_cast<size_t>(indices[corner]);
      ASSERT_LT(i * 3 + 2, positions.size());
      ASSERT_LT(i * 2 + 1, texCoords.size());
      ASSERT_LT(i * 3 + 2, normals.size());
      for (size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(positions[i * 3 + k], vertex.Position[k]) << mesh.Name << " corner " << corner;
        ASSERT_EQ(normals[i * 3 + k], vertex.Normal[k]) << mesh.Name << " corner " << corner;
      }
      for (size_t k = 0; k < 2; ++k)
        ASSERT_EQ(texCoords[i * 2 + k], vertex.TexCoord[k]) << mesh.Name << " corner " << corner;
      const int key = MaterialKey(model, face.Material);
      const auto [known, added] = materialKeys.emplace(primitive.material, key);
      ASSERT_EQ(known->second, key) << mesh.Name << ": one glTF material for two model materials";
    }
    next += indices.size() / 3;
  }
  EXPECT_EQ(next, faces.size()) << mesh.Name << ": faces left out";
}

bool Translucent(const CImage& picture) {
  for (size_t i = 3; i < picture.Pixels.size(); i += 4)
    if (picture.Pixels[i] < 255) return true;
  return false;
}

void ExpectPicture(const tinygltf::Model& gltf, const tinygltf::Material& material,
                   const CImage& picture) {
  const int textureIndex = material.pbrMetallicRoughness.baseColorTexture.index;
  ASSERT_GE(textureIndex, 0) << material.name << " has no picture";
  const tinygltf::Texture& texture = gltf.textures.at(static_cast<size_t>(textureIndex));
  const tinygltf::Sampler& sampler = gltf.samplers.at(static_cast<size_t>(texture.sampler));
  EXPECT_EQ(sampler.magFilter, TINYGLTF_TEXTURE_FILTER_NEAREST);
  EXPECT_EQ(sampler.minFilter, TINYGLTF_TEXTURE_FILTER_NEAREST);
  const tinygltf::Image& image = gltf.images.at(static_cast<size_t>(texture.source));
  EXPECT_EQ(image.mimeType.empty() ? "image/png" : image.mimeType, "image/png");
  ASSERT_EQ(image.width, static_cast<int>(picture.Width)) << material.name;
  ASSERT_EQ(image.height, static_cast<int>(picture.Height)) << material.name;
  ASSERT_EQ(image.component, 4);
  EXPECT_TRUE(image.image == picture.Pixels) << material.name << ": pixels differ";
}

void ExpectMaterial(const tinygltf::Model& gltf, const tinygltf::Material& material,
                    const C3DModel& model, int key, const MaterialPictures& pictures) {
  const auto& pbr = material.pbrMetallicRoughness;
  if (key == kWhite) {
    EXPECT_EQ(material.name, "white");
    EXPECT_EQ(pbr.baseColorFactor, std::vector<double>({1, 1, 1, 1}));
    EXPECT_LT(pbr.baseColorTexture.index, 0);
    return;
  }
  const CMaterial& source = model.Materials[key];
  EXPECT_EQ(material.name, source.Name);
  ASSERT_EQ(pbr.baseColorFactor.size(), 4u);
  for (size_t k = 0; k < 4; ++k)
    EXPECT_FLOAT_EQ(static_cast<float>(pbr.baseColorFactor[k]),
                    std::clamp(source.Colour1[k], 0.0f, 1.0f));
  const auto at = static_cast<size_t>(key);
  // A picture whose pixels fall short of its size counts as none, as the
  // renderer does not take it.
  const bool pictured =
      at < pictures.size() && pictures[at] &&
      pictures[at]->Pixels.size() >= size_t{pictures[at]->Width} * pictures[at]->Height * 4;
  bool translucent = source.Colour1[3] < 1;
  if (pictured) {
    ExpectPicture(gltf, material, *pictures[at]);
    translucent = translucent || Translucent(*pictures[at]);
  } else {
    EXPECT_LT(pbr.baseColorTexture.index, 0) << material.name;
  }
  EXPECT_EQ(material.alphaMode, translucent ? "BLEND" : "OPAQUE") << material.name;
}

}  // namespace

::testing::AssertionResult ReadGltf(const std::string& path, tinygltf::Model& out) {
  tinygltf::TinyGLTF reader;
  std::string error, warning;
  const bool binary = EndsWith(AsciiLower(path), ".glb");
  const bool read = binary ? reader.LoadBinaryFromFile(&out, &error, &warning, path)
                           : reader.LoadASCIIFromFile(&out, &error, &warning, path);
  if (read) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "tinygltf cannot read " << path << ": " << error;
}

std::vector<float> AccessorFloats(const tinygltf::Model& gltf, int index) {
  const tinygltf::Accessor& accessor = gltf.accessors.at(static_cast<size_t>(index));
  const tinygltf::BufferView& view = gltf.bufferViews.at(static_cast<size_t>(accessor.bufferView));
  const std::vector<unsigned char>& data = gltf.buffers.at(static_cast<size_t>(view.buffer)).data;
  const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
  const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(components * size);
  std::vector<float> values;
  for (size_t i = 0; i < accessor.count; ++i) {
    const unsigned char* element = &data.at(view.byteOffset + accessor.byteOffset + i * stride);
    for (int k = 0; k < components; ++k) {
      const unsigned char* at = element + k * size;
      switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
          float value;
          std::memcpy(&value, at, 4);
          values.push_back(value);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t value;
          std::memcpy(&value, at, 2);
          values.push_back(value);
          break;
        }
        default: {
          uint32_t value;
          std::memcpy(&value, at, 4);
          values.push_back(static_cast<float>(value));
        }
      }
    }
  }
  return values;
}

int IndexComponentType(const tinygltf::Model& gltf, int mesh) {
  const int indices = gltf.meshes.at(static_cast<size_t>(mesh)).primitives.at(0).indices;
  return gltf.accessors.at(static_cast<size_t>(indices)).componentType;
}

ExpectedCounts CountsOf(const C3DModel& model, const std::vector<uint8_t>& exported) {
  ExpectedCounts counts;
  std::set<int> materials;
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!IsExported(model, exported, i)) continue;
    const CMesh& mesh = model.Meshes.Unchecked(i);
    int previous = 0;
    bool first = true;
    for (const CFace& face : mesh.Faces) {
      if (!FaceInside(mesh, face)) continue;
      ++counts.Triangles;
      if (first || face.Material != previous) ++counts.Primitives;
      first = false;
      previous = face.Material;
      materials.insert(MaterialKey(model, face.Material));
    }
  }
  counts.Materials = static_cast<long>(materials.size());
  return counts;
}

void ExpectSceneOf(const tinygltf::Model& gltf, const C3DModel& model,
                   const std::vector<uint8_t>& exported, const MaterialPictures& pictures) {
  ASSERT_EQ(gltf.asset.version, "2.0");
  ASSERT_LE(gltf.scenes.size(), 1u);
  const std::vector<int> nodes = gltf.scenes.empty() ? std::vector<int>() : gltf.scenes[0].nodes;
  std::map<int, int> materialKeys;  // glTF material -> model material or kWhite
  size_t k = 0;
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!IsExported(model, exported, i)) continue;
    const CMesh& mesh = model.Meshes.Unchecked(i);
    ASSERT_LT(k, nodes.size()) << "no node for " << mesh.Name;
    const tinygltf::Node& node = gltf.nodes.at(static_cast<size_t>(nodes[k++]));
    EXPECT_EQ(node.name, mesh.Name);
    ExpectPlacement(node, mesh);
    const tinygltf::Mesh& meshOut = gltf.meshes.at(static_cast<size_t>(node.mesh));
    EXPECT_EQ(meshOut.name, mesh.Name);
    ExpectTriangles(gltf, meshOut, model, mesh, materialKeys);
  }
  EXPECT_EQ(k, nodes.size()) << "nodes for meshes that are not exported";
  EXPECT_EQ(gltf.materials.size(), materialKeys.size()) << "materials that no face uses";
  for (const auto& [index, key] : materialKeys) {
    SCOPED_TRACE("glTF material " + std::to_string(index));
    ExpectMaterial(gltf, gltf.materials.at(static_cast<size_t>(index)), model, key, pictures);
  }
}
