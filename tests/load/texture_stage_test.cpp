/*
 * Drives the choosing and decoding of textures, once from an archive through LoadModelTextures and
 * once from loose files through LoadTexturesFromDirectories. Each test writes its pictures into a
 * temporary directory, runs the load, then looks at what reached the recording store and which
 * messages the scripted interaction collected. The pictures carry a mark in their first byte, so
 * an upload shows which file it was decoded from, and its index shows which material it belongs
 * to. Uploads and messages pile up within a test, so a test that loads several times and compares
 * the runs clears them in between.
 */
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "LoadRecorders.h"
#include "TempDir.h"
#include "core/ScriptedInteraction.h"
#include "core/Text.h"
#include "demo/ImageWriters.h"
#include "load/TextureDirectories.h"
#include "load/TextureStage.h"

namespace {

// A one-pixel picture whose red byte tells where it came from.
CImage Marked(uint8_t mark) { return CImage{1, 1, {mark, 0, 0, 255}}; }

uint8_t MarkOf(const RecordingStore::Entry& upload) { return upload.image.Pixels.at(0); }

// Material i stands for names[i], so an upload's index can be read as a position in the list.
// Repeated names give separate materials that share one texture name.
C3DModel ModelWithTextures(const std::vector<std::string>& names) {
  C3DModel model;
  for (const std::string& name : names) {
    CMaterial& material = model.Materials.Emplace();
    material.Name = material.TextureName = name;
    // The single paintjob has the texture's own name, so choosing it changes nothing.
    material.PaintjobNames.Emplace(name);
  }
  return model;
}

class ArchiveTextures : public testing::Test {
 protected:
  // Entries are taken by value because the readme is appended to them; it lets a test pass an
  // empty list. Each call overwrites the same file, so a second load sees only its own entries.
  std::vector<std::string> Load(C3DModel& model, std::vector<ZipEntrySpec> entries, int slot = 0) {
    entries.push_back({"readme.txt", BytesOf("an archive needs an entry to be written")});
    WriteZipFile(dir_.File("textures.ar"), entries);
    TMyZIP archive;
    archive.Open(dir_.File("textures.ar"));
    // Set on each call, so a load of slot 1 does not carry over to the next one.
    request_.Slot = slot;
    TextureStageResult result = LoadModelTextures(archive, model, request_, ui_, store_);
    request_.PaintjobIndex = result.PaintjobIndex;  // kept for the next stage, as the window does
    return result.Entries;
  }

  TempDir dir_;
  TextureRequest request_;
  ScriptedInteraction ui_;
  RecordingStore store_;
};

// The label becomes the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct CandidateCase {
  const char* label;
  std::vector<std::pair<const char*, int>> entries;  // name, mark
  const char* expected;                              // entry taken, or "" for none
};

class Candidates : public ArchiveTextures, public testing::WithParamInterface<CandidateCase> {};

// The JPEG is the fallback, so "JPG/Body.JPG" gets one however its ending is written. It is 8 x 8
// with every byte equal to the mark, a flat picture that lossy coding hardly changes.
std::vector<uint8_t> Encoded(const std::string& entry, uint8_t mark) {
  if (EndsWith(entry, ".tex")) return WriteTex(Marked(mark), 18);
  if (EndsWith(entry, ".tga")) return WriteTga(Marked(mark));
  return WriteJpeg(CImage{8, 8, std::vector<uint8_t>(8 * 8 * 4, mark)}, 100);
}

TEST_P(Candidates, TheFirstCandidateWithDataWins) {
  std::vector<ZipEntrySpec> entries;
  for (const auto& [name, mark] : GetParam().entries)
    entries.push_back({name, Encoded(name, static_cast<uint8_t>(mark)), true});
  C3DModel model = ModelWithTextures({"Body"});
  const std::vector<std::string> taken = Load(model, entries);
  EXPECT_EQ(taken.at(0), GetParam().expected);
  // Looks at the first character: an expected "" starts with the terminating null and takes the
  // other branch, where nothing may be uploaded.
  if (*GetParam().expected) {
    ASSERT_EQ(store_.Uploads.size(), 1u);
    EXPECT_EQ(store_.Uploads[0].index, 0);
    // JPEG is lossy, hence the tolerance of 3. The marks of entries that must lose are 10 or less,
    // far outside it.
    EXPECT_NEAR(MarkOf(store_.Uploads[0]), 200, 3);
  } else {
    EXPECT_TRUE(store_.Uploads.empty());
  }
}

// Together the cases fix the order: .tex before .tga even when written later in the archive, and a
// numbered .tga before a plainly named .jpg. Only -0001 counts as a numbered variant. Letter case
// is ignored, and the entry is reported in lower case.
INSTANTIATE_TEST_SUITE_P(
    Archive, Candidates,
    testing::Values(
        CandidateCase{"TexBeforeTga",
                      {{"texture/body.tga", 10}, {"texture/body.tex", 200}},
                      "texture/body.tex"},
        CandidateCase{"NumberedVariant", {{"texture/body-0001.tex", 200}}, "texture/body-0001.tex"},
        CandidateCase{"TgaBeforeJpeg",
                      {{"jpg/body.jpg", 10}, {"texture/body-0001.tga", 200}},
                      "texture/body-0001.tga"},
        CandidateCase{"Jpeg", {{"JPG/Body.JPG", 200}}, "jpg/body.jpg"},
        CandidateCase{"NeverDamageOrOtherNumbers",
                      {{"texture/body-0002.tex", 1}, {"texture/body_dmg.tex", 2}},
                      ""},
        CandidateCase{"OnlyKnownDirectories", {{"texture/old/body.tex", 1}}, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Each name has an entry that matches it exactly, so it is the _dmg, _ni or -0001 in the
// material's own name that rules it out.
TEST_F(ArchiveTextures, NamesWithExcludedPartsNeverFindAnArchiveTexture) {
  C3DModel model = ModelWithTextures({"body_dmg", "glass_ni", "x-0001"});
  Load(model, {{"texture/body_dmg.tex", WriteTex(Marked(1), 18)},
               {"texture/glass_ni.tex", WriteTex(Marked(2), 18)},
               {"texture/x-0001.tex", WriteTex(Marked(3), 18)}});
  EXPECT_TRUE(store_.Uploads.empty());
}

TEST_F(ArchiveTextures, ADamagedTextureDoesNotStopTheOthers) {
  C3DModel model = ModelWithTextures({"broken", "good"});
  std::vector<uint8_t> broken = WriteJpeg(CImage{8, 8, std::vector<uint8_t>(256, 9)});
  broken.resize(broken.size() / 3);
  Load(model, {{"jpg/broken.jpg", broken}, {"texture/good.tga", WriteTga(Marked(77))}});
  EXPECT_EQ(ui_.Messages, std::vector<std::string>{"Error in JPEG file"});
  ASSERT_EQ(store_.Uploads.size(), 1u);
  // The broken material still uses up index 0; uploads are not renumbered around a failure.
  EXPECT_EQ(store_.Uploads[0].index, 1);
  EXPECT_EQ(MarkOf(store_.Uploads[0]), 77);
}

TEST_F(ArchiveTextures, ThePaintjobChoiceRenamesEveryMaterial) {
  C3DModel model;
  for (const char* base : {"body", "wheel"}) {
    CMaterial& material = model.Materials.Emplace();
    material.Name = material.TextureName = base;
    for (const char* suffix : {"", "2", "3"})
      material.PaintjobNames.Emplace(std::string(base) + suffix);
  }
  // With choice 1, "body" moves on to "body2", while "wheel" has no second name and must keep its
  // first.
  model.Materials[1].PaintjobNames.Clear();  // fewer paintjobs than the first material
  model.Materials[1].PaintjobNames.Emplace("wheel");

  ui_.PaintjobChoice = 1;
  const auto taken = Load(model, {{"texture/body2.tex", WriteTex(Marked(5), 18)}});
  // A request holds the current paintjob and the number offered: 3, although the second material
  // has only one.
  EXPECT_EQ(ui_.PaintjobRequests, (std::vector<std::pair<int, int>>{{0, 3}}));
  EXPECT_EQ(request_.PaintjobIndex, 1);
  EXPECT_EQ(model.Materials[0].TextureName, "body2");
  EXPECT_EQ(model.Materials[1].TextureName, "wheel");
  EXPECT_EQ(taken.at(0), "texture/body2.tex");

  ui_.PaintjobChoice = -1;  // the next click preselects the current paintjob
  Load(model, {});
  // The 1 is the index Load stored in request_ after the first load.
  EXPECT_EQ(ui_.PaintjobRequests.back(), (std::pair<int, int>{1, 3}));
}

TEST_F(ArchiveTextures, DashboardsAndBackgroundsNeverAsk) {
  C3DModel model;
  CMaterial& material = model.Materials.Emplace();
  material.PaintjobNames.Emplace("a");
  material.PaintjobNames.Emplace("b");
  request_.DashMode = true;
  Load(model, {});
  // Switched off again so that slot 1 alone has to keep the question away.
  request_.DashMode = false;
  Load(model, {}, 1);
  EXPECT_TRUE(ui_.PaintjobRequests.empty());
}

// 501 materials are one more than the store takes, so indices 0 to 499 are uploaded and index 500
// is left out. One entry serves them all, yet each gets its own upload.
TEST_F(ArchiveTextures, MaterialsBeyondTheStoreGetNoTexture) {
  std::vector<std::string> names(501, "same");
  C3DModel model = ModelWithTextures(names);
  Load(model, {{"texture/same.tex", WriteTex(Marked(1), 18)}});
  EXPECT_EQ(store_.Uploads.size(), 500u);
  EXPECT_EQ(store_.Uploads.back().index, 499);
}

// Pictures of every kind, some broken (a cut JPEG says so, a cut TGA is
// silent), some materials without any entry, several sharing one picture.
TEST_F(ArchiveTextures, DecodingOnManyThreadsGivesWhatOneThreadGives) {
  std::vector<std::string> names;
  std::vector<ZipEntrySpec> entries;
  for (int i = 0; i < 60; ++i) {
    // The last ten materials repeat t0 to t9, so those pictures are shared.
    const std::string name = "t" + std::to_string(i % 50);
    names.push_back(name);
    // Repeats have their entry already; t10, t21, t32 and t43 get none.
    if (i >= 50 || i % 11 == 10) continue;
    const std::string entry = i % 3 == 0   ? "texture/" + name + ".tex"
                              : i % 3 == 1 ? "texture/" + name + ".tga"
                                           : "jpg/" + name + ".jpg";
    std::vector<uint8_t> bytes = Encoded(entry, static_cast<uint8_t>(i));
    if (i % 7 == 3) bytes.resize(bytes.size() / 2);
    entries.push_back({entry, bytes, i % 2 == 0});
  }

  struct Run {
    std::vector<std::string> taken;
    std::vector<RecordingStore::Entry> uploads;
    std::vector<std::string> messages;
  };
  std::vector<Run> runs;
  // The single-threaded run comes first because the others are compared with it.
  for (const int threads : {1, 2, 8}) {
    // A fresh model for each run, so nothing an earlier load changed in it can affect the result.
    C3DModel model = ModelWithTextures(names);
    store_.Uploads.clear();
    ui_.Messages.clear();
    request_.DecodeThreads = threads;
    const std::vector<std::string> taken = Load(model, entries);
    runs.push_back({taken, store_.Uploads, ui_.Messages});
  }

  const Run& one = runs[0];
  // The cut JPEGs are t17 and t38, the numbers that leave 3 when divided by 7 and 2 when divided
  // by 3.
  EXPECT_GE(std::count(one.messages.begin(), one.messages.end(), "Error in JPEG file"), 2);
  // Keeps the comparison below from passing on nearly empty runs.
  EXPECT_GT(one.uploads.size(), 30u);
  for (const Run& run : runs) {
    EXPECT_EQ(run.taken, one.taken);
    EXPECT_EQ(run.messages, one.messages);
    // Stops here on a mismatch, as the loop indexes both lists by the same i.
    ASSERT_EQ(run.uploads.size(), one.uploads.size());
    for (size_t i = 0; i < run.uploads.size(); ++i) {
      EXPECT_EQ(run.uploads[i].index, one.uploads[i].index);
      EXPECT_EQ(run.uploads[i].image.Pixels, one.uploads[i].image.Pixels);
    }
  }
}

// A report's check of the pictures answers as a decode does: the entries
// taken, the decoders' messages, the entries that could not be read and the
// total's limit, in the same order; it hands nothing to the store. So it
// does too when the room for checks under way holds a few entries, or
// none, each then checked alone.
TEST_F(ArchiveTextures, ACheckFindsWhatADecodeFinds) {
  std::vector<std::string> names;
  std::vector<ZipEntrySpec> entries;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "t" + std::to_string(i);
    names.push_back(name);
    if (i % 11 == 10) continue;
    const std::string entry = i % 3 == 0   ? "texture/" + name + ".tex"
                              : i % 3 == 1 ? "texture/" + name + ".tga"
                                           : "jpg/" + name + ".jpg";
    std::vector<uint8_t> bytes = Encoded(entry, static_cast<uint8_t>(i));
    if (i % 7 == 3) bytes.resize(bytes.size() / 2);
    if (i == 4) bytes.resize(5000);  // over the entry limit: unread
    entries.push_back({entry, bytes, i % 2 == 0});
  }
  WriteZipFile(dir_.File("textures.ar"), entries);

  // Uploads are only counted, since a check hands over no pictures to compare.
  struct Run {
    std::vector<std::string> taken;
    std::vector<std::string> messages;
    std::vector<std::string> unread;
    size_t uploads = 0;
  };
  std::vector<Run> runs;
  // At four bytes a pixel an 8 x 8 picture takes 256 bytes, so six take 1536 and a seventh would
  // pass 1700.
  constexpr uint64_t kTotal = 1700;  // some six JPEGs of 8 x 8 and the small pictures between
  struct Work {
    PictureWork work;
    uint64_t room;  // MaxBytesCheckedAtOnce
  };
  const uint64_t whole = LoadLimits{}.MaxBytesCheckedAtOnce;
  // The decode is the reference and must stay first. The checks follow with the default room, with
  // 3000 bytes and with a single byte.
  for (const auto& [work, room] :
       {Work{PictureWork::Decode, whole}, Work{PictureWork::Check, whole},
        Work{PictureWork::Check, 3000}, Work{PictureWork::Check, 1}}) {
    TMyZIP archive;
    archive.Open(dir_.File("textures.ar"));
    const LoadLimits limits{
        .MaxEntrySize = 4000, .MaxBytesCheckedAtOnce = room, .MaxTextureBytesPerModel = kTotal};
    // The archive and the request get the same limits; the list of unread entries is later asked
    // of the archive.
    archive.UseLimits(limits);
    C3DModel model = ModelWithTextures(names);
    store_.Uploads.clear();
    ui_.Messages.clear();
    const TextureRequest request{.Limits = limits, .Work = work};
    const auto taken = LoadModelTextures(archive, model, request, ui_, store_).Entries;
    runs.push_back({taken, ui_.Messages, archive.UnreadEntries(), store_.Uploads.size()});
  }
  const Run& decoded = runs[0];
  // This is t17: the five whole JPEGs before it take 1280 bytes, so the total is not yet used up
  // when its turn comes.
  EXPECT_GE(std::count(decoded.messages.begin(), decoded.messages.end(), "Error in JPEG file"), 1);
  ASSERT_FALSE(decoded.messages.empty());
  // The limit's message comes last, so no later picture adds one.
  EXPECT_EQ(decoded.messages.back(), TextureLimitMessage({.MaxTextureBytesPerModel = kTotal}));
  // Only t4, padded to 5000 bytes, exceeds the entry limit of 4000.
  EXPECT_EQ(decoded.unread.size(), 1u);
  EXPECT_GT(decoded.uploads, 10u);
  for (size_t i = 1; i < runs.size(); ++i) {
    const Run& checked = runs[i];
    EXPECT_EQ(checked.taken, decoded.taken) << i;
    EXPECT_EQ(checked.messages, decoded.messages) << i;
    EXPECT_EQ(checked.unread, decoded.unread) << i;
    EXPECT_EQ(checked.uploads, 0u) << i;
  }
}

class DirectoryTextures : public testing::Test {
 protected:
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteBytesFile(dir_.File(name), bytes);
  }
  void Load(const std::vector<std::string>& names) {
    LoadTexturesFromDirectories(names, {WithTrailingSeparator(dir_.Path().string())}, store_, ui_);
  }

  TempDir dir_;
  ScriptedInteraction ui_;
  RecordingStore store_;
};

// The order is the reverse of the archive's: here .tga wins over .tex. "missing" has no file and
// uploads nothing, and letter case is ignored for "wheel".
TEST_F(DirectoryTextures, TgaComesBeforeTexAndNumberedVariantsAreFound) {
  Put("body.tex", WriteTex(Marked(1), 18));
  Put("body.tga", WriteTga(Marked(2)));
  Put("Wheel-0001.TEX", WriteTex(Marked(3), 18));
  Load({"body", "wheel", "missing"});
  ASSERT_EQ(store_.Uploads.size(), 2u);
  EXPECT_EQ(MarkOf(store_.Uploads[0]), 2);
  EXPECT_EQ(store_.Uploads[1].index, 1);
  EXPECT_EQ(MarkOf(store_.Uploads[1]), 3);
}

// The names hold path separators, and none gives an upload, not even the one that leads back to
// inside.tga.
TEST_F(DirectoryTextures, NamesCannotReachOutsideTheDirectory) {
  Put("inside.tga", WriteTga(Marked(1)));
  Load({"../inside", "/etc/passwd", "inside/../inside"});
  EXPECT_TRUE(store_.Uploads.empty());
}

TEST_F(DirectoryTextures, TooManyNamesAreCutWithAMessage) {
  Load(std::vector<std::string>(612, "none"));
  EXPECT_EQ(ui_.Messages, std::vector<std::string>{"Too many textures: 612 max: 500"});
}

// The letter replaced is the first "a" of either case that follows an underscore, even at the
// start of a longer word. The "a" in "plain" has no underscore before it and stays.
TEST(TextureNames, DirectoriesNameTheFirstAOfATexture) {
  EXPECT_EQ(TextureNameForDirectory("van_a_body_A"), "van_#_body_A");
  EXPECT_EQ(TextureNameForDirectory("VAN_Alpha"), "VAN_#lpha");
  EXPECT_EQ(TextureNameForDirectory("plain"), "plain");
}

}  // namespace
