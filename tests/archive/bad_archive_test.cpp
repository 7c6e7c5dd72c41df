// Archives are untrusted: damaged ones must never crash, read outside the
// file, or yield a damaged entry.

#include <gtest/gtest.h>

#include <random>

#include "ArchiveFixtures.h"
#include "archive/ZipRecords.h"

namespace {

// The lengths are part of the tests: 17 bytes stored as they are, and 3000 equal letters that
// deflate to far fewer bytes.
const std::string kStoredText = "stored entry text";
const std::string kDeflatedText(3000, 'd');

// The order matters to the tests below: occurrence 0 of a header signature belongs to the stored
// entry and occurrence 1 to the deflated one. Both names are 16 characters long, which the offsets
// into the data rely on.
std::vector<uint8_t> GoodArchive() {
  return WriteZip({{"geometry/van.pkg", BytesOf(kStoredText), false},
                   {"texture/body.tex", BytesOf(kDeflatedText), true}});
}

// The count drops only on a match, because && stops at a differing signature. With occurrence 1
// the first match lowers it to 0 and the second one returns. Callers add field offsets to the
// result directly, so the signature has to be present.
size_t Find(const std::vector<uint8_t>& bytes, uint32_t signature, int occurrence = 0) {
  for (size_t i = 0; i + 4 <= bytes.size(); ++i)
    if (Get32(&bytes[i]) == signature && occurrence-- == 0) return i;
  return std::string::npos;
}

// Opens the bytes, builds a sub-archive of everything and extracts every
// entry; returns the names whose extraction gave data.
std::vector<std::string> ExtractAll(const std::vector<uint8_t>& bytes) {
  TMyZIP archive;
  archive.OpenBytes(Shared(bytes));
  const SubArchive sub = BuildSubArchive(archive, {"*"});
  std::vector<std::string> extracted;
  for (const TZipFileHeader& header : archive.FileHeaders())
    if (ExtractFirstNamed(sub, header.FileName)) extracted.push_back(header.FileName);
  return extracted;
}

TEST(BadArchive, EveryTruncationEndsTheDirectoryWhereTheDataStops) {
  const std::vector<uint8_t> good = GoodArchive();
  for (size_t length = 0; length < good.size(); ++length) {
    // Lengths run from an empty file to one byte short of the whole.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
    TMyZIP archive;
    archive.OpenBytes(Shared(cut));
    EXPECT_LE(archive.FileHeaders().size(), 2u);
    // The names are dropped: what counts here is that extraction from a cut archive comes to an
    // end.
    ExtractAll(cut);
  }
}

TEST(BadArchive, DirectoryPointersOutsideTheFileGiveNoEntries) {
  const std::vector<uint8_t> good = GoodArchive();
  const size_t end = Find(good, kEndRecordSignature);
  // In the end record, offset 16 holds where the directory starts and offset 12 its size. A start
  // outside the file leaves nothing to list, while both entries can still be found from a good
  // start.
  for (const size_t field : {size_t{16}, size_t{12}}) {
    std::vector<uint8_t> bad = good;
    Put32(&bad[end + field], 0xFFFFFF00u);
    TMyZIP archive;
    archive.OpenBytes(Shared(bad));
    if (field == 16) EXPECT_TRUE(archive.FileHeaders().empty());
    else EXPECT_EQ(archive.FileHeaders().size(), 2u);  // a directory size that is too large is clipped
  }
}

TEST(BadArchive, ANameLengthThatDoesNotFitEndsTheDirectory) {
  std::vector<uint8_t> bad = GoodArchive();
  // Offset 28 of a central header is the name length. 65535 runs past the file, so the second
  // entry is dropped and the first, already read, stays.
  Put16(&bad[Find(bad, kCentralHeaderSignature, 1) + 28], 0xFFFF);
  TMyZIP archive;
  archive.OpenBytes(Shared(bad));
  EXPECT_EQ(NamesOf(archive), std::vector<std::string>{"geometry/van.pkg"});
}

TEST(BadArchive, AnEntryWhoseDataRunsPastTheEndIsNotCopied) {
  std::vector<uint8_t> bad = GoodArchive();
  Put32(&bad[Find(bad, kCentralHeaderSignature, 1) + 20], 0x7FFFFFFF);  // compressed size
  EXPECT_EQ(ExtractAll(bad), std::vector<std::string>{"geometry/van.pkg"});
}

TEST(BadArchive, DamagedDataIsNeverExtracted) {
  const std::vector<uint8_t> good = GoodArchive();
  ASSERT_EQ(ExtractAll(good).size(), 2u);

  std::vector<uint8_t> badCrc = good;
  // The data starts after the 30-byte local header and the 16-byte name. Flipping the lowest bit
  // turns 's' into 'r' and keeps the length, so only the checksum can tell.
  badCrc[Find(badCrc, kLocalHeaderSignature) + 30 + 16] ^= 0x01;  // first byte of stored text
  EXPECT_EQ(ExtractAll(badCrc), std::vector<std::string>{"texture/body.tex"});

  std::vector<uint8_t> badDeflate = good;
  const size_t second = Find(badDeflate, kLocalHeaderSignature, 1);
  // The low three bits of 0xFF announce a last block of type 3, which deflate reserves, so
  // decoding fails at the start.
  for (size_t i = 0; i < 6; ++i) badDeflate[second + 30 + 16 + i] = 0xFF;
  EXPECT_EQ(ExtractAll(badDeflate), std::vector<std::string>{"geometry/van.pkg"});
}

TEST(BadArchive, AnEntryDeclaredLargerThanTheLimitIsNotExtracted) {
  std::vector<uint8_t> bad = GoodArchive();
  const uint32_t huge = static_cast<uint32_t>(LoadLimits{}.MaxEntrySize + 1);
  // The uncompressed size is at offset 24 in the central header and 22 in the local one. Both are
  // changed so that the two records still agree.
  Put32(&bad[Find(bad, kCentralHeaderSignature, 1) + 24], huge);
  Put32(&bad[Find(bad, kLocalHeaderSignature, 1) + 22], huge);
  EXPECT_EQ(ExtractAll(bad), std::vector<std::string>{"geometry/van.pkg"});
}

TEST(BadArchive, ADeclaredSizeSmallerThanTheDataIsDamage) {
  std::vector<uint8_t> bad = GoodArchive();
  // The data still inflates to 3000 bytes, against 100 declared.
  Put32(&bad[Find(bad, kCentralHeaderSignature, 1) + 24], 100);
  Put32(&bad[Find(bad, kLocalHeaderSignature, 1) + 22], 100);
  EXPECT_EQ(ExtractAll(bad), std::vector<std::string>{"geometry/van.pkg"});
}

// Whatever the damage hits (a name, a size, a checksum, the data), every
// entry either comes out as one of the texts written or fails with its reason.
TEST(BadArchive, RandomByteDamageGivesWholeEntriesOrTheirReasons) {
  const std::vector<uint8_t> good = GoodArchive();
  // The fixed seed repeats the same damage on each run, so the round number in a failure message
  // is enough to find it again.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bad = good;
    // Hits may fall on the same byte or write the value already there, so a round can change fewer
    // than four bytes.
    for (int hits = 0; hits < 4; ++hits)
      bad[random() % bad.size()] = static_cast<uint8_t>(random());
    TMyZIP archive;
    archive.OpenBytes(Shared(bad));
    ASSERT_LE(archive.FileHeaders().size(), 2u) << "round " << round;
    size_t failed = 0;
    for (size_t index = 0; index < archive.FileHeaders().size(); ++index) {
      const StreamPtr entry = ExtractEntry(archive, index);
      if (!entry) {
        ++failed;
        continue;
      }
      const std::string text = TextOf(*entry);
      EXPECT_TRUE(text == kStoredText || text == kDeflatedText)
          << "round " << round << ": entry " << index << " came out damaged";
    }
    // Each entry is extracted once, so every failure must have left exactly one reason.
    EXPECT_EQ(archive.UnreadEntries().size(), failed) << "round " << round;
  }
}

}  // namespace
