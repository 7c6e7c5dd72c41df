#pragma once
// What a load leaves in one model slot: the model, the load's result and the
// decoded pictures of its materials. Whoever shows or exports the slot reads
// it from here; the renderer copies it to the GL when the generations say
// it changed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "core/UserInteraction.h"
#include "load/LoadSequence.h"
#include "load/TextureStore.h"
#include "model/Uni3d.h"
#include "model/ViewRules.h"

class CLoadedSlot : public TextureStore {
 public:
  // 0 the vehicle, 1 the background.
  explicit CLoadedSlot(int index) : index_(index) {}
  CLoadedSlot(const CLoadedSlot&) = delete;
  CLoadedSlot& operator=(const CLoadedSlot&) = delete;

  int Index() const { return index_; }

  // Change Model only through a load or Clear, or call ModelChanged after.
  C3DModel Model;
  // The last load that loaded, or that ended in an error after it had
  // emptied the model; other failures leave it.
  LoadResult Result;

  // Per material index, the picture its faces show; once its pixels were let
  // go (ReleasePixels), its size without them.
  const MaterialPictures& Pictures() const { return pictures_; }
  // Per material index, where its picture came from when that was an
  // archive entry; empty otherwise.
  const PictureSource& Source(size_t material) const;

  // Both numbers come from one count for all slots, so two slots never share
  // one. Generation changes with every change of the model or the pictures;
  // ModelGeneration with every change of the model's meshes.
  uint64_t Generation() const { return generation_; }
  uint64_t ModelGeneration() const { return modelGeneration_; }
  // The generation at which the pictures were last emptied, and at which the
  // picture of a material was last set (0: never), so that a copy of them
  // can follow the changes one picture at a time.
  uint64_t PicturesEmptied() const { return picturesEmptied_; }
  uint64_t PictureSet(size_t material) const {
    return material < pictureSet_.size() ? pictureSet_[material] : 0;
  }

  // Empties the model and its pictures.
  void Clear();
  // Takes the model, the result and the pictures of a slot loaded beside
  // this one, which is left empty: whoever shows this slot sees all of it
  // change at once.
  void TakeFrom(CLoadedSlot& other);
  // After the meshes were changed in place.
  void ModelChanged();
  // Lets the pixels of a material's picture go, once a renderer holds its
  // own copy and nothing else will read them: neither an export nor a
  // renderer that copies the slot again. The JPEG bytes of its source go
  // with them; its entry's name stays. The generations stay as they are.
  void ReleasePixels(size_t material);
  // The same for the meshes' faces: their vertices, names and placements stay.
  void ReleaseFaces();

  // Told on the loading thread as the store keeps a picture (Upload), for a
  // renderer that copies pictures as a load takes them: it may take the
  // pixels, leaving the size, as ReleasePixels does. May be empty; a slot
  // that takes another's (TakeFrom) keeps its own.
  std::function<void(size_t material, CImage& picture)> PictureKept;

  // The texture stages' store: a picture at a material's index (pictures
  // that are not whole, and indices outside the store, are ignored).
  void Upload(int index, CImage image) override;
  void ClearPictures() override;
  void NoteSource(int index, PictureSource source) override;

 private:
  void PicturesChanged();

  int index_;
  MaterialPictures pictures_;
  std::vector<PictureSource> sources_;
  std::optional<size_t> lastUploaded_;  // where the last Upload put its picture, if it took it
  std::vector<uint64_t> pictureSet_;
  uint64_t generation_ = 0;
  uint64_t modelGeneration_ = 0;
  uint64_t picturesEmptied_ = 0;
};

// A load sequence with LoadModel's form; tests put their own in its place.
using SlotLoad = std::function<LoadResult(const TMyZIP&, C3DModel&, int, const LoadRequest&,
                                          UserInteraction&, TextureStore&)>;

// The load sequence into the slot; the slot's generations move on whatever
// happened, since even a failed load may have emptied the model.
[[nodiscard]] LoadResult LoadIntoSlot(const TMyZIP& archive, CLoadedSlot& slot,
                                      const LoadRequest& request, UserInteraction& ui,
                                      const SlotLoad& load = LoadModel);
