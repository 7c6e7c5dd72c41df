// Writes vehicle archives of a few megabytes that unpack to gigabytes, for
// timing how the tool answers them (bench/bomb_bench.sh):
//   make_bomb_archives OUTDIR
#include <string>

#include "bench/GeneratorMain.h"
#include "demo/BombZip.h"
#include "demo/PkgBuilder.h"
#include "demo/ZipWriter.h"

namespace {

constexpr uint64_t kBomb = 256ull << 20;
constexpr uint16_t kDeflate = 8, kBzip2 = 12;

// One quad per mesh, each mesh with a material of its own name.
std::vector<uint8_t> Geometry(int meshes) {
  CPKG pkg;
  std::vector<std::string> names;
  for (int i = 0; i < meshes; ++i) names.push_back("m" + std::to_string(i));
  AddShaders(pkg, 1, meshes, names);
  for (int i = 0; i < meshes; ++i) {
    std::vector<CVertex> corners(3);
    corners[1].Position = {1, 0, 0};
    corners[2].Position = {0, 1, 0};
    AddStrip(AddSection(AddGeometry(pkg, names[static_cast<size_t>(i)] + "_H"), i), corners,
             {0, 1, 2});
  }
  return PkgBytes(pkg);
}

void Write(const std::filesystem::path& directory, const std::string& name, int meshes,
           const std::vector<BombEntry>& bombs) {
  WriteBytesFile((directory / name).string(),
                 WriteBombZip(bombs, {{"geometry/van.pkg", Geometry(meshes)}}));
}

// Entries "prefix" + i + "suffix" for every mesh, each a bomb like `bomb`.
std::vector<BombEntry> PerMesh(int meshes, const std::string& prefix, const std::string& suffix,
                               BombEntry bomb) {
  std::vector<BombEntry> bombs;
  for (int i = 0; i < meshes; ++i) {
    bomb.Name = prefix + std::to_string(i) + suffix;
    bombs.push_back(bomb);
  }
  return bombs;
}

void WriteAll(const std::filesystem::path& directory) {
  Write(directory, "bzip2_transforms.ar", 50, PerMesh(50, "geometry/van_m", ".mtx", {"", kBzip2, kBomb}));
  Write(directory, "deflate_transforms.ar", 3, PerMesh(3, "geometry/van_m", ".mtx", {"", kDeflate, kBomb}));
  Write(directory, "bzip2_textures.ar", 50, PerMesh(50, "texture/m", ".tga", {"", kBzip2, kBomb}));
  Write(directory, "deflate_textures.ar", 3, PerMesh(3, "texture/m", ".tex", {"", kDeflate, kBomb}));
  Write(directory, "claimed_sizes.ar", 500,
        PerMesh(500, "texture/m", ".tga", {"", kDeflate, 4096, kBomb - 1}));
  Write(directory, "bad_checksum.ar", 1,
        {{"texture/m0.tga", kBzip2, kBomb, 0, true}, {"texture/m0.tex", kDeflate, kBomb, 0, true}});
}

}  // namespace

int main(int argc, char** argv) { return WriteIntoDirectory(argc, argv, WriteAll); }
