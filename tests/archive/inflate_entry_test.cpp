// The damaged-entry rules, applied to one entry's record and data as they
// come out of the archive's bytes.
#include <gtest/gtest.h>

#include <functional>

#include "ArchiveFixtures.h"
#include "PythonZip.h"
#include "archive/InflateEntry.h"

namespace {

const std::string kText = "entry text, entry text, entry text, entry text";

struct Entry {
  TZipFileHeader header;
  std::vector<uint8_t> data;
};

enum class Method { Stored, Deflated, Bzip2 };

// Bzip2 entries come from Python's zipfile.
Entry WrittenEntry(Method method, const std::string& text = kText) {
  TempDir dir;
  const std::string written = dir.File("a.zip"), repacked = dir.File("b.zip");
  WriteZipFile(written, {{"a.mtx", BytesOf(text), method == Method::Deflated}});
  if (method == Method::Bzip2) {
    EXPECT_TRUE(RepackWithZipfile(written, repacked, "ZIP_BZIP2"));
  }
  TMyZIP archive;
  archive.OpenBytes(Shared(ReadBytesFile(method == Method::Bzip2 ? repacked : written)));
  const std::span<const uint8_t> data = *archive.EntryData(0);
  return {archive.FileHeaders()[0], {data.begin(), data.end()}};
}

struct DamageCase {
  const char* label;
  Method method;
  std::function<void(Entry&)> damage;
  friend std::ostream& operator<<(std::ostream& out, const DamageCase& c) { return out << c.label; }
};

class Damage : public testing::TestWithParam<DamageCase> {};

TEST_P(Damage, GivesNothing) {
  Entry entry = WrittenEntry(GetParam().method);
  ASSERT_TRUE(InflateEntry(entry.header, entry.data));
  GetParam().damage(entry);
  EXPECT_FALSE(InflateEntry(entry.header, entry.data));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Damage,
    testing::Values(
        DamageCase{"StoredCrc", Method::Stored, [](Entry& e) { e.header.Crc32 ^= 1; }},
        DamageCase{"DeflatedCrc", Method::Deflated, [](Entry& e) { e.header.Crc32 ^= 1; }},
        DamageCase{"StoredSizeLarger", Method::Stored,
                   [](Entry& e) { ++e.header.UncompressedSize; }},
        DamageCase{"StoredSizeSmaller", Method::Stored,
                   [](Entry& e) { --e.header.UncompressedSize; }},
        DamageCase{"DeflatedSizeLarger", Method::Deflated,
                   [](Entry& e) { ++e.header.UncompressedSize; }},
        DamageCase{"DeflatedSizeSmaller", Method::Deflated,
                   [](Entry& e) { --e.header.UncompressedSize; }},
        DamageCase{"DeflateData", Method::Deflated,
                   [](Entry& e) { std::fill_n(e.data.begin(), 4, 0xFF); }},
        DamageCase{"DeflateCut", Method::Deflated, [](Entry& e) { e.data.pop_back(); }},
        DamageCase{"Bzip2Crc", Method::Bzip2, [](Entry& e) { e.header.Crc32 ^= 1; }},
        DamageCase{"Bzip2SizeLarger", Method::Bzip2, [](Entry& e) { ++e.header.UncompressedSize; }},
        DamageCase{"Bzip2SizeSmaller", Method::Bzip2,
                   [](Entry& e) { --e.header.UncompressedSize; }},
        DamageCase{"Bzip2Data", Method::Bzip2,
                   [](Entry& e) { std::fill_n(e.data.end() - 8, 4, 0xFF); }},
        DamageCase{"Bzip2Cut", Method::Bzip2, [](Entry& e) { e.data.pop_back(); }},
        DamageCase{"OtherMethod", Method::Stored,
                   [](Entry& e) { e.header.CompressionMethod = 14; }},
        DamageCase{"Encrypted", Method::Stored, [](Entry& e) { e.header.Flags |= 1; }},
        DamageCase{"OverTheLimit", Method::Stored,
                   [](Entry& e) {
                     e.header.UncompressedSize =
                         static_cast<uint32_t>(LoadLimits{}.MaxEntrySize + 1);
                   }},
        DamageCase{"MoreThanDeflateCanHold", Method::Deflated,
                   [](Entry& e) {
                     e.header.UncompressedSize = static_cast<uint32_t>(1033 * e.data.size());
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InflateEntry, StoredDeflatedAndBzip2EntriesComeOutWhole) {
  for (const Method method : {Method::Stored, Method::Deflated, Method::Bzip2}) {
    for (const std::string& text : {kText, std::string(100000, 'z'), std::string()}) {
      const Entry entry = WrittenEntry(method, text);
      const auto bytes = InflateEntry(entry.header, entry.data);
      ASSERT_TRUE(bytes) << static_cast<int>(method) << " " << text.size();
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    }
  }
}

}  // namespace
