/*
 * Runs whole vehicle loads from archives written to a temporary directory and checks what they
 * leave behind: the model, the result with its report or failure, the questions and messages, and
 * the busy state. The fixture's helpers write an archive, open it and pass it to LoadModel
 * together with scripted answers and recorders. Tests set the answers or request options first,
 * then load, then inspect the shared members. Several load twice to see what a second load
 * replaces and what it leaves alone.
 */
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "LoadRecorders.h"
#include "ShellRun.h"
#include "TempDir.h"
#include "VehicleFixtures.h"
#include "core/Errors.h"
#include "core/ScriptedInteraction.h"
#include "demo/ImageWriters.h"

namespace {

// Each load overwrites result_, while model_, ui_ and busy_ carry over within a test. That is how
// a test can see whether a failed load kept the previous model, and why the busy counts add up
// over loads.
class LoadSequence : public testing::Test {
 protected:
  // Writes to the same path each time, so a second call replaces the first archive.
  int Load(const std::vector<ZipEntrySpec>& entries, C3DModel& model) {
    WriteZipFile(dir_.File("vehicle.ar"), entries);
    return LoadFile(dir_.File("vehicle.ar"), model);
  }
  // Opening happens outside LoadModel, so an error from it reaches the test as an exception and
  // leaves result_ as it was.
  int LoadFile(const std::string& path, C3DModel& model) {
    TMyZIP archive;
    archive.Open(path);
    result_ = LoadModel(archive, model, 0, request_, ui_, store_);
    return result_.Polygons;
  }
  int Load(const std::vector<ZipEntrySpec>& entries) { return Load(entries, model_); }

  // Takes the first mesh of that name, which must have a vertex. A missing name fails the test but
  // returns zeros, so the remaining checks still run.
  static Vec3 FirstVertex(const C3DModel& model, const std::string& meshName) {
    for (const CMesh& mesh : model.Meshes)
      if (mesh.Name == meshName) return mesh.Vertices[0].Position;
    ADD_FAILURE() << "no mesh " << meshName;
    return {};
  }

  TempDir dir_;
  ScriptedInteraction ui_;
  // Must stay declared before request_, whose initializer takes a callback from it; members are
  // initialized in declaration order.
  BusyRecord busy_;
  LoadRequest request_{.SetBusy = busy_.Callback()};
  RecordingStore store_;
  LoadResult result_;
  C3DModel model_;
};

TEST_F(LoadSequence, MovesEveryMeshByItsTransformEntry) {
  // A mesh finds its entry by package name plus mesh name without "_H", in any case: WHEEL takes
  // VAN_WHEEL.MTX. TRAILER_H stays in place even though an entry matches its name.
  const int polygons = Load({{"geometry/van.pkg", QuadPkg({"BODY_H", "WHEEL", "TRAILER_H"})},
                             {"geometry/van_BODY.mtx", MtxBytes({0.5f, 1, -2})},
                             {"geometry/VAN_WHEEL.MTX", MtxBytes({3, 0, 0})},
                             {"geometry/van_TRAILER.mtx", MtxBytes({9, 9, 9})}});
  // Three quads of two triangles each.
  EXPECT_EQ(polygons, 6);  // the untransformed TRAILER_H counts too
  EXPECT_EQ(FirstVertex(model_, "BODY_H"), (Vec3{0.5f, 1, -2}));
  EXPECT_EQ(FirstVertex(model_, "WHEEL"), (Vec3{3, 0, 0}));
  EXPECT_EQ(FirstVertex(model_, "TRAILER_H"), (Vec3{0, 0, 0}));
  EXPECT_TRUE(ui_.Questions.empty());
  EXPECT_FALSE(result_.Dashboard);
  EXPECT_EQ(result_.TextureEntries.size(), 1u);  // the texture stage ran for the one material
  EXPECT_EQ(busy_.Starts, 1);
  EXPECT_FALSE(busy_.Busy);
}

TEST_F(LoadSequence, AShortTransformEntryLeavesTheMeshInPlace) {
  std::vector<uint8_t> shortEntry = MtxBytes({5, 5, 5});
  // Cut off at 40 bytes, the entry must be ignored as a whole; a partly applied one would move the
  // mesh away from the origin.
  shortEntry.resize(40);
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})}, {"geometry/van_BODY.mtx", shortEntry}});
  EXPECT_EQ(FirstVertex(model_, "BODY_H"), (Vec3{0, 0, 0}));
}

// Two packages of two quads each, 8 polygons together. The trailer's transform entries carry its
// own package name as prefix, and BODY_H has no entry, so it stays unmoved. The separate "box"
// material makes the material count show whether the trailer was merged in.
std::vector<ZipEntrySpec> VehicleWithTrailer() {
  return {{"geometry/van.pkg", QuadPkg({"BODY_H", "HITCH_H"})},
          {"geometry/van_trailer.pkg", QuadPkg({"BOX_H", "TRAILER_HITCH_H"}, {"box"})},
          {"geometry/van_HITCH.mtx", MtxBytes({1, 2, 3})},
          {"geometry/van_trailer_TRAILER_HITCH.mtx", MtxBytes({0, 5, 0})},
          {"geometry/van_trailer_BOX.mtx", MtxBytes({0, 0, 10})}};
}

TEST_F(LoadSequence, ATrailerIsOfferedAndHitchedToTheVehicle) {
  ui_.TrailerAnswer = true;
  EXPECT_EQ(Load(VehicleWithTrailer()), 8);
  EXPECT_EQ(ui_.Questions, std::vector<std::string>{"Do you want to load trailer?"});
  EXPECT_EQ(model_.Meshes.Count(), 4);
  EXPECT_EQ(model_.Materials.Count(), 2);
  EXPECT_TRUE(result_.Report.TrailerLoaded);
  // Own transform, then hitching by (1, 2, 3) - (0, 5, 0) + (0, 0, 1).
  EXPECT_EQ(FirstVertex(model_, "BOX_H"), (Vec3{1, -3, 14}));
  // Its own (0, 5, 0) plus the shift (1, -3, 4): the trailer's hitch ends up one unit in z above
  // the vehicle's at (1, 2, 3).
  EXPECT_EQ(FirstVertex(model_, "TRAILER_HITCH_H"), (Vec3{1, 2, 4}));
  EXPECT_EQ(FirstVertex(model_, "HITCH_H"), (Vec3{1, 2, 3}));
}

// What the load reports of each mesh's move: its transform record and
// whether the hitch shift moved it too.
TEST_F(LoadSequence, ReportsHowEachMeshWasMoved) {
  ui_.TrailerAnswer = true;
  Load(VehicleWithTrailer());
  const std::vector<MeshMove>& moves = result_.Report.MeshMoves;
  ASSERT_EQ(moves.size(), 4u);  // BODY_H, HITCH_H, BOX_H, TRAILER_HITCH_H
  EXPECT_FALSE(moves[0].Transform || moves[0].Trailer);
  // Asserted, not just expected, because the next line dereferences it.
  ASSERT_TRUE(moves[1].Transform);
  EXPECT_EQ(moves[1].Transform->Offset, (Vec3{1, 2, 3}));
  EXPECT_FALSE(moves[1].Trailer);
  ASSERT_TRUE(moves[2].Transform);
  // The offset is the mesh's own entry only. The hitch shift is reported once for the whole
  // trailer, so BOX_H's final (1, -3, 14) is this plus TrailerShift.
  EXPECT_EQ(moves[2].Transform->Offset, (Vec3{0, 0, 10}));
  EXPECT_TRUE(moves[2].Trailer && moves[3].Trailer);
  EXPECT_EQ(result_.Report.TrailerShift, (Vec3{1, -3, 4}));
}

TEST_F(LoadSequence, DecliningTheTrailerKeepsTheVehicleOnly) {
  // TrailerAnswer is left unset here, which counts as no: the question is still asked, but only
  // the vehicle's two quads are loaded.
  EXPECT_EQ(Load(VehicleWithTrailer()), 4);
  EXPECT_EQ(ui_.Questions.size(), 1u);
  EXPECT_EQ(model_.Meshes.Count(), 2);
  EXPECT_FALSE(result_.Report.TrailerLoaded);
}

TEST_F(LoadSequence, WithoutHitchesTheTrailerMovesUpByOneInZ) {
  ui_.TrailerAnswer = true;
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})},
        {"geometry/van_trailer.pkg", QuadPkg({"BOX_H"})}});
  // With no hitch on either side the hitch difference is zero, and only the fixed step of (0, 0,
  // 1) remains.
  EXPECT_EQ(FirstVertex(model_, "BOX_H"), (Vec3{0, 0, 1}));
  EXPECT_EQ(model_.Materials.Count(), 1);  // the trailer shares the vehicle's "body"
}

TEST_F(LoadSequence, ARefusedFileChangesNothing) {
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})}});
  std::vector<uint8_t> bytes = ReadBytesFile(dir_.File("vehicle.ar"));
  // Only the first four bytes change, where a ZIP file normally has its signature. The entries
  // behind them are intact, so the refusal comes from the start of the file alone.
  std::copy_n("DAVE", 4, bytes.begin());
  WriteBytesFile(dir_.File("dave.ar"), bytes);

  EXPECT_EQ(LoadFile(dir_.File("dave.ar"), model_), 0);
  EXPECT_EQ(result_.Failure.Kind, LoadFailureKind::Refused);
  EXPECT_EQ(result_.Failure.Text, "This file cannot be opened");
  EXPECT_TRUE(ui_.Messages.empty());  // the caller shows it
  EXPECT_EQ(model_.Meshes.Count(), 1);
  EXPECT_FALSE(result_.Loaded());  // the caller keeps its paintjob and view
  EXPECT_EQ(busy_.Starts, 1);    // only the first load
}

TEST_F(LoadSequence, AnArchiveWithoutGeometryKeepsThePreviousModel) {
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})}});
  // The second load gets as far as looking for geometry, so unlike a refused file it must also
  // leave the busy state cleared.
  EXPECT_EQ(Load({{"texture/body.tex", BytesOf("texels")}}), 0);
  EXPECT_EQ(result_.Failure.Kind, LoadFailureKind::NoGeometry);
  EXPECT_EQ(result_.Failure.Text, "No PKG in archive");
  EXPECT_TRUE(ui_.Messages.empty());
  EXPECT_EQ(model_.Meshes.Count(), 1);
  EXPECT_FALSE(busy_.Busy);
  EXPECT_FALSE(result_.Loaded());
  EXPECT_TRUE(result_.TextureEntries.empty());
}

TEST_F(LoadSequence, GeometryThatIsNotPkg3GivesAnEmptyModelWithoutMessage) {
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})}});
  // Zero polygons do not mean failure: the entry exists, so the load counts as done and the old
  // model is replaced by an empty one. Callers have to ask Loaded().
  EXPECT_EQ(Load({{"geometry/van.pkg", BytesOf("not a package")}}), 0);
  EXPECT_TRUE(ui_.Messages.empty());
  EXPECT_TRUE(result_.Loaded());
  EXPECT_FALSE(result_.Failure);
  EXPECT_EQ(model_.Meshes.Count(), 0);
}

TEST_F(LoadSequence, DebugModeReportsEveryStage) {
  request_.DebugMode = true;
  ui_.TrailerAnswer = true;
  Load(VehicleWithTrailer());
  // One message per stage, in the order the stages run. Without DebugMode the same load is silent.
  EXPECT_EQ(ui_.Messages, (std::vector<std::string>{"DEBUG: Geometry OK", "DEBUG: Geometry import OK",
                                                    "DEBUG: MTX OK", "DEBUG: Trailer OK",
                                                    "DEBUG: Textures OK"}));
}

TEST_F(LoadSequence, TheChosenModelIsLoaded) {
  // The choice is a zero-based index into the models in archive order, so 1 picks car.pkg. The
  // reported name drops the folder and the extension.
  ui_.ModelChoice = 1;
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})}, {"geometry/car.pkg", QuadPkg({"CAR_H", "DOOR_H"})}});
  EXPECT_EQ(result_.Report.Models, (std::vector<std::string>{"geometry/van.pkg", "geometry/car.pkg"}));
  EXPECT_EQ(result_.Report.ModelName, "car");
  EXPECT_EQ(model_.Meshes.Count(), 2);
}

TEST_F(LoadSequence, ADashboardIsPlacedFromItsParametersWithoutDepthTest) {
  // The speed mesh has a transform entry that would move it to (7, 7, 7), to prove that dashboards
  // ignore such entries. The parameter entry is matched to the package name in any case.
  Load({{"geometry/van_dash.pkg", QuadPkg({"speed_H", "wheel_H", "dash_H"})},
        {"geometry/van_dash_speed.mtx", MtxBytes({7, 7, 7})},
        {"Tune/Van_Dash.asNode", BytesOf("\tDashPos\t0.5 1.25 -2\r\nSpeedRotMin 1.5707963\n")}});
  EXPECT_TRUE(result_.Dashboard);
  ASSERT_EQ(model_.Meshes.Count(), 3);
  EXPECT_EQ(model_.Meshes[0].Name, "dash_H");
  EXPECT_EQ(model_.Meshes[2].Name, "wheel_H");
  EXPECT_EQ(model_.Meshes[0].Transformation.Translation, (Vec3{0.5f, 1.25f, -2}));
  // 1.5707963 radians is 90 degrees, applied with a minus sign.
  EXPECT_NEAR(model_.Meshes[1].Transformation.Angle, -90.0f, 1e-4);
  EXPECT_EQ(FirstVertex(model_, "speed_H"), (Vec3{0, 0, 0}));  // no transform entries

  // An ordinary vehicle afterwards must not inherit the dashboard flag.
  Load({{"geometry/van.pkg", QuadPkg({"BODY_H"})}});
  EXPECT_FALSE(result_.Dashboard);
}

TEST_F(LoadSequence, AnErrorEndsTheLoadAsAFailureWithBusyCleared) {
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"body"});
  // The section refers to shader -1 while the package has a single shader, which makes the import
  // raise an error partway through the load.
  AddStrip(AddSection(AddGeometry(pkg, "BODY_H"), -1), QuadVertices(), {0, 1, 2});
  EXPECT_EQ(Load({{"geometry/van.pkg", PkgBytes(pkg)}}), 0);
  EXPECT_FALSE(result_.Loaded());
  EXPECT_EQ(result_.Failure.Kind, LoadFailureKind::Error);
  EXPECT_EQ(result_.Failure.Text,
            "Cannot load geometry/van.pkg: Geometry block \"BODY_H\" refers to shader -1, which "
            "does not exist.");
  EXPECT_TRUE(ui_.Messages.empty());
  EXPECT_FALSE(busy_.Busy);
  // Ended exactly once, even though the load was left through an error.
  EXPECT_EQ(busy_.Ends, 1);
}

// Entries a load found but could not read are named with their reasons,
// each once, however often the load looked for them; without its geometry
// the load ends with the geometry's reason.
TEST_F(LoadSequence, EntriesThatCannotBeReadAreNamedWithTheirReasons) {
  WriteZipFile(dir_.File("files.zip"),
               {{"geometry/van.pkg", QuadPkg({"BODY_H", "BODY_H"}, {"body"})},
                {"geometry/van_body.mtx", MtxBytes({1, 2, 3})},
                {"texture/body.tga", WriteTga(CImage{1, 1, {1, 2, 3, 4}})}});
  // partial.ar has plain geometry with an encrypted transform and texture; whole.ar has everything
  // encrypted. The commands are chained with &&, so a failure in one of them gives a nonzero
  // status and stops the test here.
  ASSERT_EQ(RunShell("cd " + ShellQuoted(dir_.Path().string()) +
                     " && unzip -q files.zip && zip -q partial.ar geometry/van.pkg && "
                     "zip -q -P secret partial.ar geometry/van_body.mtx texture/body.tga && "
                     "zip -q -r -P secret whole.ar geometry texture")
                .Status,
            0);

  // Readable geometry is enough: both quads load, unmoved, and the other entries are only listed
  // as unread.
  EXPECT_EQ(LoadFile(dir_.File("partial.ar"), model_), 4);
  EXPECT_TRUE(result_.Loaded());
  EXPECT_EQ(FirstVertex(model_, "BODY_H"), (Vec3{0, 0, 0}));
  EXPECT_EQ(result_.UnreadEntries,
            (std::vector<std::string>{"geometry/van_body.mtx is encrypted, which is not supported",
                                      "texture/body.tga is encrypted, which is not supported"}));
  EXPECT_TRUE(ui_.Messages.empty());

  LoadFile(dir_.File("whole.ar"), model_);
  EXPECT_FALSE(result_.Loaded());
  EXPECT_EQ(result_.Failure.Kind, LoadFailureKind::UnreadableGeometry);
  EXPECT_EQ(result_.Failure.Text, "geometry/van.pkg is encrypted, which is not supported");
}

TEST_F(LoadSequence, AMissingArchiveRaisesAnOpenErrorBeforeBusy) {
  // The error is thrown while opening, before LoadModel can turn it into a Failure or start the
  // busy state, so callers must catch it themselves.
  EXPECT_THROW(LoadFile(dir_.File("missing.ar"), model_), FileOpenError);
  EXPECT_EQ(busy_.Starts, 0);
}

}  // namespace
