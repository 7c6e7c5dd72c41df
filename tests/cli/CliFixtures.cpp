/*
 * Builds the archives that command-line tests feed to the tool, both good and broken, and turns
 * the pictures it writes back into pixels. A picture's leading bytes choose its decoder, and a PNG
 * or BMP whose header is not accepted comes back with an empty format, so a test sees it as a
 * wrong format. The pixel checks then rely on one layout: four bytes a pixel, rows from the top,
 * without padding.
 */
#include "CliFixtures.h"

#include <png.h>

#include <algorithm>

#include "PythonZip.h"
#include "VehicleFixtures.h"
#include "demo/VanModel.h"
#include "demo/ZipWriter.h"
#include "textures/JpegCodec.h"

namespace {

// Needs four bytes from the given position on. The top byte is widened first, because shifting a
// value of 128 or more by 24 as a plain int would run into the sign bit.
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

Picture ReadPng(const std::string& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  // The file's own format has to be noted before the next line replaces it with the one to convert
  // to.
  picture.Format = image.format == PNG_FORMAT_RGB ? "png-rgb8" : "png-other";
  image.format = PNG_FORMAT_RGBA;
  picture.Image.Width = image.width;
  picture.Image.Height = image.height;
  // The size macro uses the format set above, so it counts four bytes a pixel. The zero stride in
  // the read below means rows without gaps.
  picture.Image.Pixels.resize(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, picture.Image.Pixels.data(), 0, nullptr);
  return picture;
}

// Uncompressed bottom-up 24-bit BMP, as the tool writes it.
Picture ReadBmp(const std::vector<uint8_t>& bytes) {
  Picture picture;
  // 54 bytes are the 14-byte file header and the 40-byte info header; byte 28 is the low byte of
  // the bits per pixel.
  if (bytes.size() < 54 || bytes[28] != 24) return picture;
  const uint32_t width = Le32(bytes, 18), height = Le32(bytes, 22), offset = Le32(bytes, 10);
  // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, stored as 16.
  const size_t stride = (width * 3 + 3) / 4 * 4;
  if (bytes.size() < offset + stride * height) return picture;
  picture.Format = "bmp24";
  picture.Image = {width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // The file's last row is the top one: with a height of 3, y = 0 reads stored row 2.
      const uint8_t* bgr = &bytes[offset + (height - 1 - y) * stride + x * 3];
      uint8_t* rgba = &picture.Image.Pixels[(size_t{y} * width + x) * 4];
      // BMP stores blue first, and has no alpha here, so each pixel is made opaque.
      rgba[0] = bgr[2], rgba[1] = bgr[1], rgba[2] = bgr[0], rgba[3] = 255;
    }
  return picture;
}

}  // namespace


std::string CliTest::WriteVan(const std::string& name) {
  WriteZipFile(File(name), DemoVanEntries());
  std::filesystem::create_directories(dir.Path() / "textures");
  for (const auto& [file, bytes] : DemoTextureDirectoryFiles())
    WriteBytesFile((dir.Path() / "textures" / file).string(), bytes);
  return File(name);
}

std::string CliTest::WriteTwoModels(const std::string& name) {
  WriteZipFile(File(name), {{"geometry/alpha.pkg", QuadPkg({"A_H"}, {"alpha"})},
                            {"geometry/beta.pkg", QuadPkg({"B1_H", "B2_H"}, {"beta"})}});
  return File(name);
}

// Each reason is a part of the message, to be searched for in the tool's error line.
const std::vector<BadFile> kBadFiles = {
    {"directory.ar", "Cannot open file"},
    {"missing.ar", "Cannot open file"},
    {"empty.ar", "This file is not a ZIP archive"},
    {"text.ar", "This file is not a ZIP archive"},
    {"truncated.ar", "This archive is damaged: its directory cannot be read"},
    {"dave.ar", "This file cannot be opened"},
    {"lzma.ar", "geometry/van.pkg: compression method 14 (LZMA) is not supported"},
    {"many.ar", "No PKG in archive"}};

// A name that matches no branch, "missing.ar" among them, writes nothing and reports nothing.
void WriteBadFile(const TempDir& files, const std::string& name) {
  namespace fs = std::filesystem;
  const std::string path = files.File(name);
  const std::vector<uint8_t> van = WriteZip(DemoVanEntries());
  if (name == "directory.ar") fs::create_directories(path);
  if (name == "empty.ar") WriteBytesFile(path, {});
  if (name == "text.ar") WriteBytesFile(path, BytesOf("Not a ZIP archive at all.\n"));
  // A ZIP directory lies at the end, so the cut keeps the leading entry data and loses the
  // directory. The van must be at least 3000 bytes long.
  if (name == "truncated.ar") WriteBytesFile(path, {van.begin(), van.begin() + 3000});
  if (name == "dave.ar") {
    // A whole van follows the four letters, so the end of the file still looks like a ZIP archive.
    std::vector<uint8_t> refused = BytesOf("DAVE");
    refused.insert(refused.end(), van.begin(), van.end());
    WriteBytesFile(path, refused);
  }
  if (name == "lzma.ar") {
    // Written in two steps, with Python's zipfile recompressing the first file, which is then
    // removed so that only the bad one stays.
    WriteZipFile(path + ".stored", {{"geometry/van.pkg", QuadPkg({"BODY_H"})}});
    EXPECT_TRUE(RepackWithZipfile(path + ".stored", path, "ZIP_LZMA"));
    fs::remove(path + ".stored");
  }
  if (name == "many.ar") {
    std::vector<ZipEntrySpec> many;
    // 100000 entries are more than the 65535 that the plain ZIP end record can count.
    for (int i = 0; i < 100000; ++i) many.push_back({"entries/" + std::to_string(i), {}, false});
    WriteZipFile(path, many);
  }
}

Picture ReadPicture(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytesFile(path);
  if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) return ReadPng(path);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ReadBmp(bytes);
  // JPEG has no signature check here: whatever the decoder refuses is "unknown".
  if (auto image = DecodeJpeg(bytes)) return {"jpeg", *image};
  return {"unknown", {}};
}

::testing::AssertionResult PixelIs(const CImage& image, uint32_t x, uint32_t y, int r, int g, int b,
                                   int tolerance) {
  // Keeps the pointer below inside the pixels; a point outside is a failure, not an error.
  if (x >= image.Width || y >= image.Height) return ::testing::AssertionFailure() << "outside";
  const uint8_t* p = &image.Pixels[(size_t{y} * image.Width + x) * 4];
  // Each channel is judged alone and alpha is ignored: a tolerance of 2 around 100 accepts 98 to
  // 102.
  const bool near = std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                    std::abs(p[2] - b) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is (" << int{p[0]} << ", " << int{p[1]} << ", "
         << int{p[2]} << "), expected (" << r << ", " << g << ", " << b << ")";
}

Extent ExtentOf(const CImage& image) {
  // The box starts inside out, so a picture of background only returns Left greater than Right.
  // Right and Bottom are inclusive: one differing pixel at (5, 7) gives Left = Right = 5, a width
  // of Right - Left + 1.
  Extent e;
  const uint8_t* corner = image.Pixels.data();
  for (uint32_t y = 0; y < image.Height; ++y)
    for (uint32_t x = 0; x < image.Width; ++x) {
      const uint8_t* p = &image.Pixels[(size_t{y} * image.Width + x) * 4];
      // Compares red, green and blue with the top left pixel, leaving out alpha.
      if (std::equal(p, p + 3, corner)) continue;
      e.Left = std::min(e.Left, x), e.Right = std::max(e.Right, x);
      e.Top = std::min(e.Top, y), e.Bottom = std::max(e.Bottom, y);
    }
  return e;
}
