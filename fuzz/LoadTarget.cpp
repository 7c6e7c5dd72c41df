// The whole load sequence as a fuzz target. The first input byte scripts the
// answers and the slot: bit 0 answers the trailer question, bits 1-2 choose
// the model row, bits 3-5 the paintjob (0 keeps the preselected one), bit 6
// loads into the background slot, bit 7 turns on debug mode. The rest of the
// input is the archive.
#include <algorithm>
#include <string>

#include "RecordingHost.h"
#include "core/Errors.h"
#include "core/ScriptedInteraction.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/MemoryFile.h"
#include "load/LoadSequence.h"
#include "load/TextureStage.h"
#include "model/PkgImport.h"

namespace {

// Runs the texture stage into a recording store, where the window runs it
// into the renderer's.
class TextureStageHost : public RecordingHost {
 public:
  TextureStageHost(ViewerState& state, UserInteraction& ui) : state_(state), ui_(ui) {}
  void LoadTextures(C3DModel& model, int slot) override {
    RecordingHost::LoadTextures(model, slot);
    LoadModelTextures(model, slot, state_.ArchivePath, state_, ui_, Store);
  }

  RecordingStore Store;

 private:
  ViewerState& state_;
  UserInteraction& ui_;
};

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

bool Shown(const ScriptedInteraction& ui, const char* message) {
  return std::find(ui.Messages.begin(), ui.Messages.end(), message) != ui.Messages.end();
}

void CheckUploads(const RecordingStore& store, const C3DModel& model, int slot) {
  const int materials = std::min(model.Materials.Count(), kTexturesPerSlot);
  for (const RecordingStore::Entry& upload : store.Uploads) {
    FuzzCheck(upload.slot == slot, "textures go to the slot being loaded");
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
  const MemoryFile archive(data.subspan(1));
  ScriptedInteraction ui;
  ui.TrailerAnswer = script & 1;
  ui.ModelChoice = (script >> 1) & 3;
  ui.PaintjobChoice = ((script >> 3) & 7) - 1;
  const int slot = (script >> 6) & 1;
  ViewerState state;
  state.DebugMode = script & 0x80;
  state.ArchivePath = archive.Path();
  TextureStageHost host(state, ui);

  C3DModel model = PreviousModel();
  const std::string before = Fingerprint(model);
  int polygons = 0;
  try {
    polygons = LoadModel(model, slot, state, ui, host);
  } catch (const KarveloError& error) {
    FuzzCheck(!host.Busy, "busy ends on every way out");
    FuzzCheck(*error.what() != '\0', "an error says what went wrong");
    return;
  }
  FuzzCheck(!host.Busy, "busy ends on every way out");
  if (Shown(ui, kRefusedMessage) || Shown(ui, kNoPkgMessage)) {
    FuzzCheck(polygons == 0 && Fingerprint(model) == before,
              "a load that finds no geometry leaves the previous model");
    return;
  }
  FuzzCheck(polygons == model.PolygonCount(), "the polygon count covers every imported face");
  FuzzCheck(model.Meshes.Count() <= kMaxImportedMeshes, "the model keeps to kMaxImportedMeshes");
  FuzzCheck(polygons <= kMaxImportedFaces, "the model keeps to kMaxImportedFaces");
  FuzzCheck(host.TextureStages == 1, "the texture stage runs once");
  CheckUploads(host.Store, model, slot);
}
