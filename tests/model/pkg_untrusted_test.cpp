#include <gtest/gtest.h>

#include <algorithm>

#include "allocation_budget.h"
#include "demo/PkgBuilder.h"
#include "model/PkgImport.h"
#include "raw_pkg.h"

namespace {

// Memory a read and an import may take per byte of file: the object trees
// cost a few dozen bytes for each value in the file.
constexpr size_t kBytesPerFileByte = 256;

struct Outcome {
  int files = 0;
  int meshes = 0;
  bool fitsBudget = true;
};

// Reads and imports the bytes within a budget proportional to their size;
// a stop on a missing shader is an expected way for the import to end.
Outcome ReadAndImport(const std::vector<uint8_t>& bytes) {
  Outcome outcome;
  const size_t budgetBytes = std::max<size_t>(bytes.size(), 64) * kBytesPerFileByte;
  try {
    AllocationBudget budget(budgetBytes);
    CMemoryStream stream(bytes);
    CPKG pkg;
    pkg.Read(stream);
    outcome.files = pkg.Files.Count();
    stream.SetPosition(0);
    C3DModel model;
    try {
      ImportPKG(stream, model, "", 0, true);
    } catch (const KarveloError&) {
    }
    outcome.meshes = model.Meshes.Count();
  } catch (const std::bad_alloc&) {
    outcome.fitsBudget = false;
  }
  return outcome;
}

struct HugeCase {
  const char* what;
  const char* block;            // follows an offset block
  std::vector<int32_t> fields;  // ending in the count that claims too much
  size_t zeros;                 // the data after it: a few whole elements
  int files;
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.what; }

class HugeCount : public testing::TestWithParam<HugeCase> {};

TEST_P(HugeCount, FailsAtTheEndOfTheData) {
  const HugeCase& c = GetParam();
  const Outcome outcome = ReadAndImport(
      RawPkg().Block("offset").Floats(3, 0).Block(c.block).Ints(c.fields).Bytes(c.zeros, 0).Take());
  EXPECT_TRUE(outcome.fitsBudget);
  EXPECT_EQ(outcome.files, c.files);
}

constexpr int32_t kHuge = 2'000'000'000;

// Geometry: sections, vertex total, index total, sections, format; then a
// section: strips, shader; then a strip: type, vertices, (vertices), indices.
// A shaders block claiming more records than the data holds is refused.
INSTANTIATE_TEST_SUITE_P(
    PkgUntrusted, HugeCount,
    testing::Values(HugeCase{"vertices", "BODY_H", {1, 0, 0, 1, 0x112, 1, 0, 3, kHuge}, 3 * 32, 1},
                    HugeCase{
                        "vertices of no bytes", "BODY_H", {1, 0, 0, 1, 0, 1, 0, 3, kHuge}, 40, 1},
                    HugeCase{"indices", "BODY_H", {1, 0, 0, 1, 0x112, 1, 0, 3, 0, kHuge}, 5 * 2, 1},
                    HugeCase{"strips", "BODY_H", {1, 0, 0, 1, 0x112, kHuge, 0}, 2 * 12, 1},
                    HugeCase{"sections", "BODY_H", {kHuge, 0, 0, kHuge, 0x112}, 2 * 8, 1},
                    HugeCase{"xrefs", "xrefs", {kHuge}, 80, 1},
                    HugeCase{"float shaders", "shaders", {0x7F, kHuge}, 69, 1},
                    HugeCase{"byte shaders", "shaders", {0xFF, kHuge}, 17, 1}));

// Every kind of block, a few of each record.
std::vector<uint8_t> SmallPackage() {
  CPKG pkg;
  AddShaders(pkg, 2, 2, {"body", "glass", "body2", "glass2"});
  AddShaders(pkg, 0x81, 1, {"decal"});
  CPKGFileData_HKLVL& body = AddGeometry(pkg, "BODY_H");
  CVertex vertex;
  vertex.Position = {1, 2, 3};
  AddStrip(AddSection(body, 0), {vertex, vertex, vertex}, {0, 1, 2, 2, 1});
  AddStrip(AddSection(body, 1), {vertex, vertex}, {0, 1, 1});
  AddStrip(AddSection(AddGeometry(pkg, "WHL0_H", 0x102), 2), {vertex, vertex, vertex}, {2, 1, 0});
  AddFile(pkg, "offset", std::make_unique<CPKGFileData_Offset>());
  auto xrefs = std::make_unique<CPKGFileData_Xref>();
  xrefs->Items.Emplace();
  AddFile(pkg, "xrefs", std::move(xrefs));
  return PkgBytes(pkg);
}

TEST(PkgUntrusted, EveryTruncationReadsTheBlocksBeforeTheCut) {
  const std::vector<uint8_t> bytes = SmallPackage();
  const Outcome whole = ReadAndImport(bytes);
  ASSERT_EQ(whole.files, 6);
  ASSERT_EQ(whole.meshes, 2);
  Outcome previous;
  for (size_t size = 0; size < bytes.size(); ++size) {
    const Outcome cut = ReadAndImport({bytes.begin(), bytes.begin() + static_cast<long>(size)});
    ASSERT_TRUE(cut.fitsBudget) << size;
    ASSERT_GE(cut.files, previous.files) << size;
    ASSERT_LT(cut.files, whole.files) << size;
    ASSERT_LE(cut.meshes, whole.meshes) << size;
    previous = cut;
  }
}

TEST(PkgUntrusted, AnyOneByteChangeStaysWithinBounds) {
  const std::vector<uint8_t> bytes = SmallPackage();
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::vector<uint8_t> changed = bytes;
      changed[at] = value;
      const Outcome outcome = ReadAndImport(changed);
      ASSERT_TRUE(outcome.fitsBudget) << "byte " << at << " = " << int(value);
    }
  }
}

}  // namespace
