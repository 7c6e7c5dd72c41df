// Writes the files a hostile stranger would share, for bench/hostile_pkg_bench.sh:
//   make_hostile_pkg_files OUTDIR
// OUTDIR/empty-strips.ar: 250 MB of geometry that is all empty strips, in
// an archive of about half a megabyte;
// OUTDIR/shaders-2m.ar and shaders-15m.ar: geometry files of two and fifteen
// million byte shaders, as many as each declares;
// OUTDIR/flat-2.7m.glb: a UV sphere of 2.7 million triangles, each with its
// own three vertices, whose geometry file would be over what a load reads.
#include <filesystem>
#include <string>

#include "bench/GeneratorMain.h"
#include "bench/GlbFile.h"
#include "bench/UvSphere.h"
#include "core/MemoryStream.h"
#include "demo/ImageWriters.h"
#include "demo/PkgBuilder.h"
#include "demo/ZipWriter.h"

namespace {

constexpr size_t kEmptyStripBytes = 250'000'000;
constexpr SphereGrid kFlatGrid{1350, 1000};  // 2 * 1350 * 1000 = 2.7 million triangles
constexpr int kRingsPerStrip = 10;           // 20,000 triangles: 60,000 vertices

void WriteBlock(CMemoryStream& pkg, const std::string& name) {
  pkg.WriteString("FILE");
  CString(name).Write(pkg);
  pkg.WriteValue<uint32_t>(0);
}

// Magic and one shader "body", as every file below starts.
CMemoryStream StartPkg() {
  CPKG pkg;
  AddShaders(pkg, 1, 1, {"body"});
  CMemoryStream stream(PkgBytes(pkg));
  stream.SetPosition(stream.Size());
  return stream;
}

void WriteVehicle(const std::filesystem::path& path, CMemoryStream pkg) {
  WriteZipFile(path.string(), {{"geometry/hostile.pkg", pkg.TakeBytes()}});
}

// One object of one section whose strips hold nothing.
CMemoryStream EmptyStrips() {
  CMemoryStream pkg = StartPkg();
  WriteBlock(pkg, "BODY_H");
  const int32_t strips = static_cast<int32_t>(kEmptyStripBytes / 12);
  for (const int32_t value : {1, 0, 0, 1, int32_t{kVertexPosition}, strips, 0}) pkg.WriteValue(value);
  for (int32_t i = 0; i < strips; ++i)
    for (const int32_t value : {3, 0, 0}) pkg.WriteValue(value);
  return pkg;
}

// Byte shaders without names, then one object of no sections.
CMemoryStream Shaders(int32_t count) {
  CMemoryStream pkg;
  pkg.WriteString("PKG3");
  WriteBlock(pkg, "shaders");
  pkg.WriteValue<int32_t>(0x81);
  pkg.WriteValue(count);
  for (int32_t i = 0; i < count; ++i) {
    pkg.WriteValue<uint8_t>(0);
    for (int c = 0; c < 12; ++c) pkg.WriteValue<uint8_t>(200);
    pkg.WriteValue(1.0f);
  }
  WriteBlock(pkg, "BODY_H");
  for (const int32_t value : {0, 0, 0, 0, int32_t{kVertexPosition}}) pkg.WriteValue(value);
  return pkg;
}

// Each triangle gets its own corners, as in a model exported flat-shaded.
std::vector<StripData> FlatSphere() {
  std::vector<StripData> strips;
  for (int ring = 0; ring < kFlatGrid.Rings; ring += kRingsPerStrip) {
    const StripData band = SphereBand({0, 0, 0}, 1.0f, kFlatGrid, ring, ring + kRingsPerStrip);
    StripData& flat = strips.emplace_back();
    for (const uint16_t index : band.Indices) {
      flat.Indices.push_back(static_cast<uint16_t>(flat.Vertices.size()));
      flat.Vertices.push_back(band.Vertices[index]);
    }
  }
  return strips;
}

void WriteHostileFiles(const std::filesystem::path& directory) {
  WriteVehicle(directory / "empty-strips.ar", EmptyStrips());
  WriteVehicle(directory / "shaders-2m.ar", Shaders(2'000'000));
  WriteVehicle(directory / "shaders-15m.ar", Shaders(15'000'000));
  WriteTexturedGlb((directory / "flat-2.7m.glb").string(), FlatSphere(),
                   WriteJpeg(CImage{8, 8, std::vector<uint8_t>(8 * 8 * 4, 128)}));
}

}  // namespace

int main(int argc, char** argv) { return WriteIntoDirectory(argc, argv, WriteHostileFiles); }
