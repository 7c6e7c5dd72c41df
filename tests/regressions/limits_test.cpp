// The import limits: a file over one is refused before anything is added,
// with a message that names the limit, and the model stays as it was. The
// cases use small limits, so that the files stay a few kilobytes.
#include <gtest/gtest.h>

#include <functional>

#include "BigPkg.h"
#include "model/PkgImport.h"

namespace {

constexpr LoadLimits kSmall{.MaxPkgBytes = 8 * 1024,
                            .MaxImportedMeshes = 30,
                            .MaxImportedFaces = 200,
                            .MaxImportedVertices = 300};

// What the slot held before: one material and one triangle.
C3DModel EarlierModel() {
  C3DModel model;
  model.Materials.Emplace().Name = "earlier";
  CMesh& mesh = model.Meshes.Emplace("EARLIER_H");
  for (int i = 0; i < 3; ++i) mesh.Vertices.Emplace();
  mesh.Faces.Emplace().V = {0, 1, 2};
  return model;
}

struct OverLimit {
  const char* what;
  std::function<std::vector<uint8_t>()> file;  // at the limit on its own
  std::string message;
};

void PrintTo(const OverLimit& c, std::ostream* os) { *os << c.what; }

class Limits : public testing::TestWithParam<OverLimit> {};

// The file alone fits; with the triangle already in the model it does not,
// as with a trailer after its vehicle.
TEST_P(Limits, CountTheModelAndRefuseTheWholeFile) {
  C3DModel model = EarlierModel();
  CMemoryStream stream(GetParam().file());
  try {
    ImportPKG(stream, model, "H", 0, true, kSmall);
    FAIL() << "no error";
  } catch (const PkgLimitError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
  EXPECT_EQ(model.Materials.Count(), 1);
  ASSERT_EQ(model.Meshes.Count(), 1);
  EXPECT_EQ(model.Meshes[0].Name, "EARLIER_H");
}

INSTANTIATE_TEST_SUITE_P(
    Import, Limits,
    testing::Values(
        OverLimit{"objects", [] { return ManyObjects(30); },
                  "Too many objects: the model would have 31, the viewer takes at most 30."},
        OverLimit{"faces", [] { return OneStrip(3, 200); },
                  "Too many faces: the model would have 201, the viewer takes at most 200."},
        OverLimit{"vertices", [] { return OneStrip(298, 1); },
                  "Too many vertices: the model would have 301, the viewer takes at most 300."},
        OverLimit{"bytes", [] { return std::vector<uint8_t>(8 * 1024 + 1, 0); },
                  "The geometry file has 8193 bytes, the viewer reads at most 8192."}));

TEST(Limits, AFileAtTheLimitsIsImportedWhole) {
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    int meshes;
    int faces;
  } cases[] = {{"objects", ManyObjects(30), 30, 0},
               {"faces", OneStrip(3, 200), 1, 200},
               {"vertices", OneStrip(300, 1), 1, 1}};
  for (const auto& c : cases) {
    ASSERT_LE(c.file.size(), kSmall.MaxPkgBytes) << c.what;
    C3DModel model;
    CMemoryStream stream(c.file);
    ImportPKG(stream, model, "H", 0, true, kSmall);
    EXPECT_EQ(model.Meshes.Count(), c.meshes) << c.what;
    EXPECT_EQ(model.PolygonCount(), c.faces) << c.what;
  }
}

TEST(Limits, OnlyTheObjectsTakenCount) {
  C3DModel model;
  CMemoryStream stream(ManyObjects(40));
  ImportPKG(stream, model, "H", 5, true, kSmall);
  EXPECT_EQ(model.Meshes.Count(), 5);
}

// Every reader's and every stage's bound, as the viewer uses them.
TEST(Limits, TheViewersOwnAreTheDocumentedOnes) {
  const LoadLimits viewer;
  const struct {
    const char* name;
    uint64_t value;
    uint64_t documented;
  } limits[] = {
      {"inflated archive entry", viewer.MaxEntrySize, 256ull << 20},
      {"geometry file", viewer.MaxPkgBytes, 256ull << 20},
      {"objects", static_cast<uint64_t>(viewer.MaxImportedMeshes), 4096},
      {"faces", static_cast<uint64_t>(viewer.MaxImportedFaces), 8'388'608},
      {"vertices", static_cast<uint64_t>(viewer.MaxImportedVertices), 8'388'608},
      {"materials", static_cast<uint64_t>(viewer.MaxImportedMaterials), 16'384},
      {"records of a geometry file", static_cast<uint64_t>(viewer.MaxPkgRecords), 1'048'576},
      {"decoded picture", viewer.MaxImageBytes, 256ull << 20},
      {"textures of a model", viewer.MaxTextureBytesPerModel, 512ull << 20},
  };
  for (const auto& limit : limits) EXPECT_EQ(limit.value, limit.documented) << limit.name;
}

}  // namespace
