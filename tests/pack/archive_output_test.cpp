// Archives the pack writes, read back by our own archive reader: every entry
// under its name, deflated, with its bytes whole.
#include <gtest/gtest.h>
#include <zip.h>

#include <map>

#include "archive/Zipviewer.h"
#include "core/TemporaryDirectory.h"
#include "core/Text.h"
#include "pack/ArchiveOutput.h"

namespace {

// Names come back in lower case, with the byte E9 untouched because it is not ASCII. Lower-casing
// makes the fourth name equal to the first, so three entries remain. As the dropped one is last,
// entry i of the archive still matches entry i of the input.
TEST(PackedArchive, ReadsBackEntryForEntry) {
  std::vector<uint8_t> large(100000);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i % 13);
  const std::vector<PackEntry> entries = {{"geometry/car.pkg", large},
                                          {"texture/pintura\xE9.tga", {1, 2, 3}},
                                          {"geometry/car_BODY.mtx", {}},
                                          {"GEOMETRY/CAR.PKG", {9}}};  // the same name: the first counts
  TMyZIP archive;
  ASSERT_TRUE(archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(PackedArchiveBytes(entries))));
  ASSERT_EQ(archive.FileHeaders().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(archive.FileHeaders()[i].FileName, AsciiLower(entries[i].Name));
    const StreamPtr read = archive.ReadEntry(i);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Bytes(), entries[i].Bytes) << entries[i].Name;
  }
  // Method 8 is deflate in the zip format. The bytes repeat every 13, so they must shrink well
  // below a quarter of their size.
  EXPECT_EQ(archive.FileHeaders()[0].CompressionMethod, 8);
  EXPECT_LT(archive.FileHeaders()[0].CompressedSize, large.size() / 4);
}

// How an entry is stored: method, CRC and its compressed bytes.
struct Stored {
  zip_uint16_t Method = 0;
  zip_uint32_t Crc = 0;
  std::vector<uint8_t> Bytes;
  bool operator==(const Stored&) const = default;
};

std::map<std::string, Stored> StoredEntries(const std::string& path) {
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
  EXPECT_TRUE(archive) << path;
  std::map<std::string, Stored> out;
  // EXPECT lets the function run on, so a failed open has to leave here before the null handle is
  // used.
  if (!archive) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    EXPECT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
    // The key copies the name, which belongs to the archive and is gone after zip_discard.
    Stored& entry = out[stat.name];
    entry.Method = stat.comp_method;
    entry.Crc = stat.crc;
    entry.Bytes.resize(stat.comp_size);
    // ZIP_FL_COMPRESSED hands out the bytes as they lie in the file, without inflating them. That
    // is why the buffer is sized by comp_size and not by the unpacked size.
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
    EXPECT_EQ(zip_fread(file, entry.Bytes.data(), entry.Bytes.size()), static_cast<zip_int64_t>(stat.comp_size));
    zip_fclose(file);
  }
  // The archive was opened for reading, so it is dropped without writing anything back.
  zip_discard(archive);
  return out;
}

// A base written stored, deflated fast and deflated hard: a copy that went
// through inflate and deflate again would change at least the first two.
TEST(PackedArchive, EntriesNotReplacedKeepHowTheBaseStoredThem) {
  const CTemporaryDirectory folder("karvelo-archive-output-");
  const std::string basePath = (folder.Path() / "base.ar").string(), outPath = (folder.Path() / "out.ar").string();
  std::vector<uint8_t> text(20000);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>("wheel body glass "[i % 17] + i % 7);
  zip_t* base = zip_open(basePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  ASSERT_TRUE(base);
  const std::pair<const char*, zip_int32_t> kinds[] = {
      {"geometry/car_BODY.mtx", ZIP_CM_STORE}, {"jpg/paint.jpg", ZIP_CM_DEFLATE}, {"geometry/car.pkg", ZIP_CM_DEFLATE}};
  zip_uint32_t level = 1;
  for (const auto& [name, method] : kinds) {
    // The final 0 leaves the buffer with the caller. libzip reads it when the archive is closed,
    // so text has to live until zip_close.
    zip_source_t* source = zip_source_buffer(base, text.data(), text.size(), 0);
    const zip_int64_t index = zip_file_add(base, name, source, 0);
    ASSERT_GE(index, 0);
    ASSERT_EQ(zip_set_file_compression(base, static_cast<zip_uint64_t>(index), method, level), 0);
    level = 9;
  }
  // The base reaches the disk here, and WritePackedArchive needs it complete.
  ASSERT_EQ(zip_close(base), 0);

  WritePackedArchive(outPath, {{"geometry/car.pkg", {1, 2, 3}}}, basePath);
  std::map<std::string, Stored> before = StoredEntries(basePath), after = StoredEntries(outPath);
  EXPECT_EQ(before["geometry/car_BODY.mtx"].Method, ZIP_CM_STORE);
  // A name missing from the output would come back from the map as an empty Stored and so fail the
  // comparison with the base's entry.
  for (const char* kept : {"geometry/car_BODY.mtx", "jpg/paint.jpg"}) EXPECT_EQ(before[kept], after[kept]) << kept;
  EXPECT_NE(before["geometry/car.pkg"], after["geometry/car.pkg"]);
}

}  // namespace
