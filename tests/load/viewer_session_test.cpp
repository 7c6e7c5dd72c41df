// The viewer's operations on its slots and choices, as the window and the
// tool drive them, with the archive on disk changing under them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "TempDir.h"
#include "VehicleFixtures.h"
#include "core/ScriptedInteraction.h"
#include "demo/ImageWriters.h"
#include "export/ExportSource.h"
#include "load/TextureDirectories.h"
#include "load/ViewerSession.h"

namespace {

CImage Marked(uint8_t mark) { return CImage{1, 1, {mark, 0, 0, 255}}; }

// An absent picture reads as 0, which is why the marks in this file start at 10.
uint8_t MarkAt(const CLoadedSlot& slot, size_t material) {
  const MaterialPictures& pictures = slot.Pictures();
  return material < pictures.size() && pictures[material] ? pictures[material]->Pixels[0] : 0;
}

// A vehicle of the given objects with two paintjobs, "paint1" and "paint2",
// whose pictures are marked `mark` and `mark` + 1, and a trailer.
std::vector<ZipEntrySpec> Vehicle(const std::vector<std::string>& objects, uint8_t mark) {
  return {{"geometry/van.pkg", QuadPkg(objects, {"paint1", "paint2"}, 2)},
          {"geometry/van_trailer.pkg", QuadPkg({"BOX_H"})},
          {"texture/paint1.tga", WriteTga(Marked(mark))},
          {"texture/paint2.tga", WriteTga(Marked(static_cast<uint8_t>(mark + 1)))}};
}

class Session : public testing::Test {
 protected:
  // With the trailer accepted from the start, a model made by Vehicle has one mesh more than the
  // objects listed: the trailer's BOX_H, which comes last.
  Session() { ui_.TrailerAnswer = true; }

  // Writing a name again replaces the file on disk, and this is how the reload tests change an
  // archive after it was opened.
  std::string Write(const std::string& name, const std::vector<ZipEntrySpec>& entries) {
    const std::string path = dir_.File(name);
    WriteZipFile(path, entries);
    return path;
  }

  TempDir dir_;
  ScriptedInteraction ui_;
  ViewerSession session_;
};

TEST_F(Session, OpenLoadsTheVehicleAndKeepsWhereItCameFrom) {
  const std::string van = Write("van.ar", Vehicle({"BODY_H", "HEADLIGHT_H"}, 10));
  const LoadResult result = session_.Open(van, ui_);
  ASSERT_TRUE(result.Loaded()) << result.Failure.Text;
  EXPECT_EQ(session_.Vehicle().Model.Meshes.Count(), 3);
  EXPECT_EQ(session_.VehiclePath(), van);
  EXPECT_EQ(session_.ArchivePath(), van);
  // BODY_H and the trailer's BOX_H start checked, HEADLIGHT_H does not.
  EXPECT_EQ(session_.Checks(), (MeshFlags{1, 0, 1}));
  EXPECT_TRUE(session_.HasPaintjobChoice());
  // Two geometry entries and two pictures.
  EXPECT_EQ(session_.VehicleArchive().FileHeaders().size(), 4u);
}

TEST_F(Session, FailedOpensSayWhyAndLeaveTheVehicle) {
  const std::string van = Write("van.ar", Vehicle({"BODY_H"}, 10));
  ASSERT_TRUE(session_.Open(van, ui_).Loaded());
  // Moves away from paintjob 0, so that a case which starts over can be told from one that leaves
  // the choice alone.
  ui_.PaintjobChoice = 1;
  session_.ChoosePaintjob(ui_);

  const std::string refused = dir_.File("dave.ar");
  WriteBytesFile(refused, BytesOf("DAVE and more"));
  const std::string empty = Write("empty.ar", {{"readme.txt", BytesOf("no model")}});
  struct Case {
    std::string Path;
    LoadFailureKind Kind;
    int PaintjobAfter;  // a load that got past the refusal starts over with the first
  };
  // The archive without a model has to come last: it sets the paintjob back to 0, and the two
  // cases that expect 1 would fail after it.
  for (const Case& c : {Case{refused, LoadFailureKind::Refused, 1},
                        Case{dir_.File("missing.ar"), LoadFailureKind::Error, 1},
                        Case{empty, LoadFailureKind::NoGeometry, 0}}) {
    const LoadResult result = session_.Open(c.Path, ui_);
    EXPECT_EQ(result.Failure.Kind, c.Kind) << c.Path;
    EXPECT_FALSE(result.Failure.Text.empty());
    EXPECT_EQ(session_.PaintjobIndex(), c.PaintjobAfter) << c.Path;
    // ArchivePath follows the last file tried, even when it failed, while VehiclePath stays with
    // the model on show. Code that needs the vehicle's file must not take the former.
    EXPECT_EQ(session_.ArchivePath(), c.Path);
    EXPECT_EQ(session_.VehiclePath(), van);
    EXPECT_EQ(session_.Vehicle().Model.Meshes.Count(), 2);
  }
}

TEST_F(Session, TheBackgroundHasASlotOfItsOwn) {
  const std::string van = Write("van.ar", Vehicle({"BODY_H"}, 10));
  const std::string road = Write("road.ar", {{"geometry/road.pkg", QuadPkg({"A_H", "B_H"})}});
  ASSERT_TRUE(session_.Open(van, ui_).Loaded());
  ASSERT_TRUE(session_.OpenBackground(road, ui_).Loaded());
  EXPECT_EQ(session_.Background().Model.Meshes.Count(), 2);
  EXPECT_EQ(session_.BackgroundPath(), road);
  // Opening into either slot moves ArchivePath, so it now names the background's file.
  EXPECT_EQ(session_.ArchivePath(), road);
  EXPECT_EQ(session_.VehiclePath(), van);

  // Clearing a slot takes its archive along with its model and leaves the other slot as it was.
  session_.ClearBackground();
  EXPECT_TRUE(session_.Background().Model.Meshes.Empty());
  EXPECT_TRUE(session_.BackgroundArchive().FileHeaders().empty());
  EXPECT_EQ(session_.Vehicle().Model.Meshes.Count(), 2);
  session_.ClearVehicle();
  EXPECT_TRUE(session_.Vehicle().Model.Meshes.Empty());
  // The checks hold one flag for each mesh, so they have to go together with the vehicle's meshes.
  EXPECT_TRUE(session_.Checks().empty());
}

// Each picture a load keeps is told with its slot's index, on the load's
// thread, before the slot is taken: pixels taken there are gone from the
// slot, which keeps the size. Pictures set later (a paintjob choice) are not
// told.
TEST_F(Session, PicturesKeptAreToldWithTheirSlot) {
  const std::string van = Write("van.ar", Vehicle({"BODY_H"}, 10));
  const std::string road = Write("road.ar", {{"geometry/road.pkg", QuadPkg({"A_H"}, {"paint1"})},
                                             {"texture/paint1.tga", WriteTga(Marked(30))}});
  std::vector<std::array<int, 3>> told;  // slot, material, first byte
  session_.PictureKept = [&](int slot, size_t material, CImage& picture) {
    told.push_back({slot, static_cast<int>(material), picture.Pixels.at(0)});
    if (slot == 1) std::vector<uint8_t>().swap(picture.Pixels);
  };
  ASSERT_TRUE(session_.Open(van, ui_).Loaded());
  ASSERT_TRUE(session_.OpenBackground(road, ui_).Loaded());
  EXPECT_EQ(told, (std::vector<std::array<int, 3>>{{0, 0, 10}, {1, 0, 30}}));
  EXPECT_EQ(MarkAt(session_.Vehicle(), 0), 10);
  ASSERT_TRUE(session_.Background().Pictures().at(0));
  EXPECT_TRUE(session_.Background().Pictures()[0]->Pixels.empty());
  EXPECT_EQ(session_.Background().Pictures()[0]->Width, Marked(30).Width);

  told.clear();
  ui_.PaintjobChoice = 1;
  session_.ChoosePaintjob(ui_);
  EXPECT_TRUE(told.empty());
}

// The paintjob button and the export read the archive the view shows, not
// the file that has since taken its name.
TEST_F(Session, AFileReplacedAfterItsLoadIsNotRead) {
  const std::string van = Write("van.ar", Vehicle({"BODY_H"}, 10));
  ASSERT_TRUE(session_.Open(van, ui_).Loaded());
  // The marks tell which file was read: 10 and 11 belong to the one loaded, 50 and 51 to its
  // replacement.
  const std::string other = Write("other.ar", Vehicle({"BODY_H"}, 50));
  // The rename puts a different file under the old name, where writing to van.ar would have
  // changed the contents of the first.
  std::filesystem::rename(other, van);

  const TMyZIP archive = session_.VehicleArchive();
  const ExportSource exported(session_.Vehicle(), session_.Checks(), archive, 0);
  ASSERT_EQ(exported.Paintjobs.size(), 2u);
  ASSERT_TRUE(exported.Paintjobs[1].Pictures[0].Picture);
  // Paintjob 1 is paint2, marked 10 + 1; reading the replacement would give 51.
  EXPECT_EQ(exported.Paintjobs[1].Pictures[0].Picture->Pixels[0], 11);

  ui_.PaintjobChoice = 1;
  session_.ChoosePaintjob(ui_);
  EXPECT_EQ(session_.PaintjobIndex(), 1);
  EXPECT_EQ(MarkAt(session_.Vehicle(), 0), 11);
}

TEST_F(Session, TheTexturesDirectoryWaitsForTheFirstPaintjob) {
  const std::string van = Write("van.ar", Vehicle({"BODY_H"}, 10));
  ASSERT_TRUE(session_.Open(van, ui_).Loaded());
  WriteBytesFile(dir_.File("paint1.tga"), WriteTga(Marked(70)));
  // The _ni file is the one a night reload takes for paint1, so 70 or 80 tells which mode was
  // applied.
  WriteBytesFile(dir_.File("paint1_ni.tga"), WriteTga(Marked(80)));

  ui_.PaintjobChoice = 1;
  session_.ChoosePaintjob(ui_);
  EXPECT_FALSE(session_.AllowsTexturesDirectory(ui_));
  // A refused reload must change nothing: Night stays false below although true was asked for.
  EXPECT_FALSE(session_.ReloadTextures(true, ui_));
  EXPECT_EQ(ui_.Messages.back(), kPaintjobFirstMessage);
  EXPECT_FALSE(session_.Night());

  ui_.PaintjobChoice = 0;
  session_.ChoosePaintjob(ui_);
  ASSERT_TRUE(session_.AllowsTexturesDirectory(ui_));
  // The path goes in without a separator at its end, and the session keeps it with one.
  session_.SetTexturesDirectory(dir_.Path().string());
  EXPECT_EQ(session_.TexturesDir().back(), static_cast<char>(std::filesystem::path::preferred_separator));
  ASSERT_TRUE(session_.ReloadTextures(false, ui_));
  EXPECT_EQ(MarkAt(session_.Vehicle(), 0), 70);
  ASSERT_TRUE(session_.ReloadTextures(true, ui_));
  EXPECT_TRUE(session_.Night());
  EXPECT_EQ(MarkAt(session_.Vehicle(), 0), 80);
}

// A reload answers as the open was answered, and keeps what the person chose
// since: the paintjob, the checks of the objects that are still there, the
// background.
TEST_F(Session, ReloadKeepsTheChoices) {
  const std::string van = Write("van.ar", Vehicle({"BODY_H", "DOOR_H", "HEADLIGHT_H"}, 10));
  const std::string road = Write("road.ar", {{"geometry/road.pkg", QuadPkg({"A_H", "B_H"})}});
  ASSERT_TRUE(session_.Open(van, ui_).Loaded());
  ASSERT_TRUE(session_.OpenBackground(road, ui_).Loaded());
  ui_.PaintjobChoice = 1;
  session_.ChoosePaintjob(ui_);
  session_.SetChecked(1, false);  // DOOR_H
  session_.SetChecked(2, true);   // HEADLIGHT_H

  Write("van.ar", Vehicle({"HEADLIGHT_H", "ROOF_H", "DOOR_H"}, 20));
  const size_t asked = ui_.Questions.size() + ui_.PaintjobRequests.size();
  const LoadResult result = session_.Reload(ui_);
  ASSERT_TRUE(result.Loaded()) << result.Failure.Text;
  EXPECT_EQ(ui_.Questions.size() + ui_.PaintjobRequests.size(), asked) << "nothing asked again";
  EXPECT_TRUE(result.Report.TrailerLoaded);
  EXPECT_EQ(session_.PaintjobIndex(), 1);
  EXPECT_EQ(MarkAt(session_.Vehicle(), 0), 21);
  // HEADLIGHT_H, ROOF_H (new: checked), DOOR_H, and the trailer's BOX_H.
  EXPECT_EQ(session_.Checks(), (MeshFlags{1, 1, 0, 1}));
  EXPECT_EQ(session_.Background().Model.Meshes.Count(), 2);
  EXPECT_EQ(session_.BackgroundPath(), road);
}

TEST_F(Session, ReloadOfTheTexturesDirectoryGivesItsPicturesAgain) {
  const std::string van = Write("van.ar", Vehicle({"BODY_H"}, 10));
  ASSERT_TRUE(session_.Open(van, ui_).Loaded());
  WriteBytesFile(dir_.File("paint1.tga"), WriteTga(Marked(70)));
  session_.SetTexturesDirectory(dir_.Path().string());
  ASSERT_TRUE(session_.ReloadTextures(false, ui_));
  // Only the picture in the directory changes, not the archive. A 70 below would mean it was not
  // read again, and a 10 that the archive's own picture took its place.
  WriteBytesFile(dir_.File("paint1.tga"), WriteTga(Marked(75)));
  ASSERT_TRUE(session_.Reload(ui_).Loaded());
  EXPECT_EQ(MarkAt(session_.Vehicle(), 0), 75);
}

// A file caught while it is written leaves the model on show, and the
// archive it came from; the next whole one loads.
TEST_F(Session, AFailedReloadKeepsTheLastGoodModel) {
  const std::string van = Write("van.ar", Vehicle({"BODY_H"}, 10));
  ASSERT_TRUE(session_.Open(van, ui_).Loaded());
  ui_.PaintjobChoice = 1;
  session_.ChoosePaintjob(ui_);
  const std::vector<uint8_t> whole = WriteZip(Vehicle({"BODY_H", "DOOR_H"}, 30));
  // A zip file keeps its directory at the end, so the first half has none and the open fails
  // before any model is read.
  WriteBytesFile(van, std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));

  const LoadResult failed = session_.Reload(ui_);
  EXPECT_FALSE(failed.Loaded());
  EXPECT_EQ(failed.Failure.Text, kDamagedDirectoryMessage);
  EXPECT_EQ(session_.Vehicle().Model.Meshes.Count(), 2);
  EXPECT_EQ(session_.PaintjobIndex(), 1);
  // The old archive stays along with its model, so the pictures of its other paintjob are still
  // there to choose.
  EXPECT_EQ(session_.VehicleArchive().FileHeaders().size(), 4u);

  WriteBytesFile(van, whole);
  ASSERT_TRUE(session_.Reload(ui_).Loaded());
  EXPECT_EQ(session_.Vehicle().Model.Meshes.Count(), 3);
  // 30 + 1: the paintjob chosen before the failed reload still holds for the next file that loads.
  EXPECT_EQ(MarkAt(session_.Vehicle(), 0), 31);
}

}  // namespace
