// An archive read from its file in pieces, where the platform reads so.
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "TempDir.h"

namespace {

TEST(ArchiveFromFile, AFileCutWhileOpenReadsAsDamaged) {
  TempDir dir;
  WriteZipFile(dir.File("van.ar"), {{"geometry/van.pkg", BytesOf("van geometry"), false}});
  TMyZIP archive;
  archive.OpenSource(ArchiveFromFile(dir.File("van.ar")));
  std::filesystem::resize_file(dir.File("van.ar"), 40);
  EXPECT_EQ(ExtractPkgEntry(archive, "geometry/van.pkg"), nullptr);
  EXPECT_EQ(archive.UnreadEntries(),
            std::vector<std::string>{"geometry/van.pkg is damaged: its data is cut short"});
}

}  // namespace
