#include "bench/GlbFile.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// Builds the one buffer of the file and the views and accessors into it.
class BufferBuilder {
 public:
  explicit BufferBuilder(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

  // Appends the bytes at a four-byte boundary; returns the view's index.
  int AddView(const void* data, size_t bytes, int target) {
    std::vector<unsigned char>& buffer = model_.buffers[0].data;
    buffer.resize((buffer.size() + 3) & ~size_t{3});
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    buffer.insert(buffer.end(), static_cast<const unsigned char*>(data),
                  static_cast<const unsigned char*>(data) + bytes);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size() - 1);
  }

  // Floats of `width` components each, one element per vertex.
  template <size_t width>
  int AddVertexFloats(const std::vector<std::array<float, width>>& values, int type) {
    tinygltf::Accessor accessor;
    accessor.bufferView =
        AddView(values.data(), values.size() * sizeof values[0], TINYGLTF_TARGET_ARRAY_BUFFER);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.type = type;
    accessor.count = values.size();
    if (type == TINYGLTF_TYPE_VEC3) {  // positions must state their bounds
      accessor.minValues.assign(3, +1e30);
      accessor.maxValues.assign(3, -1e30);
      for (const auto& value : values)
        for (size_t k = 0; k < 3; ++k) {
          accessor.minValues[k] = std::min<double>(accessor.minValues[k], value[k]);
          accessor.maxValues[k] = std::max<double>(accessor.maxValues[k], value[k]);
        }
    }
    return Push(accessor);
  }

  int AddIndices(const std::vector<uint16_t>& indices) {
    tinygltf::Accessor accessor;
    accessor.bufferView = AddView(indices.data(), indices.size() * sizeof indices[0],
                                  TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    accessor.type = TINYGLTF_TYPE_SCALAR;
    accessor.count = indices.size();
    return Push(accessor);
  }

 private:
  int Push(const tinygltf::Accessor& accessor) {
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
  }

  tinygltf::Model& model_;
};

tinygltf::Primitive Primitive(BufferBuilder& buffer, const StripData& strip) {
  std::vector<std::array<float, 3>> positions;
  std::vector<std::array<float, 3>> normals;
  std::vector<std::array<float, 2>> texCoords;
  for (const CVertex& vertex : strip.Vertices) {
    positions.push_back(vertex.Position);
    normals.push_back(vertex.Normal);
    texCoords.push_back(vertex.TexCoord);
  }
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.material = 0;
  primitive.attributes["POSITION"] = buffer.AddVertexFloats(positions, TINYGLTF_TYPE_VEC3);
  primitive.attributes["NORMAL"] = buffer.AddVertexFloats(normals, TINYGLTF_TYPE_VEC3);
  primitive.attributes["TEXCOORD_0"] = buffer.AddVertexFloats(texCoords, TINYGLTF_TYPE_VEC2);
  primitive.indices = buffer.AddIndices(strip.Indices);
  return primitive;
}

}  // namespace

void WriteTexturedGlb(const std::string& path, const std::vector<StripData>& strips,
                      const std::vector<uint8_t>& jpeg) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  BufferBuilder buffer(model);

  tinygltf::Mesh mesh;
  for (const StripData& strip : strips) mesh.primitives.push_back(Primitive(buffer, strip));
  model.meshes.push_back(mesh);

  // The picture stays the JPEG it is: a view into the buffer, not a file.
  tinygltf::Image image;
  image.mimeType = "image/jpeg";
  image.bufferView = buffer.AddView(jpeg.data(), jpeg.size(), 0);
  model.images.push_back(image);
  tinygltf::Texture texture;
  texture.source = 0;
  model.textures.push_back(texture);
  tinygltf::Material material;
  material.pbrMetallicRoughness.baseColorTexture.index = 0;
  material.pbrMetallicRoughness.metallicFactor = 0;
  model.materials.push_back(material);

  tinygltf::Node node;
  node.mesh = 0;
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes = {0};
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToFile(&model, path, false, true, false, true))
    throw std::runtime_error("Cannot write " + path);
}
