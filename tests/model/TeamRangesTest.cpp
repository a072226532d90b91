// The game's rule for which indices a texture's name lets the team colours recolour, and what
// the model compiler refuses in a skin's bitmap.
#include <gtest/gtest.h>

#include <string>

#include "editor/CompilerCheck.h"
#include "editor/TeamRanges.h"

namespace {

// An empty range, First above Last, so it holds no index. The cases expect exactly this value
// wherever a name gives no range or a range whose low end passes its high end. For example,
// "remapC_000_036" has high 0 below its bottom's start of 37. So TeamRangesForName must report
// every empty range in this one form, or the equality checks fail.
constexpr TIndexRange None{0, -1};

// A texture name, with the rule and the two ranges TeamRangesForName should give for it.
struct NameCase {
  const char* Name;
  TTeamRule Rule;
  TIndexRange Top;
  TIndexRange Bottom;
};

// Quotes around the name let a failure show an empty name or a space inside one, as in "remap7_
// 12_+40_090.bmp".
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.Name << '"'; }

class TeamRangesTest : public ::testing::TestWithParam<NameCase> {};

// Recoloured() must be true for any rule but None. On failure, the bounds are printed as
// First-Last.
TEST_P(TeamRangesTest, TheNameGivesTheRanges) {
  const NameCase& c = GetParam();
  const TTeamRanges ranges = TeamRangesForName(c.Name);
  EXPECT_EQ(ranges.Rule, c.Rule);
  EXPECT_EQ(ranges.Recoloured(), c.Rule != TTeamRule::None);
  EXPECT_EQ(ranges.Top, c.Top) << ranges.Top.First << "-" << ranges.Top.Last;
  EXPECT_EQ(ranges.Bottom, c.Bottom) << ranges.Bottom.First << "-" << ranges.Bottom.Last;
}

// Cases are named by their index because the texture names hold backslashes, dots and slashes,
// which a test name may not contain.
INSTANTIATE_TEST_SUITE_P(
    Names, TeamRangesTest,
    ::testing::Values(
        // DM_Base in any case, with anything after it, in a folder or not.
        NameCase{"DM_Base.bmp", TTeamRule::DmBase, {160, 191}, {192, 223}},
        NameCase{"dm_base.BMP", TTeamRule::DmBase, {160, 191}, {192, 223}},
        NameCase{"DM_BASE2_legs.bmp", TTeamRule::DmBase, {160, 191}, {192, 223}},
        NameCase{"C:\\skins\\gordon\\Dm_Base.bmp", TTeamRule::DmBase, {160, 191}, {192, 223}},
        NameCase{"models/player/DM_Base", TTeamRule::DmBase, {160, 191}, {192, 223}},
        // The remap forms: three numbers, two, and the characters at 7, 11 and 15 whatever they are.
        NameCase{"Remap1_000_127_191.bmp", TTeamRule::Remap, {0, 127}, {128, 191}},
        NameCase{"remap1_000_127_191", TTeamRule::Remap, {0, 127}, {128, 191}},
        NameCase{"remapC_000_036.bmp", TTeamRule::Remap, {0, 36}, None},  // "bmp" reads as 0
        NameCase{"REMAPa_036_000.bmp", TTeamRule::Remap, None, None},  // low over mid, high 0
        NameCase{"remap2_100_050_200.bmp", TTeamRule::Remap, None, {51, 200}},
        NameCase{"remap6_12_045_090.bmp", TTeamRule::Remap, {12, 45}, {46, 90}},  // "12_", "45_", "90."
        NameCase{"remap7_ 12_+40_090.bmp", TTeamRule::Remap, {12, 40}, {41, 90}},
        // Numbers over 255 are 255, below 0 are 0.
        NameCase{"remap3_010_020_300.bmp", TTeamRule::Remap, {10, 20}, {21, 255}},
        NameCase{"remap4_400_500_600.bmp", TTeamRule::Remap, {255, 255}, None},
        NameCase{"remap5_-01_050_100.bmp", TTeamRule::Remap, {0, 50}, {51, 100}},
        // Too short for numbers: each reads as 0.
        NameCase{"remap", TTeamRule::Remap, {0, 0}, None},
        NameCase{"remapx.bmp", TTeamRule::Remap, {0, 0}, None},
        // Other names.
        NameCase{"skin.bmp", TTeamRule::None, None, None},
        NameCase{"DM_Bas.bmp", TTeamRule::None, None, None},
        NameCase{"my_remap1_000_127_191.bmp", TTeamRule::None, None, None},
        NameCase{"remap/skin.bmp", TTeamRule::None, None, None},
        NameCase{"", TTeamRule::None, None, None}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return "Case" + std::to_string(info.index); });

// A name the game leaves alone falls back to DM_Base's rows, 160-191 and 192-223. A remap name
// keeps its own top range, even when its bottom range is empty.
TEST(TeamRanges, ANameTheGameDoesNotRecolourIsMadeInDmBasesRows) {
  const TTeamRanges made = RangesToMake(TeamRangesForName("skin.bmp"));
  EXPECT_EQ(made.Top, (TIndexRange{160, 191}));
  EXPECT_EQ(made.Bottom, (TIndexRange{192, 223}));
  EXPECT_EQ(RangesToMake(TeamRangesForName("remapC_000_036.bmp")).Top, (TIndexRange{0, 36}));
}

// A bitmap's facts and the problems CompilerProblems should list for them. In the cases, the facts
// run header size, RLE, top-down, width, height.
struct CompilerCase {
  const char* Name;
  TBitmapFacts Facts;
  std::vector<TCompilerProblem> Problems;
};

void PrintTo(const CompilerCase& c, std::ostream* os) { *os << c.Name; }

class CompilerCheckTest : public ::testing::TestWithParam<CompilerCase> {};

// The whole list is compared, so the order matters too. Each expected problem must also have a
// non-empty message.
TEST_P(CompilerCheckTest, ListsWhatTheCompilerRefuses) {
  const CompilerCase& c = GetParam();
  EXPECT_EQ(CompilerProblems(c.Facts), c.Problems);
  for (TCompilerProblem problem : c.Problems) EXPECT_FALSE(CompilerProblemText(problem, c.Facts).empty());
}

// The size limit comes out at 640 × 480 = 307200 bytes less the palette's 768, which is 306432. So
// 640 × 478 = 305920 fits, 306432 × 1 fits exactly, and 306433 × 1 is TooLarge. Only a header size
// of 40 passes: 108 and 124 are both refused. "Everything" fixes the order as header, RLE,
// top-down, size.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, CompilerCheckTest,
    ::testing::Values(
        CompilerCase{"Plain", {40, false, false, 512, 512}, {}},
        // 640 x 480 less the palette's 768 bytes is the most there is room for.
        CompilerCase{"JustFits", {40, false, false, 640, 478}, {}},
        CompilerCase{"ExactlyTheLimit", {40, false, false, 307200 - 768, 1}, {}},
        CompilerCase{"OneByteOver", {40, false, false, 307200 - 767, 1}, {TCompilerProblem::TooLarge}},
        CompilerCase{"FullScreen", {40, false, false, 640, 480}, {TCompilerProblem::TooLarge}},
        CompilerCase{"LaterHeader", {124, false, false, 256, 256}, {TCompilerProblem::HeaderSize}},
        CompilerCase{"Rle", {40, true, false, 256, 256}, {TCompilerProblem::Rle}},
        CompilerCase{"TopDown", {40, false, true, 256, 256}, {TCompilerProblem::TopDown}},
        CompilerCase{"Everything",
                     {108, true, true, 4096, 4096},
                     {TCompilerProblem::HeaderSize, TCompilerProblem::Rle, TCompilerProblem::TopDown,
                      TCompilerProblem::TooLarge}}),
    [](const ::testing::TestParamInfo<CompilerCase>& info) { return std::string(info.param.Name); });

}  // namespace
