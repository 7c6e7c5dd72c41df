#include "model/PkgImport.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/MallocArena.h"
#include "core/Text.h"

namespace {

Colour4 FromBytes(const std::array<uint8_t, 4>& colour) {
  Colour4 result;
  for (size_t i = 0; i < 4; ++i) result[i] = static_cast<float>(colour[i]) / 255.0f;
  return result;
}

// The drawing colour is the shader's second colour.
std::unique_ptr<CMaterial> MakeMaterial(const CPKGShader& shader) {
  auto material = std::make_unique<CMaterial>();
  material->Name = shader.Name.Text();
  material->TextureName = material->Name;
  if (shader.Kind == kByteShader) {
    const auto& colours = static_cast<const CIntPKGShader&>(shader).Colours;
    material->Colour1 = FromBytes(colours[1]);
    material->Colour2 = FromBytes(colours[0]);
    material->Colour3 = FromBytes(colours[2]);
    material->ShaderValue = static_cast<const CIntPKGShader&>(shader).Value;
    material->ByteShader = true;
  } else {
    const auto& colours = static_cast<const CFloatPKGShader&>(shader).Colours;
    material->Colour1 = colours[1];
    material->Colour2 = colours[0];
    material->Colour3 = colours[2];
    material->ShaderColour4 = colours[3];
    material->ShaderValue = static_cast<const CFloatPKGShader&>(shader).Value;
  }
  return material;
}

// Lower-cased texture name -> index of the first material that has it.
std::unordered_map<std::string, int32_t> MaterialLookup(const C3DModel& model) {
  std::unordered_map<std::string, int32_t> lookup;
  int32_t index = 0;
  for (std::string& name : model.TextureNameList()) lookup.emplace(std::move(name), index++);
  return lookup;
}

int32_t SectionMaterial(int32_t shaderIndex, const MaterialMap& materialMap,
                        const std::string& meshName) {
  if (shaderIndex >= static_cast<int64_t>(materialMap.size())) return 0;
  if (shaderIndex < 0) {
    throw PkgShaderError("Geometry block \"" + meshName + "\" refers to shader " +
                         std::to_string(shaderIndex) + ", which does not exist.");
  }
  return materialMap[static_cast<size_t>(shaderIndex)];
}

void AddVertices(const CPKGStrip& strip, CMesh& mesh) {
  if (strip.InPlace) {
    const size_t first = static_cast<size_t>(mesh.Vertices.Count());
    mesh.Vertices.Resize(first + static_cast<size_t>(strip.PlacedVertices.Count));
    strip.PlacedVertices.Decode(mesh.Vertices.Data() + first);
    return;
  }
  for (const CPKGVertex& source : strip.Vertices)
    mesh.Vertices.Add(CVertex{source.Position, source.TexCoord, source.Normal});
}

// An index past the mesh's vertices stays past them, however far.
int32_t MeshIndex(uint16_t index, int64_t base) {
  return static_cast<int32_t>(std::min<int64_t>(index + base, std::numeric_limits<int32_t>::max()));
}

// Every strip is read as separate triangles; one or two indices left over
// are ignored. Indices are not checked against the vertices.
void AddFaces(const CPKGStrip& strip, int64_t base, int32_t material, CMesh& mesh) {
  const int32_t faceCount = strip.IndexCount() / 3;
  for (int32_t f = 0; f < faceCount; ++f) {
    mesh.Faces.Add(CFace{{MeshIndex(strip.Index(3 * f), base), MeshIndex(strip.Index(3 * f + 1), base),
                          MeshIndex(strip.Index(3 * f + 2), base)},
                         material});
  }
}

// Faces and vertices the block adds to its mesh.
std::pair<int64_t, int64_t> BlockSize(const CPKGFileData_HKLVL& geometry) {
  int64_t faces = 0;
  int64_t vertices = 0;
  for (const CPKGSection& section : geometry.Sections) {
    for (const CPKGStrip& strip : section.Strips) {
      faces += strip.IndexCount() / 3;
      vertices += strip.VertexCount();
    }
  }
  return {faces, vertices};
}

std::unique_ptr<CMesh> MakeMesh(const std::string& name, const CPKGFileData_HKLVL& geometry,
                                const MaterialMap& materialMap) {
  auto mesh = std::make_unique<CMesh>(name);
  const auto [faces, vertices] = BlockSize(geometry);
  mesh->Faces.Reserve(static_cast<size_t>(faces));
  mesh->Vertices.Reserve(static_cast<size_t>(vertices));
  int64_t base = 0;  // strips index their own vertices
  for (const CPKGSection& section : geometry.Sections) {
    const int32_t material = SectionMaterial(section.ShaderIndex, materialMap, name);
    for (const CPKGStrip& strip : section.Strips) {
      AddVertices(strip, *mesh);
      AddFaces(strip, base, material, *mesh);
      base += strip.VertexCount();
    }
  }
  return mesh;
}

using GeometryBlock = std::pair<std::string, CPKGFileData_HKLVL*>;

// The geometry blocks an import takes, in file order.
std::vector<GeometryBlock> SelectGeometry(CPKG& pkg, const std::string& nameFilter,
                                          int maxMeshes) {
  std::vector<GeometryBlock> blocks;
  for (CPKGFile& file : pkg.Files) {
    if (!file.Data || file.Data->Kind != kPkgGeometry) continue;
    std::string name = file.Name.Text();
    if (!nameFilter.empty() && !Contains(name, nameFilter)) continue;
    if (maxMeshes > 0 && blocks.size() >= static_cast<size_t>(maxMeshes)) break;
    blocks.emplace_back(std::move(name), static_cast<CPKGFileData_HKLVL*>(file.Data.get()));
  }
  return blocks;
}

void CheckLimit(const char* what, int64_t total, int limit) {
  if (total <= limit) return;
  throw PkgLimitError("Too many " + std::string(what) + ": the model would have " +
                      std::to_string(total) + ", the viewer takes at most " +
                      std::to_string(limit) + ".");
}

// The materials the file's first shader sets would add, none shared.
int64_t MaterialsAtMost(const CPKG& pkg) {
  int64_t materials = 0;
  for (const CPKGFile& file : pkg.Files)
    if (file.Data && file.Data->Kind == kPkgShaders)
      materials += std::max(0, static_cast<const CPKGFileData_Shaders&>(*file.Data).ShadersPerSet);
  return materials;
}

void CheckImportLimits(const C3DModel& model, const CPKG& pkg,
                       const std::vector<GeometryBlock>& blocks, const LoadLimits& limits) {
  int64_t meshes = model.Meshes.Count() + static_cast<int64_t>(blocks.size());
  int64_t faces = 0;
  int64_t vertices = 0;
  for (const CMesh& mesh : model.Meshes) {
    faces += mesh.Faces.Count();
    vertices += mesh.Vertices.Count();
  }
  for (const auto& block : blocks) {
    const auto [blockFaces, blockVertices] = BlockSize(*block.second);
    faces += blockFaces;
    vertices += blockVertices;
  }
  CheckLimit("objects", meshes, limits.MaxImportedMeshes);
  CheckLimit("faces", faces, limits.MaxImportedFaces);
  CheckLimit("vertices", vertices, limits.MaxImportedVertices);
  CheckLimit("materials", model.Materials.Count() + MaterialsAtMost(pkg), limits.MaxImportedMaterials);
}

}  // namespace

void ImportPKG(CMemoryStream& stream, C3DModel& model, const std::string& nameFilter, int maxMeshes,
               bool collectPaintjobs, const LoadLimits& limits) {
  if (stream.Remaining() > limits.MaxPkgBytes) {
    throw PkgLimitError("The geometry file has " + std::to_string(stream.Remaining()) +
                        " bytes, the viewer reads at most " + std::to_string(limits.MaxPkgBytes) +
                        ".");
  }
  // The strips are decoded from the stream straight into the meshes, with
  // no copy between; the stream goes once they are, or the import failed.
  struct Emptied {
    CMemoryStream& stream;
    ~Emptied() { stream = CMemoryStream(); }
  } emptied{stream};
  CPKG pkg;
  CPKGReading reading(true, limits);
  pkg.Read(stream, reading);  // a file read in part simply has fewer blocks
  if (!reading.Refusal().empty()) throw PkgLimitError(reading.Refusal());
  CheckImportLimits(model, pkg, SelectGeometry(pkg, nameFilter, maxMeshes), limits);
  const MaterialMap materialMap = ImportShaders(pkg, model, collectPaintjobs);
  if (!materialMap.empty()) ImportGeometry(pkg, model, materialMap, nameFilter, maxMeshes);
}

MaterialMap ImportShaders(const CPKG& pkg, C3DModel& model, bool collectPaintjobs) {
  const int32_t firstNew = model.Materials.Count();
  // Only materials from before this import are shared, so the lookup is not
  // extended: equal names within one file make separate materials.
  const auto lookup = MaterialLookup(model);
  MaterialMap materialMap;
  for (const CPKGFile& file : pkg.Files) {
    if (!file.Data || file.Data->Kind != kPkgShaders) continue;
    const auto& block = static_cast<const CPKGFileData_Shaders&>(*file.Data);
    const int32_t perSet = block.ShadersPerSet;
    for (int32_t s = 0; s < perSet; ++s) {
      if (s >= block.Shaders.Count()) {
        throw PkgShaderError("The shaders block ends after " +
                             std::to_string(block.Shaders.Count()) +
                             " shaders, inside its first set of " + std::to_string(perSet) + ".");
      }
      const CPKGShader& shader = block.Shaders.Unchecked(s);
      const auto found = lookup.find(AsciiLower(shader.Name.Text()));
      if (found != lookup.end()) {
        materialMap.push_back(found->second);
      } else {
        model.Materials.Add(MakeMaterial(shader));
        materialMap.push_back(model.Materials.Count() - 1);
      }
    }
    if (!collectPaintjobs || perSet <= 0) continue;
    // Record j takes the place of shader j mod perSet in its set; the map is
    // indexed from its start, as for a geometry section's ShaderIndex.
    for (int32_t j = 0; j < block.Shaders.Count(); ++j) {
      const int32_t m = materialMap[static_cast<size_t>(j % perSet)];
      if (m >= firstNew) {
        model.Materials.Unchecked(m).PaintjobNames.Emplace(block.Shaders.Unchecked(j).Name.Text());
      }
    }
  }
  return materialMap;
}

void ImportGeometry(CPKG& pkg, C3DModel& model, const MaterialMap& materialMap,
                    const std::string& nameFilter, int maxMeshes) {
  for (const auto& [name, geometry] : SelectGeometry(pkg, nameFilter, maxMeshes)) {
    model.Meshes.Add(MakeMesh(name, *geometry, materialMap));
    // The block's data now lives in the mesh; letting it go at once keeps
    // the peak at about one copy of the geometry instead of two. Blocks lie
    // one after the other, so no later block reads these bytes.
    ReleasePages(geometry->PlacedContent.data(), geometry->PlacedContent.size());
    geometry->PlacedContent = {};
    geometry->Sections.Clear();
  }
}
