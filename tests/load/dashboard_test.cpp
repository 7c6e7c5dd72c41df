/*
 * Checks how a dashboard's parameter text becomes numbers and how those numbers place the meshes
 * of a dashboard model. The first tests parse text from memory and look at the resulting fields,
 * including errors and the effect of the process locale. The later ones build small models by
 * name, run the assembly on them and compare mesh order, translations, angles and shifted
 * vertices. The last test feeds an assembled order back through the import order and expects the
 * same assembly again.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "CommaLocale.h"
#include "TempDir.h"

#include "core/Errors.h"
#include "demo/ZipWriter.h"
#include "model/Dashboard.h"

namespace {

// Starts from fresh parameters on every call, so a key missing from the text keeps its default. A
// ConvertError from the parser passes through to the caller.
CDashboardParams Read(const std::string& text) {
  CMemoryStream stream(BytesOf(text));
  CDashboardParams params;
  ReadDashboardParams(stream, params);
  return params;
}

TEST(DashboardParams, KeysAreFoundInAnyCaseAfterTrimming) {
  // One text mixes leading tabs, CRLF and LF endings, upper and lower case, an equals sign as
  // separator and runs of blanks.
  const CDashboardParams p =
      Read("\tDashPos\t0.5 1.25 -2\r\nSpeedRotMin 1.5707963\rrpmrotmin 0.5\n"
           "speedpivotoffset 1 2 3\nwheelpos=4\t5   6\n");
  EXPECT_EQ(p.dashpos, (Vec3{0.5f, 1.25f, -2}));
  // Angles are written in radians and kept in degrees: 1.5707963 * 180 / pi is 90, and 0.5 gives
  // 28.6479.
  EXPECT_NEAR(p.speedrotmin, 90.0f, 1e-4);
  EXPECT_NEAR(p.rpmrotmin, 28.6479f, 1e-3);
  EXPECT_EQ(p.speedpivotoffset, (Vec3{1, 2, 3}));
  EXPECT_EQ(p.speedoffset, (Vec3{0, 0, 0}));  // not taken for the pivot's line
  EXPECT_EQ(p.wheelpos, (Vec3{4, 5, 6}));
  EXPECT_EQ(p.roofpos, (Vec3{0, 0, 0}));
}

TEST(DashboardParams, TheLastLineOfAKeyWins) {
  EXPECT_EQ(Read("dashpos 1 1 1\ndashpos 2 2 2").dashpos, (Vec3{2, 2, 2}));
}

TEST(DashboardParams, GarbageLongAndBinaryLinesAreIgnored) {
  std::string text = "nothing here\n" + std::string(1 << 20, 'x') + "\n";
  // Line breaks are left out so that the other 254 byte values, NUL included, form a single line.
  for (int c = 0; c < 256; ++c)
    if (c != '\r' && c != '\n') text += static_cast<char>(c);
  text += "\nroofpos 1 2 3";
  EXPECT_EQ(Read(text).roofpos, (Vec3{1, 2, 3}));
}

class DashboardBadValues : public testing::TestWithParam<const char*> {};

TEST_P(DashboardBadValues, RaiseAnErrorNamingTheLine) {
  try {
    Read(std::string("comment\n") + GetParam());
    FAIL() << "no error for " << GetParam();
  } catch (const ConvertError& error) {
    EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Values, DashboardBadValues,
                         testing::Values("dashpos 1 2", "dashpos 1 2 3 4", "dashpos", "wheelfact abc",
                                         "speedrotmin 1,5", "roofpos 1 2 3x"));

TEST(DashboardParams, TheDecimalPointIsADotWhateverTheLocale) {
  TempDir dir;
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (!SwitchToCommaLocale(dir)) GTEST_SKIP() << "no comma locale on this machine";
  ASSERT_EQ(*std::localeconv()->decimal_point, ',');
  const CDashboardParams p = Read("dashpos 0.5 1.5 2.5\nspeedrotmin 0.5");
  // The locale belongs to the whole process, so it is put back before the checks and does not
  // reach later tests.
  RestoreLocale(previous);
  EXPECT_EQ(p.dashpos, (Vec3{0.5f, 1.5f, 2.5f}));
  EXPECT_NEAR(p.speedrotmin, 28.6479f, 1e-3);
}

C3DModel MeshesNamed(const std::vector<std::string>& names) {
  C3DModel model;
  for (const std::string& name : names) {
    CMesh& mesh = model.Meshes.Emplace(name);
    // The vertex lies off the origin so that a shift by minus the pivot shows up in its position.
    mesh.Vertices.Emplace().Position = {1, 1, 0};
  }
  return model;
}

std::vector<std::string> Names(const C3DModel& model) {
  std::vector<std::string> names;
  for (const CMesh& mesh : model.Meshes) names.push_back(mesh.Name);
  return names;
}

TEST(AssembleDashboard, PutsTheDashFirstAndTheWheelLast) {
  C3DModel model = MeshesNamed({"speed", "wheel", "dash"});
  AssembleDashboard({}, model);
  EXPECT_EQ(Names(model), (std::vector<std::string>{"dash", "speed", "wheel"}));
}

TEST(AssembleDashboard, PlacesEachRoleAndTurnsGaugesAboutTheirPivots) {
  CDashboardParams p = Read(
      "dashpos 1 0 0\nroofpos 0 9 0\nspeedoffset 0 1 0\nspeedpivotoffset 0.5 0.5 0\n"
      "speedrotmin 1.5707963\nwheelpos 0 0 2\nwheelpivotoffset 0 1 0\ngearpivotoffset 3 0 0");
  C3DModel model = MeshesNamed({"dash_gauges", "SPEED_NEEDLE", "wheel_dash", "roof", "gear", "seat"});
  AssembleDashboard(p, model);
  // The start of the name decides the role, in any case: "wheel_dash" goes last as a wheel
  // although it contains "dash".
  ASSERT_EQ(Names(model), (std::vector<std::string>{"dash_gauges", "SPEED_NEEDLE", "roof", "gear",
                                                    "seat", "wheel_dash"}));
  const CTransformation& dash = model.Meshes[0].Transformation;
  EXPECT_EQ(dash.Translation, (Vec3{1, 0, 0}));

  const CMesh& speed = model.Meshes[1];
  // dashpos (1, 0, 0) + speedoffset (0, 1, 0) + speedpivotoffset (0.5, 0.5, 0). Adding the pivot
  // here makes up for taking it off the vertices.
  EXPECT_EQ(speed.Transformation.Translation, (Vec3{1.5f, 1.5f, 0}));
  EXPECT_EQ(speed.Transformation.Axis, kAxisZ);
  // The needle turns by minus speedrotmin, which was read as 90 degrees.
  EXPECT_NEAR(speed.Transformation.Angle, -90.0f, 1e-4);
  EXPECT_EQ(speed.Vertices[0].Position, (Vec3{0.5f, 0.5f, 0}));  // moved by minus the pivot
  EXPECT_EQ(speed.Origin.Position, (Vec3{0.5f, 0.5f, 0}));

  // The roof uses roofpos alone; dashpos is not added, or x would be 1.
  EXPECT_EQ(model.Meshes[2].Transformation.Translation, (Vec3{0, 9, 0}));
  EXPECT_EQ(model.Meshes[3].Transformation.Translation, (Vec3{4, 0, 0}));
  EXPECT_EQ(model.Meshes[4].Transformation.Translation, (Vec3{0, 0, 0}));  // no role
  const CMesh& wheel = model.Meshes[5];
  // dashpos (1, 0, 0) + wheelpos (0, 0, 2) + wheelpivotoffset (0, 1, 0).
  EXPECT_EQ(wheel.Transformation.Translation, (Vec3{1, 1, 2}));
  EXPECT_EQ(wheel.Transformation.Axis, kAxisY);
  EXPECT_EQ(wheel.Vertices[0].Position, (Vec3{1, 0, 0}));
}

// Whatever order a dashboard's geometry had, the order its assembly gives
// is given again by the import order worked out from it.
TEST(AssembleDashboard, TheImportOrderOfAnAssembledOrderAssemblesToIt) {
  // Covers several wheels, names that mention two roles, lists without a dash, a single mesh and
  // no meshes.
  const std::vector<std::vector<std::string>> imports = {
      {"speed", "wheel", "dash"},
      {"wheel_spokes", "dash", "wheel", "tach"},
      {"wheel_dash", "gauge", "dash"},
      {"dash_wheel", "roof", "wheel"},
      {"roof", "gear"},
      {"wheel"},
      {},
  };
  for (const std::vector<std::string>& import : imports) {
    C3DModel assembled = MeshesNamed(import);
    AssembleDashboard({}, assembled);
    std::vector<std::string> reordered;
    // The import order is a list of indices into the assembled names, so position k of the new
    // import takes the name at the k-th index.
    for (const size_t i : DashboardImportOrder(Names(assembled))) reordered.push_back(Names(assembled)[i]);
    C3DModel again = MeshesNamed(reordered);
    AssembleDashboard({}, again);
    EXPECT_EQ(Names(again), Names(assembled)) << testing::PrintToString(import);
  }
}

}  // namespace
