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
// room for hundreds of times that, while a hostile file can neither fill the
// memory nor the object list. A vertex costs 32 bytes in the model and a face
// 16, so a model at both caps holds 256 MB of vertices and 128 MB of faces.
inline constexpr int kMaxImportedMeshes = 4096;
inline constexpr int kMaxImportedFaces = 1 << 23;
inline constexpr int kMaxImportedVertices = 1 << 23;
// While a file is read, its geometry takes at most three bytes per file byte
// (a vertex of positions only is 12 bytes in the file and 36 when read;
// indices keep their two bytes), so a larger file is refused before it is
// read. 256 MB hold eight million complete vertices.
inline constexpr size_t kMaxPkgBytes = 256u << 20;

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

// Adds the meshes, without checking the limits, and empties the geometry
// blocks it took; a section whose shader is beyond the map uses material 0.
void ImportGeometry(CPKG& pkg, C3DModel& model, const MaterialMap& materialMap,
                    const std::string& nameFilter, int maxMeshes);
