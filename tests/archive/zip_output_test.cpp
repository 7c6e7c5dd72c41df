// Archives written through libzip, to a file or into memory, read back by
// our own reader: every entry by its name, with its method and bytes.
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "TempDir.h"
#include "archive/ZipOutput.h"
#include "core/Errors.h"
#include "core/Text.h"

namespace {

struct Entry {
  std::string Name;
  std::vector<uint8_t> Bytes;
  bool Deflate;
};

// The names cover a byte outside ASCII, capitals that the reader lowers, and an entry without
// bytes.
std::vector<Entry> Entries() {
  std::vector<uint8_t> repeated(20000);
  // The index stays within the six characters, so the literal's terminating zero is never copied.
  for (size_t i = 0; i < repeated.size(); ++i) repeated[i] = static_cast<uint8_t>("wheel "[i % 6]);
  return {{"geometry/van.pkg", repeated, true},
          {"texture/pintura\xE9.tga", repeated, false},
          {"geometry/van_BODY.mtx", {}, true}};
}

void Add(ZipOutput& archive, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) archive.Add(entry.Name, entry.Bytes, entry.Deflate);
  archive.SetComment("van");
}

// Entries must come back in the order they were added, since header i is compared with entry i. A
// failed ASSERT leaves only this helper, not the test that called it.
void ExpectEntries(const std::vector<uint8_t>& bytes, const std::vector<Entry>& entries) {
  TMyZIP archive;
  ASSERT_TRUE(archive.OpenBytes(Shared(bytes)));
  ASSERT_EQ(archive.FileHeaders().size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const TZipFileHeader& header = archive.FileHeaders()[i];
    EXPECT_EQ(header.FileName, AsciiLower(entries[i].Name));
    // With no bytes there is nothing to compress, so the method of an empty entry is left open.
    if (!entries[i].Bytes.empty()) {
      // In the ZIP format, method 8 is deflate and 0 is stored.
      EXPECT_EQ(header.CompressionMethod, entries[i].Deflate ? 8 : 0) << entries[i].Name;
    }
    const StreamPtr read = archive.ReadEntry(i);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Bytes(), entries[i].Bytes) << entries[i].Name;
  }
}

TEST(ZipOutput, FileAndMemoryHoldTheEntriesAsAdded) {
  const std::vector<Entry> entries = Entries();
  ZipOutput memory;
  Add(memory, entries);
  ExpectEntries(memory.Close(), entries);

  TempDir dir;
  ZipOutput file(dir.File("van.ar"));
  Add(file, entries);
  // Close returns the archive's bytes only when it was built in memory; here they go to the file,
  // which is read after closing.
  EXPECT_TRUE(file.Close().empty());
  ExpectEntries(ReadBytesFile(dir.File("van.ar")), entries);
}

TEST(ZipOutput, AFolderThatIsNotThereFailsWithThePath) {
  TempDir dir;
  const std::string path = dir.File("missing/van.ar");
  const std::vector<uint8_t> bytes = {1, 2, 3};
  try {
    ZipOutput archive(path);
    archive.Add("a.mtx", bytes);
    archive.Close();
    // Reached only if none of the three calls above throws, so the error may come from any of
    // them.
    FAIL() << "written";
  } catch (const KarveloError& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

}  // namespace
