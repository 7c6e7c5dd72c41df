// What the pack stores so that a load makes of a model what the file shows:
// the hitch point of an empty node wherever the objects leave it, and each
// picture in the format of the entry it came from.
#include <gtest/gtest.h>

#include "core/ScriptedInteraction.h"
#include "demo/GltfFixtures.h"
#include "load/LoadedSlot.h"
#include "pack/ArchiveOutput.h"
#include "pack/GltfInput.h"
#include "pack/PictureEntry.h"
#include "textures/JpegCodec.h"
#include "textures/PixelView.h"
#include "textures/PngWriter.h"
#include "textures/Texreader.h"
#include "textures/Texwriter.h"

namespace {

PackScene Read(const Json& file) {
  const std::string text = file.dump();
  return ReadGltfBytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), {});
}

// The file packed into a new archive and loaded as the viewer loads it.
LoadResult PackedAndLoaded(const Json& file, CLoadedSlot& slot) {
  const PackedFiles files = BuildArchiveFiles(Read(file));
  TMyZIP archive;
  EXPECT_TRUE(archive.OpenBytes(std::make_shared<const std::vector<uint8_t>>(PackedArchiveBytes(files.Entries))));
  ScriptedInteraction ui;
  return LoadIntoSlot(archive, slot, {}, ui);
}

TEST(StoredModel, TheLoadHitchesWhereTheHitchNodeSays) {
  struct Case {
    const char* Name;
    Json Children;  // of the model "car", besides BODY_H
    Vec3 Hitch;
    const char* Object;  // that gives it; empty: none found
    int Meshes;
  };
  const Json hitchNode = {{"name", "car hitch"}, {"translation", {0, 1, -2}}, {"extras", {{"hitch", "HITCH_H"}}}};
  const Json hitchObject = {{"name", "HITCH_H"}, {"mesh", 0}, {"translation", {0, 1, -2}}};
  Json moved = hitchNode;
  moved["translation"][2] = -3;
  const Case cases[] = {
      // Json::array: a braced list of one json is a copy of it for some
      // compilers and an array for others.
      {"the object left out", Json::array({hitchNode}), {0, 1, -2}, "HITCH_H", 2},
      {"the object there", Json::array({hitchObject, hitchNode}), {0, 1, -2}, "HITCH_H", 2},
      {"the node moved off its object", Json::array({hitchObject, moved}), {0, 1, -3},
       "HITCH_POINT_H", 3},
      {"extras dropped",
       Json::array({Json{{"name", "car hitch"}, {"translation", {0, 1, -2}}}}), {0, 1, -2},
       "HITCH_H", 2},
      {"at zero", Json::array({Json{{"name", "car hitch"}, {"extras", {{"hitch", "HITCH_H"}}}}}),
       {0, 0, 0}, "", 1},
  };
  for (const Case& c : cases) {
    Json file = TriangleGltf();
    file["nodes"] = {{{"name", "car"}, {"children", {1}}}, {{"name", "BODY_H"}, {"mesh", 0}}};
    for (const Json& child : c.Children) {
      file["nodes"][0]["children"].push_back(file["nodes"].size());
      file["nodes"].push_back(child);
    }
    CLoadedSlot slot(0);
    const LoadResult loaded = PackedAndLoaded(file, slot);
    ASSERT_FALSE(loaded.Failure) << c.Name << ": " << loaded.Failure.Text;
    EXPECT_EQ(slot.Model.Meshes.Count(), c.Meshes) << c.Name;
    const std::optional<HitchPoint>& hitch = loaded.Report.VehicleHitch;
    EXPECT_EQ(hitch ? hitch->Object : "", c.Object) << c.Name;
    EXPECT_EQ(hitch ? hitch->Offset : Vec3({0, 0, 0}), c.Hitch) << c.Name;
  }
}

PackImage Picture(const std::string& entry, bool jpeg, const CImage& image = CImage{2, 1, {10, 20, 30, 255, 40, 50, 60, 255}}) {
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(jpeg ? EncodeJpeg(ViewOf(image), 95, bytes) : EncodePng(ViewOf(image), true, bytes));
  return {"picture", jpeg ? "image/jpeg" : "image/png", SharedBytes(std::move(bytes)), entry};
}

TEST(StoredModel, APictureGoesWhereTheLoadLooksForItsTextureInItsEntrysFormat) {
  struct Case {
    const char* Entry;  // the kept one
    bool Jpeg;
    const char* Stored;
  };
  const Case cases[] = {
      {"texture/body-0001.tex", false, "texture/body-0001.tex"},
      {"TEXTURE/Body.TEX", false, "TEXTURE/Body.TEX"},
      {"texture/old.tex", false, "texture/body.tex"},  // the material shows another picture since
      {"texture/old-0001.tga", true, "texture/body.tga"},
      {"jpg/old.jpg", false, "jpg/body.jpg"},
      {"", false, "texture/body.tga"},
      {"", true, "jpg/body.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureEntryName(Picture(c.Entry, c.Jpeg), "body"), c.Stored) << c.Entry;
}

TEST(StoredModel, ATexKeepsItsTypeWhereItHoldsThePicture) {
  const CImage translucent{1, 1, {1, 2, 3, 128}};
  struct Case {
    const char* Name;
    CImage Image;
    std::optional<uint16_t> Type;
    uint16_t Stored;
  };
  const Case cases[] = {
      {"paletted", CImage{2, 1, {10, 20, 30, 255, 40, 50, 60, 255}}, 14, 14},
      {"three bytes", CImage{2, 1, {10, 20, 30, 255, 40, 50, 60, 255}}, 2, 2},
      {"alpha a type drops", translucent, 2, 18},
      {"no type kept", translucent, std::nullopt, 18},
  };
  for (const Case& c : cases) {
    const PackEntry entry = PictureInEntryFormat(Picture("texture/body.tex", false, c.Image), "texture/body.tex", c.Type);
    EXPECT_EQ(TexTypeOf(entry.Bytes), c.Stored) << c.Name;
    const Result<CImage> back = ReadTex(entry.Bytes);
    ASSERT_TRUE(back) << c.Name;
    EXPECT_EQ(back->Pixels, c.Image.Pixels) << c.Name;
  }
  const PackImage jpeg = Picture("jpg/body.jpg", true);
  EXPECT_TRUE(std::ranges::equal(PictureInEntryFormat(jpeg, "jpg/body.jpg", std::nullopt).Bytes, jpeg.Bytes));
}

}  // namespace
