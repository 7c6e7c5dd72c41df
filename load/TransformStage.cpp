/*
 * Places meshes by the offsets in their transform entries and works out how far a trailer moves to
 * meet its vehicle. ApplyTransforms moves the meshes from a given index on and notes the last
 * hitch offset it applied. HitchTrailer takes two such points and moves the trailer's meshes by
 * their HitchShift, while TrailerHitchFor solves the same sum backwards.
 */
#include "load/TransformStage.h"

#include "archive/Zipviewer.h"
#include "core/Text.h"
#include "model/Pkgfile.h"

namespace {

void MoveVertices(CMesh& mesh, const Vec3& offset) {
  for (CVertex& vertex : mesh.Vertices) AddPosition(vertex, offset);
}

}  // namespace

// Model "truck" and mesh "door_left_01" give "truck_door_left.mtx"; a mesh name without "_" is
// used whole.
std::string TransformNameOf(const std::string& modelName, const std::string& meshName) {
  const size_t cut = meshName.rfind('_');
  const std::string part = cut == std::string::npos ? meshName : meshName.substr(0, cut);
  return modelName + "_" + part + ".mtx";
}

TransformStageResult ApplyTransforms(C3DModel& model, int first, const std::string& modelName,
                                     const SubArchive& transformEntries, bool applyOffsets) {
  TransformStageResult result;
  for (int i = first; i < model.Meshes.Count(); ++i) {
    CMesh& mesh = model.Meshes[i];
    result.Polygons += mesh.Faces.Count();
    // Added before any of the skips below, so that Records[i - first] belongs to mesh i even when
    // the mesh does not move.
    std::optional<CMTX>& moved = result.Records.emplace_back();
    // The trailer's own hitch object stays where its geometry puts it.
    if (AsciiLower(mesh.Name) == "trailer_h") continue;

    const std::string transformName = TransformNameOf(modelName, mesh.Name);
    const StreamPtr entry = ExtractMtxEntry(transformEntries, transformName, CMTX::kSize);
    if (entry->Size() == 0 || !applyOffsets) continue;

    // An entry too short to hold the offset leaves the mesh where it is.
    CMTX record;
    if (!record.Read(*entry)) continue;
    MoveVertices(mesh, record.Offset);
    moved = record;
    result.UsedEntries.push_back("geometry/" + transformName);
    if (Contains(AsciiLower(transformName), "hitch")) result.Hitch = HitchPoint{mesh.Name, record.Offset};
  }
  return result;
}

Vec3 HitchShift(const Vec3& vehicleHitch, const Vec3& trailerHitch) {
  CVertex vehicle, trailer;
  CopyPosition(vehicle, vehicleHitch);
  CopyPosition(trailer, trailerHitch);
  // Heights of 2 for the vehicle and -5 for the trailer along z differ by 7, and the added 1.0
  // makes the shift 8.
  Vec3 d = PositionDifference(vehicle, trailer).Position;
  d[2] = d[2] + 1.0f;
  return d;
}

Vec3 TrailerHitchFor(const Vec3& vehicleHitch, const Vec3& shift) {
  // Takes the 1.0 off z again before subtracting: vehicle 2 and shift 8 give 2 - (8 - 1) = -5.
  return {vehicleHitch[0] - shift[0], vehicleHitch[1] - shift[1], vehicleHitch[2] - (shift[2] - 1.0f)};
}

Vec3 HitchTrailer(C3DModel& model, int firstTrailerMesh, const std::optional<HitchPoint>& vehicleHitch,
                  const std::optional<HitchPoint>& trailerHitch) {
  const Vec3 none{0, 0, 0};
  const Vec3 d = HitchShift(vehicleHitch ? vehicleHitch->Offset : none, trailerHitch ? trailerHitch->Offset : none);
  for (int i = firstTrailerMesh; i < model.Meshes.Count(); ++i) MoveVertices(model.Meshes[i], d);
  return d;
}
