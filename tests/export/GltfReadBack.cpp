/*
 * Reads an exported glTF file back with tinygltf and compares it with the models it was made from.
 * ExpectSceneOf walks the sources' exported meshes and the file's mesh nodes in step, so both must
 * be in the same order. For each pair ExpectTriangles compares the geometry and returns each
 * primitive's model material, VariantMaterials finds the glTF material for each paintjob, and
 * ExpectMaterial checks each glTF material once. The expected values are worked out here from the
 * model, and mismatches are reported as GoogleTest failures.
 */
#include "GltfReadBack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "core/NameText.h"
#include "core/Text.h"
#include "model/ViewRules.h"

namespace {

// Negative, so it cannot be mistaken for an index into the model's materials.
constexpr int kWhite = -1;  // faces without a material of the model
constexpr const char* kVariants = "KHR_materials_variants";

// A face with any corner outside the vertex list is expected to be left out of the export. The
// counts and the triangle check both use this test, so they skip the same faces.
bool FaceInside(const CMesh& mesh, const CFace& face) {
  return std::all_of(face.V.begin(), face.V.end(),
                     [&](int32_t v) { return v >= 0 && v < mesh.Vertices.Count(); });
}

// A mesh is expected in the file when it is checked and has at least one usable face. A list
// shorter than the meshes counts the rest as checked: with {0} and two meshes, the first is off
// and the second on. An empty list means all are checked.
bool IsExported(const C3DModel& model, const std::vector<uint8_t>& exported, int i) {
  const CMesh& mesh = model.Meshes.Unchecked(i);
  const bool checked =
      static_cast<size_t>(i) >= exported.size() || exported[static_cast<size_t>(i)];
  return checked && std::any_of(mesh.Faces.begin(), mesh.Faces.end(),
                                [&](const CFace& face) { return FaceInside(mesh, face); });
}

// As glTF places a point: scale, rotate by the unit quaternion, translate.
std::array<double, 3> PlacedByNode(const tinygltf::Node& node, std::array<double, 3> v) {
  // tinygltf leaves a transform part empty when the file does not give it, so a missing part
  // changes nothing. The order scale, rotation, translation is fixed by glTF.
  if (node.scale.size() == 3)
    for (size_t k = 0; k < 3; ++k) v[k] *= node.scale[k];
  if (node.rotation.size() == 4) {
    // glTF stores the quaternion as x, y, z, w, with w last.
    const double qx = node.rotation[0], qy = node.rotation[1], qz = node.rotation[2],
                 qw = node.rotation[3];
    // v + 2w (q x v) + 2 q x (q x v)
    const std::array<double, 3> t{2 * (qy * v[2] - qz * v[1]), 2 * (qz * v[0] - qx * v[2]),
                                  2 * (qx * v[1] - qy * v[0])};
    // t already holds the factor 2, so this adds w t and q x t. For a quarter turn about z, q =
    // (0, 0, 0.707, 0.707), the point (1, 0, 0) gives t = (0, 1.414, 0) and ends at (0, 1, 0).
    v = {v[0] + qw * t[0] + (qy * t[2] - qz * t[1]), v[1] + qw * t[1] + (qz * t[0] - qx * t[2]),
         v[2] + qw * t[2] + (qx * t[1] - qy * t[0])};
  }
  if (node.translation.size() == 3)
    for (size_t k = 0; k < 3; ++k) v[k] += node.translation[k];
  return v;
}

// A zero vector comes back as zero instead of being divided by its length. ExpectNormal takes that
// as "no direction".
std::array<double, 3> Unit(const Vec3& v) {
  const double length = std::sqrt(double{v[0]} * v[0] + double{v[1]} * v[1] + double{v[2]} * v[2]);
  if (length == 0) return {0, 0, 0};
  return {v[0] / length, v[1] / length, v[2] / length};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The sRGB curve to linear light, which glTF colour factors use. Values outside 0 to 1 are clamped
// first. A shown 0.5 becomes about 0.214.
double LinearOf(float shown) {
  const double c = std::clamp(double{shown}, 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A missing attribute gives an empty list, which the bounds check in ExpectTriangles then reports
// instead of an exception.
std::vector<float> Attribute(const tinygltf::Model& gltf, const tinygltf::Primitive& primitive,
                             const char* name) {
  const auto found = primitive.attributes.find(name);
  return found == primitive.attributes.end() ? std::vector<float>()
                                             : AccessorFloats(gltf, found->second);
}

// The normal a corner should have: its own direction, or its face's.
void ExpectNormal(const float* normal, const CMesh& mesh, const CFace& face, int corner) {
  const std::array<double, 3> n{normal[0], normal[1], normal[2]};
  // A failed ASSERT returns from this helper only; the caller goes on with the next corner.
  ASSERT_NEAR(Dot(n, n), 1.0, 1e-5) << mesh.Name << ": a normal not of unit length";
  std::array<double, 3> wanted = Unit(mesh.Vertices[face.V[corner]].Normal);
  // A vertex without a normal of its own takes the face's, from the cross product of two edges.
  // Corners (0,0,0), (1,0,0), (0,1,0) give +z, so the order of the corners decides the side.
  if (Dot(wanted, wanted) == 0) {
    const Vec3& a = mesh.Vertices[face.V[0]].Position;
    const Vec3 u = mesh.Vertices[face.V[1]].Position - a, v = mesh.Vertices[face.V[2]].Position - a;
    wanted = Unit({u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]});
  }
  // A triangle without area has no direction either, so then only the unit length is required.
  if (Dot(wanted, wanted) > 0) {
    // A cosine above 0.9999 allows about 0.8 degrees of difference.
    EXPECT_GT(Dot(n, wanted), 0.9999) << mesh.Name;
  }
}

// The corners of the mesh's triangles as exported against the model's faces
// in order: world positions by the view's rule, texture coordinates, normals;
// every primitive's vertices distinct. Returns the model material of each
// primitive.
std::vector<int> ExpectTriangles(const tinygltf::Model& gltf, int nodeIndex, const C3DModel& model,
                                 const CMesh& mesh) {
  const tinygltf::Node& node = gltf.nodes.at(static_cast<size_t>(nodeIndex));
  const tinygltf::Mesh& exported = gltf.meshes.at(static_cast<size_t>(node.mesh));
  // Only the usable faces, in model order. The pointers lead into mesh.Faces, which does not
  // change here.
  std::vector<const CFace*> faces;
  for (const CFace& face : mesh.Faces)
    if (FaceInside(mesh, face)) faces.push_back(&face);
  std::vector<int> materials;
  // Counts the faces used up by earlier primitives. With next = 2, corner 4 belongs to face 2 +
  // 4/3 = 3 and is its corner 4 % 3 = 1.
  size_t next = 0;
  for (const tinygltf::Primitive& primitive : exported.primitives) {
    EXPECT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES);
    const std::vector<float> positions = Attribute(gltf, primitive, "POSITION");
    const std::vector<float> normals = Attribute(gltf, primitive, "NORMAL");
    const std::vector<float> texCoords = Attribute(gltf, primitive, "TEXCOORD_0");
    // Indices pass through float, which holds whole numbers exactly up to 16777216.
    const std::vector<float> indices = AccessorFloats(gltf, primitive.indices);
    EXPECT_EQ(indices.size() % 3, 0u);
    std::set<std::tuple<std::vector<float>, std::vector<float>, std::vector<float>>> distinct;
    for (size_t corner = 0; corner < indices.size(); ++corner) {
      if (next + corner / 3 >= faces.size()) {
        ADD_FAILURE() << mesh.Name << ": more triangles than faces";
        return materials;
      }
      const CFace& face = *faces[next + corner / 3];
      const CVertex& vertex = mesh.Vertices[face.V[corner % 3]];
      const auto i = static_cast<size_t>(indices[corner]);
      // Tests the last component of each attribute before any is read. Missing positions, normals
      // or texture coordinates end here too, since their lists are empty.
      if (i * 3 + 2 >= positions.size() || i * 2 + 1 >= texCoords.size() ||
          i * 3 + 2 >= normals.size()) {
        ADD_FAILURE() << mesh.Name << ": an index past the vertices";
        return materials;
      }
      const Vec3 local{positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
      // Compared in world space, so the export is free to divide the placement between the node,
      // its parents and the vertices.
      const Vec3 world = WorldPoint(gltf, nodeIndex, local);
      const Vec3 viewed = PlacePoint(mesh.Transformation, vertex.Position);
      // The tolerance is 1e-4 up to a size of 1 and grows with the coordinate beyond that: at 50
      // it is 0.005.
      for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(world[k], viewed[k], 1e-4 * std::max(1.0f, std::abs(viewed[k])))
            << mesh.Name << " corner " << corner << " component " << k;
      for (size_t k = 0; k < 2; ++k)
        EXPECT_EQ(texCoords[i * 2 + k], vertex.TexCoord[k]) << mesh.Name << " corner " << corner;
      ExpectNormal(&normals[i * 3], mesh, face, static_cast<int>(corner % 3));
      // Equal vertices collapse into one entry, for the count after the loop.
      distinct.insert({{local.begin(), local.end()},
                       {normals.begin() + i * 3, normals.begin() + i * 3 + 3},
                       {texCoords.begin() + i * 2, texCoords.begin() + i * 2 + 2}});
      // A material index the model does not have is drawn white, so it is expected as kWhite and
      // not as the raw number.
      const int material = HasMaterial(model, face.Material) ? face.Material : kWhite;
      if (corner == 0) materials.push_back(material);
      EXPECT_EQ(materials.back(), material) << mesh.Name << ": two materials in one primitive";
    }
    // Equal counts mean that each stored vertex is used and no two are alike. A quad of two
    // triangles has six corners but must store four vertices when its corners are shared.
    EXPECT_EQ(distinct.size(), positions.size() / 3) << mesh.Name << ": vertices not welded";
    next += indices.size() / 3;
  }
  // Catches faces missing at the end; a surplus was caught inside the loop.
  EXPECT_EQ(next, faces.size()) << mesh.Name << ": faces left out";
  return materials;
}

void ExpectPicture(const tinygltf::Model& gltf, const tinygltf::Material& material,
                   const ExportPicture& picture) {
  // tinygltf gives -1 when the material has no texture. The caller must pass a picture whose
  // Picture is set, as it is dereferenced below.
  const int textureIndex = material.pbrMetallicRoughness.baseColorTexture.index;
  ASSERT_GE(textureIndex, 0) << material.name << " has no picture";
  const tinygltf::Texture& texture = gltf.textures.at(static_cast<size_t>(textureIndex));
  const tinygltf::Sampler& sampler = gltf.samplers.at(static_cast<size_t>(texture.sampler));
  EXPECT_EQ(sampler.magFilter, TINYGLTF_TEXTURE_FILTER_NEAREST);
  EXPECT_EQ(sampler.minFilter, TINYGLTF_TEXTURE_FILTER_NEAREST);
  const tinygltf::Image& image = gltf.images.at(static_cast<size_t>(texture.source));
  ASSERT_EQ(image.width, static_cast<int>(picture.Picture->Width)) << material.name;
  ASSERT_EQ(image.height, static_cast<int>(picture.Picture->Height)) << material.name;
  // tinygltf keeps the type of embedded pictures only; a file's says its name.
  const std::string type = !image.mimeType.empty()         ? image.mimeType
                           : EndsWith(image.uri, ".jpg") ? "image/jpeg"
                                                         : "image/png";
  // A picture that came as JPEG must be passed on in its own bytes, not encoded again. Its pixels
  // are not compared.
  if (picture.Source && !picture.Source->Jpeg.empty()) {
    EXPECT_EQ(type, "image/jpeg") << material.name;
    // Only an embedded picture has a buffer view. For one in a file of its own, the type is all
    // that is checked.
    if (image.bufferView >= 0) {
      const tinygltf::BufferView& view = gltf.bufferViews.at(static_cast<size_t>(image.bufferView));
      const auto* data = gltf.buffers.at(0).data.data() + view.byteOffset;
      EXPECT_TRUE(std::equal(data, data + view.byteLength, picture.Source->Jpeg.begin(),
                             picture.Source->Jpeg.end()))
          << material.name << ": not the entry's own bytes";
    }
    return;
  }
  EXPECT_EQ(type, "image/png");
  // With four components the decoded bytes have the same RGBA layout as the source pixels and can
  // be compared whole.
  ASSERT_EQ(image.component, 4);  // tinygltf gives RGB pictures an opaque alpha
  EXPECT_TRUE(image.image == picture.Picture->Pixels) << material.name << ": pixels differ";
}

// A material alpha below 1 decides for BLEND at once. Otherwise the pixels do: alphas 255 and 0
// give MASK, one 128 among them gives BLEND, and 255 throughout gives OPAQUE.
std::string AlphaModeOf(const CMaterial& source, const ExportPicture& picture) {
  if (source.Colour1[3] < 1) return "BLEND";
  bool cut = false;
  // Starts at the first alpha byte and steps from pixel to pixel. Without a picture the loop does
  // not run and the result is OPAQUE.
  for (size_t i = 3; picture.Picture && i < picture.Picture->Pixels.size(); i += 4) {
    if (picture.Picture->Pixels[i] != 0 && picture.Picture->Pixels[i] != 255) return "BLEND";
    cut = cut || picture.Picture->Pixels[i] == 0;
  }
  return cut ? "MASK" : "OPAQUE";
}

// `key` is kWhite or an index into the model's materials; the paintjob's texture names and
// pictures are indexed by it as well.
void ExpectMaterial(const tinygltf::Model& gltf, int index, const ExportSource& source, int key,
                    size_t paintjob) {
  SCOPED_TRACE("glTF material " + std::to_string(index) + ", paintjob " + std::to_string(paintjob));
  const tinygltf::Material& material = gltf.materials.at(static_cast<size_t>(index));
  const auto& pbr = material.pbrMetallicRoughness;
  // Has to be written by the export, because glTF takes a missing metallic factor as 1.
  EXPECT_EQ(pbr.metallicFactor, 0);
  // Must return before the lookups below, since kWhite is no valid index.
  if (key == kWhite) {
    EXPECT_EQ(material.name, "white");
    EXPECT_EQ(pbr.baseColorFactor, std::vector<double>({1, 1, 1, 1}));
    EXPECT_LT(pbr.baseColorTexture.index, 0);
    return;
  }
  const CMaterial& model = source.Model.Materials[key];
  const ExportPaintjob& look = source.Paintjobs.at(paintjob);
  const std::string& textureName = look.TextureNames.at(static_cast<size_t>(key));
  // The name follows the paintjob's texture, and falls back to the material's own name when there
  // is none.
  EXPECT_EQ(material.name, PkgNameText(textureName.empty() ? model.Name : textureName));
  ASSERT_EQ(pbr.baseColorFactor.size(), 4u);
  // Only red, green and blue go through the sRGB curve. Alpha is a plain factor and is just
  // clamped.
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(pbr.baseColorFactor[k], LinearOf(model.Colour1[k]), 1e-9);
  EXPECT_NEAR(pbr.baseColorFactor[3], std::clamp(model.Colour1[3], 0.0f, 1.0f), 1e-7);
  // The extras keep the colour as the model has it, before the curve and the clamp, so it must
  // match exactly once back in float.
  ASSERT_TRUE(material.extras.Has("colour1"));
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(static_cast<float>(material.extras.Get("colour1").Get(k).GetNumberAsDouble()),
              model.Colour1[static_cast<size_t>(k)]);
  const ExportPicture& picture = look.Pictures.at(static_cast<size_t>(key));
  if (picture.Picture)
    ExpectPicture(gltf, material, picture);
  else
    EXPECT_LT(pbr.baseColorTexture.index, 0) << material.name;
  EXPECT_EQ(material.alphaMode, AlphaModeOf(model, picture)) << material.name;
  if (material.alphaMode == "MASK") {
    EXPECT_EQ(material.alphaCutoff, 0.5);
  }
}

// Each paintjob's material of the primitive, by its variant; the default
// material when it has no mappings.
std::vector<int> VariantMaterials(const tinygltf::Primitive& primitive, size_t paintjobs) {
  // -1 marks a paintjob without a mapping, which ExpectSceneOf then reports.
  std::vector<int> byVariant(paintjobs, -1);
  const auto found = primitive.extensions.find(kVariants);
  // A file may do without variants only when there is a single paintjob to show.
  if (found == primitive.extensions.end()) {
    EXPECT_EQ(paintjobs, 1u) << "no variants for several paintjobs";
    byVariant[0] = primitive.material;
    return byVariant;
  }
  const tinygltf::Value& mappings = found->second.Get("mappings");
  for (size_t m = 0; m < mappings.ArrayLen(); ++m) {
    const tinygltf::Value& variants = mappings.Get(static_cast<int>(m)).Get("variants");
    for (size_t v = 0; v < variants.ArrayLen(); ++v) {
      const auto variant = static_cast<size_t>(variants.Get(static_cast<int>(v)).GetNumberAsInt());
      EXPECT_LT(variant, paintjobs);
      // EXPECT does not stop the loop, so this skip is what prevents a write past the end of
      // byVariant.
      if (variant >= paintjobs) continue;
      EXPECT_EQ(byVariant[variant], -1) << "variant " << variant << " mapped twice";
      byVariant[variant] = mappings.Get(static_cast<int>(m)).Get("material").GetNumberAsInt();
    }
  }
  return byVariant;
}

}  // namespace

::testing::AssertionResult ReadGltf(const std::string& path, tinygltf::Model& out) {
  tinygltf::TinyGLTF reader;
  std::string error, warning;
  // The ending decides between the two readers, in either case: "VAN.GLB" is read as binary.
  const bool binary = EndsWith(AsciiLower(path), ".glb");
  const bool read = binary ? reader.LoadBinaryFromFile(&out, &error, &warning, path)
                           : reader.LoadASCIIFromFile(&out, &error, &warning, path);
  if (read) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "tinygltf cannot read " << path << ": " << error;
}

// Returns the components one after another, three floats per element for a position, whatever
// number type the file stores.
std::vector<float> AccessorFloats(const tinygltf::Model& gltf, int index) {
  const tinygltf::Accessor& accessor = gltf.accessors.at(static_cast<size_t>(index));
  const tinygltf::BufferView& view = gltf.bufferViews.at(static_cast<size_t>(accessor.bufferView));
  const std::vector<unsigned char>& data = gltf.buffers.at(static_cast<size_t>(view.buffer)).data;
  const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
  // A stride of 0 means the elements are packed: 3 floats of 4 bytes give 12.
  const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(components * size);
  std::vector<float> values;
  for (size_t i = 0; i < accessor.count; ++i) {
    // The accessor's offset counts from the start of its view, and the view's from the start of
    // the buffer, so both are added.
    const unsigned char* element = &data.at(view.byteOffset + accessor.byteOffset + i * stride);
    for (int k = 0; k < components; ++k) {
      const unsigned char* at = element + k * size;
      switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
          float value;
          // Copied instead of cast, as the byte buffer promises no alignment for the type.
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

// Looks at the mesh's first primitive only.
int IndexComponentType(const tinygltf::Model& gltf, int mesh) {
  const int indices = gltf.meshes.at(static_cast<size_t>(mesh)).primitives.at(0).indices;
  return gltf.accessors.at(static_cast<size_t>(indices)).componentType;
}

// Skips the same meshes and faces as the comparison does.
ExpectedCounts CountsOf(const C3DModel& model, const std::vector<uint8_t>& exported) {
  ExpectedCounts counts;
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!IsExported(model, exported, i)) continue;
    const CMesh& mesh = model.Meshes.Unchecked(i);
    int previous = 0;
    bool first = true;
    for (const CFace& face : mesh.Faces) {
      if (!FaceInside(mesh, face)) continue;
      ++counts.Triangles;
      // A new primitive starts wherever the material changes between neighbouring usable faces.
      // Materials 0, 0, 1, 0 give three primitives, as a later 0 does not join the first run.
      if (first || face.Material != previous) ++counts.Primitives;
      first = false;
      previous = face.Material;
    }
  }
  return counts;
}

// Nodes without a mesh are groups and are left out. The file's order is kept, because
// ExpectSceneOf pairs these nodes with the model's meshes by position.
std::vector<int> ObjectNodes(const tinygltf::Model& gltf) {
  std::vector<int> nodes;
  for (size_t i = 0; i < gltf.nodes.size(); ++i)
    if (gltf.nodes[i].mesh >= 0) nodes.push_back(static_cast<int>(i));
  return nodes;
}

// Applies the node's own transform first and then each parent's, up to the root.
Vec3 WorldPoint(const tinygltf::Model& gltf, int node, const Vec3& point) {
  std::array<double, 3> v{point[0], point[1], point[2]};
  for (int at = node; at >= 0;) {
    v = PlacedByNode(gltf.nodes.at(static_cast<size_t>(at)), v);
    // glTF lists children but not parents, so the parent is found by searching all nodes. It stays
    // -1 at a root, which ends the climb.
    int parent = -1;
    for (size_t i = 0; i < gltf.nodes.size(); ++i)
      for (const int child : gltf.nodes[i].children)
        if (child == at) parent = static_cast<int>(i);
    at = parent;
  }
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

void ExpectSceneOf(const tinygltf::Model& gltf, std::span<const ExportSource* const> sources) {
  ASSERT_EQ(gltf.asset.version, "2.0");
  ASSERT_EQ(gltf.scenes.size(), 1u);
  std::set<std::string> names;
  // insert reports false for a name already in the set, so node names must be unique.
  for (const tinygltf::Node& node : gltf.nodes)
    EXPECT_TRUE(names.insert(node.name).second) << "two nodes named " << node.name;
  for (const int root : gltf.scenes[0].nodes) {
    const tinygltf::Node& node = gltf.nodes.at(static_cast<size_t>(root));
    EXPECT_LT(node.mesh, 0) << node.name << ": a root is the model, not an object";
    const bool named = std::any_of(sources.begin(), sources.end(), [&](const ExportSource* source) {
      const std::string model = PkgNameText(source->Name);
      // A root carries the source's name, that name with "_trailer", or the name followed by a
      // space and more text.
      return node.name == model || node.name == model + "_trailer" ||
             StartsWith(node.name, model + " ");
    });
    EXPECT_TRUE(named) << node.name;
  }

  const std::vector<int> objects = ObjectNodes(gltf);
  // Sources may differ in their number of paintjobs, and the file needs variants for the largest:
  // 1 and 3 give "Colour 1" to "Colour 3".
  size_t variantCount = 0;
  for (const ExportSource* source : sources)
    variantCount = std::max(variantCount, source->Paintjobs.size());
  if (variantCount > 1) {
    const tinygltf::Value& variants = gltf.extensions.at(kVariants).Get("variants");
    ASSERT_EQ(variants.ArrayLen(), variantCount);
    for (size_t k = 0; k < variantCount; ++k)
      EXPECT_EQ(variants.Get(static_cast<int>(k)).Get("name").Get<std::string>(),
                "Colour " + std::to_string(k + 1));
  }
  // glTF material -> source, model material
  std::map<int, std::pair<const ExportSource*, int>> checked;
  // Runs over the mesh nodes across all sources, so it is not reset between them.
  size_t k = 0;
  for (const ExportSource* source : sources) {
    const C3DModel& model = source->Model;
    const size_t paintjobs = source->Paintjobs.size();
    for (int i = 0; i < model.Meshes.Count(); ++i) {
      if (!IsExported(model, source->Exported, i)) continue;
      const CMesh& mesh = model.Meshes.Unchecked(i);
      const std::string meshName = PkgNameText(mesh.Name);
      ASSERT_LT(k, objects.size()) << "no node for " << meshName;
      const int nodeIndex = objects[k++];
      const tinygltf::Node& node = gltf.nodes.at(static_cast<size_t>(nodeIndex));
      // The node's name may have a suffix to keep it unique, while its extras hold the plain mesh
      // name.
      EXPECT_TRUE(node.name == meshName || StartsWith(node.name, meshName + " ")) << node.name;
      EXPECT_EQ(node.extras.Get("name").Get<std::string>(), meshName);
      const std::vector<int> materials = ExpectTriangles(gltf, nodeIndex, model, mesh);
      const tinygltf::Mesh& meshOut = gltf.meshes.at(static_cast<size_t>(node.mesh));
      ASSERT_EQ(materials.size(), meshOut.primitives.size());
      for (size_t p = 0; p < materials.size(); ++p) {
        const std::vector<int> byVariant = VariantMaterials(meshOut.primitives[p], paintjobs);
        // A reader without the variants extension uses the default material, so it must show the
        // chosen paintjob.
        EXPECT_EQ(meshOut.primitives[p].material, byVariant.at(static_cast<size_t>(source->Chosen)))
            << meshName << ": the default is not the chosen paintjob's";
        for (size_t paintjob = 0; paintjob < paintjobs; ++paintjob) {
          const int index = byVariant[paintjob];
          ASSERT_GE(index, 0) << meshName << ": no material for variant " << paintjob;
          // The white material is the same for every model.
          const std::pair owner(materials[p] == kWhite ? nullptr : source, materials[p]);
          // emplace keeps the first owner of a glTF material. Paintjobs may share one for the same
          // model material, and it is checked once, against the first paintjob that uses it. A
          // different owner means that two model materials were merged.
          const auto [known, added] = checked.emplace(index, owner);
          EXPECT_TRUE(known->second == owner) << "one glTF material for two model materials";
          if (added) ExpectMaterial(gltf, index, *source, materials[p], paintjob);
        }
      }
    }
  }
  // The other half of the pairing: the loop reports a missing node, this reports one too many.
  EXPECT_EQ(k, objects.size()) << "nodes for meshes that are not exported";
  EXPECT_EQ(gltf.materials.size(), checked.size()) << "materials that no face uses";
}

void ExpectSceneOf(const tinygltf::Model& gltf, const ExportSource& source) {
  const ExportSource* const sources[] = {&source};
  ExpectSceneOf(gltf, sources);
}
