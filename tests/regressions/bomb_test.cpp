// Small archives that unpack to gigabytes: a load answers them within the
// bounds of one entry and of one load, reads only what its readers need,
// and unpacks an entry that failed only once.
#include <gtest/gtest.h>

#include "LoadRecorders.h"
#include "VehicleFixtures.h"
#include "allocation_budget.h"
#include "core/ScriptedInteraction.h"
#include "demo/BombZip.h"

namespace {

constexpr uint64_t kMegabyte = 1 << 20;

class Bombs : public testing::Test {
 protected:
  LoadResult Load(const std::vector<BombEntry>& bombs, const std::vector<std::string>& materials) {
    archive_.OpenBytes(std::make_shared<const std::vector<uint8_t>>(
        WriteBombZip(bombs, {{"geometry/van.pkg", QuadPkg({"BODY_H"}, materials)}})));
    return LoadModel(archive_, model_, 0, {}, ui_, store_);
  }

  TMyZIP archive_;
  C3DModel model_;
  ScriptedInteraction ui_;
  RecordingStore store_;
};

TEST_F(Bombs, ATransformEntryIsUnpackedOnlyAsFarAsItsRecord) {
  for (const uint16_t method : {8, 12}) {
    AllocationBudget budget(16 * kMegabyte);
    const LoadResult result = Load({{"geometry/van_body.mtx", method, 64 * kMegabyte}}, {"body"});
    EXPECT_TRUE(result.Loaded()) << method;
    EXPECT_TRUE(result.UnreadEntries.empty()) << method;
  }
}

TEST_F(Bombs, AnEntryThatFailedIsUnpackedOnce) {
  AllocationBudget budget(512 * kMegabyte);
  const LoadResult result =
      Load({{"texture/body.tga", 8, 64 * kMegabyte, 0, true}}, {"body", "body", "body"});
  EXPECT_EQ(result.UnreadEntries,
            std::vector<std::string>{"texture/body.tga is damaged: its checksum does not match"});
  // Once: one buffer of the entry's size, or doubling up to it, about twice that in all.
  EXPECT_LT(budget.Used(), 160 * kMegabyte);
}

// Its compressed data could hold the whole size, so one buffer of that size
// is taken at once, not grown by copying into ever larger ones.
TEST_F(Bombs, ADeflatedEntryIsInflatedIntoOneBuffer) {
  AllocationBudget budget(512 * kMegabyte);
  Load({{"texture/body.tga", 8, 64 * kMegabyte, 0, true}}, {"body"});
  EXPECT_LT(budget.Used(), 72 * kMegabyte);
}

TEST_F(Bombs, OneLoadUnpacksNoMoreThanItsBudget) {
  const LoadResult result = Load({{"texture/a.tga", 8, 150 * kMegabyte},
                                  {"texture/b.tga", 8, 150 * kMegabyte},
                                  {"texture/c.tga", 8, 150 * kMegabyte}},
                                 {"a", "b", "c"});
  ASSERT_EQ(result.UnreadEntries.size(), 1u);
  EXPECT_TRUE(result.UnreadEntries[0].ends_with(
      ".tga was not unpacked: the load would unpack more than 384 MB in all"))
      << result.UnreadEntries[0];
}

TEST_F(Bombs, ClaimsBeyondWhatTheDataHoldsAreDamage) {
  const LoadResult result = Load({{"texture/a.tga", 12, kMegabyte, 250 * kMegabyte},
                                  {"texture/b.tga", 8, kMegabyte, kMegabyte + 100},
                                  {"texture/c.tga", 8, kMegabyte, 4000 * kMegabyte}},
                                 {"a", "b", "c"});
  EXPECT_EQ(result.UnreadEntries,
            (std::vector<std::string>{
                "texture/a.tga is damaged: it does not unpack to its recorded size",
                "texture/b.tga is damaged: it does not unpack to its recorded size",
                "texture/c.tga is larger than 256 MB unpacked, the most one entry may take"}));
}

}  // namespace
