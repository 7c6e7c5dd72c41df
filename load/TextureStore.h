#pragma once
// Where decoded textures go: four slots of 500 entries, index = material
// index. A loaded slot keeps them; tests record the uploads.

#include "textures/Image.h"

inline constexpr int kTextureSlots = 4;
inline constexpr int kTexturesPerSlot = 500;

class TextureStore {
 public:
  virtual ~TextureStore() = default;
  // Replaces the picture at (slot, index); an image the store cannot take
  // leaves the entry as it was.
  virtual void Upload(int slot, int index, CImage image) = 0;
  // Leaves every entry of the slot without a picture, as at the start, so
  // that a new model keeps nothing of the one before it.
  virtual void ClearSlot(int slot) = 0;
};
