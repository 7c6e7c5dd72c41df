/*
 * Turns a packed scene into archive entries and refuses what a load would not take. The limits are
 * first checked from counts, before anything is built. Each model then yields its geometry, its
 * parameters if it has some and, unless it is a dashboard, its transforms; pictures follow, and
 * the finished sizes are checked last. Shader slots tie the steps together: the tally, the shader
 * block and the shader index of a section rest on the same slot list, so a change to it touches
 * all three. The first model of the scene counts as the vehicle.
 */
#include "pack/PackBuild.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "core/Text.h"
#include "load/TextureStage.h"
#include "model/PkgWriter.h"
#include "pack/PictureEntry.h"
#include "pack/StoredModel.h"

namespace {

constexpr const char* kNoMaterialShader = "white";

// One shader per distinct choice of material over the paintjobs, in the
// order the model's primitives first use them.
std::vector<std::vector<int>> ShaderSlots(const PackModel& model) {
  // A slot is a primitive's whole material list, one element per paintjob, and its position here
  // becomes the shader index of the sections. Lists {3, 5} and {3, 6} agree in the first paintjob
  // but still need two slots, as they part in the second.
  std::vector<std::vector<int>> slots;
  for (const PackObject& object : model.Objects)
    for (const PackPrimitive& primitive : object.Primitives)
      if (std::find(slots.begin(), slots.end(), primitive.Materials) == slots.end())
        slots.push_back(primitive.Materials);
  return slots;
}

// Paintjobs are the vehicle's (the first model's): a trailer whose
// materials stay the same in every one has a single shader set.
int ShaderSets(const PackScene& scene, bool vehicle, const std::vector<std::vector<int>>& slots) {
  // A vehicle starts as not the same and so gets one set per paintjob even when nothing differs.
  // For another model, slots {4, 4} and {7, 7} give one set, while {4, 4} and {7, 8} give one per
  // paintjob.
  bool same = !vehicle;
  for (const std::vector<int>& slot : slots)
    same = same && std::all_of(slot.begin(), slot.end(), [&](int m) { return m == slot[0]; });
  return same ? 1 : scene.Paintjobs;
}

// One format serves the whole block, so a single primitive with normals makes the object's other
// primitives store them too. The tally takes its vertex size from the same answer.
uint32_t VertexFormat(const PackObject& object) {
  bool normals = false, texCoords = false;
  for (const PackPrimitive& primitive : object.Primitives) {
    normals = normals || primitive.HasNormals;
    texCoords = texCoords || primitive.HasTexCoords;
  }
  return kVertexPosition | (normals ? kVertexNormal : 0) | (texCoords ? kVertexTexCoord : 0);
}

// A model's geometry file as a load counts it.
struct PkgTally {
  int64_t Objects = 0;
  int64_t Faces = 0;
  int64_t Vertices = 0;
  int64_t Materials = 0;  // the shaders of the first set
  int64_t Records = 0;
  uint64_t LeastBytes = 0;  // its vertices and indices alone
};

PkgTally Tally(const PackScene& scene, const PackModel& model) {
  const std::vector<std::vector<int>> slots = ShaderSlots(model);
  PkgTally tally;
  tally.Materials = static_cast<int64_t>(slots.size());
  // the shaders block and its shaders
  tally.Records = 1 + tally.Materials * ShaderSets(scene, &model == &scene.Models.front(), slots);
  for (const PackObject& object : model.Objects) {
    ++tally.Objects;
    ++tally.Records;
    const uint64_t vertexSize = VertexFileSize(VertexFormat(object));
    for (const PackPrimitive& primitive : object.Primitives) {
      const StripCounts counts = CountTriangleSection(primitive.Vertices.size(), primitive.Corners);
      // Two slots in three sets make 1 + 2 * 3 = 7 records. An object with one primitive of two
      // strips then adds 1 for its block, 2 for the strips and 1 for the section, which gives 11.
      tally.Records += counts.Strips + (counts.Strips > 0 ? 1 : 0);  // a section that holds something
      tally.Faces += counts.Indices / 3;
      tally.Vertices += counts.Vertices;
      // Names, shaders and headers are left out, so this is a lower bound: enough to refuse a huge
      // model early, while CheckEntrySizes measures the finished file.
      tally.LeastBytes += static_cast<uint64_t>(counts.Vertices) * vertexSize +
                          static_cast<uint64_t>(counts.Indices) * sizeof(CPKGIndic);
    }
  }
  // The hitch's object is not among model.Objects but becomes a block of its own, so it is counted
  // separately.
  if (HitchObject(model)) {
    ++tally.Objects;
    ++tally.Records;
  }
  return tally;
}

uint64_t MostPkgBytes(const LoadLimits& limits) { return std::min(limits.MaxEntrySize, limits.MaxPkgBytes); }

void CheckCount(const std::string& what, int64_t count, int64_t most) {
  if (count > most)
    throw PackError(what + " " + std::to_string(count) + ", a load takes at most " + std::to_string(most));
}

// Each geometry file on its own, and a vehicle with its trailer, as one
// load takes them in.
void CheckModelLimits(const PackScene& scene, const LoadLimits& limits) {
  std::vector<PkgTally> tallies;
  for (const PackModel& model : scene.Models) {
    const PkgTally& tally = tallies.emplace_back(Tally(scene, model));
    const std::string entry = "geometry/" + model.Name + ".pkg";
    CheckCount(entry + ": blocks, sections, strips and shaders", tally.Records, limits.MaxPkgRecords);
    if (tally.LeastBytes > MostPkgBytes(limits))
      throw PackError(entry + ": at least " + std::to_string(tally.LeastBytes) + " bytes, a load reads at most " +
                      std::to_string(MostPkgBytes(limits)));
  }
  for (size_t v = 0; v < scene.Models.size(); ++v) {
    // A copy, so that adding a trailer leaves the stored tallies intact for the other models.
    // Records and bytes are not added up, because their limits hold for each file and were checked
    // above.
    PkgTally load = tallies[v];
    for (size_t t = 0; t < scene.Models.size(); ++t)
      if (IsTrailerOf(scene.Models[t], scene.Models[v])) {
        load.Objects += tallies[t].Objects;
        load.Faces += tallies[t].Faces;
        load.Vertices += tallies[t].Vertices;
        load.Materials += tallies[t].Materials;
      }
    const std::string what = "model \"" + scene.Models[v].Name + "\": ";
    CheckCount(what + "objects", load.Objects, limits.MaxImportedMeshes);
    CheckCount(what + "faces", load.Faces, limits.MaxImportedFaces);
    CheckCount(what + "vertices", load.Vertices, limits.MaxImportedVertices);
    CheckCount(what + "materials", load.Materials, limits.MaxImportedMaterials);
  }
}

std::array<uint8_t, 4> Bytes(const Colour4& colour) {
  std::array<uint8_t, 4> out{};
  // Clamping first keeps values outside 0 to 1 from wrapping in the cast: 1.5 is cut to 1 and
  // gives 255. Rounding takes 0.5 * 255 = 127.5 to 128.
  for (size_t i = 0; i < 4; ++i)
    out[i] = static_cast<uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255));
  return out;
}

// The drawing colour is the shader's second colour.
std::unique_ptr<CPKGShader> Shader(const PackScene& scene, int material, bool byteShaders) {
  // Used for material -1, which has no element in scene.Materials to index.
  static const PackMaterial kWhite{kNoMaterialShader, kNoMaterialShader, CMaterial{}, -1};
  const PackMaterial& source = material >= 0 ? scene.Materials[static_cast<size_t>(material)] : kWhite;
  const CMaterial& v = source.Values;
  if (byteShaders) {
    auto shader = std::make_unique<CIntPKGShader>();
    shader->Name = CString(source.TextureName);
    // Colour1 and Colour2 change places in both kinds of shader. The byte kind stores three
    // colours and leaves ShaderColour4 out.
    shader->Colours = {Bytes(v.Colour2), Bytes(v.Colour1), Bytes(v.Colour3)};
    shader->Value = v.ShaderValue;
    return shader;
  }
  auto shader = std::make_unique<CFloatPKGShader>();
  shader->Name = CString(source.TextureName);
  shader->Colours = {v.Colour2, v.Colour1, v.Colour3, v.ShaderColour4};
  shader->Value = v.ShaderValue;
  return shader;
}

std::unique_ptr<CPKGFileData_Shaders> Shaders(const PackScene& scene,
                                              const std::vector<std::vector<int>>& slots, int sets) {
  auto block = std::make_unique<CPKGFileData_Shaders>();
  // The kind is one choice for the whole block: a single -1, or a single material without
  // ByteShader, in whichever paintjob, makes every shader a float one. An empty slot list gives
  // floats too.
  bool byteShaders = !slots.empty();
  for (const std::vector<int>& slot : slots)
    for (const int material : slot)
      byteShaders = byteShaders && material >= 0 && scene.Materials[static_cast<size_t>(material)].Values.ByteShader;
  block->ShaderKind = byteShaders ? kByteShader : kFloatShader;
  // Bit 0x80 repeats the kind beside the count: three sets of byte shaders are stored as 0x83,
  // three sets of float shaders as 3.
  block->ShaderSetCount = sets | (byteShaders ? 0x80 : 0);
  block->ShadersPerSet = static_cast<int32_t>(slots.size());
  // Shaders lie set after set, each in slot order, so slot s of set p is element p * ShadersPerSet
  // + s. With a single set only the first material of each slot is read.
  for (int paintjob = 0; paintjob < sets; ++paintjob)
    for (const std::vector<int>& slot : slots)
      block->Shaders.Add(Shader(scene, slot[static_cast<size_t>(paintjob)], byteShaders));
  return block;
}

void AddBlock(CPKG& pkg, const std::string& name, std::unique_ptr<CPKGFileData> data) {
  CPKGFile& file = pkg.Files.Emplace();
  file.Name = CString(name);
  file.Data = std::move(data);
}

// The model's blocks in the order a load takes them, the hitch's last,
// drawn with the shaders of `slots`.
CPKG ModelPkg(const PackScene& scene, const PackModel& model, const std::vector<std::vector<int>>& slots, bool vehicle,
              std::vector<std::string>& notes) {
  // Compares whole material lists, so `slots` must hold the list of every primitive drawn. One it
  // lacks would get slots.size(), an index past the last shader of the set.
  const auto shaderOf = [&](const PackPrimitive& primitive) {
    return static_cast<int32_t>(std::find(slots.begin(), slots.end(), primitive.Materials) - slots.begin());
  };
  CPKG pkg;
  AddBlock(pkg, "shaders", Shaders(scene, slots, ShaderSets(scene, vehicle, slots)));
  for (const PackObject& object : model.Objects) {
    const std::string name = BlockName(object.Name);
    if (name != object.Name)
      notes.push_back("object \"" + object.Name + "\" is stored as \"" + name + "\", a name the viewer loads");
    if (object.Baked)
      notes.push_back("object \"" + object.Name + "\": its rotation or scale is baked into its vertices");
    AddBlock(pkg, name, BuildGeometry(object, shaderOf));
  }
  if (const std::optional<PackObject> hitch = HitchObject(model))
    AddBlock(pkg, BlockName(hitch->Name), BuildGeometry(*hitch, shaderOf));
  return pkg;
}

// Whether a picture of the texture name is among the entries already.
bool HasPicture(const std::set<std::string>& taken, const std::string& textureName) {
  // The set holds lower-cased names, so a candidate must be lower-cased as well to be found.
  for (const std::string& candidate : TextureEntryCandidates(textureName))
    if (taken.count(AsciiLower(candidate))) return true;
  return false;
}

}  // namespace

// Case is ignored, so "Truck" takes in "truck_TRAILER". A model is never its own trailer, as the
// suffix makes the name longer; the summing in CheckModelLimits depends on that.
bool IsTrailerOf(const PackModel& trailer, const PackModel& vehicle) {
  return AsciiLower(trailer.Name) == AsciiLower(vehicle.Name + "_trailer");
}

std::unique_ptr<CPKGShader> BuildShader(const PackScene& scene, int material, bool byteShaders) {
  return Shader(scene, material, byteShaders);
}

std::string ShaderName(const PackScene& scene, int material) {
  return material >= 0 ? scene.Materials[static_cast<size_t>(material)].TextureName : kNoMaterialShader;
}

std::unique_ptr<CPKGFileData_HKLVL> BuildGeometry(
    const PackObject& object, const std::function<int32_t(const PackPrimitive&)>& shaderIndex) {
  auto geometry = std::make_unique<CPKGFileData_HKLVL>();
  geometry->VertexFormat = VertexFormat(object);
  for (const PackPrimitive& primitive : object.Primitives)
    AddTriangleSection(*geometry, shaderIndex(primitive), primitive.Vertices, primitive.Corners);
  return geometry;
}

// A capital "H" anywhere will do: "Hood" stays as it is, while "body" becomes "body_H" and "wash"
// becomes "wash_H".
std::string BlockName(const std::string& objectName) {
  return objectName.find('H') == std::string::npos ? objectName + "_H" : objectName;
}

std::string MtxEntryName(const std::string& modelName, const std::string& blockName) {
  if (AsciiLower(blockName) == "trailer_h") return {};
  // Cutting at the last "_" also drops the suffix BlockName may have added: "door_left_H" gives
  // "door_left". "Hood" has no "_" and is used whole.
  const size_t cut = blockName.rfind('_');
  const std::string part = cut == std::string::npos ? blockName : blockName.substr(0, cut);
  return "geometry/" + modelName + "_" + part + ".mtx";
}

CPKG BuildModelPkg(const PackScene& scene, const PackModel& model, std::vector<std::string>& notes) {
  // The vehicle is told by its address, so `model` must be the element of scene.Models itself; a
  // copy would count as a trailer. This is settled before UnassembledDashboard supplies a
  // different object.
  const bool vehicle = &model == &scene.Models.front();
  // The shaders in the order the file shows them, whatever order the blocks take.
  const std::vector<std::vector<int>> slots = ShaderSlots(model);
  if (model.Dashboard) return ModelPkg(scene, UnassembledDashboard(model), slots, vehicle, notes);
  return ModelPkg(scene, model, slots, vehicle, notes);
}

CMTX BuildObjectMtx(const PackObject& object) {
  CMTX mtx;
  if (object.Transform) mtx.ThirdVector = object.Transform->ThirdVector;
  mtx.Offset = object.Offset;
  Vec3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // The range starts inside out, so the first vertex sets both ends. The lower end is the negated
  // maximum because numeric_limits<float>::min() is a small positive number.
  Vec3 high{-low[0], -low[1], -low[2]};
  bool any = false;
  for (const PackPrimitive& primitive : object.Primitives)
    for (const CVertex& vertex : primitive.Vertices)
      for (size_t i = 0; i < 3; ++i) {
        low[i] = std::min(low[i], vertex.Position[i]);
        high[i] = std::max(high[i], vertex.Position[i]);
        any = true;
      }
  // An object without vertices keeps the bounds a new CMTX has, instead of storing the inverted
  // range.
  if (any) {
    mtx.MinBound = low;
    mtx.MaxBound = high;
  }
  return mtx;
}

void CheckEntrySizes(const std::vector<PackEntry>& entries, const LoadLimits& limits) {
  for (const PackEntry& entry : entries) {
    const bool geometry = EndsWith(AsciiLower(entry.Name), ".pkg");
    const uint64_t most = geometry ? MostPkgBytes(limits) : limits.MaxEntrySize;
    if (entry.Bytes.size() > most)
      throw PackError(entry.Name + ": " + std::to_string(entry.Bytes.size()) + " bytes, a load reads at most " +
                      std::to_string(most));
  }
}

PackedFiles BuildArchiveFiles(const PackScene& scene, const LoadLimits& limits) {
  CheckModelLimits(scene, limits);
  PackedFiles out;
  std::set<std::string> taken;  // lower-cased entry names
  const auto add = [&](PackEntry entry) {
    // The first entry of a name wins, whatever its case, and a later one is dropped, so the order
    // of the calls decides which bytes are kept.
    if (taken.insert(AsciiLower(entry.Name)).second) out.Entries.push_back(std::move(entry));
  };
  for (const PackModel& model : scene.Models) {
    CPKG pkg = BuildModelPkg(scene, model, out.Notes);
    add({"geometry/" + model.Name + ".pkg", PkgFileBytes(pkg)});
    if (model.Parameters)
      add({"tune/" + model.Name + ".asNode", std::vector<uint8_t>(model.Parameters->begin(), model.Parameters->end())});
    // A load places a dashboard's parts by its parameters alone.
    if (model.Dashboard) continue;
    std::vector<const PackObject*> objects;
    for (const PackObject& object : model.Objects) objects.push_back(&object);
    // Must outlive the loop below, since `objects` holds a pointer into it.
    const std::optional<PackObject> hitch = HitchObject(model);
    if (hitch) objects.push_back(&*hitch);
    for (const PackObject* object : objects) {
      const std::string entry = MtxEntryName(model.Name, BlockName(object->Name));
      if (!entry.empty()) add({entry, MtxFileBytes(BuildObjectMtx(*object))});
    }
  }
  // Each picture is encoded once per format it is stored in.
  std::map<std::pair<int, std::string>, size_t> encoded;
  for (const PackMaterial& material : scene.Materials) {
    // Of several materials with one texture name, the first that has a picture supplies it; the
    // rest find the entry here and are passed over.
    if (material.Image < 0 || HasPicture(taken, material.TextureName)) continue;
    const PackImage& image = scene.Images[static_cast<size_t>(material.Image)];
    const std::string entry = PictureEntryName(image, material.TextureName);
    const std::string format = AsciiLower(entry.substr(entry.rfind('.')));
    const auto found = encoded.find({material.Image, format});
    if (found != encoded.end()) {
      add({entry, out.Entries[found->second].Bytes});
      continue;
    }
    add(PictureInEntryFormat(image, entry, image.TexType, limits));
    // Keeps an index and not a pointer, because later additions may move the entries in memory.
    encoded.emplace(std::pair(material.Image, format), out.Entries.size() - 1);
  }
  CheckEntrySizes(out.Entries, limits);
  return out;
}
