#pragma once
// The vehicle archives the command-line tests share, written into a
// directory of the test's own, and the pictures the tool writes, read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "textures/Image.h"

class CliTest : public ::testing::Test {
 protected:
  // The demo van, with its textures directory under "textures".
  std::string WriteVan(const std::string& name = "van.ar");
  // Two models: alpha (one quad mesh "A_H") and beta ("B1_H", "B2_H").
  std::string WriteTwoModels(const std::string& name = "two.ar");
  std::string File(const std::string& name) const { return dir.File(name); }

  TempDir dir;
};

// Files that are no vehicle archive, each with the reason a load gives.
struct BadFile {
  std::string Name;
  std::string Reason;
  friend void PrintTo(const BadFile& file, std::ostream* out) { *out << file.Name; }
};

// "directory.ar", "missing.ar", "empty.ar", "text.ar", "truncated.ar",
// "dave.ar", "lzma.ar" and "many.ar".
extern const std::vector<BadFile> kBadFiles;

// Writes the named bad file into the directory; "missing.ar" stays missing.
void WriteBadFile(const TempDir& files, const std::string& name);

struct Picture {
  std::string Format;  // "png-rgb8", "png-other", "jpeg", "bmp24", "unknown"
  CImage Image;        // RGBA
};
// Reads a PNG, JPEG or BMP file by its signature.
Picture ReadPicture(const std::string& path);

// Channels within `tolerance` of (r, g, b) at (x, y).
::testing::AssertionResult PixelIs(const CImage& image, uint32_t x, uint32_t y, int r, int g, int b,
                                   int tolerance = 0);

// The box around every pixel that is not the background colour of the corner.
struct Extent {
  uint32_t Left = UINT32_MAX, Top = UINT32_MAX, Right = 0, Bottom = 0;
};
Extent ExtentOf(const CImage& image);
