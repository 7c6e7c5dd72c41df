#pragma once
// Where the decoded textures of one model slot go: 500 entries, index =
// material index. A loaded slot keeps them; tests record the uploads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "textures/Image.h"

// The vehicle's and the background's.
inline constexpr int kTextureSlots = 2;
inline constexpr int kTexturesPerSlot = 500;

// Where an archive's picture came from: its entry, the entry's own bytes
// when it is a JPEG, which an export can keep as they are, and the layout
// of a TEX, which a pack can write again.
struct PictureSource {
  std::string Entry;
  std::vector<uint8_t> Jpeg;
  std::optional<uint16_t> TexType = std::nullopt;
};

class TextureStore {
 public:
  virtual ~TextureStore() = default;
  // Replaces the picture at index; an image the store cannot take leaves the
  // entry as it was.
  virtual void Upload(int index, CImage image) = 0;
  // Leaves every entry without a picture, as at the start, so that a new
  // model keeps nothing of the one before it.
  virtual void ClearPictures() = 0;
  // Told right after an Upload from an archive entry; stores that keep only
  // pictures ignore it.
  virtual void NoteSource(int /*index*/, PictureSource /*source*/) {}
};
