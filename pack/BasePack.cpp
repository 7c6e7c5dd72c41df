#include "pack/BasePack.h"

#include <filesystem>
#include <map>
#include <set>

#include "core/ScriptedInteraction.h"
#include "core/TemporaryDirectory.h"
#include "core/Text.h"
#include "export/GltfExport.h"
#include "archive/Zipviewer.h"
#include "load/LoadedSlot.h"
#include "model/PkgWriter.h"
#include "pack/GltfInput.h"
#include "pack/SameTriangles.h"
#include "textures/JpegCodec.h"
#include "textures/PngReader.h"
#include "textures/TgaWriter.h"

namespace {

// Chooses the model the glTF file holds, the first when the base lacks it.
class BaseInteraction : public ScriptedInteraction {
 public:
  explicit BaseInteraction(std::string model) : row_("geometry/" + AsciiLower(model) + ".pkg") {
    TrailerAnswer = true;
  }
  int ChooseModel(const std::vector<std::string>& rows) override {
    for (size_t i = 0; i < rows.size(); ++i)
      if (AsciiLower(rows[i]) == row_) return static_cast<int>(i);
    return 0;
  }

 private:
  std::string row_;
};

// The base as the export command writes it with every object and the
// trailer, read back as the pack reads any file.
PackScene ExportedBase(const std::string& basePath, const std::string& model, const LoadLimits& limits) {
  TMyZIP archive;
  archive.Open(basePath);
  CLoadedSlot slot(0);
  BaseInteraction ui(model);
  LoadRequest request;
  request.Limits = limits;
  const LoadResult loaded = LoadIntoSlot(archive, slot, request, ui);
  if (loaded.Failure) throw PackError("the base \"" + basePath + "\": " + loaded.Failure.Text);
  const ExportSource source(slot, MeshFlags(static_cast<size_t>(slot.Model.Meshes.Count()), 1), archive, 0);
  GltfScene exported = BuildGltfScene(source, ui);
  const CTemporaryDirectory directory("karvelo-base-");
  const std::string file = (directory.Path() / "base.glb").string();
  WriteGltf(file, exported);
  return ReadGltfFile(file, {});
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
    if (x.Materials.size() != y.Materials.size() || !SameTriangles(x, y)) return false;
    for (size_t k = 0; k < x.Materials.size(); ++k)
      if (!SameLook(scene, x.Materials[k], base, y.Materials[k])) return false;
  }
  return true;
}

bool SamePlace(const PackObject& a, const PackObject& b) {
  const auto third = [](const PackObject& o) { return o.Transform ? o.Transform->ThirdVector : Vec3{0, 0, 0}; };
  return a.Offset == b.Offset && third(a) == third(b) && a.Baked == b.Baked;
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
  if (extension == ".jpg" && jpeg) return {image.Entry, {image.Bytes.begin(), image.Bytes.end()}};
  const std::optional<CImage> picture = jpeg ? DecodeJpeg(image.Bytes) : DecodePng(image.Bytes);
  if (!picture) throw PackError("image \"" + image.Name + "\": the picture does not decode");
  if (extension == ".tex") return {image.Entry, TexType18(*picture)};
  if (extension == ".tga") return {image.Entry, WriteTga32(*picture)};
  // A TGA of the same name is found before the JPEG entry.
  const size_t slash = image.Entry.rfind('/');
  const std::string stem = image.Entry.substr(slash + 1, image.Entry.size() - slash - 1 - extension.size());
  return {"texture/" + stem + ".tga", WriteTga32(*picture)};
}

// The base's shader each primitive is drawn with: the one whose name in
// every set is the primitive's material's texture name in that paintjob.
std::optional<std::vector<int32_t>> BaseShaders(const PackScene& scene, const PackModel& model,
                                                const CPKGFileData_Shaders& shaders) {
  const int32_t perSet = shaders.ShadersPerSet;
  const int32_t sets = std::min(shaders.SetCount(), perSet > 0 ? shaders.Shaders.Count() / perSet : 0);
  std::vector<int32_t> found;
  for (const PackObject& object : model.Objects)
    for (const PackPrimitive& primitive : object.Primitives) {
      int32_t match = -1;
      for (int32_t s = 0; s < perSet && match < 0; ++s) {
        bool same = sets > 0;
        for (int32_t k = 0; k < sets && same; ++k) {
          const int material = primitive.Materials[std::min(static_cast<size_t>(k), primitive.Materials.size() - 1)];
          same = shaders.Shaders.Unchecked(k * perSet + s).Name.Text() == ShaderName(scene, material);
        }
        if (same) match = s;
      }
      if (match < 0) return std::nullopt;
      found.push_back(match);
    }
  return found;
}

CPKGFile* FindBlock(CPKG& pkg, const std::string& name, std::set<const CPKGFile*>& taken) {
  for (CPKGFile& file : pkg.Files)
    if (file.Data && file.Data->Kind == kPkgGeometry && file.Name.Text() == name && taken.insert(&file).second)
      return &file;
  return nullptr;
}

struct ObjectChange {
  const PackObject* Object = nullptr;
  bool Geometry = false;  // its vertices, faces or materials differ from the base's
  bool Place = false;     // its offset or third vector does
};

// The base's geometry file with the changed objects' blocks in place of
// theirs and new objects after them, every other block as it was; nothing
// when the base's shaders do not cover the materials, which then needs a
// new file.
std::optional<std::vector<uint8_t>> PkgOntoBase(const PackScene& scene, const PackModel& model,
                                                const std::vector<ObjectChange>& changes,
                                                const TMyZIP& archive, const LoadLimits& limits) {
  const StreamPtr stream = ExtractPkgEntry(archive, "geometry/" + model.Name + ".pkg");
  if (!stream || stream->Size() == 0) return std::nullopt;
  // In place: the blocks left as they are are written back with their own
  // bytes. The base loaded, so its file keeps to the limits.
  CPKG pkg;
  CPKGReading reading(true, limits);
  pkg.Read(*stream, reading);
  const CPKGFileData_Shaders* shaders = nullptr;
  for (const CPKGFile& file : pkg.Files)
    if (!shaders && file.Data && file.Data->Kind == kPkgShaders)
      shaders = static_cast<const CPKGFileData_Shaders*>(file.Data.get());
  if (!shaders) return std::nullopt;
  const std::optional<std::vector<int32_t>> indices = BaseShaders(scene, model, *shaders);
  if (!indices) return std::nullopt;
  size_t next = 0;
  std::set<const CPKGFile*> taken;
  for (const ObjectChange& change : changes) {
    const std::string name = BlockName(change.Object->Name);
    CPKGFile* block = FindBlock(pkg, name, taken);
    const size_t first = next;
    next += change.Object->Primitives.size();
    if (block && !change.Geometry) continue;
    if (!block) {
      block = &pkg.Files.Emplace();
      block->Name = CString(name);
      taken.insert(block);
    }
    size_t at = first;
    block->Data = BuildGeometry(*change.Object, [&](const PackPrimitive&) { return (*indices)[at++]; });
    FillBlockFields(*block);
  }
  CMemoryStream out;
  pkg.Write(out);
  return out.TakeBytes();
}

}  // namespace

PackedFiles BuildOntoBase(const PackScene& scene, const std::string& basePath, const LoadLimits& limits) {
  PackedFiles fresh = BuildArchiveFiles(scene, limits);
  const PackScene base = ExportedBase(basePath, scene.Models.front().Name, limits);
  TMyZIP archive;
  archive.Open(basePath);
  std::map<std::string, const PackEntry*> freshEntries;
  for (const PackEntry& entry : fresh.Entries) freshEntries.emplace(AsciiLower(entry.Name), &entry);
  PackedFiles out;
  const auto take = [&](const std::string& name) {
    const auto found = freshEntries.find(AsciiLower(name));
    if (found != freshEntries.end()) out.Entries.push_back(*found->second);
  };
  for (const PackModel& model : scene.Models) {
    ObjectFinder finder(FindModel(base, model.Name));
    std::vector<ObjectChange> changes;
    bool geometryChanged = false;
    for (const PackObject& object : model.Objects) {
      const PackObject* original = finder.Take(object.Name);
      ObjectChange& change = changes.emplace_back();
      change.Object = &object;
      change.Geometry = !original || !SameGeometry(scene, object, base, *original);
      change.Place = change.Geometry || !SamePlace(object, *original);
      geometryChanged = geometryChanged || change.Geometry;
      const std::string entry = MtxEntryName(model.Name, BlockName(object.Name));
      if (change.Place && !entry.empty()) take(entry);
    }
    if (!geometryChanged) continue;
    const std::string entry = "geometry/" + model.Name + ".pkg";
    if (std::optional<std::vector<uint8_t>> bytes = PkgOntoBase(scene, model, changes, archive, limits)) {
      out.Entries.push_back({entry, std::move(*bytes)});
    } else {
      out.Notes.push_back("model \"" + model.Name +
                          "\": its materials are not the base's, so its geometry file is written anew");
      take(entry);
    }
  }
  std::map<std::string, const PackImage*> baseImages;
  for (const PackImage& image : base.Images)
    if (!image.Entry.empty()) baseImages.emplace(AsciiLower(image.Entry), &image);
  for (const PackImage& image : scene.Images) {
    const auto found = image.Entry.empty() ? baseImages.end() : baseImages.find(AsciiLower(image.Entry));
    if (found != baseImages.end() && found->second->Bytes != image.Bytes)
      out.Entries.push_back(ReplacedPicture(image));
  }
  // Pictures of textures the base's materials do not name.
  std::set<std::string> baseTextures;
  for (const PackMaterial& material : base.Materials) baseTextures.insert(AsciiLower(material.TextureName));
  for (const PackMaterial& material : scene.Materials)
    if (!baseTextures.count(AsciiLower(material.TextureName))) {
      take("texture/" + material.TextureName + ".tga");
      take("jpg/" + material.TextureName + ".jpg");
    }
  out.Notes.insert(out.Notes.begin(), fresh.Notes.begin(), fresh.Notes.end());
  CheckEntrySizes(out.Entries, limits);
  return out;
}

