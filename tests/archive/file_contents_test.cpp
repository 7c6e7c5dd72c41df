#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "TempDir.h"
#include "archive/FileContents.h"
#include "core/Errors.h"

namespace {

TEST(FileContents, HoldsTheWholeFile) {
  TempDir dir;
  const std::vector<uint8_t> zip = WriteZip({{"geometry/van.pkg", BytesOf("van"), true}});
  WriteBytesFile(dir.File("van.ar"), zip);
  WriteBytesFile(dir.File("empty.ar"), {});
  EXPECT_EQ(ReadFileContents(dir.File("van.ar")), zip);
  EXPECT_TRUE(ReadFileContents(dir.File("empty.ar")).empty());
}

TEST(FileContents, ADirectoryOrAMissingFileCannotBeOpened) {
  TempDir dir;
  EXPECT_THROW(ReadFileContents(dir.Path().string()), FileOpenError);
  EXPECT_THROW(ReadFileContents(dir.File("missing.ar")), FileOpenError);
}

TEST(FileContents, TheArchiveStaysReadableAfterItsFileIsRemovedOrCut) {
  TempDir dir;
  WriteZipFile(dir.File("van.ar"), {{"geometry/van.pkg", BytesOf("van geometry"), true}});
  TMyZIP archive;
  archive.Open(dir.File("van.ar"));
  std::filesystem::resize_file(dir.File("van.ar"), 10);
  std::filesystem::remove(dir.File("van.ar"));
  EXPECT_EQ(TextOf(*ExtractPkgEntry(archive, "geometry/van.pkg")), "van geometry");
}

}  // namespace
