// Writes one model twice, for timing our tool against general ones:
//   make_sphere_bench_files OUTDIR
// OUTDIR/sphere.ar: a vehicle holding a UV sphere of 250,000 triangles in 25
// objects, each triangle with its own three vertices (some 25 MB of PKG3),
// a transform per object and one 1024 x 1024 JPEG texture;
// OUTDIR/sphere.glb: the same triangles and JPEG as binary glTF.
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

constexpr SphereGrid kGrid{250, 500};  // 2 * 250 * 500 = 250,000 triangles
constexpr int kRingsPerObject = 10;    // 10,000 triangles, 30,000 vertices
constexpr uint32_t kTextureSide = 1024;
const std::string kSkin = "sphere_skin";

// Each triangle gets its own corners, as in files exported with hard
// edges and texture seams everywhere.
StripData Unshared(const StripData& strip) {
  StripData flat;
  for (const uint16_t index : strip.Indices) {
    flat.Indices.push_back(static_cast<uint16_t>(flat.Vertices.size()));
    flat.Vertices.push_back(strip.Vertices[index]);
  }
  return flat;
}

std::vector<StripData> SphereObjects() {
  std::vector<StripData> objects;
  for (int ring = 0; ring < kGrid.Rings; ring += kRingsPerObject)
    objects.push_back(Unshared(SphereBand({0, 0, 0}, 1.0f, kGrid, ring, ring + kRingsPerObject)));
  return objects;
}

std::string ObjectName(size_t object) {
  return (object < 10 ? "BAND0" : "BAND") + std::to_string(object);
}

std::vector<uint8_t> SpherePkg(const std::vector<StripData>& objects) {
  CPKG pkg;
  CPKGFileData_Shaders& shaders = AddShaders(pkg, 1, 1, {kSkin});
  for (size_t c = 0; c < 3; ++c) SetShaderColour(shaders.Shaders[0], c, {1, 1, 1, 1});
  for (size_t i = 0; i < objects.size(); ++i)
    AddStrip(AddSection(AddGeometry(pkg, ObjectName(i) + "_H"), 0), objects[i].Vertices,
             objects[i].Indices);
  return PkgBytes(pkg);
}

void WriteSphereFiles(const std::filesystem::path& directory) {
  const std::vector<StripData> objects = SphereObjects();
  const std::vector<uint8_t> jpeg = WriteJpeg(PaintedPicture(kTextureSide, 7), 90);
  std::vector<ZipEntrySpec> entries = {{"geometry/sphere.pkg", SpherePkg(objects)}};
  for (size_t i = 0; i < objects.size(); ++i)
    entries.push_back({"geometry/sphere_" + ObjectName(i) + ".mtx", MtxBytes({0, 0, 0}), false});
  entries.push_back({"jpg/" + kSkin + ".jpg", jpeg, false});
  WriteZipFile((directory / "sphere.ar").string(), entries);
  WriteTexturedGlb((directory / "sphere.glb").string(), objects, jpeg);
}

}  // namespace

int main(int argc, char** argv) { return WriteIntoDirectory(argc, argv, WriteSphereFiles); }
