// The command-line tool's texture store keeps what a load uploads, where the
// renderer would.
#include <gtest/gtest.h>

#include "export/PictureStore.h"

namespace {

CImage Marked(uint8_t mark) { return CImage{1, 1, {mark, 0, 0, 255}}; }

TEST(PictureStore, KeepsWhatTheRendererWouldShow) {
  PictureStore store;
  store.Upload(0, 3, Marked(1));
  store.Upload(0, 3, Marked(2));  // replaced
  store.Upload(1, 3, Marked(3));
  store.Upload(0, 499, Marked(4));
  // Uploads outside the table must be dropped without a trace: index 499 above is kept, while
  // index 500, slot 4 and negative values are not.
  for (const auto& [slot, index] : {std::pair{4, 0}, {-1, 0}, {0, 500}, {0, -1}})
    store.Upload(slot, index, Marked(9));
  // Four pixels at four bytes each need 16 bytes and only 4 are given, so index 0 must stay empty.
  store.Upload(0, 0, CImage{2, 2, {1, 2, 3, 4}});  // short pixel buffer

  ASSERT_NE(store.Picture(0, 3), nullptr);
  EXPECT_EQ(store.Picture(0, 3)->Pixels[0], 2);
  EXPECT_EQ(store.Picture(1, 3)->Pixels[0], 3);
  EXPECT_EQ(store.Picture(0, 499)->Pixels[0], 4);
  for (const auto& [slot, index] : {std::pair{0, 0}, {0, 1}, {4, 0}, {0, 500}, {-1, -1}})
    EXPECT_EQ(store.Picture(slot, index), nullptr) << slot << ", " << index;

  // The result has one entry for each index from 0 to 4, null where nothing is stored, so entry 3
  // is the second upload.
  const MaterialPictures pictures = store.Pictures(0, 5);
  ASSERT_EQ(pictures.size(), 5u);
  EXPECT_FALSE(pictures[0] || pictures[1] || pictures[2] || pictures[4]);
  EXPECT_EQ(pictures[3]->Pixels, Marked(2).Pixels);

  store.ClearSlot(0);
  // Slot 7 is out of range, so clearing it must do nothing.
  store.ClearSlot(7);
  EXPECT_EQ(store.Picture(0, 3), nullptr);
  EXPECT_EQ(store.Picture(0, 499), nullptr);
  EXPECT_NE(store.Picture(1, 3), nullptr) << "other slots keep theirs";
}

}  // namespace
