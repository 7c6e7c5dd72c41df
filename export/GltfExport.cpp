#include "export/GltfExport.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/Errors.h"
#include "core/NewFile.h"
#include "core/Text.h"
#include "export/FileWriter.h"

namespace {

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kGlbVersion = 2;
constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr uint32_t kBinChunk = 0x004E4942;   // "BIN"
constexpr uint64_t kMostGlbBytes = 0xFFFFFFFF;

uint64_t Padded(uint64_t size) { return (size + 3) & ~uint64_t{3}; }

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

std::string Extension(const GltfPicture& picture) {
  return picture.MimeType == "image/jpeg" ? ".jpg" : ".png";
}

// The base cut so that base + ending fits in `longest` characters (the
// names are ASCII, so bytes and characters are one).
std::string Fitted(const std::string& base, const std::string& ending, size_t longest) {
  return base.substr(0, longest - std::min(longest, ending.size())) + ending;
}

// The buffer's file first, then one per picture; names compared without
// regard to letter case, as some file systems do, and cut to what the
// folder's file system takes, the extension kept.
std::vector<std::string> SideFileNames(const std::string& path, const GltfScene& scene) {
  const std::filesystem::path file(path);
  const size_t longest = LongestFileName(file.parent_path().string());
  std::set<std::string> taken;
  std::vector<std::string> names;
  const auto add = [&](const std::string& base, const std::string& extension) {
    std::string name = Fitted(base, extension, longest);
    for (int n = 2; !taken.insert(AsciiLower(name)).second; ++n)
      name = Fitted(base, "_" + std::to_string(n) + extension, longest);
    names.push_back(name);
  };
  add(UriSafe(file.stem().string()), ".bin");
  for (const GltfPicture& picture : scene.Pictures)
    add(UriSafe(picture.Name.empty() ? "picture" : picture.Name), Extension(picture));
  return names;
}

void PutBuffer(nlohmann::ordered_json& json, const GltfBuffer& buffer,
               nlohmann::ordered_json bufferEntry) {
  if (buffer.Size() == 0) return;
  bufferEntry["byteLength"] = buffer.Size();
  json["buffers"] = nlohmann::ordered_json::array({bufferEntry});
  json["bufferViews"] = buffer.Views();
  json["accessors"] = buffer.Accessors();
}

void WriteUint32s(ByteSink& out, std::initializer_list<uint32_t> values) {
  for (const uint32_t value : values) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    out.Write(bytes);
  }
}

// A .glb's JSON chunk, made once the pictures have their views in the
// buffer, and the sizes of its binary chunk and of the whole file.
struct GlbLayout {
  std::string Json;
  uint64_t Binary = 0;
  uint64_t Total = 0;
};

// Raises KarveloError starting with `what` when the file would not fit.
GlbLayout LayOutGlb(GltfScene& scene, const std::string& what) {
  nlohmann::ordered_json& json = scene.Json;
  for (size_t i = 0; i < scene.Pictures.size(); ++i) {
    json["images"][i]["bufferView"] = scene.Buffer.AddView(scene.Pictures[i].Bytes);
    json["images"][i]["mimeType"] = scene.Pictures[i].MimeType;
  }
  PutBuffer(json, scene.Buffer, nlohmann::ordered_json::object());
  GlbLayout glb{json.dump(), Padded(scene.Buffer.Size()), 0};
  glb.Json.resize(Padded(glb.Json.size()), ' ');
  glb.Total = 12 + 8 + glb.Json.size() + (glb.Binary ? 8 + glb.Binary : 0);
  if (glb.Total > kMostGlbBytes) throw KarveloError(what + ": a .glb holds at most 4 GB; choose .gltf");
  return glb;
}

// The JSON chunk and the buffer's chunk, the buffer written straight from
// the arrays it is made of.
void WriteGlb(const GlbLayout& glb, const GltfBuffer& buffer, ByteSink& out) {
  WriteUint32s(out, {kGlbMagic, kGlbVersion, static_cast<uint32_t>(glb.Total)});
  WriteUint32s(out, {static_cast<uint32_t>(glb.Json.size()), kJsonChunk});
  out.Write(glb.Json);
  if (glb.Binary) {
    WriteUint32s(out, {static_cast<uint32_t>(glb.Binary), kBinChunk});
    buffer.WriteTo(out);
    out.Zeros(glb.Binary - buffer.Size());
  }
}

void WriteBinary(const std::string& path, GltfScene& scene) {
  const GlbLayout glb = LayOutGlb(scene, "Cannot write \"" + path + "\"");
  StagedFiles files;
  WriteGlb(glb, scene.Buffer, files.Add(path));
  files.Place();
}

// The side files first and the file that names them last, so that a
// complete .gltf never refers to a file that is not there yet.
void WriteJson(const std::string& path, GltfScene& scene) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::vector<std::string> names = SideFileNames(path, scene);
  nlohmann::ordered_json& json = scene.Json;
  StagedFiles files;
  for (size_t i = 0; i < scene.Pictures.size(); ++i) {
    files.Add((folder / names[i + 1]).string()).Write(*scene.Pictures[i].Bytes);
    json["images"][i]["uri"] = names[i + 1];
    json["images"][i]["mimeType"] = scene.Pictures[i].MimeType;
  }
  if (scene.Buffer.Size() > 0) scene.Buffer.WriteTo(files.Add((folder / names[0]).string()));
  PutBuffer(json, scene.Buffer, {{"uri", names[0]}});
  files.Add(path).Write(json.dump(2) + "\n");
  files.Place();
}

}  // namespace

std::optional<GltfFormat> GltfFormatOf(const std::string& path) {
  const std::string extension = AsciiLower(std::filesystem::path(path).extension().string());
  if (extension == ".glb") return GltfFormat::Binary;
  if (extension == ".gltf") return GltfFormat::Json;
  return std::nullopt;
}

GltfFormat RequireGltfFormat(const std::string& path) {
  const std::optional<GltfFormat> format = GltfFormatOf(path);
  if (!format)
    throw KarveloError("Cannot write \"" + path + "\": the name must end in .glb or .gltf");
  return *format;
}

std::vector<std::string> GltfFilesOf(const std::string& path, const GltfScene& scene) {
  std::vector<std::string> files{path};
  if (RequireGltfFormat(path) != GltfFormat::Json) return files;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::vector<std::string> names = SideFileNames(path, scene);
  for (size_t i = 0; i < names.size(); ++i)
    if (i > 0 || scene.Buffer.Size() > 0) files.push_back((folder / names[i]).string());
  return files;
}

void WriteGltf(const std::string& path, GltfScene& scene) {
  if (RequireGltfFormat(path) == GltfFormat::Binary)
    WriteBinary(path, scene);
  else
    WriteJson(path, scene);
}

std::vector<uint8_t> GlbBytes(GltfScene& scene) {
  const GlbLayout glb = LayOutGlb(scene, "Cannot make the .glb");
  MemorySink memory;
  memory.Bytes.reserve(glb.Total);
  WriteGlb(glb, scene.Buffer, memory);
  return std::move(memory.Bytes);
}

void ExportGltf(const std::string& path, std::span<const ExportSource* const> models,
                UserInteraction& ui) {
  RequireGltfFormat(path);  // refused before anything is made
  GltfScene scene = BuildGltfScene(models, ui);
  WriteGltf(path, scene);
}

void ExportGltf(const std::string& path, const ExportSource& model, UserInteraction& ui) {
  const ExportSource* const models[] = {&model};
  ExportGltf(path, models, ui);
}
