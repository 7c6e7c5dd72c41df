#pragma once
// A texture store that keeps the decoded pictures in memory, for an export
// without a GL context: the pictures a load hands over are the ones the
// view would show.

#include <array>
#include <map>

#include "export/GltfScene.h"
#include "load/TextureStore.h"

class PictureStore : public TextureStore {
 public:
  // Keeps a copy of the picture; slots and indices outside the store and
  // pictures whose pixel buffer is short are ignored, as the renderer does.
  void Upload(int slot, int index, const CImage& image) override;
  void ClearSlot(int slot) override;
  // The picture at (slot, index), or null when there is none.
  const CImage* Picture(int slot, int index) const;
  // The pictures of the slot's first `count` indices, for the materials of
  // the model loaded there.
  MaterialPictures Pictures(int slot, int count) const;

 private:
  std::array<std::map<int, CImage>, kTextureSlots> slots_;
};
