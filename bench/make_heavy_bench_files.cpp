// Writes the heavy models of bench/compare.sh:
//   make_heavy_bench_files OUTDIR
// OUTDIR/heavy.ar: a vehicle of 40 objects, each a sphere of 25,088 indexed
// triangles (1,003,520 in all) with a picture of its own: 14 JPEG, 13 TGA
// and 13 TEX, one of each kind 2048 x 2048, the others 1024 x 1024;
// OUTDIR/heavy.glb: the same triangles with the same pictures, as JPEG
// since glTF holds no other of these kinds;
// OUTDIR/sphere-4m.ar: one UV sphere of 4,000,000 indexed triangles in 40
// objects with one 1024 x 1024 JPEG texture.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/GeneratorMain.h"
#include "bench/GlbFile.h"
#include "bench/PaintedPicture.h"
#include "bench/UvSphere.h"
#include "demo/ImageWriters.h"
#include "demo/PkgBuilder.h"
#include "demo/ZipWriter.h"

namespace {

constexpr int kParts = 40;
constexpr SphereGrid kPartGrid{112, 112};  // 2 * 112 * 112 = 25,088 triangles
constexpr SphereGrid kLargeGrid{2000, 1000};  // 4,000,000 triangles
constexpr int kLargeRingsPerObject = 50;      // 51 * 1001 vertices, under 16-bit indices
constexpr uint32_t kSide = 1024;
constexpr uint32_t kLargeSide = 2048;

enum class PictureKind { Jpeg, Tga, Tex };

// 14 JPEG, 13 TGA, 13 TEX, the kinds taking turns.
PictureKind KindOf(int part) {
  return part % 3 == 0 ? PictureKind::Jpeg : part % 3 == 1 ? PictureKind::Tga : PictureKind::Tex;
}

// The first picture of each kind is the large one.
uint32_t SideOf(int part) { return part < 3 ? kLargeSide : kSide; }

std::string PartName(int part) {
  char name[16];
  std::snprintf(name, sizeof name, "part%02d", part);
  return name;
}

ZipEntrySpec PictureEntry(int part, const CImage& picture, const std::vector<uint8_t>& jpeg) {
  const std::string name = PartName(part);
  switch (KindOf(part)) {
    case PictureKind::Jpeg:
      return {"jpg/" + name + ".jpg", jpeg, false};
    case PictureKind::Tga:
      return {"texture/" + name + ".tga", WriteTga(picture)};
    case PictureKind::Tex:
      return {"texture/" + name + ".tex", WriteTex(picture, 18)};
  }
  return {};
}

// A sphere of radius 0.45 at its place in an 8 x 5 block.
StripData PartSphere(int part) {
  const Vec3 centre{static_cast<float>(part % 8) - 3.5f, 0.5f,
                    static_cast<float>(part / 8) - 2.0f};
  return SphereBand(centre, 0.45f, kPartGrid, 0, kPartGrid.Rings);
}

// One geometry object per strip, its faces with the strip's own shader, or
// all with the first.
std::vector<uint8_t> ObjectsPkg(const std::vector<StripData>& strips,
                                const std::vector<std::string>& shaderNames, bool shaderPerObject) {
  CPKG pkg;
  CPKGFileData_Shaders& shaders =
      AddShaders(pkg, 1, static_cast<int32_t>(shaderNames.size()), shaderNames);
  for (int s = 0; s < shaders.Shaders.Count(); ++s)
    for (size_t c = 0; c < 3; ++c) SetShaderColour(shaders.Shaders[s], c, {1, 1, 1, 1});
  for (size_t i = 0; i < strips.size(); ++i) {
    const int32_t shader = shaderPerObject ? static_cast<int32_t>(i) : 0;
    AddStrip(AddSection(AddGeometry(pkg, PartName(static_cast<int>(i)) + "_H"), shader),
             strips[i].Vertices, strips[i].Indices);
  }
  return PkgBytes(pkg);
}

void WriteHeavyVehicle(const std::filesystem::path& directory) {
  std::vector<StripData> strips;
  std::vector<std::string> names;
  std::vector<ZipEntrySpec> pictures;
  std::vector<std::vector<uint8_t>> jpegs;
  for (int part = 0; part < kParts; ++part) {
    strips.push_back(PartSphere(part));
    names.push_back(PartName(part));
    const CImage picture = PaintedPicture(SideOf(part), static_cast<unsigned>(part) + 1,
                                          static_cast<uint32_t>(part));
    jpegs.push_back(WriteJpeg(picture, 90));
    pictures.push_back(PictureEntry(part, picture, jpegs.back()));
  }
  std::vector<ZipEntrySpec> entries = {{"geometry/heavy.pkg", ObjectsPkg(strips, names, true)}};
  for (ZipEntrySpec& picture : pictures) entries.push_back(std::move(picture));
  WriteZipFile((directory / "heavy.ar").string(), entries);
  std::vector<size_t> pictureOfStrip(strips.size());
  for (size_t i = 0; i < strips.size(); ++i) pictureOfStrip[i] = i;
  WriteTexturedGlb((directory / "heavy.glb").string(), strips, jpegs, pictureOfStrip);
}

void WriteLargeSphere(const std::filesystem::path& directory) {
  std::vector<StripData> strips;
  for (int ring = 0; ring < kLargeGrid.Rings; ring += kLargeRingsPerObject)
    strips.push_back(SphereBand({0, 0, 0}, 1.0f, kLargeGrid, ring, ring + kLargeRingsPerObject));
  const std::string skin = "sphere_skin";
  const std::vector<uint8_t> jpeg = WriteJpeg(PaintedPicture(kSide, 7), 90);
  WriteZipFile((directory / "sphere-4m.ar").string(),
               {{"geometry/sphere.pkg", ObjectsPkg(strips, {skin}, false)},
                {"jpg/" + skin + ".jpg", jpeg, false}});
}

void WriteHeavyFiles(const std::filesystem::path& directory) {
  WriteHeavyVehicle(directory);
  WriteLargeSphere(directory);
}

}  // namespace

int main(int argc, char** argv) { return WriteIntoDirectory(argc, argv, WriteHeavyFiles); }
