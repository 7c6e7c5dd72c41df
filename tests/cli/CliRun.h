#pragma once
// Runs the built karvelo-cli and reads what it wrote: its output streams,
// its exit status, and the pictures it made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixtures.h"
#include "ShellRun.h"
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

// Channels within `tolerance` of (r, g, b) at (x, y).
::testing::AssertionResult PixelIs(const CImage& image, uint32_t x, uint32_t y, int r, int g, int b,
                                   int tolerance = 0);
