// Writes the largest hostile glTF files the pack is timed on
// (bench/hostile_gltf_bench.sh):
//   make_hostile_gltf_files OUTDIR
#include <cmath>
#include <fstream>
#include <string>

#include "bench/GeneratorMain.h"
#include "demo/GltfFixtures.h"

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Swaps the node list of the one-triangle file for the given JSON text.
std::vector<uint8_t> Nodes(const char* nodes, float x = 1) {
  Json file = TriangleGltf(x);
  file["nodes"] = Json::parse(nodes);
  return TextBytes(file);
}

void WriteAll(const std::filesystem::path& directory) {
  // Node 0 is its own child, so a walk down the children that keeps no record of visited nodes
  // never ends.
  Write(directory / "self_cycle.gltf", Nodes(R"([{"name": "loop", "mesh": 0, "children": [0]}])"));
  Write(directory / "two_node_cycle.gltf",
        Nodes(R"([{"name": "a", "children": [1]}, {"name": "b", "mesh": 0, "children": [0]}])"));
  Write(directory / "chain_of_100000_nodes.glb", NodeChainGlb(100000));
  const std::string deep = DeepExtrasGltf(100000);
  Write(directory / "extras_100000_deep.gltf", {deep.begin(), deep.end()});
  Write(directory / "1000_roots_on_one_100000_vertex_accessor.glb",
        SharedMeshRootsGlb(1000, 100000));
  // Images that each copied the view would take 400 * 8 MiB = 3,200 MiB.
  Write(directory / "400_images_on_one_8mb_view.glb", ImagesOnOneViewGlb(400, 8 << 20, false));
  Write(directory / "400_textures_on_one_8mb_view.glb", ImagesOnOneViewGlb(400, 8 << 20, true));
  // 65,536,000 pixels, or 262,144,000 bytes at four bytes each, for every time the picture is
  // decoded.
  const std::vector<uint8_t> png = FlatPng(8192, 8000);
  Write(directory / "8192x8000_png_under_8_texture_names.glb", PictureMaterialsGlb(png, 8, false));
  Write(directory / "8192x8000_png_under_8_materials_of_one_texture.glb",
        PictureMaterialsGlb(png, 8, true));
  Write(directory / "root_named_to_climb.gltf",
        Nodes(R"([{"name": "../../up", "children": [1]}, {"name": "BODY_H", "mesh": 0}])"));
  Json counted = TriangleGltf();
  counted["nodes"] = {{{"name", "BODY_H"}, {"mesh", 0}}};
  // Times a 12-byte element this is 3 * 2^64 + 12, which wraps to 12 in 64 bits, so a size test on
  // the plain product would pass.
  counted["accessors"][0]["count"] = (uint64_t{1} << 62) + 1;
  Write(directory / "count_2_62_plus_1.gltf", TextBytes(counted));
  Write(directory / "nan_position.gltf",
        Nodes(R"([{"name": "BODY_H", "mesh": 0}])", std::nanf("")));
  Json climbing = TriangleGltf();
  climbing["nodes"] = {{{"name", "BODY_H"}, {"mesh", 0}}};
  // %2f is an encoded slash: the path climbs only once decoded, to ../secret.bin.
  climbing["buffers"][0]["uri"] = "..%2fsecret.bin";
  Write(directory / "climbing_buffer.gltf", TextBytes(climbing));
}

}  // namespace

int main(int argc, char** argv) { return WriteIntoDirectory(argc, argv, WriteAll); }
