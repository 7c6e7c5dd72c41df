// Archives that claim more than they hold: memory follows the bytes that are
// there, not the sizes and records the directory states.
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "PythonZip.h"
#include "ZipClaims.h"
#include "allocation_budget.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Bzip2 has no ratio that would bound the claim, so only its output can.
Bytes Bzip2Zip(const Bytes& zip) {
  TempDir dir;
  WriteBytesFile(dir.File("a.zip"), zip);
  EXPECT_TRUE(RepackWithZipfile(dir.File("a.zip"), dir.File("b.zip"), "ZIP_BZIP2"));
  return ReadBytesFile(dir.File("b.zip"));
}

TEST(ArchiveBudget, AnEntryClaimingMoreThanItHoldsCostsWhatItHolds) {
  const Bytes stored = WriteZip({{"a.mtx", Bytes(100, 7), false}});
  const Bytes deflated = WriteZip({{"a.mtx", Bytes(100, 7), true}});
  for (const Bytes& written : {stored, deflated, Bzip2Zip(stored)}) {
    const Bytes zip = ClaimingSize(written, 200u << 20);
    TMyZIP archive;
    archive.OpenBytes(Shared(zip));
    const SubArchive subArchive = BuildSubArchive(archive, {"*"});
    const SubArchiveReader reader(subArchive);
    AllocationBudget budget(1 << 20);
    const uint16_t method = archive.FileHeaders()[0].CompressionMethod;
    EXPECT_EQ(ExtractNamedEntry(subArchive, "a.mtx")->Size(), 0u) << method;
    EXPECT_EQ(reader.ExtractNamedEntry("a.mtx")->Size(), 0u) << method;
  }
}

TEST(ArchiveBudget, RecordsSharingOneEntryAreNotSelectedBeyondTheArchiveSize) {
  const Bytes zip =
      RepeatingRecord(WriteZip({{"geometry/van_body.mtx", Bytes(64 * 1024, 7), false}}), 2000);
  TMyZIP archive;
  archive.OpenBytes(Shared(zip));
  ASSERT_EQ(archive.FileHeaders().size(), 2000u);

  AllocationBudget budget(8 * zip.size());
  const SubArchive transforms = CollectMtxEntries(archive);
  EXPECT_LE(transforms.Entries().size() * 64 * 1024, zip.size())
      << "the entries selected together take no more than the file";
  EXPECT_EQ(ExtractMtxEntry(transforms, "van_body.mtx")->Size(), 64u * 1024);
}

}  // namespace
