#pragma once
// A packed scene as the entries of a new vehicle archive: per model its
// geometry "geometry/NAME.pkg", a transform "geometry/NAME_PART.mtx" per
// object (and one more object where the hitch point needs it) or, for a
// dashboard, its parameter entry "tune/NAME.asNode"; and the pictures, each
// under the entry it came from where a load finds it there, in that entry's
// format, else as "texture/TEXTURE.tga" (32 bits, lossless) or, for JPEG
// pictures, "jpg/TEXTURE.jpg" with their own bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/LoadLimits.h"
#include "pack/PackReport.h"
#include "pack/PackScene.h"

struct PackEntry {
  std::string Name;  // as stored in the archive
  std::vector<uint8_t> Bytes;
  bool Removed = false;  // the base's entry of the name goes
};

struct PackedFiles {
  std::vector<PackEntry> Entries;
  std::vector<std::string> Notes;  // what the pack changed on the way, for the user
  PackReport Report;
};

// Raises PackError for a picture that does not decode, and for what a load
// under `limits` would refuse: checked from the scene's counts before the
// entries are made (objects, faces, vertices and materials of a vehicle
// with its trailer, records and bytes of each geometry file), then by the
// size of every entry made.
PackedFiles BuildArchiveFiles(const PackScene& scene, const LoadLimits& limits = {});

// Raises PackError naming the first entry larger than a load reads: over
// MaxEntrySize, or for a geometry file over MaxPkgBytes.
void CheckEntrySizes(const std::vector<PackEntry>& entries, const LoadLimits& limits);

// The load takes `trailer` in as the trailer of `vehicle`, by its name.
bool IsTrailerOf(const PackModel& trailer, const PackModel& vehicle);

// The shaders and geometry of one model as a PKG3 file, without checking
// the limits; `notes` gets what changed on the way. A dashboard's objects
// are stored unassembled, and an object for the hitch point comes last.
CPKG BuildModelPkg(const PackScene& scene, const PackModel& model, std::vector<std::string>& notes);

// The geometry block of an object: one section per primitive, drawn with
// the shader `shaderIndex` gives it; normals and texture coordinates stored
// when a primitive has them.
std::unique_ptr<CPKGFileData_HKLVL> BuildGeometry(
    const PackObject& object, const std::function<int32_t(const PackPrimitive&)>& shaderIndex);

// The shader a paintjob's material (-1: none) stands for, of the block's
// kind: bytes or floats.
std::unique_ptr<CPKGShader> BuildShader(const PackScene& scene, int material, bool byteShaders);

// The name of the shader a paintjob's material (-1: none) stands for.
std::string ShaderName(const PackScene& scene, int material);

// The object's transform: its bounds in its own space, the third vector it
// came with (zero otherwise) and its offset.
CMTX BuildObjectMtx(const PackObject& object);

// The name of an object's geometry block: its own, with "_H" added when it
// lacks the "H" a load looks for.
std::string BlockName(const std::string& objectName);

// "geometry/" + model + "_" + the part of the object name before its last
// "_" + ".mtx"; empty for the trailer's hitch block, which takes none.
std::string MtxEntryName(const std::string& modelName, const std::string& blockName);
