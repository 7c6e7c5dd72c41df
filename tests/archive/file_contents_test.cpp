/*
 * Checks the two ways an archive's bytes come from disk: read whole into memory, or fetched in
 * pieces through ArchiveFromFile and OpenSource. The tests write files into a temporary folder,
 * open them and compare bytes, entries and faults. Both ways must give the same reading, even of
 * damaged files, and both must raise FileOpenError for a folder or a missing file.
 */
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
  // An empty file is a valid result with no bytes, unlike a missing one, which throws.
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
  // Cutting comes before removal because on Linux a removed file stays readable through an open
  // handle. Removal alone would not show whether the archive still leans on the file.
  std::filesystem::resize_file(dir.File("van.ar"), 10);
  std::filesystem::remove(dir.File("van.ar"));
  EXPECT_EQ(TextOf(*ExtractPkgEntry(archive, "geometry/van.pkg")), "van geometry");
}

}  // namespace

namespace {

// What a reader learns of an archive: its directory and each entry's bytes
// or reason.
std::vector<std::string> Reading(const TMyZIP& archive) {
  // The directory's fault comes first, so two archives that list the same entries for different
  // reasons still differ.
  std::vector<std::string> lines = {archive.DirectoryFault()};
  for (size_t i = 0; i < archive.FileHeaders().size(); ++i) {
    const StreamPtr entry = archive.ReadEntry(i);
    lines.push_back(archive.FileHeaders()[i].FileName + ": " + (entry ? TextOf(*entry) : "-"));
  }
  // Asked for after the loop, since reading the entries is what brings out their failures.
  const std::vector<std::string> unread = archive.UnreadEntries();
  lines.insert(lines.end(), unread.begin(), unread.end());
  return lines;
}

TEST(ArchiveFromFile, ReadsInPiecesWhatMemoryHoldsWhole) {
  TempDir dir;
  const std::vector<uint8_t> zip =
      WriteZip({{"geometry/van.pkg", BytesOf("van geometry"), true},
                {"jpg/body.jpg", BytesOf("stored picture"), false}});
  // The stub is 28 bytes long, so every offset recorded in the zip is 28 short of the real
  // position.
  std::vector<uint8_t> stub = BytesOf("a program before the archive");
  stub.insert(stub.end(), zip.begin(), zip.end());
  std::vector<uint8_t> cut = zip;
  // An end record without a comment takes 22 bytes, so the cut removes it and the 8 bytes before
  // it.
  cut.resize(zip.size() - 30);
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
  } cases[] = {{"archive", zip},
               {"archive after a stub", stub},
               {"archive without its end", cut},
               {"no archive", BytesOf("text")},
               {"empty file", {}}};
  // No outcome is spelled out per case: the reading from memory is the measure for the reading in
  // pieces. Both archives end with the round, before a.ar is written again.
  for (const auto& c : cases) {
    WriteBytesFile(dir.File("a.ar"), c.Bytes);
    TMyZIP whole;
    whole.OpenBytes(std::make_shared<const std::vector<uint8_t>>(c.Bytes));
    TMyZIP pieces;
    pieces.OpenSource(ArchiveFromFile(dir.File("a.ar")));
    EXPECT_EQ(pieces.Size(), c.Bytes.size()) << c.Name;
    EXPECT_EQ(Reading(pieces), Reading(whole)) << c.Name;
  }
}

TEST(ArchiveFromFile, ADirectoryOrAMissingFileCannotBeOpened) {
  TempDir dir;
  // The error is due when the source is made, before any archive asks it for bytes.
  EXPECT_THROW(ArchiveFromFile(dir.Path().string()), FileOpenError);
  EXPECT_THROW(ArchiveFromFile(dir.File("missing.ar")), FileOpenError);
}

}  // namespace
