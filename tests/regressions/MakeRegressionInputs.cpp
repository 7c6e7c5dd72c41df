// Writes the inputs under tests/regressions/TARGET/: small files of the shapes
// that once broke a reader under fuzzing, made with our own writers so that
// they can be made again: karvelo-regression-inputs tests/regressions
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "BigPkg.h"
#include "ZipClaims.h"
#include "archive/Zipviewer.h"
#include "core/LoadLimits.h"
#include "demo/ImageWriters.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Entries that claim the largest size an entry may have, stored and deflated:
// the buffer once took the claim instead of the bytes there.
Bytes ClaimedSizes() {
  return ClaimingSize(WriteZip({{"geometry/a.pkg", Bytes(40, 7), false},
                                {"geometry/b.pkg", Bytes(40, 7), true}}),
                      static_cast<uint32_t>(LoadLimits{}.MaxEntrySize));
}

// Directory records sharing one entry: their copies once multiplied it past
// the archive's size.
Bytes SharedRecords() {
  return RepeatingRecord(WriteZip({{"geometry/van_body.mtx", Bytes(200, 7), false}}), 8);
}

// Parameter text of empty lines in every line-end style around the keys: each
// line once became a string of its own, all at once.
Bytes EmptyLines() {
  std::string text(120, '\n');
  text += "dashpos 1 2 3";
  text += std::string(40, '\r');
  text += "\r\n\r\n\n\rwheelpos 0.1 0.2 0.3\r\n";
  for (int i = 0; i < 30; ++i) text += "\r\n";
  text += "speedrotmin 1.5";
  return BytesOf(text);
}

// A load target input: the script byte 0 (no trailer, the first model and
// paintjob), then the archive.
Bytes Scripted(const std::vector<ZipEntrySpec>& entries) {
  Bytes input{0x00};
  const Bytes archive = WriteZip(entries);
  input.insert(input.end(), archive.begin(), archive.end());
  return input;
}

// A dashboard whose parameter entry inflates to a million empty lines.
Bytes DashboardLines() {
  Bytes text(1 << 20, '\n');
  const Bytes key = BytesOf("dashpos 1 2 3");
  text.insert(text.end(), key.begin(), key.end());
  return Scripted({{"geometry/car_dash.pkg", QuadPkg({"dash_H", "wheel_H"})},
                   {"tune/car_dash.asNode", text}});
}

// A model whose texture entries are a few bytes each that claim a large
// picture: the decoded pictures once had no total. Smaller claims than the
// fault's, so that the replay stays within its budget; the limit itself is
// tested on its own.
Bytes TextureClaims() {
  const std::vector<std::string> names = {"a", "b", "c", "d"};
  std::vector<ZipEntrySpec> entries = {{"geometry/box.pkg", QuadPkg({"BOX_H"}, names)}};
  for (const std::string& name : names)
    entries.push_back({"texture/" + name + ".tex", WriteTexRaw(512, 512, 18, {})});
  return Scripted(entries);
}

// A geometry strip that claims two billion vertices and holds three.
Bytes ClaimedVertices() {
  RawPkg raw("");
  raw.Block("BODY_H").Ints({1, 0, 0, 1, kVertexPosition, 1, 0, 3, 2'000'000'000});
  raw.Floats(9, 0.5f);
  return WithShader(raw.Take());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const struct {
    const char* target;
    const char* file;
    Bytes bytes;
  } inputs[] = {
      {"zip_extract", "claimed-sizes.zip", ClaimedSizes()},
      {"zip_directory", "shared-records.zip", SharedRecords()},
      {"dashboard", "empty-lines.asNode", EmptyLines()},
      {"load", "dashboard-lines.ar", DashboardLines()},
      {"load", "texture-claims.ar", TextureClaims()},
      {"pkg_import", "claimed-vertices.pkg", ClaimedVertices()},
  };
  try {
    for (const auto& input : inputs) {
      const fs::path directory = fs::path(argv[1]) / input.target;
      fs::create_directories(directory);
      WriteBytesFile((directory / input.file).string(), input.bytes);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
