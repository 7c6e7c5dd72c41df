/*
 * Runs the loads of the vehicle and the background and keeps the choices that outlive a load:
 * paintjob, checked meshes and textures directory. Open, OpenBackground and Reload go through
 * LoadInto, which fills a fresh slot and hands its contents to the shown one on the view thread if
 * the load succeeded; until then the shown model stays as it was. Reload replays the earlier
 * answers and the directory steps. ChoosePaintjob and ReloadTextures instead write pictures
 * straight into the shown vehicle slot.
 */
#include "load/ViewerSession.h"

#include <exception>
#include <unordered_map>

#include "archive/FileContents.h"
#include "load/ObjectList.h"
#include "load/TextureDirectories.h"
#include "load/TextureStage.h"

namespace {

// A reload answers the load's questions as they were answered when the
// vehicle was opened; anything else still reaches the person.
class RepeatedAnswers : public UserInteraction {
 public:
  // Copies what it needs from the report, so the answers do not depend on the slot's result
  // staying in place.
  RepeatedAnswers(UserInteraction& ui, const LoadReport& previous, int paintjob)
      : ui_(ui), model_("geometry/" + previous.ModelName + ".pkg"),
        trailer_(previous.TrailerLoaded), paintjob_(paintjob) {}

  void ShowMessage(const std::string& text) override { ui_.ShowMessage(text); }
  bool AskYesNo(const std::string& question) override {
    if (question == kTrailerQuestion) return trailer_;
    return ui_.AskYesNo(question);
  }
  int ChooseModel(const std::vector<std::string>& rows) override {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == model_) return static_cast<int>(i);
    return ui_.ChooseModel(rows);
  }
  int ChoosePaintjob(int current, int count) override {
    // Paintjob 2 is answered again when 3 are offered; when only 2 are, the indices end at 1 and
    // the current one is kept.
    return paintjob_ < count ? paintjob_ : current;
  }

 private:
  UserInteraction& ui_;
  std::string model_;
  bool trailer_;
  int paintjob_;
};

// The checks of the meshes that keep their names; the list's rule for new ones.
MeshFlags ChecksByName(const C3DModel& before, const MeshFlags& checks, const C3DModel& after) {
  std::unordered_map<std::string, uint8_t> byName;
  // emplace keeps the first entry of a repeated name, so new meshes sharing that name all get the
  // first one's flag. Meshes beyond the end of checks are left out and fall under the list's rule.
  for (int i = 0; i < before.Meshes.Count() && static_cast<size_t>(i) < checks.size(); ++i)
    byName.emplace(before.Meshes[i].Name, checks[static_cast<size_t>(i)]);
  MeshFlags carried;
  for (const CMesh& mesh : after.Meshes) {
    const auto found = byName.find(mesh.Name);
    carried.push_back(found != byName.end() ? found->second : IsCheckedInitially(mesh.Name));
  }
  return carried;
}

}  // namespace

ArchiveBytes ReadArchiveFile(const std::string& path) {
  return ArchiveInMemory(std::make_shared<const std::vector<uint8_t>>(ReadFileContents(path)));
}

ArchiveBytes ReadArchivePieces(const std::string& path) { return ArchiveFromFile(path); }

TMyZIP ViewerSession::Source::Archive() const {
  TMyZIP archive;
  // Without bytes, before a first load or after a clear, the archive is returned unopened.
  if (Bytes) archive.OpenSource(Bytes, Path);
  return archive;
}

ViewerSession::ViewerSession(ArchiveReader read, SlotLoad load)
    : read_(std::move(read)), load_(load ? std::move(load) : SlotLoad(LoadModel)) {
  vehicle_.Slot = std::make_unique<CLoadedSlot>(0);
  background_.Slot = std::make_unique<CLoadedSlot>(1);
}

// The changes LoadInto passes capture its locals by reference, the fresh slot among them, so
// RunOnViewThread has to finish the change before it returns.
void ViewerSession::OnViewThread(const std::function<void()>& change) {
  if (RunOnViewThread)
    RunOnViewThread(change);
  else
    change();
}

void ViewerSession::Busy(bool busy) {
  busy_ = busy;
  if (SetBusy) SetBusy(busy);
}

LoadResult ViewerSession::LoadInto(Source& target, const std::string& path, UserInteraction& ui,
                                   const std::function<void(CLoadedSlot& fresh)>& prepare,
                                   const std::function<void(CLoadedSlot& fresh)>& commit) {
  OnViewThread([&] { archivePath_ = path; });
  LoadResult result;
  bool began = false;
  const LoadRequest request{.DebugMode = DebugMode,
                            .SetBusy =
                                [&](bool busy) {
                                  // Stays true once the load has reported busy. A failure before
                                  // that, such as a file that cannot be read, therefore keeps the
                                  // paintjob index.
                                  began = began || busy;
                                  Busy(busy);
                                },
                            .Progress = Progress,
                            .Pictures = Pictures};
  auto fresh = std::make_unique<CLoadedSlot>(target.Slot->Index());
  // The hook sits on the fresh slot, so pictures are passed on during the load, before the shown
  // slot changes. The slot number is captured by value because it is a temporary of this
  // statement.
  if (PictureKept)
    fresh->PictureKept = [&, slot = fresh->Index()](size_t material, CImage& picture) {
      PictureKept(slot, material, picture);
    };
  ArchiveBytes bytes;
  try {
    if (Progress) Progress(kArchiveStage);
    bytes = read_(path);
    TMyZIP archive;
    archive.OpenSource(bytes, path);
    result = LoadIntoSlot(archive, *fresh, request, ui, load_);
    if (result.Loaded()) prepare(*fresh);
  } catch (const std::exception& error) {
    // Nothing was loaded, as when the load itself gives up.
    if (busy_) Busy(false);
    // Also drops a successful result when prepare threw after the load, so that the half-prepared
    // slot is not committed below.
    result = LoadResult{};
    result.Failure = {LoadFailureKind::Error, error.what()};
  }
  OnViewThread([&] {
    if (result.Loaded()) {
      // Has to come before TakeFrom: Reload's commit compares the old model, still in the target,
      // with the fresh one to carry the checks over.
      commit(*fresh);
      target.Slot->TakeFrom(*fresh);
      target.Path = path;
      target.Bytes = bytes;
      paintjobIndex_ = result.PaintjobIndex;
      dashMode_ = result.Dashboard;
    } else if (began) {
      paintjobIndex_ = 0;
    }
  });
  return result;
}

LoadResult ViewerSession::Open(const std::string& path, UserInteraction& ui) {
  return LoadInto(vehicle_, path, ui, [](CLoadedSlot&) {}, [this](CLoadedSlot& fresh) {
    checks_ = InitialChecks(fresh.Model);
    namedForDirectory_ = directoryLoaded_ = false;
  });
}

LoadResult ViewerSession::OpenBackground(const std::string& path, UserInteraction& ui) {
  return LoadInto(background_, path, ui, [](CLoadedSlot&) {}, [](CLoadedSlot&) {});
}

void ViewerSession::ClearVehicle() {
  Vehicle().Clear();
  // Reload takes missing bytes to mean that no vehicle is open.
  vehicle_.Bytes.reset();
  checks_.clear();
}

void ViewerSession::ClearBackground() {
  Background().Clear();
  background_.Bytes.reset();
}

LoadResult ViewerSession::Reload(UserInteraction& ui) {
  if (!vehicle_.Bytes) {
    LoadResult nothing;
    nothing.Failure = {LoadFailureKind::Error, "No vehicle is open"};
    return nothing;
  }
  // Saved up front because LoadInto sets the index to 0 when a load that had begun fails.
  const int paintjob = paintjobIndex_;
  RepeatedAnswers answers(ui, Vehicle().Result.Report, paintjob);
  const std::string path = vehicle_.Path;
  const LoadResult result = LoadInto(
      vehicle_, path, answers,
      [&](CLoadedSlot& fresh) {
        // Renaming comes first, since the directory is searched by texture name. Both steps act on
        // the fresh slot, so the vehicle appears with its directory pictures already in place.
        if (namedForDirectory_) NameTexturesForDirectory(fresh.Model);
        if (directoryLoaded_) ApplyTexturesDirectory(fresh, ui);
      },
      [this](CLoadedSlot& fresh) { checks_ = ChecksByName(Vehicle().Model, checks_, fresh.Model); });
  // A reload that fails leaves the choices as they were.
  if (!result.Loaded()) OnViewThread([&] { paintjobIndex_ = paintjob; });
  return result;
}

void ViewerSession::ChoosePaintjob(UserInteraction& ui) {
  // Switches busy off on every way out, including an exception from the texture stage.
  struct BusyScope {
    ViewerSession& session;
    ~BusyScope() { session.Busy(false); }
  } busy{*this};
  Busy(true);
  const TMyZIP archive = VehicleArchive();
  const TextureRequest request{.Slot = 0, .DashMode = dashMode_, .PaintjobIndex = paintjobIndex_};
  paintjobIndex_ = LoadModelTextures(archive, Vehicle().Model, request, ui, Vehicle()).PaintjobIndex;
}

bool ViewerSession::AllowsTexturesDirectory(UserInteraction& ui) const {
  if (TexturesDirectoryAllowed(paintjobIndex_)) return true;
  ui.ShowMessage(kPaintjobFirstMessage);
  return false;
}

void ViewerSession::SetTexturesDirectory(const std::string& directory) {
  texturesDir_ = WithTrailingSeparator(directory);
  NameTexturesForDirectory(Vehicle().Model);
  // Remembered so that Reload renames the new model's textures as well; Open resets it.
  namedForDirectory_ = true;
}

bool ViewerSession::ReloadTextures(bool night, UserInteraction& ui) {
  // Checked before anything is stored, so a refused call leaves the night choice as it was.
  if (!AllowsTexturesDirectory(ui)) return false;
  night_ = night;
  ApplyTexturesDirectory(Vehicle(), ui);
  directoryLoaded_ = true;
  return true;
}

void ViewerSession::ApplyTexturesDirectory(CLoadedSlot& slot, UserInteraction& ui) {
  ReloadDirectoryTextures(slot.Model, texturesDir_, night_, slot, ui);
}

bool ViewerSession::HasPaintjobChoice() const {
  return !dashMode_ && Vehicle().Model.PaintjobCount() > 1;
}

void ViewerSession::SetChecked(size_t mesh, bool checked) {
  // Indices past the list, such as any index after ClearVehicle emptied it, are ignored.
  if (mesh < checks_.size()) checks_[mesh] = checked;
}
