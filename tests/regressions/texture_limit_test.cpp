// Tiny texture entries that each claim the largest picture: the texture
// stage stops at its total and says so.
#include <gtest/gtest.h>

#include "VehicleFixtures.h"
#include "core/ScriptedInteraction.h"
#include "demo/ImageWriters.h"
#include "load/TextureStage.h"
#include "model/PkgImport.h"

namespace {

// Keeps where each picture went, not its pixels.
class SizeStore : public TextureStore {
 public:
  std::vector<int> Indices;
  void Upload(int index, CImage) override { Indices.push_back(index); }
  void ClearPictures() override {}
};

TEST(TextureLimit, PicturesPastTheTotalAreNotDecoded) {
  const std::vector<std::string> names = {"a", "b", "c", "d"};
  // 14 bytes that decode to 64 x 64 white pixels: the largest picture, and
  // two of them the total.
  const std::vector<uint8_t> largest = WriteTexRaw(64, 64, 18, {});
  const TextureRequest request{
      .Limits = {.MaxImageBytes = 64 * 64 * 4, .MaxTextureBytesPerModel = 2 * 64 * 64 * 4}};
  std::vector<ZipEntrySpec> entries = {{"geometry/box.pkg", QuadPkg({"BOX_H"}, names)}};
  for (const std::string& name : names) entries.push_back({"texture/" + name + ".tex", largest});
  TMyZIP archive;
  archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(WriteZip(entries)));

  C3DModel model;
  CMemoryStream geometry(QuadPkg({"BOX_H"}, names));
  ImportPKG(geometry, model, "H", 0, true);
  ScriptedInteraction ui;
  SizeStore store;
  const std::vector<std::string> taken =
      LoadModelTextures(archive, model, request, ui, store).Entries;

  EXPECT_EQ(store.Indices, (std::vector<int>{0, 1}));
  EXPECT_EQ(taken, (std::vector<std::string>{"texture/a.tex", "texture/b.tex", "", ""}));
  EXPECT_EQ(ui.Messages,
            std::vector<std::string>{"The textures of this model take more than 32 KB: "
                                     "the remaining materials stay without texture."});
}

// The total in the largest unit it is a whole number of; the viewer's own in MB.
TEST(TextureLimit, TheMessageNamesTheTotal) {
  const struct {
    uint64_t total;
    const char* named;
  } cases[] = {{3 << 20, "3 MB"}, {(3 << 20) + 1024, "3073 KB"}, {1000, "1000 bytes"}};
  EXPECT_EQ(TextureLimitMessage({}),
            "The textures of this model take more than 512 MB: the remaining materials stay "
            "without texture.");
  for (const auto& c : cases) {
    EXPECT_EQ(TextureLimitMessage({.MaxTextureBytesPerModel = c.total}),
              "The textures of this model take more than " + std::string(c.named) +
                  ": the remaining materials stay without texture.");
  }
}

}  // namespace
