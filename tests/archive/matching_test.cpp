/*
 * Fixes the rules by which entry names are matched against masks, where * stands for any run of
 * characters and ? for one. CompareString matches a name against one mask, and MaskSet asks
 * whether any mask in a list fits. The tests cover case folding, anchoring at both ends, used-up
 * names, and masks taken literally.
 */
#include <gtest/gtest.h>

#include "archive/Zipviewer.h"

namespace {

struct MatchCase {
  const char* name;
  const char* mask;
  bool matches;
  friend std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
    return out << '"' << c.name << "\" ~ \"" << c.mask << '"';
  }
};

class ListMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(ListMatching, IgnoresAsciiCaseAndAnchorsBothEnds) {
  const MatchCase& c = GetParam();
  // A set of one mask, so the answer is that mask's alone.
  EXPECT_EQ(MaskSet({c.mask}).Matches(c.name), c.matches) << c.name << " ~ " << c.mask;
}

// "abcabd" against "*ab?" needs the star to try again: "abc" fits at the start but leaves "abd"
// over, so the star must take "abc" first. The bytes E9 and C9 differ by 0x20, just as small and
// capital ASCII letters do, yet must stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Masks, ListMatching,
    testing::Values(MatchCase{"geometry/van_hitch.mtx", "*.MTX", true},
                    MatchCase{"geometry/van.pkg", "geometry/?an.pkg", true},
                    MatchCase{"geometry/vvan.pkg", "geometry/?an.pkg", false},
                    MatchCase{"geometry/van.pkg.bak", "geometry/*.pkg", false},
                    MatchCase{"geometry/van.pkg", "GEOMETRY/*.PKG", true},
                    MatchCase{"", "*", true}, MatchCase{"anything/at/all", "*", true},
                    MatchCase{"texture/body.tex", "texture/body.tex", true},
                    MatchCase{"texture/body.tex", "texture/body.te", false},
                    MatchCase{"texture/body.te", "texture/body.tex", false},
                    MatchCase{"a", "a*", true}, MatchCase{"abcabd", "*ab?", true},
                    MatchCase{"abcabe", "*ab?d", false},
                    // Only ASCII letters fold: other bytes must be equal.
                    MatchCase{"caf\xE9", "CAF\xC9", false}, MatchCase{"caf\xE9", "CAF\xE9", true}));

TEST(CompareString, AUsedUpNameMatchesOnlyAUsedUpMaskOrALoneStar) {
  EXPECT_TRUE(CompareString("", ""));
  EXPECT_TRUE(CompareString("", "*"));
  // A second star is not idle: it spoils the match for an empty name, though "X" still fits.
  EXPECT_FALSE(CompareString("", "**"));
  EXPECT_TRUE(CompareString("X", "**"));
  EXPECT_FALSE(CompareString("", "?"));
}

TEST(CompareString, ManyStarsStayCheap) {
  const std::string name(255, 'a');
  // The name holds no b, so no split of its 255 letters among 120 stars can succeed. A matcher
  // that tries them all would not finish in useful time.
  const std::string mask = std::string(120, '*') + "b";
  EXPECT_FALSE(CompareString(name, mask));
}

TEST(MaskSet, AnEmptyListMatchesNothing) { EXPECT_FALSE(MaskSet({}).Matches("geometry/van.pkg")); }

TEST(MaskSet, AnyOneMaskMatches) {
  const MaskSet masks({"*.tex", "*.mtx"});
  EXPECT_TRUE(masks.Matches("geometry/a.mtx"));
  EXPECT_FALSE(masks.Matches("geometry/a.pkg"));
}

TEST(MaskSet, LiteralMasksTreatWildcardsAsCharacters) {
  const MaskSet literal({"geometry/*.pkg"}, MaskKind::Literal);
  EXPECT_FALSE(literal.Matches("geometry/van.pkg"));
  // Literal masks still ignore ASCII case; only the wildcards lose their meaning.
  EXPECT_TRUE(literal.Matches("GEOMETRY/*.PKG"));
  const MaskSet wildcards({"geometry/*.pkg"});
  EXPECT_TRUE(wildcards.Matches("geometry/van.pkg"));
}

}  // namespace
