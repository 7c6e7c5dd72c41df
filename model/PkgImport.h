#pragma once
// Turns a PKG3 file into materials and meshes of a scene model: shaders of
// the first set become materials, the other sets their paintjob texture
// names, and every geometry block one mesh of separate triangles.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/MemoryStream.h"
#include "model/Pkgfile.h"
#include "model/Uni3d.h"

// The file names a shader it does not hold. The import stops there; the
// materials and meshes it added before stay in the model.
class PkgShaderError : public KarveloError {
 public:
  using KarveloError::KarveloError;
};

// The most one model slot takes in, vehicle and trailer together. A detailed
// vehicle has a few hundred objects and some ten thousand faces; these leave
// room for a hundred times that, while a hostile file can neither fill the
// memory (a face or vertex costs some 50 bytes in the model, and as much again
// while the file is read) nor the object list.
inline constexpr int kMaxImportedMeshes = 4096;
inline constexpr int kMaxImportedFaces = 1 << 20;
inline constexpr int kMaxImportedVertices = 1 << 20;
// The reader's object tree takes up to 24 bytes per byte of file (two-byte
// indices held one by one), so a larger file is refused before it is read.
// 32 MB hold a million complete vertices with their faces.
inline constexpr size_t kMaxPkgBytes = 32u << 20;

// The file, or the model with it, would be over one of the limits above. The
// import refuses it before it adds anything.
class PkgLimitError : public KarveloError {
 public:
  using KarveloError::KarveloError;
};

// Entry s: the model's material index for shader s of a first shader set,
// the sets of all shaders blocks one after the other.
using MaterialMap = std::vector<int32_t>;

// Reads the stream from its position and adds to the model. Only geometry
// blocks whose name contains nameFilter (with case; empty: all) are taken,
// at most maxMeshes of them when it is above 0. Data that is not PKG3, or
// holds no shaders, adds nothing. Throws PkgShaderError as above, and
// PkgLimitError.
void ImportPKG(CMemoryStream& stream, C3DModel& model, const std::string& nameFilter, int maxMeshes,
               bool collectPaintjobs);

// Adds a material for every shader of a first set whose name is not a
// texture name of a material the model already had (case ignored).
MaterialMap ImportShaders(const CPKG& pkg, C3DModel& model, bool collectPaintjobs);

// Adds the meshes, without checking the limits; a section whose shader is
// beyond the map uses material 0.
void ImportGeometry(const CPKG& pkg, C3DModel& model, const MaterialMap& materialMap,
                    const std::string& nameFilter, int maxMeshes);
