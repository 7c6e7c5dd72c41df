// Archives the pack writes, read back by our own archive reader: every entry
// under its name, deflated, with its bytes whole.
#include <gtest/gtest.h>

#include "archive/Zipviewer.h"
#include "core/Text.h"
#include "pack/ArchiveOutput.h"

namespace {

TEST(PackedArchive, ReadsBackEntryForEntry) {
  std::vector<uint8_t> large(100000);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i % 13);
  const std::vector<PackEntry> entries = {{"geometry/car.pkg", large},
                                          {"texture/pintura\xE9.tga", {1, 2, 3}},
                                          {"geometry/car_BODY.mtx", {}},
                                          {"GEOMETRY/CAR.PKG", {9}}};  // the same name: the first counts
  TMyZIP archive;
  ASSERT_TRUE(archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(PackedArchiveBytes(entries))));
  ASSERT_EQ(archive.FileHeaders().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(archive.FileHeaders()[i].FileName, AsciiLower(entries[i].Name));
    const StreamPtr read = archive.ReadEntry(i);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Bytes(), entries[i].Bytes) << entries[i].Name;
  }
  EXPECT_EQ(archive.FileHeaders()[0].CompressionMethod, 8);
  EXPECT_LT(archive.FileHeaders()[0].CompressedSize, large.size() / 4);
}

}  // namespace
