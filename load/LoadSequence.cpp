#include "load/LoadSequence.h"

#include "archive/Zipviewer.h"
#include "core/Errors.h"
#include "core/Text.h"
#include "load/ModelDiscovery.h"
#include "load/TransformStage.h"
#include "model/Dashboard.h"
#include "model/PkgImport.h"

namespace {

// Ends the busy state on every way out of a load, errors included.
class BusyScope {
 public:
  explicit BusyScope(LoadHost& host) : host_(host) { host_.BeginBusy(); }
  ~BusyScope() { End(); }
  void End() {
    if (active_) host_.EndBusy();
    active_ = false;
  }

 private:
  LoadHost& host_;
  bool active_ = true;
};

class Loader {
 public:
  Loader(C3DModel& model, ViewerState& state, UserInteraction& ui, LoadHost& host,
         LoadReport& report)
      : model_(model), state_(state), ui_(ui), host_(host), report_(report) {}

  int Run(int slot) {
    if (IsRefusedArchive(state_.ArchivePath)) {
      ui_.ShowMessage(kRefusedMessage);
      return 0;
    }
    state_.PaintjobIndex = 0;
    BusyScope busy(host_);
    TMyZIP archive;
    archive.Open(state_.ArchivePath);

    ModelGeometry geometry = FindModelGeometry(archive, ui_);
    report_.Models = geometry.Rows;
    if (!geometry.Stream) {
      busy.End();
      ui_.ShowMessage(kNoPkgMessage);
      return 0;
    }
    Debug("DEBUG: Geometry OK");
    modelName_ = geometry.ModelName;
    report_.ModelName = modelName_;

    const StreamPtr transformEntries = CollectMtxEntries(archive);
    ImportGeometry(*geometry.Stream);
    state_.DashMode = Contains(modelName_, "_dash");
    ApplyVehicleTransforms(*transformEntries);
    OfferTrailer(archive, *transformEntries);
    HitchTrailer(model_, firstTrailerMesh_, vehicleHitch_, trailerHitch_);
    PlaceDashboard(archive);

    host_.LoadTextures(model_, slot);
    Debug("DEBUG: Textures OK");
    return polygons_;
  }

 private:
  void Debug(const char* text) {
    if (state_.DebugMode) ui_.ShowMessage(text);
  }

  void ImportGeometry(CMemoryStream& geometry) {
    model_.ClearMaterials();
    model_.ClearMeshes();
    Import(geometry, "geometry/" + modelName_ + ".pkg");
    Debug("DEBUG: Geometry import OK");
  }

  // The slot no longer holds its previous model when an import fails, so the
  // message names the file that could not be taken in, then the reason.
  void Import(CMemoryStream& geometry, const std::string& entryName) {
    try {
      ImportPKG(geometry, model_, "H", 0, true);
    } catch (const KarveloError& error) {
      throw KarveloError("Cannot load " + entryName + ": " + error.what());
    }
  }

  void ApplyVehicleTransforms(const CMemoryStream& transformEntries) {
    // A dashboard is placed from its parameters, not by transform entries.
    const TransformStageResult stage =
        ApplyTransforms(model_, 0, modelName_, transformEntries, !state_.DashMode);
    Record(stage);
    vehicleHitch_ = stage.Hitch;
    Debug("DEBUG: MTX OK");
  }

  void OfferTrailer(const TMyZIP& archive, const CMemoryStream& transformEntries) {
    firstTrailerMesh_ = model_.Meshes.Count();
    const StreamPtr trailer = ExtractPkgEntry(archive, "geometry/" + modelName_ + "_trailer.pkg");
    if (!trailer || !ui_.AskYesNo(kTrailerQuestion)) return;

    Import(*trailer, "geometry/" + modelName_ + "_trailer.pkg");
    modelName_ += "_trailer";
    const TransformStageResult stage =
        ApplyTransforms(model_, firstTrailerMesh_, modelName_, transformEntries, true);
    Record(stage);
    trailerHitch_ = stage.Hitch;
    report_.TrailerLoaded = true;
    Debug("DEBUG: Trailer OK");
  }

  void PlaceDashboard(const TMyZIP& archive) {
    if (!state_.DashMode) {
      host_.SetDepthTest(true);
      return;
    }
    host_.SetCameraRotY(0);
    const std::string parameterName = AsciiLower("tune/" + modelName_ + ".asNode");
    const StreamPtr parameterEntries = CollectEntriesContaining(archive, parameterName);
    const StreamPtr parameters = ExtractNamedEntry(*parameterEntries, parameterName);
    if (parameters->Size() > 0) report_.DashboardEntry = parameterName;
    CDashboardParams params;
    ReadDashboardParams(*parameters, params);
    AssembleDashboard(params, model_);
    host_.SetDepthTest(false);
  }

  void Record(const TransformStageResult& stage) {
    polygons_ += stage.Polygons;
    report_.TransformEntries.insert(report_.TransformEntries.end(), stage.UsedEntries.begin(),
                                    stage.UsedEntries.end());
  }

  C3DModel& model_;
  ViewerState& state_;
  UserInteraction& ui_;
  LoadHost& host_;
  LoadReport& report_;

  std::string modelName_;
  int polygons_ = 0;
  int firstTrailerMesh_ = 0;
  Vec3 vehicleHitch_{0, 0, 0};
  Vec3 trailerHitch_{0, 0, 0};
};

}  // namespace

int LoadModel(C3DModel& model, int slot, ViewerState& state, UserInteraction& ui, LoadHost& host,
              LoadReport* report) {
  LoadReport ignored;
  return Loader(model, state, ui, host, report ? *report : ignored).Run(slot);
}
