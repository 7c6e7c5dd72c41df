/*
 * Tests the TEX reader on hand-made payloads, on files from the TEX writer and on files cut at
 * each length. The header's type selects the layout: 1 and 14 go through a palette, 18 has four
 * bytes a pixel, and 0, 2 and 65535 have three. Once the header is complete, missing data never
 * makes reading fail in these tests; bytes that did not arrive read as 0xFF. Only a short header,
 * a missing file or a size over the limit gives nothing.
 */
#include <gtest/gtest.h>

#include "Pictures.h"
#include "TempDir.h"
#include "demo/ImageWriters.h"
#include "demo/ZipWriter.h"
#include "textures/Texreader.h"

namespace {
Bytes Concat(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Entry 5 is (0x10, 0x20, 0x30, 0x40); all others are zero.
Bytes PaletteWithEntry5() {
  Bytes palette(kTexPaletteSize, 0);
  // An entry has 4 bytes, so entry 5 starts at byte 20. Its values all differ, so a swapped
  // channel shows.
  std::copy_n(Bytes{0x10, 0x20, 0x30, 0x40}.begin(), 4, palette.begin() + 5 * 4);
  return palette;
}

constexpr uint8_t W = 0xFF;  // a byte the file did not deliver

// Payload is all that follows the header, so for types 1 and 14 it starts with the palette. Name
// becomes part of the test name, where GoogleTest accepts only letters, digits and underscores.
struct TexCase {
  std::string Name;
  uint16_t Width;
  uint16_t Height;
  uint16_t Type;
  Bytes Payload;
  Bytes Expected;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the case.
void PrintTo(const TexCase& c, std::ostream* os) { *os << c.Name; }

class ReadTexLayouts : public testing::TestWithParam<TexCase> {};

TEST_P(ReadTexLayouts, GivesRgbaInFileOrder) {
  const TexCase& c = GetParam();
  const auto image = ReadTex(WriteTexRaw(c.Width, c.Height, c.Type, c.Payload));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width, c.Width);
  EXPECT_EQ(image->Height, c.Height);
  EXPECT_EQ(image->Pixels, c.Expected);
}

// Palette entry 0x10, 0x20, 0x30, 0x40 is blue, green, red, alpha, so it comes out as 0x30, 0x20,
// 0x10, 0x40. In the three-byte case cut after 4 bytes, the second pixel gets red 4 and keeps 0xFF
// elsewhere. A missing index leaves a white pixel, not the colour of entry 0, and an incomplete
// palette leaves the whole picture white even where indices are expected.
INSTANTIATE_TEST_SUITE_P(
    , ReadTexLayouts,
    testing::Values(
        TexCase{"Type1EntryIsBlueGreenRedAlpha",
                2,
                1,
                1,
                Concat(PaletteWithEntry5(), {5, 5}),
                {0x30, 0x20, 0x10, 0x40, 0x30, 0x20, 0x10, 0x40}},
        TexCase{"Type1AlphaZeroIsKept",
                2,
                1,
                1,
                Concat(PaletteWithEntry5(), {5, 0}),
                {0x30, 0x20, 0x10, 0x40, 0, 0, 0, 0}},
        TexCase{"Type14TakesThePalettePath",
                2,
                1,
                14,
                Concat(PaletteWithEntry5(), {5, 5}),
                {0x30, 0x20, 0x10, 0x40, 0x30, 0x20, 0x10, 0x40}},
        TexCase{"Type18IsUnchanged", 1, 2, 18, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        TexCase{"Type2HasThreeBytesAndOpaqueAlpha",
                2,
                2,
                2,
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        TexCase{"Type0HasThreeBytes", 1, 1, 0, {1, 2, 3}, {1, 2, 3, 255}},
        TexCase{"Type65535HasThreeBytes", 1, 1, 65535, {1, 2, 3}, {1, 2, 3, 255}},
        TexCase{"BytesAfterThePixelsAreIgnored", 1, 1, 2, {1, 2, 3, 9, 9, 9}, {1, 2, 3, 255}},
        TexCase{
            "Type18EndingMidPixelLeavesWhite", 2, 1, 18, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, W, W, W}},
        TexCase{"ThreeByteEndingMidPixelLeavesWhite",
                2,
                1,
                2,
                {1, 2, 3, 4},
                {1, 2, 3, 255, 4, W, W, W}},
        TexCase{"NoPixelBytesLeaveWhite", 1, 1, 18, {}, {W, W, W, W}},
        TexCase{"MissingIndexBytesLeaveWhite",
                3,
                1,
                1,
                Concat(PaletteWithEntry5(), {5}),
                {0x30, 0x20, 0x10, 0x40, W, W, W, W, W, W, W, W}},
        TexCase{"PaletteEndingEarlyLeavesAllWhite", 1, 1, 14, Bytes(1000, 0), {W, W, W, W}},
        TexCase{"ZeroWidthIsEmpty", 0, 7, 18, {1, 2, 3, 4}, {}},
        TexCase{"ZeroHeightIsEmpty", 7, 0, 1, PaletteWithEntry5(), {}}),
    [](const testing::TestParamInfo<TexCase>& info) { return info.param.Name; });

TEST(ReadTex, HeaderBytes6To13HaveNoEffect) {
  // Values a reader looking at the wrong offset would take for a type or a size.
  const std::array<uint8_t, 8> unused = {18, 0, 1, 0, 14, 0, 0xFF, 0xFF};
  // Long enough for each type below: 2 x 2 pixels take 16 bytes at four a pixel, or 4 index bytes
  // after the palette.
  Bytes payload(kTexPaletteSize + 16);
  // Steps of 7 pass through all 256 byte values before repeating, so reading from a wrong offset
  // changes the pixels.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  for (const uint16_t type : {1, 14, 18, 2}) {
    const auto plain = ReadTex(WriteTexRaw(2, 2, type, payload));
    const auto noisy = ReadTex(WriteTexRaw(2, 2, type, payload, unused));
    ASSERT_TRUE(plain && noisy);
    EXPECT_EQ(noisy->Pixels, plain->Pixels) << "type " << type;
  }
}

TEST(ReadTex, ReadsWhatTheWriterWroteInEveryLayout) {
  // Its 15 pixels fit into a palette without loss, so types 1 and 14 can be compared exactly too.
  const CImage picture = DistinctPicture(5, 3);
  for (const uint16_t type : {1, 14, 18, 2, 0}) {
    const auto image = ReadTex(WriteTex(picture, type));
    ASSERT_TRUE(image) << "type " << type;
    // The three-byte types store no alpha, so it comes back as 255.
    const bool keepsAlpha = type == 1 || type == 14 || type == 18;
    EXPECT_EQ(image->Pixels, keepsAlpha ? picture.Pixels : WithOpaqueAlpha(picture).Pixels)
        << "type " << type;
  }
}

TEST(ReadTex, GivesNothingWithoutHeaderOrOverTheSizeLimit) {
  // Missing pixels would normally read as white, so the large cases fail for their size and not
  // for their short payload. 8192 x 8192 pixels at 4 decoded bytes are 256 MiB; one more row adds
  // 32768 bytes. The 13-byte file is one byte short of a header.
  const struct {
    const char* Name;
    Bytes File;
  } cases[] = {
      {"empty", {}},
      {"13 bytes", FirstBytes(WriteTexRaw(1, 1, 2, {}), 13)},
      {"65535 x 65535, 4 bytes a pixel", WriteTexRaw(65535, 65535, 18, {})},
      {"65535 x 65535, paletted", WriteTexRaw(65535, 65535, 1, PaletteWithEntry5())},
      {"one pixel row over the limit", WriteTexRaw(8192, 8193, 2, Bytes{1, 2, 3})},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadTex(c.File)) << c.Name;
}

// Every cut of a file decodes to a full-size image, or to nothing when the
// header is cut.
TEST(ReadTex, EveryTruncationIsSafe) {
  const CImage picture = DistinctPicture(3, 2);
  for (const uint16_t type : {1, 18, 2}) {
    const Bytes file = WriteTex(picture, type);
    // Runs from the empty file up to and including the whole one, so cuts inside the header, the
    // palette and a pixel are all covered.
    for (size_t length = 0; length <= file.size(); ++length) {
      const auto image = ReadTex(FirstBytes(file, length));
      if (length < kTexHeaderSize) {
        EXPECT_FALSE(image) << "type " << type << ", " << length << " bytes";
      } else {
        ASSERT_TRUE(image) << "type " << type << ", " << length << " bytes";
        // The size comes from the header alone: 3 * 2 * 4 = 24 bytes however much of the data is
        // left.
        EXPECT_EQ(image->Pixels.size(), picture.Pixels.size());
      }
    }
  }
}

TEST(ReadTex, FileGivesWhatMemoryGives) {
  TempDir dir;
  const Bytes file = WriteTex(DistinctPicture(4, 3), 1);
  WriteBytesFile(dir.File("body.tex"), file);
  const auto fromFile = ReadTex(dir.File("body.tex"));
  ASSERT_TRUE(fromFile);
  // The same name reads a path or bytes in memory; the two must agree.
  EXPECT_EQ(fromFile->Pixels, ReadTex(file)->Pixels);
  EXPECT_FALSE(ReadTex(dir.File("missing.tex")));
}
}  // namespace
