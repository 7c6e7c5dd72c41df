/*
 * Follows entries from an archive into a SubArchive and out again as streams. Masks, a part of a
 * name or the .mtx collector choose what is taken in, and entries are then extracted by name. The
 * two lookups answer a missing name differently: from a SubArchive comes an empty stream, from
 * ExtractPkgEntry a null one.
 */
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"

namespace {

TMyZIP OpenArchive(const std::vector<ZipEntrySpec>& entries) {
  TMyZIP archive;
  archive.OpenBytes(Shared(WriteZip(entries)));
  return archive;
}

TEST(SubArchive, HoldsExactlyTheSelectedEntriesWithUnchangedData) {
  TMyZIP archive;
  archive.OpenBytes(Shared(WriteZip({{"geometry/van.pkg", BytesOf("van geometry"), true},
                                     {"geometry/van_body.mtx", BytesOf("body offsets"), false},
                                     {"texture/body.tex", BytesOf("texels"), true}})));
  const SubArchive sub = CollectMtxEntries(archive);

  EXPECT_EQ(NamesOf(sub), std::vector<std::string>{"geometry/van_body.mtx"});
  // The name is given without its folder and in another case, and still finds
  // geometry/van_body.mtx.
  EXPECT_EQ(TextOf(*ExtractMtxEntry(sub, "van_BODY.mtx")), "body offsets");
  EXPECT_EQ(ExtractMtxEntry(sub, "van_wheel.mtx")->Size(), 0u);
}

TEST(SubArchive, AnEmptyMaskListSelectsNothing) {
  const TMyZIP archive = OpenArchive({{"geometry/van.pkg", BytesOf("v"), true}});
  const SubArchive sub = BuildSubArchive(archive, {});
  EXPECT_TRUE(sub.Entries().empty());
  const StreamPtr entry = ExtractNamedEntry(sub, "geometry/van.pkg");
  // A stream must exist even for a name that was not selected; stopping here also guards the
  // dereference below.
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Size(), 0u);
}

TEST(SubArchive, DuplicateNamesAreBothCopiedAndTheFirstIsExtracted) {
  const TMyZIP archive = OpenArchive({{"tune/a.asnode", BytesOf("first"), true},
                                      {"tune/b.asnode", BytesOf("other"), true}});
  // libzip refuses to write two equal names, so rename the second in place.
  std::vector<uint8_t> bytes = WriteZip({{"tune/a.asnode", BytesOf("first"), true},
                                         {"tune/b.asnode", BytesOf("second"), true}});
  // The 13-byte name stands in both the local header and the directory, so the loop goes on after
  // a hit. Index 5 is the letter after "tune/", and changing it keeps every length and offset
  // valid.
  for (size_t i = 0; i + 13 <= bytes.size(); ++i)
    if (std::equal(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i) + 13,
                   "tune/b.asnode"))
      bytes[i + 5] = 'a';
  TMyZIP duplicates;
  duplicates.OpenBytes(Shared(bytes));
  ASSERT_EQ(NamesOf(duplicates), (std::vector<std::string>{"tune/a.asnode", "tune/a.asnode"}));

  const SubArchive sub = CollectEntriesContaining(duplicates, "TUNE/A.ASNODE");
  // Both duplicates are taken in, so it is the lookup by name that settles on the first.
  EXPECT_EQ(sub.Entries().size(), 2u);
  EXPECT_EQ(TextOf(*ExtractNamedEntry(sub, "tune/a.asnode")), "first");
}

TEST(ExtractPkgEntry, TakesTheNamedGeometryOrNothing) {
  const TMyZIP archive = OpenArchive({{"geometry/van_trailer.pkg", BytesOf("trailer"), true},
                                      {"other/van_trailer.pkg", BytesOf("elsewhere"), true}});
  const StreamPtr trailer = ExtractPkgEntry(archive, "GEOMETRY/VAN_TRAILER.PKG");
  ASSERT_TRUE(trailer);
  EXPECT_EQ(TextOf(*trailer), "trailer");
  // The stream is handed over at its start, ready to be read.
  EXPECT_EQ(trailer->Position(), 0u);
  EXPECT_FALSE(ExtractPkgEntry(archive, "geometry/car_trailer.pkg"));
  // This entry is in the archive, but outside geometry/, so it is not given.
  EXPECT_FALSE(ExtractPkgEntry(archive, "other/van_trailer.pkg"));
}

TEST(ExtractNamedEntry, NamesAreLiteralNotPatterns) {
  const TMyZIP archive = OpenArchive({{"geometry/van_body.mtx", BytesOf("offsets"), true}});
  const SubArchive sub = CollectMtxEntries(archive);
  // As a pattern this would fit van_body.mtx; the empty stream shows that the star was compared as
  // a character.
  EXPECT_EQ(ExtractMtxEntry(sub, "van_*.mtx")->Size(), 0u);
  EXPECT_EQ(TextOf(*ExtractMtxEntry(sub, "VAN_BODY.MTX")), "offsets");
}

}  // namespace
