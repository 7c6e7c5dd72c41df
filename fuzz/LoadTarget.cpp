// The whole load sequence as a fuzz target. The first input byte scripts the
// answers and the slot: bit 0 answers the trailer question, bits 1-2 choose
// the model row, bits 3-5 the paintjob (0 keeps the preselected one), bit 6
// loads into the background slot, bit 7 turns on debug mode. The rest of the
// input is the archive.
#include <algorithm>
#include <string>

#include "LoadRecorders.h"
#include "core/Errors.h"
#include "core/ScriptedInteraction.h"
#include "core/Text.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "load/LoadSequence.h"
#include "model/PkgImport.h"

namespace {

// What an earlier load left in the slot.
C3DModel PreviousModel() {
  C3DModel model;
  model.Materials.Emplace().Name = "earlier";
  CMesh& mesh = model.Meshes.Emplace("EARLIER_H");
  for (int i = 0; i < 3; ++i) mesh.Vertices.Emplace().Position = {float(i), 1, 2};
  mesh.Faces.Emplace().V = {0, 1, 2};
  return model;
}

std::string Fingerprint(const C3DModel& model) {
  std::string text;
  for (const CMaterial& material : model.Materials) text += material.Name + ";";
  for (const CMesh& mesh : model.Meshes) {
    text += mesh.Name + ":" + std::to_string(mesh.Vertices.Count()) + "," +
            std::to_string(mesh.Faces.Count()) + ";";
  }
  return text;
}

void CheckUploads(const RecordingStore& store, const C3DModel& model) {
  const int materials = std::min(model.Materials.Count(), kTexturesPerSlot);
  for (const RecordingStore::Entry& upload : store.Uploads) {
    FuzzCheck(upload.index >= 0 && upload.index < materials,
              "a texture goes to a material's place in the store");
    FuzzCheck(upload.image.Pixels.size() == size_t{upload.image.Width} * upload.image.Height * 4,
              "an uploaded image is whole");
  }
}

}  // namespace

void FuzzLoad(FuzzInput data) {
  if (data.empty()) return;
  const uint8_t script = data[0];
  TMyZIP archive;
  archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(data.begin() + 1, data.end()));
  ScriptedInteraction ui;
  ui.TrailerAnswer = script & 1;
  ui.ModelChoice = (script >> 1) & 3;
  ui.PaintjobChoice = ((script >> 3) & 7) - 1;
  const int slot = (script >> 6) & 1;
  BusyRecord busy;
  const LoadRequest request{.DebugMode = (script & 0x80) != 0, .SetBusy = busy.Callback()};
  RecordingStore store;

  C3DModel model = PreviousModel();
  const std::string before = Fingerprint(model);
  const LoadResult result = LoadModel(archive, model, slot, request, ui, store);
  FuzzCheck(!busy.Busy, "busy ends on every way out");
  if (result.Failure) {
    FuzzCheck(result.Polygons == 0, "a failed load loads nothing");
    FuzzCheck(!result.Failure.Text.empty(), "a failure says what went wrong");
    FuzzCheck(result.Failure.Kind == LoadFailureKind::Error || Fingerprint(model) == before,
              "a load that finds no geometry leaves the previous model");
    return;
  }
  FuzzCheck(result.Polygons == model.PolygonCount(),
            "the polygon count covers every imported face");
  FuzzCheck(model.Meshes.Count() <= request.Limits.MaxImportedMeshes,
            "the model keeps to the limit of objects");
  FuzzCheck(result.Polygons <= request.Limits.MaxImportedFaces,
            "the model keeps to the limit of faces");
  FuzzCheck(result.TextureEntries.size() == static_cast<size_t>(model.Materials.Count()),
            "the texture stage runs once, over every material");
  CheckUploads(store, model);
}
