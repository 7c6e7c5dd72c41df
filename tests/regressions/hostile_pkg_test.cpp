// Geometry files built to cost what they claim: each is read within its
// budget, with empty strips and sections costing nothing, and is either
// imported soundly or refused with a reason; a load of such an archive
// fails with it. A pack refuses exactly the scenes whose files a load
// would refuse.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "BigPkg.h"
#include "LoadRecorders.h"
#include "allocation_budget.h"
#include "core/ScriptedInteraction.h"
#include "core/Text.h"
#include "model/PkgImport.h"
#include "pack/PackBuild.h"
#include "textures/PngWriter.h"

namespace {

constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
constexpr int kMillion = 1'000'000;

// Small enough that the files over them stay a few kilobytes.
constexpr LoadLimits kSmall{.MaxImportedMeshes = 4,
                            .MaxImportedFaces = 10,
                            .MaxImportedVertices = 30,
                            .MaxImportedMaterials = 8,
                            .MaxPkgRecords = 64};

// What a read and import may allocate, whatever the file: the model of a
// few triangles and the reader's records within kSmall.
constexpr size_t kImportBytes = 256 * 1024;

// Geometry block header: sections, vertex total, index total, sections, format.
RawPkg& Geometry(RawPkg& raw, const char* name, int32_t sections, uint32_t format = kVertexPosition) {
  return raw.Block(name).Ints({sections, 0, 0, sections, static_cast<int32_t>(format)});
}

// One strip of one triangle of positions.
RawPkg& TriangleStrip(RawPkg& raw) {
  raw.Ints({3, 3}).Floats(9, 1.0f).Ints({3});
  for (uint16_t index : {0, 1, 2}) raw.Bytes(1, static_cast<uint8_t>(index)).Bytes(1, 0);
  return raw;
}

// A block of one triangle, to show that what comes before a fault stays.
RawPkg& TriangleBlock(RawPkg& raw, const char* name = "GOOD_H") {
  Geometry(raw, name, 1).Ints({1, 0});
  return TriangleStrip(raw);
}

std::vector<uint8_t> EmptyStrips(int count) {
  RawPkg raw("");
  Geometry(raw, "BODY_H", 1).Ints({count, 0});
  for (int i = 0; i < count; ++i) raw.Ints({3, 0, 0});
  return WithShader(raw.Take());
}

std::vector<uint8_t> EmptySections(int count) {
  RawPkg raw("");
  Geometry(raw, "BODY_H", count);
  for (int i = 0; i < count; ++i) raw.Ints({0, 0});
  return WithShader(raw.Take());
}

// Empty strips around a triangle: its indices still start at its own vertices.
std::vector<uint8_t> TriangleAmongEmptyStrips() {
  RawPkg raw("");
  Geometry(raw, "BODY_H", 3).Ints({0, 0}).Ints({1001, 0});
  for (int i = 0; i < 500; ++i) raw.Ints({5, 0, 0});
  TriangleStrip(raw);
  for (int i = 0; i < 500; ++i) raw.Ints({3, 0, -1});
  raw.Ints({0, 0});
  return WithShader(raw.Take());
}

// `count` byte shaders of no name, `declared` in the header (set count 1).
std::vector<uint8_t> ByteShaders(int32_t declared, int count) {
  RawPkg raw;
  raw.Block("shaders").Ints({0x81, declared});
  for (int i = 0; i < count; ++i) raw.Bytes(1, 0).Bytes(12, 255).Floats(1, 0);
  return TriangleBlock(raw).Take();
}

std::vector<uint8_t> WithBlocks(const std::function<void(RawPkg&)>& blocks) {
  RawPkg raw("");
  TriangleBlock(raw);
  blocks(raw);
  return WithShader(raw.Take());
}

struct HostileCase {
  const char* what;
  std::function<std::vector<uint8_t>()> file;
  LoadLimits limits;
  std::string refusal;  // part of the message; empty: imported
  int meshes = 0;       // when imported
  int faces = 0;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

class HostilePkg : public testing::TestWithParam<HostileCase> {};

TEST_P(HostilePkg, IsReadWithinItsBudget) {
  const HostileCase& c = GetParam();
  CMemoryStream stream(c.file());
  C3DModel model;
  std::string refusal;
  try {
    AllocationBudget budget(kImportBytes);
    ImportPKG(stream, model, "H", 0, true, c.limits);
  } catch (const KarveloError& error) {
    refusal = error.what();
  } catch (const std::bad_alloc&) {
    FAIL() << "more than " << kImportBytes << " bytes allocated";
  }
  if (!c.refusal.empty()) {
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    EXPECT_EQ(model.Meshes.Count(), 0);
    return;
  }
  EXPECT_EQ(refusal, "");
  EXPECT_EQ(model.Meshes.Count(), c.meshes);
  EXPECT_EQ(model.PolygonCount(), c.faces);
}

INSTANTIATE_TEST_SUITE_P(
    Import, HostilePkg,
    testing::Values(
        HostileCase{"EmptyStripsByTheMillion", [] { return EmptyStrips(kMillion); }, {}, "", 1, 0},
        HostileCase{"EmptySectionsByTheMillion", [] { return EmptySections(kMillion); }, {}, "", 1, 0},
        HostileCase{"EmptyStripsPassTheRecordBudget", [] { return EmptyStrips(1000); }, kSmall, "", 1, 0},
        HostileCase{"TriangleAmongEmptyStrips", TriangleAmongEmptyStrips, kSmall, "", 1, 1},
        HostileCase{"EmptySectionOfAShaderThatCannotBe",
                    [] {
                      RawPkg raw("");
                      Geometry(raw, "BODY_H", 1).Ints({0, -1});
                      return WithShader(raw.Take());
                    },
                    {}, "refers to shader -1"},
        HostileCase{"ShaderCountBeyondTheFile", [] { return ByteShaders(2 * kMillion, 10); }, {},
                    "claims 2000000 shaders"},
        HostileCase{"ShaderCountThatOverflows",
                    [] {
                      RawPkg raw;
                      raw.Block("shaders").Ints({0x7F, kMost});
                      return TriangleBlock(raw).Take();
                    },
                    {}, "claims 272730423169 shaders"},
        HostileCase{"NegativeShaderCount", [] { return ByteShaders(-5, 0); }, {}, "", 0, 0},
        HostileCase{"ShadersOverTheRecordBudget", [] { return ByteShaders(100, 100); }, kSmall,
                    "more than 64 blocks, sections, strips, shaders"},
        HostileCase{"MaterialsOverTheLimit", [] { return ByteShaders(9, 9); }, kSmall,
                    "Too many materials: the model would have 9, the viewer takes at most 8."},
        HostileCase{"StripsOverTheRecordBudget",
                    [] {
                      return WithBlocks([](RawPkg& raw) {
                        Geometry(raw, "MANY_H", 1).Ints({100, 0});
                        for (int i = 0; i < 100; ++i) raw.Ints({3, 0, 1}).Bytes(2, 0);
                      });
                    },
                    kSmall, "more than 64 blocks"},
        HostileCase{"SectionsOverTheRecordBudget",
                    [] {
                      return WithBlocks([](RawPkg& raw) {
                        Geometry(raw, "MANY_H", 100);
                        for (int i = 0; i < 100; ++i) raw.Ints({1, 0, 3, 0, 1}).Bytes(2, 0);
                      });
                    },
                    kSmall, "more than 64 blocks"},
        HostileCase{"BlocksOverTheRecordBudget",
                    [] {
                      return WithBlocks([](RawPkg& raw) {
                        for (int i = 0; i < 100; ++i) raw.Block("offset").Floats(3, 0);
                      });
                    },
                    kSmall, "more than 64 blocks"},
        HostileCase{"CrossReferencesOverTheRecordBudget",
                    [] { return WithBlocks([](RawPkg& raw) { raw.Block("xrefs").Ints({100}).Bytes(100 * 80, 0); }); },
                    kSmall, "more than 64 blocks"},
        // Counts the data cannot hold end it, as damage does: the blocks before stay.
        HostileCase{"CrossReferenceCountBeyondTheData",
                    [] { return WithBlocks([](RawPkg& raw) { raw.Block("xrefs").Ints({kMost}).Bytes(80, 0); }); },
                    {}, "", 1, 1},
        HostileCase{"StripCountBeyondTheData",
                    [] {
                      return WithBlocks([](RawPkg& raw) {
                        TriangleStrip(Geometry(raw, "BAD_H", 1).Ints({kMost, 0}));
                      });
                    },
                    {}, "", 1, 1},
        HostileCase{"SectionCountBeyondTheData",
                    [] { return WithBlocks([](RawPkg& raw) { Geometry(raw, "BAD_H", kMost).Ints({0, 0}); }); }, {},
                    "", 1, 1},
        HostileCase{"VertexCountTimesSizeBeyondTheData",
                    [] {
                      return WithBlocks([](RawPkg& raw) {
                        Geometry(raw, "BAD_H", 1, kDefaultVertexFormat).Ints({1, 0, 3, kMost}).Floats(8, 0);
                      });
                    },
                    {}, "", 1, 1},
        HostileCase{"VerticesOfNoBytesBeyondTheData",
                    [] {
                      return WithBlocks([](RawPkg& raw) { Geometry(raw, "BAD_H", 1, 0).Ints({1, 0, 3, kMost, 0}); });
                    },
                    {}, "", 1, 1},
        HostileCase{"IndexCountBeyondTheData",
                    [] {
                      return WithBlocks([](RawPkg& raw) { Geometry(raw, "BAD_H", 1).Ints({1, 0, 3, 0, kMost}); });
                    },
                    {}, "", 1, 1},
        HostileCase{"GeometryOverTheBudget", [] { return OneStrip(31, 1); }, kSmall, "Too many vertices"}),
    [](const auto& info) { return std::string(info.param.what); });

// Read in place and written back, a block keeps every byte, empty strips
// and sections included: a pack onto a base leaves its other blocks as they were.
TEST(HostilePkg, ReadInPlaceWritesBackItsOwnBytes) {
  for (const std::vector<uint8_t>& bytes : {TriangleAmongEmptyStrips(), EmptySections(10)})
    EXPECT_EQ(WrittenInPlace(bytes), bytes);
}

// The load that info, render and the window run ends with the reason, naming the entry.
TEST(HostilePkg, ALoadFailsWithTheReason) {
  TMyZIP archive;
  archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(
      WriteZip({{"geometry/van.pkg", ByteShaders(2 * kMillion, 10)}})));
  C3DModel model;
  ScriptedInteraction ui;
  RecordingStore store;
  const LoadResult result = LoadModel(archive, model, 0, {}, ui, store);
  EXPECT_EQ(result.Failure.Kind, LoadFailureKind::Error);
  EXPECT_EQ(result.Failure.Text,
            "Cannot load geometry/van.pkg: The shaders block claims 2000000 shaders, but the 267 "
            "bytes after it hold at most 15.");
}

// An object of one primitive per (material, triangles) pair, the triangles
// separate; `extra` more vertices that no triangle uses.
PackObject Object(const std::string& name, const std::vector<std::pair<int, int>>& primitives, int extra = 0) {
  PackObject object;
  object.Name = name;
  for (const auto& [material, triangles] : primitives) {
    PackPrimitive& primitive = object.Primitives.emplace_back();
    primitive.Materials = {material};
    for (int t = 0; t < 3 * triangles + extra; ++t) {
      if (t < 3 * triangles) primitive.Corners.push_back(static_cast<uint32_t>(t));
      primitive.Vertices.emplace_back().Position = {float(t), float(t % 3), 0};
    }
  }
  return object;
}

PackScene Scene(std::vector<PackModel> models, int materials) {
  PackScene scene;
  scene.Models = std::move(models);
  for (int m = 0; m < materials; ++m) {
    const std::string name = "paint" + std::to_string(m);
    scene.Materials.push_back({name, name, CMaterial{}, -1});
  }
  return scene;
}

// Four objects, ten faces, thirty vertices and eight materials: kSmall's limits.
PackScene AtTheLimits() {
  return Scene({{"car",
                 {Object("A_H", {{0, 3}, {1, 1}}), Object("B_H", {{2, 1}, {3, 1}}),
                  Object("C_H", {{4, 1}, {5, 1}}), Object("D_H", {{6, 1}, {7, 1}})}}},
               8);
}

struct PackCase {
  const char* what;
  std::function<PackScene()> scene;
  std::string refusal;  // part of the PackError; empty: packed
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.what; }

// The geometry files as a load takes them in: the vehicle, then its trailer.
std::string LoadRefusal(const std::vector<PackEntry>& entries) {
  C3DModel model;
  try {
    for (const PackEntry& entry : entries) {
      if (!EndsWith(entry.Name, ".pkg")) continue;
      CMemoryStream stream(entry.Bytes);
      ImportPKG(stream, model, "H", 0, true, kSmall);
    }
  } catch (const PkgLimitError& error) {
    return error.what();
  }
  return "";
}

class PackLimits : public testing::TestWithParam<PackCase> {};

TEST_P(PackLimits, RefusesWhatTheLoadWouldRefuse) {
  const PackCase& c = GetParam();
  const PackScene scene = c.scene();
  std::string refusal;
  try {
    BuildArchiveFiles(scene, kSmall);
  } catch (const PackError& error) {
    refusal = error.what();
  }
  if (c.refusal.empty())
    EXPECT_EQ(refusal, "");
  else
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  // Packed without the limits, the files are refused by a load exactly
  // when the pack refused them.
  const std::string loaded = LoadRefusal(BuildArchiveFiles(scene).Entries);
  EXPECT_EQ(loaded.empty(), refusal.empty()) << loaded;
}

INSTANTIATE_TEST_SUITE_P(
    Pack, PackLimits,
    testing::Values(
        PackCase{"AtTheLimits", AtTheLimits, ""},
        PackCase{"Objects",
                 [] {
                   PackScene scene = AtTheLimits();
                   scene.Models[0].Objects.push_back(Object("E_H", {}));
                   return scene;
                 },
                 "model \"car\": objects 5, a load takes at most 4"},
        PackCase{"Faces", [] { return Scene({{"car", {Object("A_H", {{0, 11}})}}}, 1); },
                 "model \"car\": faces 11, a load takes at most 10"},
        PackCase{"Vertices", [] { return Scene({{"car", {Object("A_H", {{0, 1}}, 28)}}}, 1); },
                 "model \"car\": vertices 31, a load takes at most 30"},
        PackCase{"Materials",
                 [] {
                   return Scene({{"car", {Object("A_H", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1},
                                                          {7, 1}, {8, 1}})}}},
                                9);
                 },
                 "model \"car\": materials 9, a load takes at most 8"},
        PackCase{"FacesWithTheTrailer",
                 [] { return Scene({{"car", {Object("A_H", {{0, 6}})}}, {"car_trailer", {Object("B_H", {{0, 6}})}}}, 1); },
                 "model \"car\": faces 12, a load takes at most 10"},
        PackCase{"MaterialsWithTheTrailer",
                 [] {
                   return Scene({{"car", {Object("A_H", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}})}},
                                 {"car_trailer", {Object("B_H", {{5, 1}, {6, 1}, {7, 1}, {8, 1}})}}},
                                9);
                 },
                 "model \"car\": materials 9, a load takes at most 8"},
        PackCase{"Records",
                 [] {
                   // Eight shaders in each of ten paintjobs.
                   PackScene scene = Scene({{"car", {Object("A_H", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}})}}}, 8);
                   scene.Paintjobs = 10;
                   for (PackPrimitive& primitive : scene.Models[0].Objects[0].Primitives)
                     primitive.Materials.assign(10, primitive.Materials[0]);
                   return scene;
                 },
                 "geometry/car.pkg: blocks, sections, strips and shaders 98, a load takes at most 64"}),
    [](const auto& info) { return std::string(info.param.what); });

// Sizes are checked from the counts before the entries are made, then on
// the entries made.
TEST(PackLimits, EntriesOverTheSizeALoadReads) {
  PackScene scene = Scene({{"car", {Object("A_H", {{0, 3}})}}}, 1);
  CImage picture{32, 32, std::vector<uint8_t>(32 * 32 * 4, 200)};
  PackImage& image = scene.Images.emplace_back();
  image.Name = "paint0";
  image.MimeType = "image/png";
  std::vector<uint8_t> png;
  ASSERT_FALSE(EncodePng(ViewOf(picture), true, png));
  image.Bytes = SharedBytes(std::move(png));
  scene.Materials[0].Image = 0;
  const size_t pkgBytes = BuildArchiveFiles(scene).Entries[0].Bytes.size();
  // Three triangles of positions: 9 x 12 bytes of vertices and 9 x 2 of indices.
  const struct {
    const char* what;
    LoadLimits limits;
    std::string refusal;
  } cases[] = {
      {"geometry counted", {.MaxPkgBytes = 125}, "geometry/car.pkg: at least 126 bytes, a load reads at most 125"},
      {"geometry made", {.MaxPkgBytes = pkgBytes - 1},
       "geometry/car.pkg: " + std::to_string(pkgBytes) + " bytes, a load reads at most " + std::to_string(pkgBytes - 1)},
      {"geometry entry", {.MaxEntrySize = 125}, "geometry/car.pkg: at least 126 bytes, a load reads at most 125"},
      {"picture", {.MaxEntrySize = 4096}, "texture/paint0.tga: 4114 bytes, a load reads at most 4096"},
  };
  for (const auto& c : cases) {
    std::string refusal;
    try {
      BuildArchiveFiles(scene, c.limits);
    } catch (const PackError& error) {
      refusal = error.what();
    }
    EXPECT_EQ(refusal, c.refusal) << c.what;
  }
}

}  // namespace
