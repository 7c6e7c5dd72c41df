// What a load leaves when the geometry cannot be taken in. The slot was
// emptied for the new model by then, so the message names the file and the
// reason, and the next load works as usual.
#include <gtest/gtest.h>

#include "BigPkg.h"
#include "LoadRecorders.h"
#include "core/Errors.h"
#include "core/ScriptedInteraction.h"

namespace {

class FailedLoad : public testing::Test {
 protected:
  LoadResult LoadArchive(const std::vector<ZipEntrySpec>& entries) {
    TMyZIP archive;
    archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(WriteZip(entries)));
    return LoadModel(archive, model_, 0, request_, ui_, store_);
  }
  int Load(const std::vector<ZipEntrySpec>& entries) { return LoadArchive(entries).Polygons; }

  // The load fails with exactly this message, and busy has ended.
  void ExpectFailure(const std::vector<ZipEntrySpec>& entries, const std::string& message) {
    const LoadResult result = LoadArchive(entries);
    EXPECT_EQ(result.Failure.Kind, LoadFailureKind::Error);
    EXPECT_EQ(result.Failure.Text, message);
    EXPECT_FALSE(result.Loaded());
    EXPECT_EQ(result.Polygons, 0);
    EXPECT_FALSE(busy_.Busy);
  }

  ScriptedInteraction ui_;
  BusyRecord busy_;
  LoadRequest request_{.SetBusy = busy_.Callback(), .Limits = {.MaxImportedMeshes = 20}};
  RecordingStore store_;
  C3DModel model_;
};

std::vector<uint8_t> UnknownShader() {
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"body"});
  AddStrip(AddSection(AddGeometry(pkg, "BODY_H"), -1), QuadVertices(), {0, 1, 2});
  return PkgBytes(pkg);
}

TEST_F(FailedLoad, NamesTheGeometryAndTheReason) {
  ExpectFailure({{"geometry/van.pkg", UnknownShader()}},
                "Cannot load geometry/van.pkg: Geometry block \"BODY_H\" refers to shader -1, "
                "which does not exist.");
}

TEST_F(FailedLoad, OverALimitNamesTheLimitAndTheNextLoadWorks) {
  ExpectFailure({{"geometry/van.pkg", ManyObjects(21)}},
                "Cannot load geometry/van.pkg: Too many objects: the model would have 21, the "
                "viewer takes at most 20.");
  EXPECT_EQ(model_.Meshes.Count(), 0);

  EXPECT_EQ(Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})}}), 2);
  EXPECT_EQ(model_.Meshes.Count(), 1);
}

TEST_F(FailedLoad, ATrailerOverALimitLeavesTheVehicle) {
  ui_.TrailerAnswer = true;
  ExpectFailure(
      {{"geometry/van.pkg", QuadPkg({"BODY_H"})}, {"geometry/van_trailer.pkg", ManyObjects(20)}},
      "Cannot load geometry/van_trailer.pkg: Too many objects: the model would have 21, "
      "the viewer takes at most 20.");
  ASSERT_EQ(model_.Meshes.Count(), 1);
  EXPECT_EQ(model_.Meshes[0].Name, "BODY_H");
}

}  // namespace
