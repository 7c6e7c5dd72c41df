#include "export/GltfExport.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>

#include "core/Errors.h"
#include "core/Text.h"
#include "export/GltfBuffer.h"
#include "textures/FileBytes.h"

namespace {

void Write(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  if (const auto failure = WriteFileBytes(path.string(), bytes)) throw KarveloError(*failure);
}

void Write(const std::filesystem::path& path, const std::string& text) {
  Write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// tinygltf's own file writers do not report why a write failed; its stream
// writer leaves every file to us.
std::string Serialized(tinygltf::Model& model, bool binary) {
  tinygltf::TinyGLTF writer;
  // The pictures are PNG already: nothing for tinygltf to encode.
  writer.SetImageWriter(nullptr, nullptr);
  std::ostringstream out;
  writer.WriteGltfSceneToStream(&model, out, !binary, binary);
  return out.str();
}

// The name as it may stand in a URI unescaped, which not every reader
// decodes: letters, digits and "-._~" kept, any other byte made "_".
std::string UriSafe(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain && c != '-' && c != '.' && c != '_' && c != '~') c = '_';
  }
  return safe;
}

void WriteBinary(const std::filesystem::path& path, GltfScene& scene) {
  GltfBuffer buffer(scene.Model);
  for (size_t i = 0; i < scene.Pictures.size(); ++i)
    scene.Model.images[i].bufferView = buffer.AddView(scene.Pictures[i]);
  Write(path, Serialized(scene.Model, true));
}

void WriteJson(const std::filesystem::path& path, GltfScene& scene) {
  const std::filesystem::path folder = path.parent_path();
  const std::string stem = UriSafe(path.stem().string());
  for (size_t i = 0; i < scene.Pictures.size(); ++i) {
    const std::string name = stem + "_" + std::to_string(i) + ".png";
    Write(folder / name, scene.Pictures[i]);
    scene.Model.images[i].uri = name;
  }
  // tinygltf would embed the buffer as base64 in the text; it goes beside it instead.
  std::vector<unsigned char> data;
  if (!scene.Model.buffers.empty()) data = std::move(scene.Model.buffers[0].data);
  scene.Model.buffers.clear();
  auto json = nlohmann::ordered_json::parse(Serialized(scene.Model, false));
  if (!data.empty()) {
    const std::string name = stem + ".bin";
    Write(folder / name, data);
    json["buffers"] = {{{"byteLength", data.size()}, {"uri", name}}};
  }
  Write(path, json.dump(2) + "\n");
}

}  // namespace

std::optional<GltfFormat> GltfFormatOf(const std::string& path) {
  const std::string extension = AsciiLower(std::filesystem::path(path).extension().string());
  if (extension == ".glb") return GltfFormat::Binary;
  if (extension == ".gltf") return GltfFormat::Json;
  return std::nullopt;
}

void ExportGltf(const std::string& path, const C3DModel& model, const MeshFlags& exported,
                const MaterialPictures& pictures,
                UserInteraction& ui) {
  const std::optional<GltfFormat> format = GltfFormatOf(path);
  if (!format)
    throw KarveloError("Cannot write \"" + path + "\": the name must end in .glb or .gltf");
  GltfScene scene = BuildGltfScene(model, exported, pictures, ui);
  if (*format == GltfFormat::Binary)
    WriteBinary(path, scene);
  else
    WriteJson(path, scene);
}
