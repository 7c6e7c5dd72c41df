// The rules for entries that cannot be read, applied to one entry's record and data as they
// come out of the archive's bytes.
#include <gtest/gtest.h>

#include <functional>

#include "ArchiveFixtures.h"
#include "PythonZip.h"
#include "archive/InflateEntry.h"

namespace {

// 46 characters that repeat themselves, so the compressing methods have something to shorten.
const std::string kText = "entry text, entry text, entry text, entry text";

// Holds its own copies of the record and of the still compressed data, so a test can damage either
// one without touching the other or an archive.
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
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // an Entry.
    EXPECT_TRUE(RepackWithZipfile(written, repacked, "ZIP_BZIP2"));
  }
  const std::vector<uint8_t> bytes = ReadBytesFile(method == Method::Bzip2 ? repacked : written);
  TMyZIP archive;
  archive.OpenBytes(Shared(bytes));
  const TZipFileHeader& header = archive.FileHeaders()[0];
  // The data follows the 30-byte local header, its name and its extra field.
  const uint8_t* local = bytes.data() + header.LocalHeaderOffset;
  // Both lengths are little-endian 16-bit numbers, at offsets 26 and 28. The name "a.mtx" gives 5,
  // so without an extra field the data starts 35 bytes after the header does. The lengths are
  // taken from the local header because its extra field may differ from the directory's.
  const auto start = static_cast<ptrdiff_t>(
      header.LocalHeaderOffset + 30 + (local[26] | local[27] << 8) + (local[28] | local[29] << 8));
  return {header,
          {bytes.begin() + start,
           bytes.begin() + start + static_cast<ptrdiff_t>(header.CompressedSize)}};
}

// One way to spoil a good entry: damage changes the record or the data in place, and fault is what
// reading must then report.
struct DamageCase {
  const char* label;
  Method method;
  EntryFault fault;
  std::function<void(Entry&)> damage;
  friend std::ostream& operator<<(std::ostream& out, const DamageCase& c) { return out << c.label; }
};

class Damage : public testing::TestWithParam<DamageCase> {};

TEST_P(Damage, GivesNothingButItsFault) {
  Entry entry = WrittenEntry(GetParam().method);
  // The entry must read well before it is damaged, so the fault found afterwards comes from the
  // damage alone.
  ASSERT_EQ(InflateEntry(entry.header, entry.data).Fault, EntryFault::None);
  GetParam().damage(entry);
  const InflatedEntry inflated = InflateEntry(entry.header, entry.data);
  EXPECT_EQ(inflated.Fault, GetParam().fault);
  EXPECT_TRUE(inflated.Bytes.empty());
}

// A check that keeps only the start finds every fault a whole read finds,
// having unpacked as much.
TEST_P(Damage, IsFoundAlikeByACheck) {
  Entry entry = WrittenEntry(GetParam().method);
  GetParam().damage(entry);
  const InflatedEntry read = InflateEntry(entry.header, entry.data);
  // Four bytes are asked for, yet a faulty entry must give none, even when its start could be
  // unpacked.
  const InflatedEntry checked = CheckEntry(entry.header, entry.data, 4);
  EXPECT_EQ(checked.Fault, read.Fault);
  EXPECT_EQ(checked.Produced, read.Produced);
  EXPECT_TRUE(checked.Bytes.empty());
}

// The cases change either what the record claims or the data, so each fault has one cause.
// OverTheLimit leaves the small data alone: the claimed size is enough to refuse it. Aes is
// reported as encrypted by its method, without the flag bit that the Encrypted case sets.
INSTANTIATE_TEST_SUITE_P(
    Entries, Damage,
    testing::Values(
        DamageCase{"StoredCrc", Method::Stored, EntryFault::BadChecksum, [](Entry& e) { e.header.Crc32 ^= 1; }},
        DamageCase{"DeflatedCrc", Method::Deflated, EntryFault::BadChecksum, [](Entry& e) { e.header.Crc32 ^= 1; }},
        DamageCase{"StoredSizeLarger", Method::Stored, EntryFault::WrongSize,
                   [](Entry& e) { ++e.header.UncompressedSize; }},
        DamageCase{"StoredSizeSmaller", Method::Stored, EntryFault::WrongSize,
                   [](Entry& e) { --e.header.UncompressedSize; }},
        DamageCase{"DeflatedSizeLarger", Method::Deflated, EntryFault::WrongSize,
                   [](Entry& e) { ++e.header.UncompressedSize; }},
        DamageCase{"DeflatedSizeSmaller", Method::Deflated, EntryFault::WrongSize,
                   [](Entry& e) { --e.header.UncompressedSize; }},
        DamageCase{"DeflateData", Method::Deflated, EntryFault::BadData,
                   [](Entry& e) { std::fill_n(e.data.begin(), 4, 0xFF); }},
        DamageCase{"DeflateCut", Method::Deflated, EntryFault::Truncated, [](Entry& e) { e.data.pop_back(); }},
        DamageCase{"Bzip2Crc", Method::Bzip2, EntryFault::BadChecksum, [](Entry& e) { e.header.Crc32 ^= 1; }},
        DamageCase{"Bzip2SizeLarger", Method::Bzip2, EntryFault::WrongSize, [](Entry& e) { ++e.header.UncompressedSize; }},
        DamageCase{"Bzip2SizeSmaller", Method::Bzip2, EntryFault::WrongSize,
                   [](Entry& e) { --e.header.UncompressedSize; }},
        DamageCase{"Bzip2Data", Method::Bzip2, EntryFault::BadData,
                   [](Entry& e) { std::fill_n(e.data.end() - 8, 4, 0xFF); }},
        DamageCase{"Bzip2Cut", Method::Bzip2, EntryFault::Truncated, [](Entry& e) { e.data.pop_back(); }},
        DamageCase{"OtherMethod", Method::Stored, EntryFault::UnsupportedMethod,
                   [](Entry& e) { e.header.CompressionMethod = 14; }},
        DamageCase{"Encrypted", Method::Stored, EntryFault::Encrypted, [](Entry& e) { e.header.Flags |= 1; }},
        DamageCase{"Aes", Method::Stored, EntryFault::Encrypted,
                   [](Entry& e) { e.header.CompressionMethod = kMethodAes; }},
        DamageCase{
            "OverTheLimit", Method::Stored, EntryFault::TooLarge,
            [](Entry& e) { e.header.UncompressedSize = static_cast<uint32_t>(LoadLimits{}.MaxEntrySize + 1); }},
        DamageCase{"MoreThanDeflateCanHold", Method::Deflated, EntryFault::ImpossibleSize,
                   [](Entry& e) {
                     // Deflate's best is 258 bytes from a two-bit match, or 1032 for each byte of
                     // data. A claim of 1033 is thus beyond reach: 20 bytes could give 20640 at
                     // most, and 20660 is declared.
                     e.header.UncompressedSize = static_cast<uint32_t>(1033 * e.data.size());
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

// Digits that deflate to about half: inflated at once, where zeros that
// deflate a thousandfold go through the streaming decoder.
std::string Digits(size_t count) {
  std::string digits;
  uint32_t state = 1;
  for (size_t i = 0; i < count; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so the digits are the same on every run.
    state = state * 1103515245u + 12345u;
    // The digit comes from the upper bits, since the low bits of such a generator repeat quickly.
    // The first state is 1103527590, which shifted by 16 is 16838 and gives '8'.
    digits += static_cast<char>('0' + (state >> 16) % 10);
  }
  return digits;
}

TEST(InflateEntry, StoredDeflatedAndBzip2EntriesComeOutWhole) {
  for (const Method method : {Method::Stored, Method::Deflated, Method::Bzip2}) {
    // The empty text is included because an entry without bytes is whole, not a fault.
    for (const std::string& text : {kText, std::string(100000, 'z'), Digits(300000), std::string()}) {
      const Entry entry = WrittenEntry(method, text);
      const InflatedEntry inflated = InflateEntry(entry.header, entry.data);
      ASSERT_EQ(inflated.Fault, EntryFault::None) << static_cast<int>(method) << " " << text.size();
      EXPECT_EQ(std::string(inflated.Bytes.begin(), inflated.Bytes.end()), text);
    }
  }
}

// A reader that needs the start of an entry gets just that, unchecked,
// however much the entry holds.
TEST(InflateEntry, APrefixIsInflatedAlone) {
  const std::string text = "0123456789" + std::string(1000000, 'z');
  for (const Method method : {Method::Stored, Method::Deflated, Method::Bzip2}) {
    Entry entry = WrittenEntry(method, text);
    // The recorded checksum is made wrong on purpose: a prefix read must still report no fault,
    // which shows that it does not compare it.
    entry.header.Crc32 ^= 1;
    const InflatedEntry inflated = InflateEntry(entry.header, entry.data, 10);
    ASSERT_EQ(inflated.Fault, EntryFault::None) << static_cast<int>(method);
    EXPECT_EQ(std::string(inflated.Bytes.begin(), inflated.Bytes.end()), "0123456789");
    // Ten of 1000010 bytes: unpacking has to stop there, not unpack everything and trim the
    // result.
    EXPECT_LE(inflated.Produced, 10u);
  }
}

// A check reads the whole entry, its checksum too, and keeps its start.
TEST(CheckEntry, KeepsTheStartOfAnEntryCheckedWhole) {
  const std::string text = "0123456789" + std::string(1000000, 'z');
  for (const Method method : {Method::Stored, Method::Deflated, Method::Bzip2}) {
    const Entry entry = WrittenEntry(method, text);
    // The same 10 is only how much to keep here; unlike the prefix read above, the checksum is
    // left right, as it will be compared.
    const InflatedEntry checked = CheckEntry(entry.header, entry.data, 10);
    ASSERT_EQ(checked.Fault, EntryFault::None) << static_cast<int>(method);
    EXPECT_EQ(std::string(checked.Bytes.begin(), checked.Bytes.end()), "0123456789");
    // Produced counts all 1000010 bytes unpacked, although Bytes holds ten of them.
    EXPECT_EQ(checked.Produced, text.size());
  }
}

}  // namespace
