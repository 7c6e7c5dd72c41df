// What a slot keeps of a load, and the generations by which a copy of it
// (the renderer's) knows what changed.
#include <gtest/gtest.h>

#include "VehicleFixtures.h"
#include "core/ScriptedInteraction.h"
#include "demo/ImageWriters.h"
#include "load/LoadedSlot.h"

namespace {

// The mark is the first byte of the only pixel, so one byte read back tells which picture a slot
// holds.
CImage Marked(uint8_t mark) { return CImage{1, 1, {mark, 0, 0, 255}}; }

// Gives 0 both for a material beyond the list and for one without a picture, so the tests use
// marks above zero and read 0 as no picture.
uint8_t MarkAt(const CLoadedSlot& slot, size_t material) {
  const MaterialPictures& pictures = slot.Pictures();
  return material < pictures.size() && pictures[material] ? pictures[material]->Pixels[0] : 0;
}

TEST(LoadedSlot, KeepsWholePicturesWithinTheStore) {
  CLoadedSlot slot(1);
  slot.Upload(3, Marked(1));
  slot.Upload(3, Marked(2));  // replaced
  slot.Upload(499, Marked(4));
  // Both indexes lie just outside the store's 500 places; neither may grow the list or land on
  // another material.
  for (const int at : {500, -1}) slot.Upload(at, Marked(9));
  // A 2 x 2 picture needs 16 bytes at four a pixel and this one brings 4, so it is refused and
  // material 0 stays without a picture.
  slot.Upload(0, CImage{2, 2, {1, 2, 3, 4}});  // short pixel buffer

  EXPECT_EQ(MarkAt(slot, 3), 2);
  EXPECT_EQ(MarkAt(slot, 499), 4);
  EXPECT_EQ(slot.Pictures().size(), 500u);
  EXPECT_EQ(MarkAt(slot, 0), 0);

  slot.ClearPictures();
  EXPECT_TRUE(slot.Pictures().empty());
}

// The entry a picture came from stays with that picture only: a later
// picture from elsewhere (a textures directory) forgets it.
TEST(LoadedSlot, KeepsWhereEachPictureCameFrom) {
  CLoadedSlot slot(0);
  slot.Upload(2, Marked(1));
  // The note has to follow its upload: an upload forgets the entry noted before it, as the second
  // upload of this material shows below.
  slot.NoteSource(2, {"jpg/body.jpg", {0xFF, 0xD8}});
  slot.NoteSource(5, {"texture/none.tex", {}});  // no picture there
  EXPECT_EQ(slot.Source(2).Entry, "jpg/body.jpg");
  EXPECT_EQ(slot.Source(2).Jpeg, (std::vector<uint8_t>{0xFF, 0xD8}));
  EXPECT_EQ(slot.Source(5).Entry, "");
  slot.Upload(2, Marked(2));
  EXPECT_EQ(slot.Source(2).Entry, "");
  slot.Upload(2, CImage{});  // refused: the picture before stays, without this entry
  slot.NoteSource(2, {"texture/broken.tex", {}});
  EXPECT_EQ(slot.Source(2).Entry, "");
  slot.Upload(2, Marked(3));
  slot.NoteSource(2, {"texture/body.tex", {}});
  slot.ClearPictures();
  EXPECT_EQ(slot.Source(2).Entry, "");
}

TEST(LoadedSlot, GenerationsTellModelAndPictureChangesApart) {
  CLoadedSlot slot(0);
  CLoadedSlot other(0);
  // The other slot changes first, so if each slot counted for itself, both would arrive at the
  // same number here.
  other.ModelChanged();
  slot.ModelChanged();
  const uint64_t model = slot.ModelGeneration();
  EXPECT_NE(model, other.ModelGeneration()) << "two slots never share a number";

  slot.Upload(0, Marked(1));
  // An upload moves Generation but not ModelGeneration, so a copy can renew one picture and keep
  // its model. PictureSet then holds the number of that upload, and 0 for a material that had
  // none.
  EXPECT_GT(slot.Generation(), model);
  EXPECT_EQ(slot.ModelGeneration(), model);
  EXPECT_EQ(slot.PictureSet(0), slot.Generation());
  EXPECT_EQ(slot.PictureSet(1), 0u);

  const uint64_t beforeEmptying = slot.Generation();
  slot.ClearPictures();
  // Emptying takes a number of its own, above that of the last upload, so a copy learns that
  // pictures went even when no new one came.
  EXPECT_GT(slot.PicturesEmptied(), beforeEmptying);
  EXPECT_EQ(slot.PicturesEmptied(), slot.Generation());

  slot.Clear();
  EXPECT_GT(slot.ModelGeneration(), model);
}

class SlotLoad : public testing::Test {
 protected:
  // Each call builds a new archive in memory but loads into the same slot, so a second call in a
  // test meets what the first one left.
  LoadResult Load(const std::vector<ZipEntrySpec>& entries) {
    TMyZIP archive;
    archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(WriteZip(entries)));
    return LoadIntoSlot(archive, slot_, {}, ui_);
  }

  CLoadedSlot slot_{0};
  ScriptedInteraction ui_;
};

TEST_F(SlotLoad, KeepsTheModelItsResultAndItsPictures) {
  const LoadResult result =
      Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})},
            {"texture/body.tga", WriteTga(CImage{1, 1, {7, 0, 0, 255}})}});
  ASSERT_TRUE(result.Loaded());
  EXPECT_EQ(slot_.Result.Polygons, 2);
  EXPECT_EQ(slot_.Model.Meshes.Count(), 1);
  EXPECT_EQ(MarkAt(slot_, 0), 7);
}

TEST_F(SlotLoad, AFailedLoadKeepsTheSlotButMovesItsGenerations) {
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})}});
  const uint64_t model = slot_.ModelGeneration();
  const LoadResult failed = Load({{"texture/body.tga", WriteTga(CImage{1, 1, {7, 0, 0, 255}})}});
  EXPECT_EQ(failed.Failure.Kind, LoadFailureKind::NoGeometry);
  EXPECT_TRUE(slot_.Result.Loaded()) << "the result of the load that loaded";
  EXPECT_EQ(slot_.Model.Meshes.Count(), 1);
  // A kept model does not mean a kept number: whoever compares generations will take the same
  // model again after a failed load.
  EXPECT_GT(slot_.ModelGeneration(), model);
}

// A new model starts without the pictures of the one before it.
TEST_F(SlotLoad, ANewModelKeepsNoPictureOfTheOneBefore) {
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})},
        {"texture/body.tga", WriteTga(CImage{1, 1, {7, 0, 0, 255}})}});
  // The same geometry comes again without a picture, so a 7 read below could only be left over
  // from the first load.
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})}});
  EXPECT_EQ(MarkAt(slot_, 0), 0);
}

}  // namespace
