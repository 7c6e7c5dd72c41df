/*
 * Builds a glTF model in memory and has tinygltf write it as one binary file. Each strip adds a
 * view of its vertices, a view of its indices and the accessors that read them; each JPEG then
 * adds a view, an image, a texture and a material. All views share buffer 0. Primitives are built
 * before the materials they name, which works because material i is the one made for picture i.
 */
#include "bench/GlbFile.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace {

// Appends the bytes to the model's one buffer at a four-byte boundary as a
// view; returns the view's index.
int AddView(tinygltf::Model& model, const void* data, size_t size, int target = 0,
            size_t stride = 0) {
  if (model.buffers.empty()) model.buffers.emplace_back();
  std::vector<unsigned char>& buffer = model.buffers[0].data;
  // Rounds the size up to a multiple of 4 with zero bytes: 5 becomes 8, while 8 stays 8. The
  // view's offset must be read after this and before the insert.
  buffer.resize((buffer.size() + 3) & ~size_t{3});
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = size;
  view.byteStride = stride;
  view.target = target;
  const auto* bytes = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), bytes, bytes + size);
  model.bufferViews.push_back(view);
  return static_cast<int>(model.bufferViews.size() - 1);
}

// The offset counts from the start of the view, so several accessors can read different fields of
// one interleaved view.
int AddAccessor(tinygltf::Model& model, int view, size_t offset, int componentType, int type,
                size_t count) {
  tinygltf::Accessor accessor;
  accessor.bufferView = view;
  accessor.byteOffset = offset;
  accessor.componentType = componentType;
  accessor.type = type;
  accessor.count = count;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size() - 1);
}

// Stores the vertices as they lie in memory and finds each attribute by its offset, with the size
// of CVertex as stride.
tinygltf::Primitive Primitive(tinygltf::Model& model, const StripData& strip, int material) {
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.material = material;
  const size_t count = strip.Vertices.size();
  const int vertices = AddView(model, strip.Vertices.data(), count * sizeof(CVertex),
                               TINYGLTF_TARGET_ARRAY_BUFFER, sizeof(CVertex));
  const int position = AddAccessor(model, vertices, offsetof(CVertex, Position),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
  // glTF requires the bounds of positions.
  tinygltf::Accessor& bounded = model.accessors[static_cast<size_t>(position)];
  // An empty strip is skipped because minmax_element would then return the end, which cannot be
  // dereferenced. The bounds are filled in before the next AddAccessor, which may move the
  // accessors and leave `bounded` dangling.
  for (size_t k = 0; k < 3 && count > 0; ++k) {
    const auto [low, high] = std::minmax_element(
        strip.Vertices.begin(), strip.Vertices.end(),
        [k](const CVertex& a, const CVertex& b) { return a.Position[k] < b.Position[k]; });
    bounded.minValues.push_back(low->Position[k]);
    bounded.maxValues.push_back(high->Position[k]);
  }
  primitive.attributes = {
      {"POSITION", position},
      {"NORMAL", AddAccessor(model, vertices, offsetof(CVertex, Normal),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count)},
      {"TEXCOORD_0", AddAccessor(model, vertices, offsetof(CVertex, TexCoord),
                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, count)}};
  // Indices count from the strip's own first vertex, as each strip has its own vertex view. One
  // triangle takes 6 bytes, so the next view may need padding.
  const int indices = AddView(model, strip.Indices.data(), strip.Indices.size() * 2,
                              TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  primitive.indices = AddAccessor(model, indices, 0, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                  TINYGLTF_TYPE_SCALAR, strip.Indices.size());
  return primitive;
}

}  // namespace

void WriteTexturedGlb(const std::string& path, const std::vector<StripData>& strips,
                      const std::vector<uint8_t>& jpeg) {
  WriteTexturedGlb(path, strips, {jpeg}, std::vector<size_t>(strips.size(), 0));
}

void WriteTexturedGlb(const std::string& path, const std::vector<StripData>& strips,
                      const std::vector<std::vector<uint8_t>>& jpegs,
                      const std::vector<size_t>& pictureOfStrip) {
  tinygltf::Model model;
  model.asset.version = "2.0";

  tinygltf::Mesh mesh;
  // Throws std::out_of_range when pictureOfStrip has fewer entries than there are strips.
  for (size_t i = 0; i < strips.size(); ++i)
    mesh.primitives.push_back(Primitive(model, strips[i], static_cast<int>(pictureOfStrip.at(i))));
  model.meshes.push_back(mesh);

  // Each picture stays the JPEG it is: a view into the buffer, not a file.
  for (const std::vector<uint8_t>& jpeg : jpegs) {
    tinygltf::Image image;
    image.mimeType = "image/jpeg";
    image.bufferView = AddView(model, jpeg.data(), jpeg.size());
    model.images.push_back(image);
    tinygltf::Texture texture;
    texture.source = static_cast<int>(model.images.size() - 1);
    model.textures.push_back(texture);
    tinygltf::Material material;
    // One image and one texture are added per picture, so the image's index is also the texture's.
    material.pbrMetallicRoughness.baseColorTexture.index = texture.source;
    // glTF's default is 1, fully metallic, which would shade the picture as metal.
    material.pbrMetallicRoughness.metallicFactor = 0;
    model.materials.push_back(material);
  }

  tinygltf::Node node;
  node.mesh = 0;
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes = {0};
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  // The flags in order: images not embedded as data, buffers embedded, no pretty printing, binary
  // output.
  if (!writer.WriteGltfSceneToFile(&model, path, false, true, false, true))
    throw std::runtime_error("Cannot write " + path);
}
