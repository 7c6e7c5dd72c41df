/*
 * Compares the BMP encoder's output with a file written out by hand, then decodes its output again
 * for several widths and both pixel sizes. DecodeBmp24 works from the bytes alone, so a wrong row
 * order, channel order or row size shows as a pixel difference. The file tests build on this: what
 * WriteBmpFile leaves on disk must equal what EncodeBmp gives in memory. The encoders and writers
 * return an error that tests true on failure, which is why success is asserted with ASSERT_FALSE.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Pictures.h"
#include "TempDir.h"
#include "demo/ZipWriter.h"
#include "textures/BmpWriter.h"
#include "textures/JpegCodec.h"

namespace {
uint32_t Get32(const Bytes& bytes, size_t offset) {
  // Little-endian: 62, 0, 0, 0 gives 62. The last byte is widened to uint32_t first because a
  // value of 128 or more shifted by 24 does not fit an int. at() throws when the output is too
  // short.
  return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
         uint32_t{bytes.at(offset + 3)} << 24;
}

TEST(EncodeBmp, WritesHeadersAndBottomRowFirstWithPadding) {
  // 1 x 2, red above blue; a row is 3 bytes of blue, green, red and 1 of padding.
  const Bytes rgb = {255, 0, 0, 0, 0, 255};
  Bytes bmp;
  ASSERT_FALSE(EncodeBmp({rgb, 1, 2, 3}, bmp));
  // The size 62 is 54 bytes of headers plus two rows of 4. The resolution 0x0B13 is 2835 pixels
  // per metre, about 72 dpi.
  const Bytes expected = {
      'B', 'M', 62,  0, 0, 0, 0, 0, 0,    0,    54, 0, 0,    0,  // file header
      40,  0,   0,   0, 1, 0, 0, 0, 2,    0,    0,  0, 1,    0,
      24,  0,  // size, width, height, planes, bits
      0,   0,   0,   0, 8, 0, 0, 0, 0x13, 0x0B, 0,  0, 0x13, 0x0B,
      0,   0,                        // no compression, 72 dpi
      0,   0,   0,   0, 0, 0, 0, 0,  // palette counts
      255, 0,   0,   0,              // bottom row: blue
      0,   0,   255, 0,              // top row: red
  };
  EXPECT_EQ(bmp, expected);
}

// Reads the pixels back the way a BMP reader does, bottom row first.
CImage DecodeBmp24(const Bytes& bmp) {
  CImage image{Get32(bmp, 18), Get32(bmp, 22), {}};
  image.Pixels.resize(size_t{image.Width} * image.Height * 4);
  // Rounds a row up to a multiple of 4 bytes: 3 pixels are 9 bytes and take 12, while 4 pixels are
  // 12 and need no padding.
  const size_t rowSize = (image.Width * 3 + 3) / 4 * 4;
  for (uint32_t row = 0; row < image.Height; ++row)
    for (uint32_t x = 0; x < image.Width; ++x) {
      const size_t in = Get32(bmp, 10) + row * rowSize + x * 3;
      // Row 0 of the file lands in the last row of the image.
      uint8_t* out = &image.Pixels[((image.Height - 1 - row) * size_t{image.Width} + x) * 4];
      out[0] = bmp.at(in + 2), out[1] = bmp.at(in + 1), out[2] = bmp.at(in), out[3] = 255;
    }
  return image;
}

TEST(EncodeBmp, RoundTripsEveryRowPaddingFromThreeAndFourBytePixels) {
  // These widths need 1, 2, 3, 0 and 1 bytes of padding, so each possible amount occurs.
  for (const uint32_t width : {1u, 2u, 3u, 4u, 5u}) {
    const CImage picture = DistinctPicture(width, 3);
    Bytes rgb;
    for (size_t i = 0; i < picture.Pixels.size(); ++i)
      if (i % 4 != 3) rgb.push_back(picture.Pixels[i]);
    const CPixelView views[] = {{rgb, width, 3, 3}, ViewOf(picture)};
    for (const CPixelView& view : views) {
      Bytes bmp;
      ASSERT_FALSE(EncodeBmp(view, bmp));
      const size_t rowSize = (width * 3 + 3) / 4 * 4;
      EXPECT_EQ(bmp.size(), 54 + rowSize * 3) << width;
      EXPECT_EQ(Get32(bmp, 2), bmp.size()) << width;
      // The file has no alpha, so both views must come back as the picture with alpha 255.
      EXPECT_EQ(DecodeBmp24(bmp).Pixels, WithOpaqueAlpha(picture).Pixels)
          << width << " wide, " << view.Channels << " channels";
    }
  }
}

TEST(WriteBmpFile, ReplacesAnExistingFile) {
  TempDir dir;
  const std::string path = dir.File("shot.bmp");
  // The old file is longer than the new one, which takes 54 + 2 * 12 = 78 bytes, so old bytes left
  // at the end would show.
  WriteBytesFile(path, Bytes(10000, 7));
  const CImage picture = DistinctPicture(3, 2);
  ASSERT_FALSE(WriteBmpFile(path, ViewOf(picture)));
  Bytes expected;
  ASSERT_FALSE(EncodeBmp(ViewOf(picture), expected));
  EXPECT_EQ(ReadBytesFile(path), expected);
}

TEST(PictureWriters, UnwritablePathGivesTheReason) {
  const CImage picture = DistinctPicture(4, 4);
  // The directory is missing, so opening fails with ENOENT; the error must name both the path and
  // the system's reason.
  const std::string bmpPath = "/nonexistent-karvelo-dir/shot.bmp";
  const std::string jpegPath = "/nonexistent-karvelo-dir/shot.jpg";
  const std::pair<std::string, std::optional<std::string>> results[] = {
      {bmpPath, WriteBmpFile(bmpPath, ViewOf(picture))},
      {jpegPath, WriteJpegFile(jpegPath, ViewOf(picture), 100)},
  };
  for (const auto& [path, error] : results) {
    ASSERT_TRUE(error) << path;
    EXPECT_NE(error->find(path), std::string::npos) << *error;
    EXPECT_NE(error->find(std::strerror(ENOENT)), std::string::npos) << *error;
  }
}
}  // namespace
