/*
 * Builds archives in memory or with the zip command, opens them through TMyZIP and compares the
 * directory it lists with what was written. Names are expected in written order with ASCII
 * capitals folded, and extraction by name must then accept either case. Further tests cover an
 * archive comment, opening a second archive with the same object, a missing file, and the leading
 * bytes that make an archive refused.
 */
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "TempDir.h"
#include "core/Errors.h"

namespace {

// The tests refer to these by position: entry 1 is the stored one, and entry 2 inflates to 300
// bytes.
const std::vector<ZipEntrySpec> kEntries = {
    {"Geometry/Van.PKG", BytesOf("pkg bytes"), true},
    {"geometry/van_BODY.mtx", BytesOf(std::string(48, 'm')), false},
    {"texture/body.tex", BytesOf(std::string(300, 't')), true},
};

TEST(Directory, ListsEntriesInOrderWithAsciiLetterCaseFolded) {
  TMyZIP archive;
  archive.OpenBytes(Shared(WriteZip(kEntries)));
  EXPECT_EQ(NamesOf(archive), (std::vector<std::string>{"geometry/van.pkg", "geometry/van_body.mtx",
                                                        "texture/body.tex"}));
  // Method 0 is stored in the zip format.
  EXPECT_EQ(archive.FileHeaders()[1].CompressionMethod, 0);
  EXPECT_EQ(archive.FileHeaders()[2].UncompressedSize, 300u);
}

TEST(Directory, FindsTheEndRecordBeforeAnArchiveComment) {
  TMyZIP archive;
  // The comment puts 2002 bytes behind the end record, so a search of just the last few bytes
  // misses it. Its final "PK" is how zip signatures begin, and must not be taken for one.
  archive.OpenBytes(Shared(WriteZip(kEntries, std::string(2000, 'c') + "PK")));
  EXPECT_EQ(archive.FileHeaders().size(), 3u);
}

// The zip tool writes data descriptors when it streams to standard output.
struct ZipToolCase {
  const char* label;
  const char* arguments;
  // GoogleTest prints a parameter through this operator, so a failure shows the label.
  friend std::ostream& operator<<(std::ostream& out, const ZipToolCase& c) { return out << c.label; }
};

class ZipToolArchives : public testing::TestWithParam<ZipToolCase> {};

TEST_P(ZipToolArchives, AreReadAndExtracted) {
  TempDir dir;
  // The folder and file are written in capitals, while the expected listing and the first lookup
  // below use small letters.
  WriteTextFile(dir.Path() / "GEOMETRY" / "VAN.PKG", "geometry data geometry data geometry data");
  WriteTextFile(dir.Path() / "texture" / "body.tga", std::string(500, 'x'));
  ASSERT_EQ(RunZipTool(dir.Path(), GetParam().arguments), 0);

  TMyZIP archive;
  archive.Open(dir.File("out.ar"));
  EXPECT_EQ(NamesOf(archive), (std::vector<std::string>{"geometry/van.pkg", "texture/body.tga"}));

  const SubArchive sub = BuildSubArchive(archive, {"*"});
  EXPECT_EQ(TextOf(*ExtractNamedEntry(sub, "geometry/van.pkg")),
            "geometry data geometry data geometry data");
  EXPECT_EQ(ExtractNamedEntry(sub, "TEXTURE/BODY.TGA")->Size(), 500u);
}

// -0 stores, -9 compresses hardest and -D leaves out entries for directories. A lone - sends the
// archive down the pipe, where zip cannot go back to fill in sizes. -z reads the comment from
// standard input, here empty. Labels become test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Variants, ZipToolArchives,
    testing::Values(ZipToolCase{"stored", "-0 -D out.ar GEOMETRY/VAN.PKG texture/body.tga"},
                    ZipToolCase{"deflated", "-9 -D out.ar GEOMETRY/VAN.PKG texture/body.tga"},
                    ZipToolCase{"descriptors", "-D - GEOMETRY/VAN.PKG texture/body.tga | cat > out.ar"},
                    ZipToolCase{"comment",
                                "-D -z out.ar GEOMETRY/VAN.PKG texture/body.tga < /dev/null"}),
    [](const testing::TestParamInfo<ZipToolCase>& info) { return std::string(info.param.label); });

TEST(Directory, ReopeningDiscardsTheEarlierDirectory) {
  TMyZIP archive;
  archive.OpenBytes(Shared(WriteZip(kEntries)));
  archive.OpenBytes(Shared(WriteZip({{"one.txt", BytesOf("1"), true}})));
  EXPECT_EQ(NamesOf(archive), std::vector<std::string>{"one.txt"});
}

TEST(Directory, AMissingFileRaisesAnOpenError) {
  TMyZIP archive;
  EXPECT_THROW(archive.Open("/nonexistent/karvelo.ar"), FileOpenError);
}

TEST(Refusal, OnlyAnUpperCaseDaveMagicIsRefused) {
  TempDir dir;
  // Only the first four bytes change between the files; the directory at the end stays intact, so
  // the magic alone decides.
  std::vector<uint8_t> bytes = WriteZip(kEntries);
  bytes[0] = 'D', bytes[1] = 'A', bytes[2] = 'V', bytes[3] = 'E';
  WriteBytesFile(dir.File("dave.ar"), bytes);
  bytes[0] = 'd', bytes[1] = 'a', bytes[2] = 'v', bytes[3] = 'e';
  WriteBytesFile(dir.File("lower.ar"), bytes);
  // Three bytes, one fewer than the magic: the comparison must cope with a file shorter than what
  // it looks for.
  WriteBytesFile(dir.File("short.ar"), BytesOf("DAV"));

  const auto refused = [&](const char* name) {
    TMyZIP archive;
    archive.Open(dir.File(name));
    return IsRefusedArchive(archive);
  };
  EXPECT_TRUE(refused("dave.ar"));
  EXPECT_FALSE(refused("lower.ar"));
  EXPECT_FALSE(refused("short.ar"));
}

}  // namespace
