#include "pack/BasePack.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "core/ScriptedInteraction.h"
#include "core/Text.h"
#include "export/GltfExport.h"
#include "load/LoadedSlot.h"
#include "model/PkgWriter.h"
#include "pack/GltfInput.h"
#include "textures/JpegCodec.h"
#include "textures/PngReader.h"
#include "textures/TgaWriter.h"

namespace {

// The base as the export command writes it with every object and the
// trailer, read back as the pack reads any file.
PackScene ExportedBase(const std::string& basePath) {
  TMyZIP archive;
  archive.Open(basePath);
  CLoadedSlot slot(0);
  ScriptedInteraction ui;
  ui.TrailerAnswer = true;
  const LoadResult loaded = LoadIntoSlot(archive, slot, {}, ui);
  if (loaded.Failure) throw PackError("the base \"" + basePath + "\": " + loaded.Failure.Text);
  const ExportSource source(slot, MeshFlags(static_cast<size_t>(slot.Model.Meshes.Count()), 1), archive, 0);
  GltfScene exported = BuildGltfScene(source, ui);
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("karvelo-base-" + std::to_string(getpid()) + ".glb");
  WriteGltf(file.string(), exported);
  try {
    PackScene scene = ReadGltfFile(file.string(), {});
    std::filesystem::remove(file);
    return scene;
  } catch (...) {
    std::filesystem::remove(file);
    throw;
  }
}

// What a paintjob shows of a material, compared across two files.
bool SameLook(const PackScene& a, int ma, const PackScene& b, int mb) {
  if (ma < 0 || mb < 0) return ma == mb;
  const PackMaterial& x = a.Materials[static_cast<size_t>(ma)];
  const PackMaterial& y = b.Materials[static_cast<size_t>(mb)];
  return x.Name == y.Name && x.TextureName == y.TextureName && x.Values.Colour1 == y.Values.Colour1 &&
         x.Values.Colour2 == y.Values.Colour2 && x.Values.Colour3 == y.Values.Colour3;
}

bool SameGeometry(const PackScene& scene, const PackObject& a, const PackScene& base, const PackObject& b) {
  if (a.Primitives.size() != b.Primitives.size()) return false;
  for (size_t p = 0; p < a.Primitives.size(); ++p) {
    const PackPrimitive& x = a.Primitives[p];
    const PackPrimitive& y = b.Primitives[p];
    if (x.Corners != y.Corners || x.Vertices.size() != y.Vertices.size() ||
        x.Materials.size() != y.Materials.size() ||
        std::memcmp(x.Vertices.data(), y.Vertices.data(), x.Vertices.size() * sizeof(CVertex)) != 0)
      return false;
    for (size_t k = 0; k < x.Materials.size(); ++k)
      if (!SameLook(scene, x.Materials[k], base, y.Materials[k])) return false;
  }
  return true;
}

bool SamePlace(const PackObject& a, const PackObject& b) {
  const auto third = [](const PackObject& o) { return o.Transform ? o.Transform->ThirdVector : Vec3{0, 0, 0}; };
  return a.Offset == b.Offset && third(a) == third(b) && !a.Baked;
}

const PackModel* FindModel(const PackScene& scene, const std::string& name) {
  for (const PackModel& model : scene.Models)
    if (AsciiLower(model.Name) == AsciiLower(name)) return &model;
  return nullptr;
}

// The base's objects by name, each taken once.
class ObjectFinder {
 public:
  explicit ObjectFinder(const PackModel* model) {
    if (model)
      for (const PackObject& object : model->Objects) objects_.emplace(object.Name, &object);
  }
  const PackObject* Take(const std::string& name) {
    const auto found = objects_.find(name);
    if (found == objects_.end()) return nullptr;
    const PackObject* object = found->second;
    objects_.erase(found);
    return object;
  }
  bool AllTaken() const { return objects_.empty(); }

 private:
  std::multimap<std::string, const PackObject*> objects_;
};

std::string Extension(const std::string& entry) {
  const size_t dot = entry.rfind('.');
  return dot == std::string::npos ? std::string() : AsciiLower(entry.substr(dot));
}

std::vector<uint8_t> TexType18(const CImage& picture) {
  std::vector<uint8_t> out(14 + picture.Pixels.size(), 0);
  out[0] = static_cast<uint8_t>(picture.Width);
  out[1] = static_cast<uint8_t>(picture.Width >> 8);
  out[2] = static_cast<uint8_t>(picture.Height);
  out[3] = static_cast<uint8_t>(picture.Height >> 8);
  out[4] = 18;  // four bytes per pixel, red first
  std::copy(picture.Pixels.begin(), picture.Pixels.end(), out.begin() + 14);
  return out;
}

// A changed picture in the place and the format of the entry it came from.
PackEntry ReplacedPicture(const PackImage& image) {
  const std::string extension = Extension(image.Entry);
  const bool jpeg = image.MimeType == "image/jpeg";
  if (extension == ".jpg" && jpeg) return {image.Entry, image.Bytes};
  const std::optional<CImage> picture = jpeg ? DecodeJpeg(image.Bytes) : DecodePng(image.Bytes);
  if (!picture) throw PackError("image \"" + image.Name + "\": the picture does not decode");
  if (extension == ".tex") return {image.Entry, TexType18(*picture)};
  if (extension == ".tga") return {image.Entry, WriteTga32(*picture)};
  // A TGA of the same name is found before the JPEG entry.
  const size_t slash = image.Entry.rfind('/');
  const std::string stem = image.Entry.substr(slash + 1, image.Entry.size() - slash - 1 - extension.size());
  return {"texture/" + stem + ".tga", WriteTga32(*picture)};
}

}  // namespace

PackedFiles BuildOntoBase(const PackScene& scene, const std::string& basePath) {
  const PackScene base = ExportedBase(basePath);
  const PackedFiles fresh = BuildArchiveFiles(scene);
  std::map<std::string, const PackEntry*> freshEntries;
  for (const PackEntry& entry : fresh.Entries) freshEntries.emplace(AsciiLower(entry.Name), &entry);
  PackedFiles out;
  const auto take = [&](const std::string& name) {
    const auto found = freshEntries.find(AsciiLower(name));
    if (found != freshEntries.end()) out.Entries.push_back(*found->second);
  };
  for (const PackModel& model : scene.Models) {
    ObjectFinder finder(FindModel(base, model.Name));
    bool geometryChanged = false;
    for (const PackObject& object : model.Objects) {
      const PackObject* original = finder.Take(object.Name);
      const bool sameGeometry = original && SameGeometry(scene, object, base, *original);
      geometryChanged = geometryChanged || !sameGeometry;
      if (!sameGeometry || !SamePlace(object, *original)) {
        const std::string entry = MtxEntryName(model.Name, BlockName(object.Name));
        if (!entry.empty()) take(entry);
      }
    }
    // Objects the file left out stay as the base has them only while the
    // geometry file is the base's.
    if (geometryChanged) take("geometry/" + model.Name + ".pkg");
  }
  std::map<std::string, const PackImage*> baseImages;
  for (const PackImage& image : base.Images)
    if (!image.Entry.empty()) baseImages.emplace(AsciiLower(image.Entry), &image);
  for (const PackImage& image : scene.Images) {
    const auto found = image.Entry.empty() ? baseImages.end() : baseImages.find(AsciiLower(image.Entry));
    if (found == baseImages.end()) continue;
    if (found->second->Bytes != image.Bytes) out.Entries.push_back(ReplacedPicture(image));
  }
  // Pictures of materials new to the base.
  for (const PackEntry& entry : fresh.Entries)
    if (!AsciiLower(entry.Name).starts_with("geometry/") && !baseImages.count(AsciiLower(entry.Name))) {
      bool inBase = false;
      for (const PackMaterial& material : base.Materials)
        inBase = inBase || AsciiLower(material.TextureName) == AsciiLower(entry.Name.substr(entry.Name.find('/') + 1, entry.Name.rfind('.') - entry.Name.find('/') - 1));
      if (!inBase) out.Entries.push_back(entry);
    }
  out.Notes = fresh.Notes;
  return out;
}
