#pragma once
// Runs the built karvelo-cli and reads what it wrote: its output streams,
// its exit status, and the pictures it made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellRun.h"
#include "TempDir.h"
#include "textures/Image.h"

using CliResult = ShellResult;

// karvelo-cli with the arguments, stdin empty.
CliResult RunCli(const std::vector<std::string>& arguments);

struct Picture {
  std::string Format;  // "png-rgb8", "png-other", "jpeg", "bmp24", "unknown"
  CImage Image;        // RGBA
};
// Reads a PNG, JPEG or BMP file by its signature.
Picture ReadPicture(const std::string& path);

// The vehicle archives the tests share.
class CliTest : public ::testing::Test {
 protected:
  // The demo van, with its textures directory under "textures".
  std::string WriteVan(const std::string& name = "van.ar");
  // Two models: alpha (one quad mesh "A_H") and beta ("B1_H", "B2_H").
  std::string WriteTwoModels(const std::string& name = "two.ar");
  std::string File(const std::string& name) const { return dir.File(name); }

  TempDir dir;
};

// Channels within `tolerance` of (r, g, b) at (x, y).
::testing::AssertionResult PixelIs(const CImage& image, uint32_t x, uint32_t y, int r, int g, int b,
                                   int tolerance = 0);
