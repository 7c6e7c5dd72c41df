// The limits a load is asked to keep reach every stage: an entry or a
// picture over them is as good as missing, while the same archive loads
// whole with the viewer's own limits.
#include <gtest/gtest.h>

#include <functional>

#include "LoadRecorders.h"
#include "VehicleFixtures.h"
#include "core/ScriptedInteraction.h"
#include "demo/ImageWriters.h"

namespace {

constexpr LoadLimits kSmallEntries{.MaxEntrySize = 4096};
constexpr size_t kPaddedSize = 2 * kSmallEntries.MaxEntrySize;
constexpr uint64_t kPictureBytes = 8 * 8 * 4;
constexpr LoadLimits kSmallPictures{.MaxImageBytes = kPictureBytes - 1};
constexpr LoadLimits kOnePictureInAll{.MaxTextureBytesPerModel = kPictureBytes};

using Entries = std::vector<ZipEntrySpec>;

// The named entry gets zeros after its data, which its reader passes over,
// up to twice the small entry limit; every other entry is within it.
Entries WithPadded(Entries entries, const std::string& padded) {
  for (ZipEntrySpec& entry : entries) {
    if (entry.Name == padded) entry.Data.resize(kPaddedSize, 0);
    EXPECT_TRUE(entry.Name == padded || entry.Data.size() <= kSmallEntries.MaxEntrySize)
        << entry.Name;
  }
  return entries;
}

// A vehicle with an entry for every stage: geometry, a transform, a
// trailer, and two textures of 8 x 8 pixels.
Entries Vehicle(const std::string& padded = "") {
  return WithPadded({{"geometry/van.pkg", QuadPkg({"BODY_H"}, {"body", "glass"})},
                     {"geometry/van_BODY.mtx", MtxBytes({1, 2, 3})},
                     {"geometry/van_trailer.pkg", QuadPkg({"BOX_H"}, {"box"})},
                     {"texture/body.tex", WriteTexRaw(8, 8, 18, {})},
                     {"texture/glass.tex", WriteTexRaw(8, 8, 18, {})}},
                    padded);
}

Entries Dashboard(const std::string& padded) {
  return WithPadded({{"geometry/van_dash.pkg", QuadPkg({"DASH_H"})},
                     {"tune/van_dash.asnode", BytesOf("dashpos 1 2 3\n")}},
                    padded);
}

struct Outcome {
  C3DModel model;
  LoadResult result;
  RecordingStore store;
};

struct StageCase {
  const char* stage;
  Entries entries;
  LoadLimits limits;  // ones the stage's entry or pictures are over
  std::function<bool(const Outcome&)> took;
};

Outcome Load(const Entries& entries, const LoadLimits& limits) {
  TMyZIP archive;
  archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(WriteZip(entries)));
  ScriptedInteraction ui;
  ui.TrailerAnswer = true;
  LoadRequest request;
  request.Limits = limits;
  Outcome outcome;
  outcome.result = LoadModel(archive, outcome.model, 0, request, ui, outcome.store);
  return outcome;
}

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.stage; }

class LoadLimitsReach : public testing::TestWithParam<StageCase> {};

TEST_P(LoadLimitsReach, EveryStage) {
  const StageCase& c = GetParam();
  EXPECT_TRUE(c.took(Load(c.entries, {})));
  EXPECT_FALSE(c.took(Load(c.entries, c.limits)));
}

INSTANTIATE_TEST_SUITE_P(
    Load, LoadLimitsReach,
    testing::Values(
        StageCase{"Geometry", Vehicle("geometry/van.pkg"), kSmallEntries,
                  [](const Outcome& o) { return o.model.Meshes.Count() > 0; }},
        StageCase{"Transform", Vehicle("geometry/van_BODY.mtx"), kSmallEntries,
                  [](const Outcome& o) { return !o.result.Report.TransformEntries.empty(); }},
        StageCase{"Trailer", Vehicle("geometry/van_trailer.pkg"), kSmallEntries,
                  [](const Outcome& o) { return o.result.Report.TrailerLoaded; }},
        StageCase{"Dashboard", Dashboard("tune/van_dash.asnode"), kSmallEntries,
                  [](const Outcome& o) { return !o.result.Report.DashboardEntry.empty(); }},
        StageCase{
            "TextureEntry", Vehicle("texture/body.tex"), kSmallEntries,
            [](const Outcome& o) { return o.result.TextureEntries.at(0) == "texture/body.tex"; }},
        StageCase{"Picture", Vehicle(), kSmallPictures,
                  [](const Outcome& o) { return !o.store.Uploads.empty(); }},
        StageCase{"TexturesTogether", Vehicle(), kOnePictureInAll,
                  [](const Outcome& o) { return o.store.Uploads.size() == 2; }}),
    [](const auto& info) { return std::string(info.param.stage); });

}  // namespace
