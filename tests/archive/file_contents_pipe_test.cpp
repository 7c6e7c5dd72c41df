// A named pipe, as Linux makes one, read as an archive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "ArchiveFixtures.h"
#include "TempDir.h"
#include "archive/FileContents.h"

namespace {

// A pipe has no size to start from; it is read to its end.
TEST(FileContents, HoldsThePipe) {
  TempDir dir;
  const std::vector<uint8_t> zip = WriteZip({{"geometry/van.pkg", BytesOf("van"), true}});
  ASSERT_EQ(mkfifo(dir.File("pipe.ar").c_str(), 0600), 0);
  std::thread writer([&] { WriteBytesFile(dir.File("pipe.ar"), zip); });
  TMyZIP archive;
  archive.Open(dir.File("pipe.ar"));
  writer.join();
  const ArchivePiece bytes = archive.Read(0, archive.Size());
  EXPECT_TRUE(std::equal(zip.begin(), zip.end(), bytes.Bytes().begin(), bytes.Bytes().end()));
  EXPECT_EQ(NamesOf(archive), std::vector<std::string>{"geometry/van.pkg"});
}

}  // namespace
