#include <gtest/gtest.h>

#include "demo/PkgBuilder.h"
#include "model/Pkgfile.h"

namespace {

TEST(Mtx, ReadsTheFourVectorsOfAWholeEntry) {
  CMTX written;
  written.MinBound = {-1, -2, -3};
  written.MaxBound = {1, 2, 3};
  written.ThirdVector = {7, 8, 9};
  written.Offset = {0.5f, 1, -2};
  CMemoryStream bytes;
  written.Write(bytes);
  ASSERT_EQ(bytes.Size(), CMTX::kSize);

  CMemoryStream input(bytes.TakeBytes());
  CMTX mtx;
  ASSERT_TRUE(mtx.Read(input));
  EXPECT_EQ(mtx.MinBound, written.MinBound);
  EXPECT_EQ(mtx.MaxBound, written.MaxBound);
  EXPECT_EQ(mtx.ThirdVector, written.ThirdVector);
  EXPECT_EQ(mtx.Offset, written.Offset);
}

TEST(Mtx, BytesAfterTheRecordAreNotRead) {
  std::vector<uint8_t> bytes = MtxBytes({0, 0.4f, 3.1f});
  bytes.resize(60, 0xAB);
  CMemoryStream input(bytes);
  CMTX mtx;
  ASSERT_TRUE(mtx.Read(input));
  EXPECT_EQ(mtx.Offset, (Vec3{0, 0.4f, 3.1f}));
  EXPECT_EQ(input.Position(), CMTX::kSize);
}

struct ShortCase {
  size_t size;
  Vec3 offset;  // after reading into a record whose Offset was (9, 9, 9)
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.size << " bytes"; }

class ShortMtx : public testing::TestWithParam<ShortCase> {};

// A record reused from an earlier entry must not pass its Offset off as read.
TEST_P(ShortMtx, FailsKeepingOnlyTheBytesThatArrived) {
  std::vector<uint8_t> bytes = MtxBytes({0.5f, 1, -2});
  bytes.resize(GetParam().size);
  CMemoryStream input(bytes);
  CMTX mtx;
  mtx.Offset = {9, 9, 9};
  EXPECT_FALSE(mtx.Read(input));
  EXPECT_EQ(mtx.Offset, GetParam().offset);
}

// 47 bytes: three of -2.0's four bytes (00 00 00 C0) land on 9.0 (00 00 10 41),
// which makes 8.0.
INSTANTIATE_TEST_SUITE_P(Mtx, ShortMtx,
                         testing::Values(ShortCase{0, {9, 9, 9}}, ShortCase{36, {9, 9, 9}},
                                         ShortCase{40, {0.5f, 9, 9}}, ShortCase{47, {0.5f, 1, 8}}));

}  // namespace
