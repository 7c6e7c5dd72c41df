// The import limits: a file over one is refused before anything is added,
// with a message that names the limit, and the model stays as it was.
#include <gtest/gtest.h>

#include <functional>

#include "BigPkg.h"
#include "model/PkgImport.h"

namespace {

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
    ImportPKG(stream, model, "H", 0, true);
    FAIL() << "no error";
  } catch (const PkgLimitError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
  EXPECT_EQ(model.Materials.Count(), 1);
  ASSERT_EQ(model.Meshes.Count(), 1);
  EXPECT_EQ(model.Meshes[0].Name, "EARLIER_H");
}

const std::string kMeshes = std::to_string(kMaxImportedMeshes);
const std::string kFaces = std::to_string(kMaxImportedFaces);
const std::string kVertices = std::to_string(kMaxImportedVertices);

INSTANTIATE_TEST_SUITE_P(
    Import, Limits,
    testing::Values(
        OverLimit{"objects", [] { return ManyObjects(kMaxImportedMeshes); },
                  "Too many objects: the model would have " +
                      std::to_string(kMaxImportedMeshes + 1) + ", the viewer takes at most " +
                      kMeshes + "."},
        OverLimit{"faces", [] { return OneStrip(3, kMaxImportedFaces); },
                  "Too many faces: the model would have " + std::to_string(kMaxImportedFaces + 1) +
                      ", the viewer takes at most " + kFaces + "."},
        OverLimit{"vertices", [] { return OneStrip(kMaxImportedVertices - 2, 1); },
                  "Too many vertices: the model would have " +
                      std::to_string(kMaxImportedVertices + 1) + ", the viewer takes at most " +
                      kVertices + "."},
        OverLimit{"bytes", [] { return std::vector<uint8_t>(kMaxPkgBytes + 1, 0); },
                  "The geometry file has " + std::to_string(kMaxPkgBytes + 1) +
                      " bytes, the viewer reads at most " + std::to_string(kMaxPkgBytes) + "."}));

TEST(Limits, AFileAtTheObjectLimitIsImportedWhole) {
  C3DModel model;
  CMemoryStream stream(ManyObjects(kMaxImportedMeshes));
  ImportPKG(stream, model, "H", 0, true);
  EXPECT_EQ(model.Meshes.Count(), kMaxImportedMeshes);
}

TEST(Limits, OnlyTheObjectsTakenCount) {
  C3DModel model;
  CMemoryStream stream(ManyObjects(kMaxImportedMeshes + 10));
  ImportPKG(stream, model, "H", 5, true);
  EXPECT_EQ(model.Meshes.Count(), 5);
}

}  // namespace
