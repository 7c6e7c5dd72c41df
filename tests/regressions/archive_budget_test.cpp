// Archives that claim more than they hold: memory follows the bytes that are
// there, not the sizes and records the directory states.
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "allocation_budget.h"
#include "archive/ZipRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;

size_t EndRecordOffset(const Bytes& zip) { return zip.size() - kEndRecordSize; }  // no comment

// The archive with its only entry's uncompressed size changed in both headers.
Bytes ClaimingSize(Bytes zip, uint32_t size) {
  Put32(&zip[22], size);
  Put32(&zip[Get32(&zip[EndRecordOffset(zip) + 16]) + 24], size);
  return zip;
}

// The archive with the directory record of its only entry repeated.
Bytes RepeatingRecord(const Bytes& zip, uint16_t times) {
  const size_t end = EndRecordOffset(zip);
  const uint32_t directoryOffset = Get32(&zip[end + 16]);
  const Bytes record(zip.begin() + directoryOffset, zip.begin() + static_cast<ptrdiff_t>(end));
  Bytes result(zip.begin(), zip.begin() + directoryOffset);
  for (uint16_t i = 0; i < times; ++i) result.insert(result.end(), record.begin(), record.end());
  Bytes endRecord(zip.begin() + static_cast<ptrdiff_t>(end), zip.end());
  Put16(&endRecord[8], times);
  Put16(&endRecord[10], times);
  Put32(&endRecord[12], static_cast<uint32_t>(record.size() * times));
  result.insert(result.end(), endRecord.begin(), endRecord.end());
  return result;
}

TEST(ArchiveBudget, AnEntryClaimingMoreThanItHoldsCostsWhatItHolds) {
  for (const bool deflate : {false, true}) {
    const Bytes zip = ClaimingSize(WriteZip({{"a.mtx", Bytes(100, 7), deflate}}), 200u << 20);
    TMyZIP archive;
    archive.OpenBytes(Shared(zip));
    const SubArchive subArchive = BuildSubArchive(archive, {"*"});
    const SubArchiveReader reader(subArchive);
    AllocationBudget budget(1 << 20);
    EXPECT_EQ(ExtractNamedEntry(subArchive, "a.mtx")->Size(), 0u) << deflate;
    EXPECT_EQ(reader.ExtractNamedEntry("a.mtx")->Size(), 0u) << deflate;
  }
}

TEST(ArchiveBudget, RecordsSharingOneEntryAreNotCopiedBeyondTheArchiveSize) {
  const Bytes zip =
      RepeatingRecord(WriteZip({{"geometry/van_body.mtx", Bytes(64 * 1024, 7), false}}), 2000);
  TMyZIP archive;
  archive.OpenBytes(Shared(zip));
  ASSERT_EQ(archive.FileHeaders().size(), 2000u);

  AllocationBudget budget(8 * zip.size());
  const SubArchive transforms = CollectMtxEntries(archive);
  CMemoryStream written;
  archive.Extract({"*.mtx"}, &written);
  EXPECT_LE(written.Size(), 2 * zip.size());
  EXPECT_EQ(ExtractMtxEntry(transforms, "van_body.mtx")->Size(), 64u * 1024);
}

}  // namespace
