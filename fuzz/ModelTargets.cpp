// The PKG3 reader with the import, and the dashboard parameter reader with
// the placement, as fuzz targets.
#include <string>
#include <vector>

#include "core/Errors.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "model/Dashboard.h"
#include "model/PkgImport.h"

namespace {

void ImportOrStop(const std::vector<uint8_t>& bytes, C3DModel& model, const std::string& filter,
                  int maxMeshes) {
  CMemoryStream stream(bytes);
  try {
    ImportPKG(stream, model, filter, maxMeshes, true);
  } catch (const KarveloError&) {
    // A missing shader or a limit ends the import: a way out like any other.
  }
}

void CheckModel(const C3DModel& model) {
  const LoadLimits limits;
  FuzzCheck(model.Meshes.Count() <= limits.MaxImportedMeshes,
            "the model keeps to the limit of objects");
  int64_t faces = 0;
  int64_t vertices = 0;
  for (const CMesh& mesh : model.Meshes) {
    faces += mesh.Faces.Count();
    vertices += mesh.Vertices.Count();
    for (const CFace& face : mesh.Faces)
      FuzzCheck(face.Material >= 0 && face.Material < model.Materials.Count(),
                "every face uses a material of the model");
  }
  FuzzCheck(faces <= limits.MaxImportedFaces, "the model keeps to the limit of faces");
  FuzzCheck(vertices <= limits.MaxImportedVertices, "the model keeps to the limit of vertices");
}

// Parts of every role a dashboard has, a quad each.
C3DModel DashboardParts() {
  C3DModel model;
  for (const char* name :
       {"wheel_H", "speed_H", "dash_H", "tach_H", "damage_H", "gear_H", "roof_H", "needle_H"}) {
    CMesh& mesh = model.Meshes.Emplace(name);
    for (int i = 0; i < 4; ++i) mesh.Vertices.Emplace().Position = {float(i & 1), float(i >> 1), 0};
  }
  return model;
}

}  // namespace

void FuzzPkgImport(FuzzInput data) {
  const std::vector<uint8_t> bytes(data.begin(), data.end());
  CMemoryStream stream(bytes);
  CPKG pkg;
  const bool isPkg = pkg.Read(stream);
  FuzzCheck(isPkg || pkg.Files.Empty(), "data that is not PKG3 has no blocks");

  // The vehicle, then the same file as its trailer, as the load does.
  C3DModel model;
  ImportOrStop(bytes, model, "H", 0);
  ImportOrStop(bytes, model, "H", 0);
  CheckModel(model);

  C3DModel firstMeshes;
  ImportOrStop(bytes, firstMeshes, "", 2);
  CheckModel(firstMeshes);
}

void FuzzDashboard(FuzzInput data) {
  CMemoryStream stream(std::vector<uint8_t>(data.begin(), data.end()));
  CDashboardParams params;
  try {
    ReadDashboardParams(stream, params);
  } catch (const ConvertError&) {
    // The keys read before the bad value keep their values.
  }
  C3DModel model = DashboardParts();
  const int meshes = model.Meshes.Count();
  AssembleDashboard(params, model);
  FuzzCheck(model.Meshes.Count() == meshes, "placing keeps every part");
  FuzzCheck(model.Meshes[0].Name == "dash_H", "the dash body is drawn first");
  FuzzCheck(model.Meshes[meshes - 1].Name == "wheel_H", "the steering wheel is drawn last");
}
