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
  void Upload(int, int index, CImage) override { Indices.push_back(index); }
  void ClearSlot(int) override {}
};

TEST(TextureLimit, PicturesPastTheTotalAreNotDecoded) {
  const std::vector<std::string> names = {"a", "b", "c", "d"};
  // 14 bytes that decode to 8192 x 8192 white pixels: 256 MB each.
  const std::vector<uint8_t> largest = WriteTexRaw(8192, 8192, 18, {});
  std::vector<ZipEntrySpec> entries = {{"geometry/box.pkg", QuadPkg({"BOX_H"}, names)}};
  for (const std::string& name : names) entries.push_back({"texture/" + name + ".tex", largest});
  TMyZIP archive;
  archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(WriteZip(entries)));

  C3DModel model;
  CMemoryStream geometry(QuadPkg({"BOX_H"}, names));
  ImportPKG(geometry, model, "H", 0, true);
  ScriptedInteraction ui;
  SizeStore store;
  const std::vector<std::string> taken = LoadModelTextures(archive, model, {}, ui, store).Entries;

  static_assert(kMaxTextureBytesPerModel == 2 * kMaxImageBytes);
  EXPECT_EQ(store.Indices, (std::vector<int>{0, 1}));
  EXPECT_EQ(taken, (std::vector<std::string>{"texture/a.tex", "texture/b.tex", "", ""}));
  EXPECT_EQ(ui.Messages, std::vector<std::string>{kTextureLimitMessage});
}

}  // namespace
