/*
 * Tests the TGA reader with small files put together from a header and a body, with files from the
 * TGA writer, and with files cut at each length. Results are RGBA with the top row first, while
 * the file's first row is the bottom one and its pixels are blue, green, red. Refusals carry a
 * reason, and the tests compare its text as well as the failure. As long as the header is whole, a
 * body that ends early still gives a full-size picture with 255 for the missing bytes.
 */
#include <gtest/gtest.h>

#include "Pictures.h"
#include "TempDir.h"
#include "demo/ImageWriters.h"
#include "demo/ZipWriter.h"
#include "textures/TgaReader.h"

namespace {
Bytes Tga(const CTgaHeader& header, const Bytes& body) {
  Bytes file = WriteTgaHeader(header);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// Type 2 is uncompressed true colour and 10 its run-length form. Fields not set here keep the
// defaults of CTgaHeader; the With functions below change a copy, so they can wrap this call.
CTgaHeader Header(uint8_t imageType, uint16_t width, uint16_t height, uint8_t bits = 24) {
  CTgaHeader header;
  header.ImageType = imageType;
  header.Width = width;
  header.Height = height;
  header.Bits = bits;
  return header;
}

CTgaHeader WithDescriptor(CTgaHeader header, uint8_t descriptor) {
  header.Descriptor = descriptor;
  return header;
}

// Sets only the length; the body must then begin with that many identification bytes, or pixels
// would be skipped in their place.
CTgaHeader WithIdLength(CTgaHeader header, uint8_t length) {
  header.IdLength = length;
  return header;
}

CTgaHeader WithColourMap(CTgaHeader header) {
  header.ColourMapType = 1;
  return header;
}

// File pixels are blue, green, red; P1 to P4 decode to (1,2,3), (4,5,6), ...
const Bytes P1 = {3, 2, 1}, P2 = {6, 5, 4}, P3 = {9, 8, 7}, P4 = {12, 11, 10};
// What P1 to P4 become when decoded from 24 bits: red first, alpha 255.
const Bytes A = {1, 2, 3, 255}, B = {4, 5, 6, 255}, C = {7, 8, 9, 255}, D = {10, 11, 12, 255};
// A pixel of which no byte was in the file.
const Bytes White = {255, 255, 255, 255};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// File is a complete TGA file, header included. As with any parameterised test name, Name may hold
// only letters, digits and underscores.
struct TgaCase {
  std::string Name;
  Bytes File;
  uint32_t Width;
  uint32_t Height;
  Bytes Expected;  // RGBA, top row first
};

void PrintTo(const TgaCase& c, std::ostream* os) { *os << c.Name; }

class LoadTgaLayouts : public testing::TestWithParam<TgaCase> {};

TEST_P(LoadTgaLayouts, GivesRgbaTopRowFirst) {
  const TgaCase& c = GetParam();
  const Result<CImage> image = LoadTGA(c.File);
  // Shows the reader's reason when a case fails, and stops before the missing image is used.
  ASSERT_TRUE(image) << image.Reason();
  EXPECT_EQ(image->Width, c.Width);
  EXPECT_EQ(image->Height, c.Height);
  EXPECT_EQ(image->Pixels, c.Expected);
}

// A packet byte of 0x80 or more is a run, a lower one is raw, and the low seven bits are the count
// less one. So 0x82, P1, 0x00, P2 gives A A A B in file order; in a 2 x 2 picture the first two
// form the bottom row, hence A B above A A. 0x84 asks for five pixels where only two fit, and the
// rest are dropped. In the uncompressed case cut short, the lone 6 is the blue of the second
// pixel, giving 255, 255, 6, 255.
INSTANTIATE_TEST_SUITE_P(
    , LoadTgaLayouts,
    testing::Values(
        TgaCase{"FirstFileRowBecomesBottomRow", Tga(Header(2, 2, 2), Join({P1, P2, P3, P4})), 2, 2,
                Join({C, D, A, B})},
        TgaCase{"TopLeftDescriptorIsIgnored",
                Tga(WithDescriptor(Header(2, 2, 2), 0x20), Join({P1, P2, P3, P4})), 2, 2,
                Join({C, D, A, B})},
        TgaCase{"IdentificationFieldIsSkipped",
                Tga(WithIdLength(Header(2, 1, 1), 3), Join({{'a', 'b', 'c'}, P1})), 1, 1, A},
        TgaCase{
            "ThirtyTwoBitsKeepAlpha", Tga(Header(2, 1, 1, 32), {3, 2, 1, 77}), 1, 1, {1, 2, 3, 77}},
        TgaCase{"RunRunsAcrossTheRowEnd", Tga(Header(10, 2, 2), Join({{0x82}, P1, {0x00}, P2})), 2,
                2, Join({A, B, A, A})},
        TgaCase{"RawPacketRunsAcrossTheRowEnd",
                Tga(Header(10, 2, 2), Join({{0x02}, P1, P2, P3, {0x80}, P4})), 2, 2,
                Join({C, D, A, B})},
        TgaCase{"RunPastRowZeroIsCutOff", Tga(Header(10, 2, 1), Join({{0x84}, P1, {0x80}, P2})), 2,
                1, Join({A, A})},
        TgaCase{"RawPacketPastRowZeroIsCutOff", Tga(Header(10, 1, 1), Join({{0x02}, P1, P2, P3})),
                1, 1, A},
        TgaCase{"UncompressedEndingEarlyReads255", Tga(Header(2, 2, 1), Join({P1, {6}})), 2, 1,
                Join({A, {255, 255, 6, 255}})},
        TgaCase{"RunLengthWithoutBodyReads255", Tga(Header(10, 1, 2, 32), {}), 1, 2,
                Join({White, White})},
        TgaCase{"RawPacketEndingEarlyReads255", Tga(Header(10, 2, 1), Join({{0x01}, P1})), 2, 1,
                Join({A, White})},
        TgaCase{"ZeroWidthIsEmpty", Tga(Header(2, 0, 5), P1), 0, 5, {}}),
    [](const testing::TestParamInfo<TgaCase>& info) { return info.param.Name; });

TEST(LoadTGA, RefusesWhatItCannotShowAndSaysWhy) {
  // "Type before depth" has both a wrong type and a wrong depth and must report the type, which
  // fixes the order of the two checks. The oversized files have no body; that alone would not stop
  // them, so their size must be what is refused. The 17-byte file lacks the last byte of the
  // 18-byte header.
  const struct {
    const char* Name;
    Bytes File;
    std::string Reason;
  } cases[] = {
      {"colour-mapped", Tga(Header(1, 1, 1, 8), {0}), kTgaNotTrueColour},
      {"grayscale", Tga(Header(3, 1, 1, 8), {0}), kTgaNotTrueColour},
      {"run-length colour-mapped", Tga(Header(9, 1, 1, 8), {0}), kTgaNotTrueColour},
      {"no image data", Tga(Header(0, 1, 1), P1), kTgaNotTrueColour},
      {"type before depth", Tga(Header(1, 1, 1, 16), {0, 0}), kTgaNotTrueColour},
      {"16 bits", Tga(Header(2, 1, 1, 16), {0, 0}), kTgaUnsupportedPixels},
      {"15 bits", Tga(Header(2, 1, 1, 15), {0, 0}), kTgaUnsupportedPixels},
      {"8 bits", Tga(Header(2, 1, 1, 8), {0}), kTgaUnsupportedPixels},
      {"run-length 16 bits", Tga(Header(10, 1, 1, 16), {0x80, 0, 0}), kTgaUnsupportedPixels},
      {"true colour with a colour map", Tga(WithColourMap(Header(2, 1, 1)), P1),
       kTgaUnsupportedPixels},
      {"empty", {}, kTgaUnreadable},
      {"17 bytes", FirstBytes(WriteTgaHeader(Header(2, 1, 1)), 17), kTgaUnreadable},
      {"65535 x 65535", Tga(Header(2, 65535, 65535, 32), {}), kTgaTooLarge},
      {"one pixel row over the limit", Tga(Header(10, 8192, 8193, 32), {}), kTgaTooLarge},
  };
  for (const auto& c : cases) {
    const Result<CImage> image = LoadTGA(c.File);
    ASSERT_FALSE(image) << c.Name;
    EXPECT_EQ(image.Reason(), c.Reason) << c.Name;
  }
}

// Runs and raw stretches that cross row ends, and more than 128 pixels of
// each so that packets are split.
std::vector<CImage> PacketPictures() {
  CImage crossing{4, 3, {}};
  // File order, bottom row first: P Q R R | R R S T | T T T T
  const Bytes p = {1, 1, 1, 255}, q = {2, 2, 2, 255}, r = {3, 3, 3, 255}, s = {4, 4, 4, 128},
              t = {5, 5, 5, 255};
  // Rows are turned round against the file order above, so T T T T comes first. S has alpha 128,
  // which shows whether alpha survives at 32 bits and becomes 255 at 24.
  crossing.Pixels = Join({t, t, t, t, r, r, s, t, p, q, r, r});
  // 200 equal pixels; a packet holds at most 128, so they need at least two runs. The 200 pixels
  // of the distinct picture do the same for raw packets.
  CImage solid{50, 4, Bytes(50 * 4 * 4, 90)};
  return {crossing, solid, DistinctPicture(50, 4)};
}

TEST(LoadTGA, ReadsWhatTheWriterWrote) {
  // The last option adds an identification field of 7 bytes, which the reader must skip to find
  // the first packet.
  const TgaOptions options[] = {
      {24, false, ""}, {32, false, ""}, {24, true, ""}, {32, true, ""}, {32, true, "karvelo"}};
  for (const CImage& picture : PacketPictures())
    for (const TgaOptions& option : options) {
      const Result<CImage> image = LoadTGA(WriteTga(picture, option));
      ASSERT_TRUE(image) << image.Reason();
      // 24-bit files store no alpha, so their pictures are expected back fully opaque.
      const CImage expected = option.Bits == 32 ? picture : WithOpaqueAlpha(picture);
      EXPECT_EQ(image->Pixels, expected.Pixels)
          << picture.Width << "x" << picture.Height << ", " << int{option.Bits}
          << " bits, run-length " << option.RunLength;
    }
}

// Every cut of a file decodes to a full-size image, or fails when the header
// is cut.
TEST(LoadTGA, EveryTruncationIsSafe) {
  const CImage picture = PacketPictures().front();
  for (const bool runLength : {false, true}) {
    // The two identification bytes put the pixel data at offset 20, so the cuts at 18 and 19 bytes
    // end inside or before that field and must still give a picture.
    const Bytes file = WriteTga(picture, {32, runLength, "id"});
    for (size_t length = 0; length <= file.size(); ++length) {
      const Result<CImage> image = LoadTGA(FirstBytes(file, length));
      // 18 bytes is the size of the header; from there on each length must succeed, with or
      // without run-length packets.
      EXPECT_EQ(image.Ok(), length >= 18) << length << " bytes";
      if (image) {
        EXPECT_EQ(image->Pixels.size(), picture.Pixels.size());
      } else {
        EXPECT_EQ(image.Reason(), kTgaUnreadable) << length << " bytes";
      }
    }
  }
}

TEST(LoadTGA, FileGivesWhatMemoryGives) {
  TempDir dir;
  const Bytes file = WriteTga(DistinctPicture(3, 2), {32, true, ""});
  WriteBytesFile(dir.File("body.tga"), file);
  const Result<CImage> fromFile = LoadTGA(dir.File("body.tga"));
  const Result<CImage> fromMemory = LoadTGA(file);
  ASSERT_TRUE(fromFile);
  ASSERT_TRUE(fromMemory);
  EXPECT_EQ(fromFile->Pixels, fromMemory->Pixels);
  const Result<CImage> missing = LoadTGA(dir.File("missing.tga"));
  ASSERT_FALSE(missing);
  // A missing file gives the same reason as a header that is cut short, so callers cannot tell the
  // two apart by it.
  EXPECT_EQ(missing.Reason(), kTgaUnreadable);
}
}  // namespace
