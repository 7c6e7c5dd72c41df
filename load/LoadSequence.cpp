/*
 * Takes one archive into one model slot through a Loader made for that load, whose members carry
 * the state from step to step. Run turns away refused files, sets the limits, raises the busy
 * state and turns a KarveloError into a failed result. Load finds the geometry, imports it into
 * the emptied model, applies the transform entries, adds a trailer if the person agrees, places a
 * dashboard and takes the textures last. Later steps rely on modelName_, result_ and the meshes as
 * the earlier ones left them.
 */
#include "load/LoadSequence.h"

#include <unordered_map>

#include "core/Errors.h"
#include "core/Text.h"
#include "load/ModelDiscovery.h"
#include "load/TextureStage.h"
#include "load/TransformStage.h"
#include "model/Dashboard.h"
#include "model/PkgImport.h"

namespace {

// Ends the busy state on every way out of a load, errors included.
class BusyScope {
 public:
  explicit BusyScope(const LoadRequest& request) : setBusy_(request.SetBusy) { Set(true); }
  ~BusyScope() { End(); }
  void End() {
    if (active_) Set(false);
    active_ = false;
  }

 private:
  void Set(bool busy) {
    if (setBusy_) setBusy_(busy);
  }

  // Refers into the LoadRequest, which must outlive this scope.
  const std::function<void(bool)>& setBusy_;
  bool active_ = true;
};

class Loader {
 public:
  Loader(const TMyZIP& archive, C3DModel& model, const LoadRequest& request, UserInteraction& ui)
      : archive_(archive), model_(model), request_(request), ui_(ui) {}

  LoadResult Run(int slot, TextureStore& store) {
    if (IsRefusedArchive(archive_)) return Failed(LoadFailureKind::Refused, kRefusedMessage);
    archive_.UseLimits(request_.Limits);
    // Stands outside the try, so the busy state also covers the handler below and ends only as Run
    // is left.
    BusyScope busy(request_);
    try {
      Load(slot, store);
    } catch (const KarveloError& error) {
      // Record may already have counted polygons and the flag may be set, so both go back to their
      // defaults; what the report gathered stays.
      result_.Polygons = 0;
      result_.Dashboard = false;
      return Failed(LoadFailureKind::Error, error.what());
    }
    return result_;
  }

 private:
  LoadResult Failed(LoadFailureKind kind, const std::string& text) {
    result_.Failure = {kind, text};
    return result_;
  }

  void Load(int slot, TextureStore& store) {
    Progress(kGeometryStage);
    ModelGeometry geometry = FindModelGeometry(archive_, ui_);
    result_.Report.Models = geometry.Rows;
    // Neither the model nor the store has been touched yet, so both failures here leave the slot
    // as it was.
    if (!geometry.Stream) {
      if (geometry.Unreadable.empty())
        Failed(LoadFailureKind::NoGeometry, kNoPkgMessage);
      else
        Failed(LoadFailureKind::UnreadableGeometry, geometry.Unreadable);
      return;
    }
    Debug("DEBUG: Geometry OK");
    modelName_ = geometry.ModelName;
    result_.Report.ModelName = modelName_;

    const SubArchive transformEntries = CollectMtxEntries(archive_);
    ImportGeometry(*geometry.Stream);
    geometry.Stream.reset();  // the model holds it all now; the textures want the room
    // Must be set before ApplyVehicleTransforms, which hands on its negation, and before
    // LoadTextures, which hands it on as DashMode.
    result_.Dashboard = IsDashboardName(modelName_);
    ApplyVehicleTransforms(transformEntries);
    OfferTrailer(transformEntries);
    // Needs the hitch points of both transform stages and the index where the trailer's meshes
    // start, so it comes after OfferTrailer.
    if (result_.Report.TrailerLoaded)
      result_.Report.TrailerShift = HitchTrailer(model_, firstTrailerMesh_, result_.Report.VehicleHitch,
                                                 result_.Report.TrailerHitch);
    PlaceDashboard();
    ReportMeshMoves();

    Progress(kPicturesStage);
    LoadTextures(slot, store);
    Debug("DEBUG: Textures OK");
    // Asked last, so that entries the texture stage could not read are in the list too.
    result_.UnreadEntries = archive_.UnreadEntries();
  }

  void Progress(const char* stage) {
    if (request_.Progress) request_.Progress(stage);
  }

  void Debug(const char* text) {
    if (request_.DebugMode) ui_.ShowMessage(text);
  }

  void ImportGeometry(CMemoryStream& geometry) {
    // From here on the old model is gone, and an error leaves the slot without it.
    model_.ClearMaterials();
    model_.ClearMeshes();
    Import(geometry, "geometry/" + modelName_ + ".pkg");
    Debug("DEBUG: Geometry import OK");
  }

  // The slot no longer holds its previous model when an import fails, so the
  // message names the file that could not be taken in, then the reason.
  void Import(CMemoryStream& geometry, const std::string& entryName) {
    try {
      ImportPKG(geometry, model_, "H", 0, true, request_.Limits);
    } catch (const KarveloError& error) {
      throw KarveloError("Cannot load " + entryName + ": " + error.what());
    }
  }

  void ApplyVehicleTransforms(const SubArchive& transformEntries) {
    // A dashboard is placed from its parameters, not by transform entries.
    const TransformStageResult stage = ApplyTransforms(model_, 0, modelName_, transformEntries,
                                                       !result_.Dashboard);
    Record(stage, 0, false);
    result_.Report.VehicleHitch = stage.Hitch;
    Debug("DEBUG: MTX OK");
  }

  void OfferTrailer(const SubArchive& transformEntries) {
    // Taken before the trailer is imported: with 12 vehicle meshes, the trailer's first mesh has
    // index 12.
    firstTrailerMesh_ = model_.Meshes.Count();
    const StreamPtr trailer =
        ExtractPkgEntry(archive_, "geometry/" + modelName_ + "_trailer.pkg");
    if (!trailer || !ui_.AskYesNo(kTrailerQuestion)) return;

    Import(*trailer, "geometry/" + modelName_ + "_trailer.pkg");
    // Changed only after the import, whose entry name is built from the vehicle's name; the
    // transform stage then gets the trailer's name.
    modelName_ += "_trailer";
    const TransformStageResult stage = ApplyTransforms(model_, firstTrailerMesh_, modelName_,
                                                       transformEntries, true);
    Record(stage, firstTrailerMesh_, true);
    result_.Report.TrailerHitch = stage.Hitch;
    result_.Report.TrailerLoaded = true;
    Debug("DEBUG: Trailer OK");
  }

  void PlaceDashboard() {
    if (!result_.Dashboard) return;
    const std::string parameterName = AsciiLower("tune/" + modelName_ + ".asNode");
    const SubArchive parameterEntries = CollectEntriesContaining(archive_, parameterName);
    const StreamPtr parameters =
        ExtractNamedEntry(parameterEntries, parameterName, kMaxParameterTextBytes);
    // An empty stream leaves the report's dashboard fields empty, yet the steps below still run on
    // it.
    if (parameters->Size() > 0) {
      result_.Report.DashboardEntry = parameterName;
      result_.Report.DashboardParameters.assign(parameters->Bytes().begin(), parameters->Bytes().end());
    }
    CDashboardParams params;
    ReadDashboardParams(*parameters, params);
    AssembleDashboard(params, model_);
  }

  void LoadTextures(int slot, TextureStore& store) {
    // Only within one model does an entry that finds nothing keep its
    // picture: a new model starts from an empty slot.
    store.ClearPictures();
    TextureStageResult stage = LoadModelTextures(
        archive_, model_,
        {.Slot = slot,
         .DashMode = result_.Dashboard,
         .Limits = request_.Limits,
         .Work = request_.Pictures},
        ui_, store);
    result_.PaintjobIndex = stage.PaintjobIndex;
    result_.TextureEntries = std::move(stage.Entries);
  }

  void Record(const TransformStageResult& stage, int first, bool trailer) {
    // Adds up, since a trailer makes a second call: 1200 and then 300 polygons give 1500.
    result_.Polygons += stage.Polygons;
    std::vector<std::string>& used = result_.Report.TransformEntries;
    used.insert(used.end(), stage.UsedEntries.begin(), stage.UsedEntries.end());
    // Records count from the stage's first mesh: with first 12, record 2 belongs to mesh 14.
    for (size_t k = 0; k < stage.Records.size(); ++k)
      moves_[&model_.Meshes[first + static_cast<int>(k)]] = {stage.Records[k], trailer};
  }

  // By mesh, not by index: the dashboard reorders the meshes.
  void ReportMeshMoves() {
    // A mesh without a record gets a default MeshMove here, which keeps one row per mesh.
    for (const CMesh& mesh : model_.Meshes) result_.Report.MeshMoves.push_back(moves_[&mesh]);
  }

  const TMyZIP& archive_;
  C3DModel& model_;
  const LoadRequest& request_;
  UserInteraction& ui_;
  LoadResult result_;

  std::string modelName_;
  int firstTrailerMesh_ = 0;
  std::unordered_map<const CMesh*, MeshMove> moves_;
};

}  // namespace

LoadResult LoadModel(const TMyZIP& archive, C3DModel& model, int slot, const LoadRequest& request,
                     UserInteraction& ui, TextureStore& store) {
  return Loader(archive, model, request, ui).Run(slot, store);
}
