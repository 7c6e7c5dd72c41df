#include "bench/GlbFile.h"

#include <tiny_gltf.h>

#include <stdexcept>

#include "export/GltfBuffer.h"

namespace {

tinygltf::Primitive Primitive(GltfBuffer& buffer, const StripData& strip) {
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.material = 0;
  primitive.attributes = buffer.AddVertices(strip.Vertices);
  const std::vector<uint32_t> corners(strip.Indices.begin(), strip.Indices.end());
  primitive.indices = buffer.AddIndices(corners, strip.Vertices.size());
  return primitive;
}

}  // namespace

void WriteTexturedGlb(const std::string& path, const std::vector<StripData>& strips,
                      const std::vector<uint8_t>& jpeg) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  GltfBuffer buffer(model);

  tinygltf::Mesh mesh;
  for (const StripData& strip : strips) mesh.primitives.push_back(Primitive(buffer, strip));
  model.meshes.push_back(mesh);

  // The picture stays the JPEG it is: a view into the buffer, not a file.
  tinygltf::Image image;
  image.mimeType = "image/jpeg";
  image.bufferView = buffer.AddView(jpeg);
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
