// The damaged-entry rules, applied to one entry's record and data as they
// come out of the archive's bytes.
#include <gtest/gtest.h>

#include <functional>

#include "ArchiveFixtures.h"
#include "archive/InflateEntry.h"

namespace {

const std::string kText = "entry text, entry text, entry text, entry text";

struct Entry {
  TZipFileHeader header;
  std::vector<uint8_t> data;
};

Entry WrittenEntry(bool deflate, const std::string& text = kText) {
  TMyZIP archive;
  archive.OpenBytes(Shared(WriteZip({{"a.mtx", BytesOf(text), deflate}})));
  const std::span<const uint8_t> data = *archive.EntryData(0);
  return {archive.FileHeaders()[0], {data.begin(), data.end()}};
}

struct DamageCase {
  const char* label;
  bool deflate;
  std::function<void(Entry&)> damage;
  friend std::ostream& operator<<(std::ostream& out, const DamageCase& c) { return out << c.label; }
};

class Damage : public testing::TestWithParam<DamageCase> {};

TEST_P(Damage, GivesNothing) {
  Entry entry = WrittenEntry(GetParam().deflate);
  ASSERT_TRUE(InflateEntry(entry.header, entry.data));
  GetParam().damage(entry);
  EXPECT_FALSE(InflateEntry(entry.header, entry.data));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Damage,
    testing::Values(
        DamageCase{"StoredCrc", false, [](Entry& e) { e.header.Crc32 ^= 1; }},
        DamageCase{"DeflatedCrc", true, [](Entry& e) { e.header.Crc32 ^= 1; }},
        DamageCase{"StoredSizeLarger", false, [](Entry& e) { ++e.header.UncompressedSize; }},
        DamageCase{"StoredSizeSmaller", false, [](Entry& e) { --e.header.UncompressedSize; }},
        DamageCase{"DeflatedSizeLarger", true, [](Entry& e) { ++e.header.UncompressedSize; }},
        DamageCase{"DeflatedSizeSmaller", true, [](Entry& e) { --e.header.UncompressedSize; }},
        DamageCase{"DeflateData", true, [](Entry& e) { std::fill_n(e.data.begin(), 4, 0xFF); }},
        DamageCase{"DeflateCut", true, [](Entry& e) { e.data.pop_back(); }},
        DamageCase{"OtherMethod", false, [](Entry& e) { e.header.CompressionMethod = 12; }},
        DamageCase{"Encrypted", false, [](Entry& e) { e.header.Flags |= 1; }},
        DamageCase{
            "OverTheLimit", false,
            [](Entry& e) { e.header.UncompressedSize = static_cast<uint32_t>(kMaxEntrySize + 1); }},
        DamageCase{"MoreThanDeflateCanHold", true,
                   [](Entry& e) {
                     e.header.UncompressedSize = static_cast<uint32_t>(1033 * e.data.size());
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InflateEntry, StoredAndDeflatedEntriesComeOutWhole) {
  for (const bool deflate : {false, true}) {
    for (const std::string& text : {kText, std::string(100000, 'z'), std::string()}) {
      const Entry entry = WrittenEntry(deflate, text);
      const auto bytes = InflateEntry(entry.header, entry.data);
      ASSERT_TRUE(bytes) << deflate << " " << text.size();
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    }
  }
}

}  // namespace
