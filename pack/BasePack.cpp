#include "pack/BasePack.h"

#include <cmath>
#include <map>
#include <set>

#include "core/ScriptedInteraction.h"
#include "core/Text.h"
#include "export/GltfExport.h"
#include "archive/Zipviewer.h"
#include "load/LoadedSlot.h"
#include "load/TextureStage.h"
#include "model/PkgWriter.h"
#include "pack/BasePictures.h"
#include "pack/GltfInput.h"
#include "pack/SameTriangles.h"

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
// trailer, read back from memory as the pack reads any file.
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
  std::vector<uint8_t> glb;
  {  // the scene's arrays go before the bytes are read
    GltfScene exported = BuildGltfScene(source, ui);
    glb = GlbBytes(exported);
  }
  return ReadGltfBytes(glb, {});
}

// Which shader a paintjob draws a primitive with, compared across two
// files; its drawing colour goes into the shader and not the geometry.
bool SameLook(const PackScene& a, int ma, const PackScene& b, int mb) {
  if (ma < 0 || mb < 0) return ma == mb;
  const PackMaterial& x = a.Materials[static_cast<size_t>(ma)];
  const PackMaterial& y = b.Materials[static_cast<size_t>(mb)];
  // A file that dropped the archive's values tells the texture name alone.
  if (!x.Kept || !y.Kept) return x.TextureName == y.TextureName;
  return x.Name == y.Name && x.TextureName == y.TextureName && x.Values.Colour2 == y.Values.Colour2 &&
         x.Values.Colour3 == y.Values.Colour3;
}

// Within half a step of a byte: a colour that went through a linear factor
// and back, as a program that drops the extras gives it, is the same.
bool SameColour(const Colour4& a, const Colour4& b) {
  for (size_t i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > 0.5f / 255) return false;
  return true;
}

void SetDrawingColour(CPKGShader& shader, const Colour4& colour) {
  if (auto* bytes = dynamic_cast<CIntPKGShader*>(&shader)) {
    for (size_t i = 0; i < 4; ++i)
      bytes->Colours[1][i] = static_cast<uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255));
  } else if (auto* floats = dynamic_cast<CFloatPKGShader*>(&shader)) {
    floats->Colours[1] = colour;
  }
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

// Called on objects of the same geometry.
bool SameNormals(const PackObject& a, const PackObject& b) {
  for (size_t p = 0; p < a.Primitives.size(); ++p)
    if (!SameTrianglesAndNormals(a.Primitives[p], b.Primitives[p])) return false;
  return true;
}

// A program that composes a child's place with its parent's and takes it
// apart again (Blender, for a trailer's objects) rounds it by a float step.
bool SamePlace(const PackObject& a, const PackObject& b) {
  const auto third = [](const PackObject& o) { return o.Transform ? o.Transform->ThirdVector : Vec3{0, 0, 0}; };
  return SamePosition(a.Offset, b.Offset) && third(a) == third(b) && a.Baked == b.Baked;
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
  // The base's objects no name took, by name.
  std::vector<const PackObject*> Remaining() const {
    std::vector<const PackObject*> out;
    for (const auto& [name, object] : objects_) out.push_back(object);
    return out;
  }

 private:
  std::multimap<std::string, const PackObject*> objects_;
};

// The base's shader each primitive is drawn with: the one whose name in
// every set is the primitive's material's texture name in that paintjob;
// -1 where there is none.
std::optional<std::vector<int32_t>> BaseShaders(const PackScene& scene, const PackModel& model,
                                                const CPKGFileData_Shaders& shaders) {
  const int32_t perSet = shaders.ShadersPerSet;
  const int32_t sets = std::min(shaders.SetCount(), perSet > 0 ? shaders.Shaders.Count() / perSet : 0);
  if (sets <= 0) return std::nullopt;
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
      found.push_back(match);
    }
  return found;
}

std::unique_ptr<CPKGShader> Copied(const CPKGShader& shader) {
  if (const auto* bytes = dynamic_cast<const CIntPKGShader*>(&shader)) return std::make_unique<CIntPKGShader>(*bytes);
  return std::make_unique<CFloatPKGShader>(dynamic_cast<const CFloatPKGShader&>(shader));
}

// A shader per choice of materials over the paintjobs that the base's do
// not cover, appended to every set, so that the base's shaders keep their
// numbers and the blocks that use them their bytes; `indices` (-1 where
// uncovered) get the new shaders' numbers.
void AppendShaders(const PackScene& scene, const PackModel& model, CPKGFileData_Shaders& shaders,
                   std::vector<int32_t>& indices) {
  const int32_t perSet = shaders.ShadersPerSet;
  const int32_t sets = std::min(shaders.SetCount(), shaders.Shaders.Count() / perSet);
  std::vector<std::vector<int>> added;
  size_t at = 0;
  for (const PackObject& object : model.Objects)
    for (const PackPrimitive& primitive : object.Primitives) {
      int32_t& index = indices[at++];
      if (index >= 0) continue;
      auto found = std::find(added.begin(), added.end(), primitive.Materials);
      if (found == added.end()) found = added.insert(added.end(), primitive.Materials);
      index = perSet + static_cast<int32_t>(found - added.begin());
    }
  if (added.empty()) return;
  CList<CPKGShader> list;
  const bool bytes = shaders.ShaderKind == kByteShader;
  for (int32_t k = 0; k < sets; ++k) {
    for (int32_t s = 0; s < perSet; ++s) list.Add(Copied(shaders.Shaders.Unchecked(k * perSet + s)));
    for (const std::vector<int>& materials : added)
      list.Add(BuildShader(scene, materials[std::min(static_cast<size_t>(k), materials.size() - 1)], bytes));
  }
  shaders.Shaders = std::move(list);
  shaders.ShadersPerSet = perSet + static_cast<int32_t>(added.size());
}

CPKGFile* FindBlock(CPKG& pkg, const std::string& name, std::set<const CPKGFile*>& taken) {
  for (CPKGFile& file : pkg.Files)
    if (file.Data && file.Data->Kind == kPkgGeometry && file.Name.Text() == name && taken.insert(&file).second)
      return &file;
  return nullptr;
}

struct ObjectChange {
  const PackObject* Object = nullptr;
  const PackObject* Original = nullptr;  // the base's, when it has the object
  bool Geometry = false;  // its vertices, faces or materials differ from the base's
  bool Place = false;     // its offset or third vector does
};

// Writes the drawing colour of every material whose colour the file
// changed into the shaders each paintjob draws it with; `indices` are the
// shaders of the primitives in order. Returns the materials' names.
std::vector<std::string> Recolour(const PackScene& scene, const PackScene& base,
                                  const std::vector<ObjectChange>& changes, const std::vector<int32_t>& indices,
                                  CPKGFileData_Shaders& shaders) {
  const int32_t perSet = shaders.ShadersPerSet;
  const int32_t sets = std::min(shaders.SetCount(), perSet > 0 ? shaders.Shaders.Count() / perSet : 0);
  std::vector<std::string> names;
  size_t at = 0;
  for (const ObjectChange& change : changes)
    for (size_t p = 0; p < change.Object->Primitives.size(); ++p, ++at) {
      if (!change.Original || p >= change.Original->Primitives.size()) continue;
      const std::vector<int>& now = change.Object->Primitives[p].Materials;
      const std::vector<int>& was = change.Original->Primitives[p].Materials;
      for (int32_t k = 0; k < sets; ++k) {
        const int m = now[std::min(static_cast<size_t>(k), now.size() - 1)];
        const int w = was[std::min(static_cast<size_t>(k), was.size() - 1)];
        if (m < 0 || w < 0) continue;
        const PackMaterial& material = scene.Materials[static_cast<size_t>(m)];
        if (SameColour(material.Values.Colour1, base.Materials[static_cast<size_t>(w)].Values.Colour1)) continue;
        SetDrawingColour(shaders.Shaders.Unchecked(k * perSet + indices[at]), material.Values.Colour1);
        if (std::find(names.begin(), names.end(), material.Name) == names.end()) names.push_back(material.Name);
      }
    }
  return names;
}

// The blocks of the objects named, taken out of the file.
void RemoveBlocks(CPKG& pkg, const std::vector<std::string>& objects) {
  CList<CPKGFile> kept;
  for (CPKGFile& file : pkg.Files) {
    const bool gone = file.Data && file.Data->Kind == kPkgGeometry &&
                      std::any_of(objects.begin(), objects.end(),
                                  [&](const std::string& name) { return BlockName(name) == file.Name.Text(); });
    if (!gone) kept.Add(std::make_unique<CPKGFile>(std::move(file)));
  }
  pkg.Files = std::move(kept);
}

struct PkgEdit {
  std::vector<uint8_t> Bytes;
  std::vector<std::string> Recoloured;  // the materials' names
};

// The base's geometry file with the changed objects' blocks in place of
// theirs and new objects after them, the shaders of recoloured materials
// given their colour, every other block as it was; nothing when the base's
// shaders do not cover the materials, which then needs a new file.
std::optional<PkgEdit> PkgOntoBase(const PackScene& scene, const PackScene& base, const PackModel& model,
                                   const std::vector<ObjectChange>& changes, const std::vector<std::string>& deleted,
                                   const TMyZIP& archive, const LoadLimits& limits) {
  const StreamPtr stream = ExtractPkgEntry(archive, "geometry/" + model.Name + ".pkg");
  if (!stream || stream->Size() == 0) return std::nullopt;
  // In place: the blocks left as they are are written back with their own
  // bytes. The base loaded, so its file keeps to the limits.
  CPKG pkg;
  CPKGReading reading(true, limits);
  pkg.Read(*stream, reading);
  CPKGFileData_Shaders* shaders = nullptr;
  for (CPKGFile& file : pkg.Files)
    if (!shaders && file.Data && file.Data->Kind == kPkgShaders)
      shaders = static_cast<CPKGFileData_Shaders*>(file.Data.get());
  if (!shaders) return std::nullopt;
  std::optional<std::vector<int32_t>> indices = BaseShaders(scene, model, *shaders);
  if (!indices) return std::nullopt;
  AppendShaders(scene, model, *shaders, *indices);
  PkgEdit edit;
  edit.Recoloured = Recolour(scene, base, changes, *indices, *shaders);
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
  RemoveBlocks(pkg, deleted);
  CMemoryStream out;
  pkg.Write(out);
  edit.Bytes = out.TakeBytes();
  return edit;
}

// The reason an object's entries are written, for the report.
std::string ObjectReason(const PackObject& object, const ObjectChange& change, bool inBase) {
  const char* why = !inBase ? "added" : change.Geometry ? "reshaped" : "moved";
  return "object \"" + object.Name + "\" " + why;
}

// A file that dropped the extras cannot tell an object's transform; the
// base's object of its name keeps its own.
void TakeBaseTransforms(PackScene& scene, const PackScene& base) {
  for (PackModel& model : scene.Models) {
    ObjectFinder finder(FindModel(base, model.Name));
    for (PackObject& object : model.Objects) {
      const PackObject* original = finder.Take(object.Name);
      if (!object.Transform && original) object.Transform = original->Transform;
    }
  }
}

bool Lists(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool SameTranslation(const PackModel& a, const PackModel& b) {
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(a.RootTranslation[i] - b.RootTranslation[i]) > 1e-6) return false;
  return true;
}

}  // namespace

PackedFiles BuildOntoBase(PackScene scene, const std::string& basePath, const LoadLimits& limits) {
  const PackScene base = ExportedBase(basePath, scene.Models.front().Name, limits);
  TakeBaseTransforms(scene, base);
  TMyZIP archive;
  archive.Open(basePath);
  std::set<std::string> baseEntries;
  for (const TZipFileHeader& header : archive.FileHeaders()) baseEntries.insert(AsciiLower(header.FileName));
  PackedFiles fresh = BuildArchiveFiles(scene, limits);
  std::map<std::string, const PackEntry*> freshEntries;
  for (const PackEntry& entry : fresh.Entries) freshEntries.emplace(AsciiLower(entry.Name), &entry);
  PackedFiles out;
  const auto report = [&](const std::string& entry, const std::string& reason) {
    const bool known = baseEntries.count(AsciiLower(entry)) > 0;
    out.Report.Add(known ? PackChange::Kind::Rewritten : PackChange::Kind::Added, entry, reason);
  };
  const auto take = [&](const std::string& name, const std::string& reason) {
    const auto found = freshEntries.find(AsciiLower(name));
    if (found == freshEntries.end()) return;
    out.Entries.push_back(*found->second);
    report(name, reason);
  };
  // A deleted object's transform, unless an object of the file has it too.
  const auto removeMtx = [&](const PackModel& model, const std::string& object, const std::string& reason) {
    const std::string entry = MtxEntryName(model.Name, BlockName(object));
    for (const PackObject& other : model.Objects)
      if (AsciiLower(MtxEntryName(model.Name, BlockName(other.Name))) == AsciiLower(entry)) return;
    if (entry.empty() || !baseEntries.count(AsciiLower(entry))) return;
    out.Entries.push_back({entry, {}, true});
    out.Report.Add(PackChange::Kind::Removed, entry, reason);
  };
  bool anyModel = false;
  for (const PackModel& model : scene.Models) {
    const PackModel* baseModel = FindModel(base, model.Name);
    anyModel = anyModel || baseModel;
    if (baseModel && !SameTranslation(model, *baseModel))
      out.Report.Ignored.push_back("model \"" + model.Name +
                                   "\": its root moved, but a load places each model itself "
                                   "(a trailer at its hitch)");
    ObjectFinder finder(baseModel);
    std::vector<ObjectChange> changes;
    std::vector<std::string> pkgReasons;
    for (const PackObject& object : model.Objects) {
      const PackObject* original = finder.Take(object.Name);
      ObjectChange& change = changes.emplace_back();
      change.Object = &object;
      change.Original = original;
      change.Geometry = !original || !SameGeometry(scene, object, base, *original);
      change.Place = change.Geometry || !SamePlace(object, *original);
      if (original && !change.Geometry && !SameNormals(object, *original))
        out.Report.Ignored.push_back("object \"" + object.Name + "\": only its normals differ; its block is kept");
      const std::string reason = ObjectReason(object, change, original != nullptr);
      if (change.Geometry) pkgReasons.push_back(reason);
      const std::string entry = MtxEntryName(model.Name, BlockName(object.Name));
      if (change.Place && !entry.empty()) take(entry, reason);
    }
    std::vector<std::string> deleted;
    for (const PackObject* missing : finder.Remaining()) {
      const std::string name = "object \"" + missing->Name + "\"";
      const std::string of = name + " of model \"" + model.Name + "\"";
      if (!model.Exported) {
        out.Report.Ignored.push_back(of + " is not in the file, which cannot tell whether it was deleted: kept");
      } else if (Lists(*model.Exported, missing->Name)) {
        deleted.push_back(missing->Name);
        pkgReasons.push_back(name + " deleted");
        removeMtx(model, missing->Name, name + " deleted");
      } else if (Lists(model.LeftOut, missing->Name)) {
        out.Report.Ignored.push_back(of + " was left out of the export (export --all writes it): kept");
      } else {
        out.Report.Ignored.push_back(of + " is not among the objects the file's export wrote: kept");
      }
    }
    const std::string entry = "geometry/" + model.Name + ".pkg";
    std::optional<PkgEdit> edit =
        baseModel ? PkgOntoBase(scene, base, model, changes, deleted, archive, limits) : std::nullopt;
    if (edit && (!pkgReasons.empty() || !edit->Recoloured.empty())) {
      out.Entries.push_back({entry, std::move(edit->Bytes)});
      for (const std::string& reason : pkgReasons) report(entry, reason);
      for (const std::string& name : edit->Recoloured) report(entry, "material \"" + name + "\" recoloured");
    } else if (!pkgReasons.empty()) {
      if (baseModel)
        out.Notes.push_back("model \"" + model.Name +
                            "\": its materials are not the base's, so its geometry file is written anew");
      for (const std::string& reason : pkgReasons) take(entry, reason);
    }
  }
  if (!anyModel)
    out.Report.Ignored.push_back("the base has none of the file's models: every object is added beside the base's");
  for (RepaintedPicture& picture : RepaintedPictures(scene, base, archive)) {
    report(picture.Entry.Name, "image \"" + picture.Image + "\" repainted");
    out.Entries.push_back(std::move(picture.Entry));
  }
  // Pictures of textures the base's materials do not name.
  std::set<std::string> baseTextures;
  for (const PackMaterial& material : base.Materials) baseTextures.insert(AsciiLower(material.TextureName));
  for (const PackMaterial& material : scene.Materials)
    if (!baseTextures.count(AsciiLower(material.TextureName))) {
      const std::string reason = "material \"" + material.Name + "\" added";
      for (const std::string& entry : TextureEntryCandidates(material.TextureName)) take(entry, reason);
    }
  out.Notes.insert(out.Notes.begin(), fresh.Notes.begin(), fresh.Notes.end());
  CheckEntrySizes(out.Entries, limits);
  return out;
}
