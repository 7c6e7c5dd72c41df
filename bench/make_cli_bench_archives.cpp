// Writes the archives the command-line benchmark draws:
//   make_cli_bench_archives OUTDIR
// OUTDIR/large.ar: 40 spheres of 6,400 triangles (256,000 in all), each with
// its own 1024 x 1024 texture, a third each as TEX, TGA and JPEG;
// OUTDIR/batch/van00.ar .. van49.ar: the demo van under fifty names.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/GeneratorMain.h"
#include "bench/UvSphere.h"
#include "demo/ImageWriters.h"
#include "demo/PkgBuilder.h"
#include "demo/VanModel.h"
#include "demo/ZipWriter.h"

namespace {

constexpr int kParts = 40;
constexpr int kRings = 40;     // latitude steps per sphere
constexpr int kSegments = 80;  // longitude steps; 2 * 40 * 80 = 6,400 triangles
constexpr uint32_t kTextureSide = 1024;

std::string PartName(int part) {
  char name[16];
  std::snprintf(name, sizeof name, "part%02d", part);
  return name;
}

// A sphere of radius 0.45 at its place in an 8 x 5 block.
void AddSphere(CPKG& pkg, int part) {
  const Vec3 centre{static_cast<float>(part % 8) - 3.5f, 0.5f, static_cast<float>(part / 8) - 2.0f};
  const StripData sphere = SphereBand(centre, 0.45f, {kRings, kSegments}, 0, kRings);
  AddStrip(AddSection(AddGeometry(pkg, PartName(part) + "_H"), part), sphere.Vertices,
           sphere.Indices);
}

CImage Pattern(int part) {
  CImage image{kTextureSide, kTextureSide, std::vector<uint8_t>(kTextureSide * kTextureSide * 4)};
  for (uint32_t y = 0; y < kTextureSide; ++y)
    for (uint32_t x = 0; x < kTextureSide; ++x) {
      uint8_t* p = &image.Pixels[(size_t{y} * kTextureSide + x) * 4];
      p[0] = static_cast<uint8_t>(x / 4 + part * 6);
      p[1] = static_cast<uint8_t>((x ^ y) & 0xFF);
      p[2] = static_cast<uint8_t>(y / 4);
      p[3] = 255;
    }
  return image;
}

ZipEntrySpec Texture(int part) {
  const std::string name = PartName(part);
  const CImage picture = Pattern(part);
  switch (part % 3) {
    case 0:
      return {"texture/" + name + ".tex", WriteTex(picture, 18)};
    case 1:
      return {"texture/" + name + ".tga", WriteTga(picture)};
    default:
      return {"jpg/" + name + ".jpg", WriteJpeg(picture, 90), false};
  }
}

void WriteLargeVehicle(const std::string& path) {
  CPKG pkg;
  std::vector<std::string> shaders;
  for (int part = 0; part < kParts; ++part) shaders.push_back(PartName(part));
  AddShaders(pkg, 1, kParts, shaders);
  for (int part = 0; part < kParts; ++part) AddSphere(pkg, part);
  std::vector<ZipEntrySpec> entries = {{"geometry/large.pkg", PkgBytes(pkg)}};
  for (int part = 0; part < kParts; ++part) entries.push_back(Texture(part));
  WriteZipFile(path, entries);
}

void WriteArchives(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory / "batch");
  WriteLargeVehicle((directory / "large.ar").string());
  const std::vector<uint8_t> van = WriteZip(DemoVanEntries());
  for (int i = 0; i < 50; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "van%02d.ar", i);
    WriteBytesFile((directory / "batch" / name).string(), van);
  }
}

}  // namespace

int main(int argc, char** argv) { return WriteIntoDirectory(argc, argv, WriteArchives); }
