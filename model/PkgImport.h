#pragma once
// Turns a PKG3 file into materials and meshes of a scene model: shaders of
// the first set become materials, the other sets their paintjob texture
// names, and every geometry block one mesh of separate triangles.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/LoadLimits.h"
#include "core/MemoryStream.h"
#include "model/Pkgfile.h"
#include "model/Uni3d.h"

// The file names a shader it does not hold. The import stops there; the
// materials and meshes it added before stay in the model.
class PkgShaderError : public KarveloError {
 public:
  using KarveloError::KarveloError;
};

// The file would be over the limits' MaxPkgBytes or MaxPkgRecords, claims
// more shaders than it can hold, or the model with it would be over their
// counts of objects, faces, vertices or materials. The import refuses it
// before it adds anything.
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
// holds no shaders, adds nothing. The stream is emptied once it is read.
// Throws PkgShaderError as above, and PkgLimitError.
void ImportPKG(CMemoryStream& stream, C3DModel& model, const std::string& nameFilter, int maxMeshes,
               bool collectPaintjobs, const LoadLimits& limits = {});

// Adds a material for every shader of a first set whose name is not a
// texture name of a material the model already had (case ignored).
MaterialMap ImportShaders(const CPKG& pkg, C3DModel& model, bool collectPaintjobs);

// Adds the meshes, without checking the limits, and empties the geometry
// blocks it took; a section whose shader is beyond the map uses material 0.
void ImportGeometry(CPKG& pkg, C3DModel& model, const MaterialMap& materialMap,
                    const std::string& nameFilter, int maxMeshes);
