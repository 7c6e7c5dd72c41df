// Vehicles written by Python's zipfile in each method it offers: what we can
// inflate loads, and geometry we cannot inflate is named with its method.
#include <gtest/gtest.h>

#include "LoadRecorders.h"
#include "PythonZip.h"
#include "TempDir.h"
#include "VehicleFixtures.h"
#include "core/ScriptedInteraction.h"
#include "demo/ImageWriters.h"

namespace {

struct MethodCase {
  const char* label;
  std::string method;
  std::map<std::string, std::string> methodByName;
  bool placedAndTextured;  // the transform and texture entries were read
  std::string failure;  // why nothing loaded; empty when it loaded
  friend std::ostream& operator<<(std::ostream& out, const MethodCase& c) { return out << c.label; }
};

class CompressionMethod : public testing::TestWithParam<MethodCase> {};

TEST_P(CompressionMethod, LoadsWhatItCanInflate) {
  TempDir dir;
  WriteZipFile(dir.File("written.ar"),
               {{"geometry/van.pkg", QuadPkg({"BODY_H"})},
                {"geometry/van_BODY.mtx", MtxBytes({0, 0, 2})},
                {"texture/body.tga", WriteTga(CImage{1, 1, {9, 0, 0, 255}})}});
  const std::string path = dir.File("repacked.ar");
  ASSERT_TRUE(
      RepackWithZipfile(dir.File("written.ar"), path, GetParam().method, GetParam().methodByName));

  TMyZIP archive;
  archive.Open(path);
  C3DModel model;
  ScriptedInteraction ui;
  RecordingStore store;
  const LoadResult result = LoadModel(archive, model, 0, {}, ui, store);
  EXPECT_TRUE(ui.Messages.empty());
  if (!GetParam().failure.empty()) {
    EXPECT_FALSE(result.Loaded());
    EXPECT_EQ(result.Failure.Kind, LoadFailureKind::UnreadableGeometry);
    EXPECT_EQ(result.Failure.Text, GetParam().failure);
    return;
  }
  ASSERT_TRUE(result.Loaded());
  EXPECT_EQ(result.Polygons, 2);
  const bool read = GetParam().placedAndTextured;
  EXPECT_EQ(model.Meshes[0].Vertices[0].Position, (Vec3{0, 0, read ? 2.0f : 0.0f}));
  EXPECT_EQ(result.TextureEntries, std::vector<std::string>{read ? "texture/body.tga" : ""});
  EXPECT_EQ(store.Uploads.size(), read ? 1u : 0u);
}

const std::string kLzmaGeometry = "geometry/van.pkg: compression method 14 (LZMA) is not supported";

INSTANTIATE_TEST_SUITE_P(
    Zipfile, CompressionMethod,
    testing::Values(
        MethodCase{"Stored", "ZIP_STORED", {}, true, {}},
        MethodCase{"Deflated", "ZIP_DEFLATED", {}, true, {}},
        MethodCase{"Bzip2", "ZIP_BZIP2", {}, true, {}},
        MethodCase{"Lzma", "ZIP_LZMA", {}, false, kLzmaGeometry},
        // Only geometry fails the load: other entries stay damaged.
        MethodCase{
            "LzmaBesideTheGeometry", "ZIP_LZMA", {{"geometry/van.pkg", "ZIP_BZIP2"}}, false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
