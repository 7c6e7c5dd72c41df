/*
 * Holds a slot's model and pictures and stamps changes to them with numbers from one shared
 * counter, so a copy can tell what is stale by comparing numbers. The per-material vectors grow
 * together in Upload and empty together in ClearPictures. Upload records the index it accepted,
 * which NoteSource needs, so a source is noted right after its picture.
 */
#include "load/LoadedSlot.h"

#include <atomic>

namespace {

// Incremented before it is returned, so the first number is 1 and 0 stays free to mean never.
// Being atomic, it gives calls from several threads distinct numbers.
uint64_t NextGeneration() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

void CLoadedSlot::Clear() {
  Model.ClearMaterials();
  Model.ClearMeshes();
  ModelChanged();
  ClearPictures();
}

void CLoadedSlot::TakeFrom(CLoadedSlot& other) {
  Model = std::move(other.Model);
  Result = std::move(other.Result);
  pictures_ = std::move(other.pictures_);
  sources_ = std::move(other.sources_);
  lastUploaded_.reset();
  ModelChanged();
  // The emptying gets the earlier number and the pictures the later one, say 7 and then 8, so a
  // copy that follows along empties first and then takes the pictures again.
  picturesEmptied_ = generation_;
  PicturesChanged();
  pictureSet_.assign(pictures_.size(), generation_);
  other.Clear();
}

void CLoadedSlot::ModelChanged() {
  modelGeneration_ = NextGeneration();
  generation_ = modelGeneration_;
}

void CLoadedSlot::Upload(int index, CImage image) {
  lastUploaded_.reset();
  if (index < 0 || index >= kTexturesPerSlot || !PictureUsable(image)) return;
  const auto at = static_cast<size_t>(index);
  if (pictures_.size() <= at) {
    // An Upload at 4 into an empty store makes five entries; 0 to 3 hold no picture and a set
    // generation of 0.
    pictures_.resize(at + 1);
    pictureSet_.resize(at + 1);
    sources_.resize(at + 1);
  }
  pictures_[at] = std::move(image);
  sources_[at] = {};
  lastUploaded_ = at;
  PicturesChanged();
  pictureSet_[at] = generation_;
  if (PictureKept) PictureKept(at, *pictures_[at]);
}

void CLoadedSlot::ReleasePixels(size_t material) {
  // Swapped out: assigning {} would keep the memory.
  if (material < pictures_.size() && pictures_[material])
    std::vector<uint8_t>().swap(pictures_[material]->Pixels);
  // The entry's own bytes are kept for an export only.
  if (material < sources_.size()) std::vector<uint8_t>().swap(sources_[material].Jpeg);
}

void CLoadedSlot::ReleaseFaces() {
  for (CMesh& mesh : Model.Meshes) mesh.Faces = CValueList<CFace>();
}

const PictureSource& CLoadedSlot::Source(size_t material) const {
  static const PictureSource kNone;
  return material < sources_.size() ? sources_[material] : kNone;
}

void CLoadedSlot::NoteSource(int index, PictureSource source) {
  // Only for the picture just taken: one refused leaves an older one there.
  if (index >= 0 && lastUploaded_ == static_cast<size_t>(index))
    sources_[*lastUploaded_] = std::move(source);
}

void CLoadedSlot::ClearPictures() {
  pictures_.clear();
  pictureSet_.clear();
  sources_.clear();
  lastUploaded_.reset();
  PicturesChanged();
  picturesEmptied_ = generation_;
}

void CLoadedSlot::PicturesChanged() { generation_ = NextGeneration(); }

LoadResult LoadIntoSlot(const TMyZIP& archive, CLoadedSlot& slot, const LoadRequest& request,
                        UserInteraction& ui, const SlotLoad& load) {
  // Done in a destructor so that the generations also move on when the load throws.
  struct ChangedOnExit {
    CLoadedSlot& slot;
    ~ChangedOnExit() { slot.ModelChanged(); }
  } changed{slot};
  LoadResult result = load(archive, slot.Model, slot.Index(), request, ui, slot);
  if (result.Loaded() || result.Failure.Kind == LoadFailureKind::Error) slot.Result = result;
  return result;
}
