// Pictures that ImageMagick and cjpeg wrote from the text pictures in data/.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "Pictures.h"
#include "demo/ZipWriter.h"
#include "textures/JpegCodec.h"
#include "textures/TgaReader.h"

namespace {
const std::string kSourceDir = KARVELO_PATTERN_DIR;
const std::string kToolDir = KARVELO_TOOL_IMAGES_DIR;

// A plain-text PPM (P3) or PGM (P2) without comments, as RGBA.
CImage ReadTextPicture(const std::string& path) {
  std::ifstream in(path);
  std::string magic;
  CImage picture;
  int maximum = 0;
  in >> magic >> picture.Width >> picture.Height >> maximum;
  const int channels = magic == "P3" ? 3 : 1;
  for (size_t pixel = 0; pixel < size_t{picture.Width} * picture.Height; ++pixel) {
    int values[3] = {0, 0, 0};
    for (int c = 0; c < channels; ++c) in >> values[c];
    // Gray goes into all three colours, so a P2 sample 7 becomes 7, 7, 7, 255 and compares
    // directly with decoded RGBA.
    if (channels == 1) values[1] = values[2] = values[0];
    picture.Pixels.insert(picture.Pixels.end(),
                          {static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]),
                           static_cast<uint8_t>(values[2]), 255});
  }
  // A file that did not open or ran short of numbers fails the test here, but the picture is still
  // returned.
  EXPECT_TRUE(in) << path;
  return picture;
}

// Reverses the order of the rows and leaves each row as it is: of 3 rows, row 0 goes to 2, row 1
// stays and row 2 goes to 0.
CImage Flipped(const CImage& picture) {
  CImage flipped = picture;
  const size_t stride = size_t{picture.Width} * 4;
  for (uint32_t y = 0; y < picture.Height; ++y)
    std::copy_n(picture.Pixels.begin() + static_cast<ptrdiff_t>(y * stride), stride,
                flipped.Pixels.begin() + static_cast<ptrdiff_t>((picture.Height - 1 - y) * stride));
  return flipped;
}

// Works on its own copy, so one pattern can serve several cases. Alpha is the fourth byte of each
// pixel: 3, 7, 11 and so on.
CImage WithAlpha(CImage picture, uint8_t alpha) {
  for (size_t i = 3; i < picture.Pixels.size(); i += 4) picture.Pixels[i] = alpha;
  return picture;
}

std::optional<CImage> LoadTga(const std::string& path) {
  Result<CImage> image = LoadTGA(path);
  if (!image) return std::nullopt;
  return std::move(*image);
}

TEST(ImageMagickTga, ComesOutAsTheFileDefinesItsRows) {
  const CImage pattern = ReadTextPicture(kSourceDir + "/pattern.ppm");
  const struct {
    const char* File;
    bool TopLeftMark;  // descriptor bit 5, which the reader ignores
    CImage Expected;
  } cases[] = {
      {"bottom_up.tga", false, pattern},
      {"run_length.tga", false, pattern},
      {"alpha.tga", false, WithAlpha(pattern, 128)},
      {"top_left.tga", true, Flipped(pattern)},
  };
  for (const auto& c : cases) {
    const std::string path = kToolDir + "/" + c.File;
    // Checks the test file before the reader: 0x20 is bit 5 of header byte 17. A regenerated file
    // with the other row order stops here instead of showing up as a pixel mismatch.
    ASSERT_EQ((ReadBytesFile(path).at(17) & 0x20) != 0, c.TopLeftMark) << c.File;
    const auto image = LoadTga(path);
    ASSERT_TRUE(image) << c.File;
    EXPECT_EQ(image->Pixels, c.Expected.Pixels) << c.File;
  }
}

TEST(CjpegJpeg, GrayAndProgressiveDecodeToOpaqueRgb) {
  // Quality 100 without chroma subsampling; sharp edges still round a little.
  constexpr int kTolerance = 4;
  const struct {
    const char* File;
    const char* Source;
  } cases[] = {{"gray.jpg", "pattern.pgm"}, {"progressive.jpg", "pattern.ppm"}};
  for (const auto& c : cases) {
    const CImage expected = ReadTextPicture(kSourceDir + "/" + c.Source);
    const auto image = DecodeJpegFile(kToolDir + "/" + c.File);
    ASSERT_TRUE(image) << c.File;
    // Both sides must match before pixels can be compared one to one.
    ASSERT_EQ(image->Width, expected.Width);
    ASSERT_EQ(image->Height, expected.Height);
    EXPECT_LE(MaxColourDifference(*image, expected), kTolerance) << c.File;
    EXPECT_TRUE(AllOpaque(*image)) << c.File;
  }
}
// The first scan of a progressive file, repeated: libjpeg only warns about a
// scan that adds nothing, so each repeat would be decoded again.
Bytes WithFirstScanRepeated(const Bytes& jpeg, int repeats) {
  // 0xDA marks the start of a scan; the search for its end begins after the marker's two bytes.
  const size_t scan = FindJpegMarker(jpeg, 0xDA);
  size_t end = scan + 2;
  // Inside scan data, FF 00 stands for a plain FF byte and FF D0 to FF D7 are restart markers, so
  // neither ends the scan; FF C4 or another FF DA does. It reads byte i + 1, which the loop's
  // bound keeps inside the data.
  const auto isMarker = [&](size_t i) {
    return jpeg[i] == 0xFF && jpeg[i + 1] != 0 && (jpeg[i + 1] < 0xD0 || jpeg[i + 1] > 0xD7);
  };
  while (end + 1 < jpeg.size() && !isMarker(end)) ++end;
  // This part already holds the first scan once, so 100 repeats give 101 copies in a row.
  Bytes result(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(end));
  for (int i = 0; i < repeats; ++i)
    result.insert(result.end(), jpeg.begin() + static_cast<ptrdiff_t>(scan),
                  jpeg.begin() + static_cast<ptrdiff_t>(end));
  result.insert(result.end(), jpeg.begin() + static_cast<ptrdiff_t>(end), jpeg.end());
  return result;
}

// The two counts lie on either side of the decoder's limit of 500 scans: 100 repeats must still
// decode, while 600 make its progress callback jump out with an error.
TEST(CjpegJpeg, MoreScansThanAnyRealPictureAreRefused) {
  const Bytes jpeg = ReadBytesFile(kToolDir + "/progressive.jpg");
  EXPECT_TRUE(DecodeJpeg(WithFirstScanRepeated(jpeg, 100)));
  EXPECT_FALSE(DecodeJpeg(WithFirstScanRepeated(jpeg, 600)));
}
}  // namespace
