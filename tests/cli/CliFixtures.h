#pragma once
// The vehicle archives the command-line tests share, written into a
// directory of the test's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"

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
