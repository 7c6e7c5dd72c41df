// Writes the seed corpora of the fuzz targets, one directory per target,
// from the demo vehicle and the test fixtures: karvelo-fuzz-seeds DIRECTORY
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "VehicleFixtures.h"
#include "archive/ZipRecords.h"
#include "core/ScriptedInteraction.h"
#include "core/Text.h"
#include "demo/DemoTextures.h"
#include "demo/ImageWriters.h"
#include "demo/OptimisedGltfFixtures.h"
#include "demo/VanModel.h"
#include "export/GltfExport.h"
#include "fuzz/FuzzTargetList.h"
#include "model/PkgImport.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A folder for every fuzz target, seeds or none, and seeds for no other.
class SeedWriter {
 public:
  explicit SeedWriter(fs::path root) : root_(std::move(root)) {
#define KARVELO_FUZZ_TARGET_FOLDER(name, function) fs::create_directories(root_ / #name);
    KARVELO_FUZZ_TARGET_LIST(KARVELO_FUZZ_TARGET_FOLDER)
#undef KARVELO_FUZZ_TARGET_FOLDER
  }
  void Add(const std::string& target, const std::string& name, const Bytes& bytes) {
    if (!fs::is_directory(root_ / target)) throw std::runtime_error("no fuzz target " + target);
    WriteBytesFile((root_ / target / name).string(), bytes);
  }

 private:
  fs::path root_;
};

// A load target input: the script byte, then the archive.
Bytes Scripted(uint8_t script, const Bytes& archive) {
  Bytes input{script};
  input.insert(input.end(), archive.begin(), archive.end());
  return input;
}

std::string FileNameOf(const std::string& entry) { return entry.substr(entry.rfind('/') + 1); }

CImage Checks() {
  return Paint(6, 5, [](uint32_t x, uint32_t y) -> Rgba {
    return (x + y) % 2 ? Rgba{200, 30, 30, 255} : Rgba{20, 20, 220, 128};
  });
}

// A quad model whose one material finds its texture in each format.
std::vector<ZipEntrySpec> TexturedQuad(const std::string& entry, const Bytes& picture) {
  return {{"geometry/box.pkg", QuadPkg({"BOX_H"}, {"paint"})}, {entry, picture}};
}

std::vector<std::pair<std::string, std::vector<ZipEntrySpec>>> Archives() {
  const char* dashText = "dashpos 0 1 2\nwheelpos 0.1 0.2 0.3\r\nspeedrotmin 1.5\n";
  return {
      {"van.ar", DemoVanEntries()},
      {"trailer.ar",
       {{"geometry/van.pkg", QuadPkg({"BODY_H", "HITCH_H"})},
        {"geometry/van_trailer.pkg", QuadPkg({"BOX_H", "TRAILER_HITCH_H"}, {"box"})},
        {"geometry/van_HITCH.mtx", MtxBytes({1, 2, 3})},
        {"geometry/van_trailer_TRAILER_HITCH.mtx", MtxBytes({0, 5, 0}), false}}},
      {"dashboard.ar",
       {{"geometry/car_dash.pkg", QuadPkg({"dash_H", "wheel_H", "speed_H"})},
        {"tune/car_dash.asNode", BytesOf(dashText)}}},
      {"paintjobs.ar",
       {{"geometry/car.pkg", QuadPkg({"BODY_H"}, {"red", "blue"}, 2)},
        {"texture/blue.tex", WriteTex(Checks(), 18)}}},
      {"two-models.ar",
       {{"geometry/a.pkg", QuadPkg({"A_H"})}, {"geometry/b.pkg", QuadPkg({"B_H"}), false}}},
      {"tex.ar", TexturedQuad("texture/paint.tex", WriteTex(Checks(), 1))},
      {"tga.ar", TexturedQuad("texture/paint-0001.tga", WriteTga(Checks(), {32, true, "id"}))},
      {"jpeg.ar", TexturedQuad("jpg/paint.jpg", WriteJpeg(Checks()))},
  };
}

void AddArchives(SeedWriter& seeds) {
  for (const auto& [name, entries] : Archives()) {
    const Bytes archive = WriteZip(entries, name == "two-models.ar" ? "a comment" : "");
    seeds.Add("zip_directory", name, archive);
    seeds.Add("load", name, Scripted(0x01, archive));
    seeds.Add("zip_extract", name, archive);
  }
  // The demo van once more, with the trailer declined and the second paintjob.
  seeds.Add("load", "van-second-paintjob.ar", Scripted(0x10, WriteZip(DemoVanEntries())));
}

void AddEntries(SeedWriter& seeds) {
  for (const ZipEntrySpec& entry : DemoVanEntries()) {
    const std::string name = AsciiLower(entry.Name);
    const std::string file = FileNameOf(name);
    if (EndsWith(name, ".pkg")) seeds.Add("pkg_import", file, entry.Data);
    if (EndsWith(name, ".asnode")) seeds.Add("dashboard", file, entry.Data);
    if (EndsWith(name, ".tex")) seeds.Add("tex", file, entry.Data);
    if (EndsWith(name, ".tga")) seeds.Add("tga", file, entry.Data);
    if (EndsWith(name, ".jpg")) seeds.Add("jpeg", file, entry.Data);
  }
}

void AddPkgFiles(SeedWriter& seeds) {
  seeds.Add("pkg_import", "quads.pkg", QuadPkg({"BODY_H", "WHEEL_L"}, {"a", "b", "c", "d"}, 2));
  CPKG pkg;
  AddShaders(pkg, 0x81, 1, {"bytes"});
  AddStrip(AddSection(AddGeometry(pkg, "POS_H", kVertexPosition), 0), QuadVertices(), {0, 1, 2});
  AddFile(pkg, "offset", std::make_unique<CPKGFileData_Offset>());
  auto xrefs = std::make_unique<CPKGFileData_Xref>();
  xrefs->Items.Emplace().Name = {'x', 'r', 'e', 'f'};
  AddFile(pkg, "xrefs", std::move(xrefs));
  seeds.Add("pkg_import", "blocks.pkg", PkgBytes(pkg));
}

void AddPictures(SeedWriter& seeds) {
  for (const uint16_t type : {1, 14, 18, 3}) {
    seeds.Add("tex", "type" + std::to_string(type) + ".tex", WriteTex(Checks(), type));
  }
  for (const uint8_t bits : {24, 32}) {
    for (const bool runLength : {false, true}) {
      seeds.Add("tga", std::to_string(bits) + (runLength ? "-rle" : "") + ".tga",
                WriteTga(Checks(), {bits, runLength, "x"}));
    }
  }
  seeds.Add("jpeg", "q50.jpg", WriteJpeg(Checks(), 50));
  seeds.Add("jpeg", "q100.jpg", WriteJpeg(Checks(), 100));
  const char* every =
      "dashpos 1 2 3\nroofpos 1 2 3\nwheelpos 1 2 3\nwheelfact 0.5\n"
      "wheelpivotoffset 1 2 3\ndmgoffset 1 2 3\ndmgpivotoffset 1 2 3\n"
      "damagerotmin 0.1\ndamagerotmax 0.2\nspeedoffset 1 2 3\n"
      "speedpivotoffset 1 2 3\nspeedrotmin 0.1\nspeedrotmax 0.2\n"
      "tachoffset 1 2 3\ntachpivotoffset 1 2 3\nrpmrotmin 0.1\n"
      "rpmrotmax 0.2\ngearpivotoffset\t1\t2\t3\r\n";
  seeds.Add("dashboard", "every-key.asNode", BytesOf(every));
}

// A .glb with its JSON chunk rewritten by `edit`, the binary chunk kept.
// The JSON is dumped with a placeholder string "DEEP", which becomes
// `deepText` unparsed: nesting deeper than a parser would build.
Bytes EditedGlb(const Bytes& glb, const std::function<void(nlohmann::json&)>& edit,
                const std::string& deepText = "") {
  const uint32_t jsonLength = Get32(&glb[12]);
  nlohmann::json json = nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + jsonLength);
  edit(json);
  std::string text = json.dump();
  if (const size_t at = text.find("\"DEEP\""); at != std::string::npos)
    text.replace(at, 6, deepText);
  text.resize((text.size() + 3) & ~size_t{3}, ' ');
  const Bytes rest(glb.begin() + 20 + jsonLength, glb.end());
  Bytes out(20);
  Put32(&out[0], Get32(&glb[0]));
  Put32(&out[4], Get32(&glb[4]));
  Put32(&out[8], static_cast<uint32_t>(20 + text.size() + rest.size()));
  Put32(&out[12], static_cast<uint32_t>(text.size()));
  Put32(&out[16], Get32(&glb[16]));
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

void MakeOwnChild(nlohmann::json& json) {
  json["nodes"][1]["children"] = nlohmann::json::array({1});
}

void MakeCycle(nlohmann::json& json) {
  json["nodes"][1]["children"] = nlohmann::json::array({2});
  json["nodes"][2]["children"] = nlohmann::json::array({1});
}

// The object at the end of a chain of nodes, each the only child of the last.
void MakeChain(nlohmann::json& json) {
  constexpr int kLinks = 2000;
  nlohmann::json& nodes = json["nodes"];
  const nlohmann::json object = nodes[1];
  nodes[1] = {{"name", "link"}, {"children", nlohmann::json::array({nodes.size()})}};
  for (int i = 1; i < kLinks; ++i)
    nodes.push_back({{"children", nlohmann::json::array({nodes.size() + 1})}});
  nodes.push_back(object);
}

void MakeDeepExtras(nlohmann::json& json) { json["nodes"][1]["extras"]["deep"] = "DEEP"; }

// Node graphs no tree has, a chain longer than any recursion should walk,
// and extras nested deeper than any parser should follow.
void AddHostileGltfFiles(SeedWriter& seeds, const Bytes& glb) {
  seeds.Add("gltf_pack", "node-own-child.glb", EditedGlb(glb, MakeOwnChild));
  seeds.Add("gltf_pack", "node-cycle.glb", EditedGlb(glb, MakeCycle));
  seeds.Add("gltf_pack", "node-chain.glb", EditedGlb(glb, MakeChain));
  constexpr size_t kDepth = 5000;
  seeds.Add("gltf_pack", "deep-extras.glb",
            EditedGlb(glb, MakeDeepExtras, std::string(kDepth, '[') + std::string(kDepth, ']')));
}

// Exports of a model with two paintjobs and a picture, as .glb and as
// .gltf, whose side files the fuzz target never reads; the .glb edited
// into hostile shapes.
void AddGltfFiles(SeedWriter& seeds, const fs::path& scratch) {
  C3DModel model;
  CMemoryStream stream(QuadPkg({"BODY_H", "WHEEL_H"}, {"a", "b", "c", "d"}, 2));
  ImportPKG(stream, model, "H", 0, true);
  const MaterialPictures pictures = {Checks(), std::nullopt};
  const ExportSource source(model, MeshFlags(2, 1), pictures, "car");
  ScriptedInteraction ui;
  for (const char* name : {"car.glb", "car.gltf"}) {
    GltfScene scene = BuildGltfScene(source, ui);
    const fs::path file = scratch / name;
    WriteGltf(file.string(), scene);
    seeds.Add("gltf_pack", name, ReadBytesFile(file.string()));
  }
  AddHostileGltfFiles(seeds, ReadBytesFile((scratch / "car.glb").string()));
}

// Files as optimisers write them: sparse accessors, meshopt and Draco
// streams, a WebP picture, each read through its decoder.
void AddOptimisedGltfFiles(SeedWriter& seeds) {
  seeds.Add("gltf_pack", "sparse.glb", SparseTriangleGlb(true));
  seeds.Add("gltf_pack", "meshopt.glb", MeshoptTriangleGlb());
  seeds.Add("gltf_pack", "draco-sequential.glb", DracoTriangleGlb(false));
  seeds.Add("gltf_pack", "draco-edgebreaker.glb", DracoTriangleGlb(true));
  Bytes pixels;
  seeds.Add("gltf_pack", "webp.glb", WebpTriangleGlb({LosslessWebp(pixels)}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  try {
    SeedWriter seeds(argv[1]);
    AddArchives(seeds);
    AddEntries(seeds);
    AddPkgFiles(seeds);
    AddPictures(seeds);
    const fs::path scratch = fs::temp_directory_path() / "karvelo-fuzz-seeds";
    fs::create_directories(scratch);
    AddGltfFiles(seeds, scratch);
    AddOptimisedGltfFiles(seeds);
    fs::remove_all(scratch);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
