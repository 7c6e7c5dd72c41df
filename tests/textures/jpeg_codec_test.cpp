/*
 * Tests the JPEG codec in both directions: decoding files from a separate writer, encoding pixel
 * views, and a round trip through a file on disk. Lossy results are compared within kTolerance,
 * using a smooth picture that keeps the error small. Bad input is made by patching or cutting a
 * valid file at markers found by FindJpegMarker.
 */
#include <gtest/gtest.h>

#include "Pictures.h"
#include "TempDir.h"
#include "demo/ImageWriters.h"
#include "demo/ZipWriter.h"
#include "textures/JpegCodec.h"

namespace {
// Quality 100 with libjpeg's default chroma subsampling on a smooth picture.
constexpr int kTolerance = 6;

// A baseline frame header claiming another size.
Bytes WithFrameSize(Bytes jpeg, uint16_t width, uint16_t height) {
  // After the 2-byte marker come a 2-byte length and a precision byte, so the height is at 5 and
  // the width at 7, high byte first: 65000 is stored as 0xFD, 0xE8. Without such a marker, at()
  // throws.
  const size_t frame = FindJpegMarker(jpeg, 0xC0);
  jpeg.at(frame + 5) = static_cast<uint8_t>(height >> 8);
  jpeg.at(frame + 6) = static_cast<uint8_t>(height);
  jpeg.at(frame + 7) = static_cast<uint8_t>(width >> 8);
  jpeg.at(frame + 8) = static_cast<uint8_t>(width);
  return jpeg;
}

TEST(DecodeJpeg, ColourPicturesComeOutUprightAndOpaque) {
  // Sizes that are and are not multiples of the 8 and 16 pixel blocks.
  for (const auto& [width, height] : {std::pair{1u, 1u}, {17u, 9u}, {64u, 48u}}) {
    const CImage picture = GradientPicture(width, height);
    const auto image = DecodeJpeg(WriteJpeg(picture, 100));
    ASSERT_TRUE(image) << width << "x" << height;
    EXPECT_EQ(image->Width, width);
    EXPECT_EQ(image->Height, height);
    // A flipped 17 x 9 picture would be off by 24 in green at its edge rows, well beyond the
    // tolerance.
    EXPECT_LE(MaxColourDifference(*image, picture), kTolerance) << width << "x" << height;
    EXPECT_TRUE(AllOpaque(*image));
  }
}

TEST(DecodeJpeg, GivesNothingForDataLibjpegRejects) {
  const Bytes valid = WriteJpeg(GradientPicture(16, 16), 90);
  const struct {
    const char* Name;
    Bytes Data;
  } cases[] = {
      {"empty", {}},
      {"not a JPEG", BytesOf("GIF89a and then some")},
      {"start marker only", {0xFF, 0xD8}},
      {"cut inside the headers", FirstBytes(valid, 30)},
      {"frame of height 0", WithFrameSize(valid, 16, 0)},
      {"65000 x 65000, over the size limit", WithFrameSize(valid, 65000, 65000)},
  };
  // The patched 65000 x 65000 frame would need 16.9 billion bytes decoded, though the file itself
  // is small.
  for (const auto& c : cases) EXPECT_FALSE(DecodeJpeg(c.Data)) << c.Name;
}

TEST(DecodeJpeg, DataCutAfterTheHeadersStillDecodes) {
  const Bytes valid = WriteJpeg(GradientPicture(32, 32), 90);
  // Keeps 40 bytes from the start-of-scan marker on, so the headers are whole but most of the scan
  // is missing. The image must still have its full 4096 bytes.
  const auto image = DecodeJpeg(FirstBytes(valid, FindJpegMarker(valid, 0xDA) + 40));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width, 32u);
  EXPECT_EQ(image->Pixels.size(), 32u * 32 * 4);
}

TEST(EncodeJpeg, QualityHundredWritesUnitQuantisers) {
  Bytes jpeg;
  ASSERT_FALSE(EncodeJpeg(ViewOf(GradientPicture(8, 8)), 100, jpeg));
  // The 64 entries follow the marker, a 2-byte length and one byte of precision and table number,
  // hence the 5. If the marker is absent, the offset is the file size and the next assertion fails
  // before any entry is read.
  const size_t table = FindJpegMarker(jpeg, 0xDB);
  ASSERT_LT(table + 5 + 64, jpeg.size());
  for (size_t i = 0; i < 64; ++i) EXPECT_EQ(jpeg[table + 5 + i], 1) << "entry " << i;
}

TEST(EncodeJpeg, RefusesPicturesItCannotEncode) {
  const Bytes shortPixels(5);
  const struct {
    const char* Name;
    CPixelView Pixels;
  } cases[] = {
      {"empty picture", {{}, 0, 0, 3}},
      {"pixels shorter than the size", {shortPixels, 2, 1, 3}},
      {"two bytes a pixel", {shortPixels, 1, 1, 2}},
  };
  for (const auto& c : cases) {
    // Filled beforehand to show that a failed encode empties the output. The 5 bytes fall one
    // short of a 2 x 1 picture with three channels, but are enough for the two-channel case, which
    // must fail for its channel count.
    Bytes out = {1, 2, 3};
    const auto error = EncodeJpeg(c.Pixels, 100, out);
    ASSERT_TRUE(error) << c.Name;
    EXPECT_FALSE(error->empty()) << c.Name;
    EXPECT_TRUE(out.empty()) << c.Name;
  }
}

TEST(WriteJpegFile, RoundTripsFromThreeAndFourBytePixels) {
  TempDir dir;
  const CImage picture = GradientPicture(40, 30);
  Bytes rgb;
  for (size_t i = 0; i < picture.Pixels.size(); ++i)
    if (i % 4 != 3) rgb.push_back(picture.Pixels[i]);
  const CPixelView views[] = {{rgb, 40, 30, 3}, ViewOf(picture)};
  for (const CPixelView& view : views) {
    // Both passes use the same name, so the second also writes over an existing file.
    const std::string path = dir.File("shot.jpg");
    ASSERT_FALSE(WriteJpegFile(path, view, 100));
    const auto image = DecodeJpegFile(path);
    ASSERT_TRUE(image) << view.Channels << " channels";
    EXPECT_LE(MaxColourDifference(*image, picture), kTolerance) << view.Channels << " channels";
  }
  EXPECT_FALSE(DecodeJpegFile(dir.File("missing.jpg")));
}

}  // namespace
