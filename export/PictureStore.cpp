/*
 * Keeps copies of images by slot and index; positions out of range are ignored on writing and give
 * null on reading.
 */
#include "export/PictureStore.h"

#include <cstddef>

namespace {

bool InStore(int slot, int index) {
  return slot >= 0 && slot < kTextureSlots && index >= 0 && index < kTexturesPerSlot;
}

}  // namespace

void PictureStore::Upload(int slot, int index, const CImage& image) {
  if (!InStore(slot, index)) return;
  // A 2 by 2 image needs 16 bytes; a shorter one is dropped and the position keeps its earlier
  // picture.
  if (image.Pixels.size() < uint64_t{image.Width} * image.Height * 4) return;
  slots_[static_cast<size_t>(slot)][index] = image;
}

void PictureStore::ClearSlot(int slot) {
  if (slot >= 0 && slot < kTextureSlots) slots_[static_cast<size_t>(slot)].clear();
}

// The pointer leads into the store, so it must not be used after ClearSlot empties that slot.
const CImage* PictureStore::Picture(int slot, int index) const {
  if (!InStore(slot, index)) return nullptr;
  const auto& pictures = slots_[static_cast<size_t>(slot)];
  const auto found = pictures.find(index);
  return found == pictures.end() ? nullptr : &found->second;
}

MaterialPictures PictureStore::Pictures(int slot, int count) const {
  MaterialPictures pictures;
  for (int index = 0; index < count; ++index) {
    const CImage* picture = Picture(slot, index);
    pictures.push_back(picture ? std::optional(*picture) : std::nullopt);
  }
  return pictures;
}
