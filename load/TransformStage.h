#pragma once
// Moving meshes to their place on the vehicle from their transform entries,
// and hitching a trailer to its vehicle.

#include <optional>
#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "model/Pkgfile.h"
#include "model/Uni3d.h"

// Where a trailer hitches, and the mesh whose transform said so.
struct HitchPoint {
  std::string Object;
  Vec3 Offset{0, 0, 0};
};

struct TransformStageResult {
  int Polygons = 0;  // faces of every mesh of the stage, skipped ones included
  std::optional<HitchPoint> Hitch;  // the last "hitch" transform's offset
  std::vector<std::string> UsedEntries;  // transform names that moved a mesh
  // Per mesh of the stage, from `first` on: the record whose Offset moved it.
  std::vector<std::optional<CMTX>> Records;
};

// The transform entry name of a mesh: modelName + "_" + the mesh name cut
// before its last "_" + ".mtx".
std::string TransformNameOf(const std::string& modelName, const std::string& meshName);

// Applies the transform entries to meshes [first, end) of the model. With
// applyOffsets false (a dashboard) the faces are counted but nothing moves.
TransformStageResult ApplyTransforms(C3DModel& model, int first, const std::string& modelName,
                                     const SubArchive& transformEntries, bool applyOffsets);

// What hitching adds to a trailer's vertices: vehicleHitch - trailerHitch,
// plus 1.0 in z.
Vec3 HitchShift(const Vec3& vehicleHitch, const Vec3& trailerHitch);
// The trailer hitch point for which hitching adds `shift`, within float
// rounding.
Vec3 TrailerHitchFor(const Vec3& vehicleHitch, const Vec3& shift);

// Moves every trailer mesh by HitchShift (a missing point counts as zero);
// returns that shift.
Vec3 HitchTrailer(C3DModel& model, int firstTrailerMesh, const std::optional<HitchPoint>& vehicleHitch,
                  const std::optional<HitchPoint>& trailerHitch);
