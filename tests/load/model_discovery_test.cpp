/*
 * Checks how the model of an archive is chosen and its geometry opened. Each archive is built in
 * memory with entries that hold their own name as data, so the text read from a found stream
 * proves which entry was opened. The scripted interaction supplies the choice and records each
 * list shown, which also tells when nothing was asked.
 */
#include <gtest/gtest.h>

#include "ArchiveFixtures.h"
#include "core/ScriptedInteraction.h"
#include "load/ModelDiscovery.h"

namespace {

TMyZIP Archive(const std::vector<std::string>& names) {
  std::vector<ZipEntrySpec> entries;
  for (const std::string& name : names) entries.push_back({name, BytesOf("data of " + name), true});
  TMyZIP archive;
  archive.OpenBytes(Shared(WriteZip(entries)));
  return archive;
}

TEST(ModelDiscovery, ASingleModelIsTakenWithoutAsking) {
  ScriptedInteraction ui;
  const ModelGeometry found = FindModelGeometry(Archive({"geometry/Van.PKG"}), ui);
  EXPECT_TRUE(ui.ModelLists.empty());
  // The model name comes out in lower case, though the entry is spelled with capitals.
  EXPECT_EQ(found.ModelName, "van");
  ASSERT_TRUE(found.Stream);
  EXPECT_EQ(TextOf(*found.Stream), "data of geometry/Van.PKG");
}

TEST(ModelDiscovery, ListsModelsInEntryOrderButNeverTrailers) {
  ScriptedInteraction ui;
  // The choice counts rows of the list, not entries: the trailer between the two models takes no
  // row, so 1 means van_dash.
  ui.ModelChoice = 1;
  const ModelGeometry found = FindModelGeometry(
      Archive({"geometry/van.pkg", "geometry/van_trailer.pkg", "geometry/van_dash.pkg"}), ui);
  ASSERT_EQ(ui.ModelLists.size(), 1u);
  EXPECT_EQ(ui.ModelLists[0],
            (std::vector<std::string>{"geometry/van.pkg", "geometry/van_dash.pkg"}));
  EXPECT_EQ(found.ModelName, "van_dash");
  ASSERT_TRUE(found.Stream);
  EXPECT_EQ(TextOf(*found.Stream), "data of geometry/van_dash.pkg");
}

TEST(ModelDiscovery, GeometryOutsideTheGeometryDirectoryIsListedButYieldsNothing) {
  ScriptedInteraction ui;
  EXPECT_FALSE(FindModelGeometry(Archive({"other/van.pkg"}), ui).Stream);
  const ModelGeometry two = FindModelGeometry(Archive({"other/van.pkg", "geometry/car.pkg"}), ui);
  // The entry other/van.pkg is listed as geometry/van.pkg, a name the archive does not have, so
  // choosing that row gives no stream.
  EXPECT_EQ(ui.ModelLists.back(), (std::vector<std::string>{"geometry/van.pkg", "geometry/car.pkg"}));
  EXPECT_FALSE(two.Stream);  // the first row was chosen
}

TEST(ModelDiscovery, NoModelGivesNothingAndNoWindow) {
  ScriptedInteraction ui;
  const ModelGeometry found = FindModelGeometry(Archive({"texture/a.tex", "pkg", "geometry/"}), ui);
  EXPECT_TRUE(found.Rows.empty());
  EXPECT_FALSE(found.Stream);
  EXPECT_TRUE(ui.ModelLists.empty());
}

}  // namespace
