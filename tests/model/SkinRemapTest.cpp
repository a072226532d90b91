// Make Top Colors and Make Bottom Colors on a skin alone: every pixel shows the colour it showed
// before (but for the merges reported), the part's pixels all lie in the range and no other
// pixel does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/SkinRemap.h"

namespace {

constexpr PaletteColor Rgb(int r, int g, int b) { return PaletteColor(r | g << 8 | b << 16); }

// 256 colours far apart from each other (a grid of the RGB cube), but for the entries given
// colours of their own.
TPaletteColors Spread(const std::vector<std::pair<int, PaletteColor>>& own = {}) {
  TPaletteColors c{};
  const int levels[] = {0, 43, 85, 128, 170, 213, 255};
  for (int i = 0; i < 256; ++i) c[i] = Rgb(levels[i % 7], levels[i / 7 % 7], levels[i / 49 % 7]);
  for (const auto& [i, colour] : own) c[i] = colour;
  return c;
}

// A skin of rows of indices, and the part marked in a picture of the same size ('#' inside).
struct Skin {
  TPaletteColors Colors;
  TSkinIndices Indices;
  std::vector<std::uint8_t> Part;
};

// Checks a made result against the skin it came from.
void ExpectLookKept(const Skin& skin, const TTeamRanges& ranges, TTeamSide side, const TMadeTeamColors& made) {
  ASSERT_EQ(made.Report.Outcome, TMakeOutcome::Done);
  ASSERT_EQ(made.Indices.size(), skin.Indices.size());
  const TIndexRange range = ranges.Of(side);
  const auto merged = [](const std::vector<TColourMerge>& merges, PaletteColor from, PaletteColor to) {
    return std::any_of(merges.begin(), merges.end(), [&](const TColourMerge& m) { return m.From == from && m.To == to; });
  };
  for (std::size_t p = 0; p < skin.Indices.size(); ++p) {
    const PaletteColor was = skin.Colors[skin.Indices[p]];
    const PaletteColor shown = made.Colors[made.Indices[p]];
    const bool inside = skin.Part[p] != 0;
    if (shown != was) {
      EXPECT_TRUE(merged(inside ? made.Report.PartMerges : made.Report.OutsideMerges, was, shown))
          << "pixel " << p << " changed colour without a merge: " << std::hex << was << " -> " << shown;
    }
    if (inside) {
      EXPECT_TRUE(range.Contains(made.Indices[p])) << "pixel " << p << " of the part at " << int(made.Indices[p]);
    } else {
      EXPECT_FALSE(range.Contains(made.Indices[p])) << "pixel " << p << " outside the part at " << int(made.Indices[p]);
      // A pixel outside the part never moves into the other team range.
      if (!ranges.Other(side).Contains(skin.Indices[p])) {
        EXPECT_FALSE(ranges.Other(side).Contains(made.Indices[p])) << "pixel " << p << " moved into the other range";
      }
    }
  }
  // The ramp runs darkest first.
  for (int i = range.First + 1; i < range.First + made.Report.RampColours; ++i) {
    EXPECT_LE(Lightness(made.Colors[i - 1]), Lightness(made.Colors[i])) << "ramp at " << i;
  }
}

struct MakeCase {
  const char* Name;
  std::function<Skin()> Make;
  TTeamRanges Ranges;
  TTeamSide Side;
  // What the report says.
  int PartColours, RampColours, PartMerges, SplitColours, MovedOut, OutsideMerges;
};

void PrintTo(const MakeCase& c, std::ostream* os) { *os << c.Name; }

const TTeamRanges DmBase = DmBaseRanges();

// Pixels: one pixel of each listed index, each marked as part or not.
Skin FromPixels(const TPaletteColors& colors, const std::vector<std::pair<int, bool>>& pixels) {
  Skin s{colors, {}, {}};
  for (const auto& [index, inside] : pixels) {
    s.Indices.push_back(std::uint8_t(index));
    s.Part.push_back(inside ? 1 : 0);
  }
  return s;
}

class MakeTeamColorsTest : public ::testing::TestWithParam<MakeCase> {};

TEST_P(MakeTeamColorsTest, KeepsTheLook) {
  const MakeCase& c = GetParam();
  const Skin skin = c.Make();
  const TMadeTeamColors made = MakeTeamColors(skin.Colors, skin.Indices, skin.Part, c.Ranges, c.Side);
  ExpectLookKept(skin, c.Ranges, c.Side, made);
  EXPECT_EQ(made.Report.PartColours, c.PartColours);
  EXPECT_EQ(made.Report.RampColours, c.RampColours);
  EXPECT_EQ(int(made.Report.PartMerges.size()), c.PartMerges);
  EXPECT_EQ(made.Report.SplitColours, c.SplitColours);
  EXPECT_EQ(made.Report.MovedOut, c.MovedOut);
  EXPECT_EQ(int(made.Report.OutsideMerges.size()), c.OutsideMerges);
}

INSTANTIATE_TEST_SUITE_P(
    Skins, MakeTeamColorsTest,
    ::testing::Values(
        // The shirt's colour 5 is the boots' too: the shirt takes a copy in the range, the boots
        // keep 5.
        MakeCase{"SharedColourIsSplit",
                 [] { return FromPixels(Spread(), {{5, true}, {6, true}, {5, false}, {7, false}, {5, true}}); },
                 DmBase, TTeamSide::Top, 2, 2, 0, 1, 0, 0},
        // Six shades into four places: the two pairs of near shades merge, the darkest and the
        // brightest stay.
        MakeCase{"MoreColoursThanTheRange",
                 [] {
                   const TPaletteColors c = Spread({{1, Rgb(10, 10, 10)}, {2, Rgb(80, 0, 0)}, {3, Rgb(82, 1, 0)},
                                                    {4, Rgb(160, 0, 0)}, {5, Rgb(161, 1, 1)}, {6, Rgb(250, 240, 240)}});
                   return FromPixels(c, {{1, true}, {2, true}, {2, true}, {3, true}, {4, true}, {5, true},
                                         {5, true}, {6, true}, {7, false}});
                 },
                 TTeamRanges{TTeamRule::Remap, {20, 23}, {24, 30}}, TTeamSide::Top, 6, 4, 2, 0, 0, 0},
        // Every index is used outside the part, and the range's two entries too: the closest
        // colours outside merge to make room for them.
        MakeCase{"NoFreeIndices",
                 [] {
                   const TPaletteColors c = Spread({{40, Rgb(100, 100, 100)}, {41, Rgb(101, 100, 100)},
                                                    {60, Rgb(0, 0, 200)}, {61, Rgb(0, 1, 201)}});
                   std::vector<std::pair<int, bool>> pixels;
                   for (int i = 0; i < 256; ++i) pixels.push_back({i, false});
                   pixels.push_back({100, true});
                   pixels.push_back({101, true});
                   return FromPixels(c, pixels);
                 },
                 TTeamRanges{TTeamRule::Remap, {10, 11}, {12, 13}}, TTeamSide::Top, 2, 2, 0, 2, 2, 2},
        // The part uses an entry of the range already, which pixels outside the part use too: the
        // part's colours make the ramp, and the outside ones move to a free index.
        MakeCase{"PartUsesAColourInTheRange",
                 [] {
                   return FromPixels(Spread(), {{170, true}, {20, true}, {165, false}, {170, false},
                                                {165, true}, {30, false}});
                 },
                 DmBase, TTeamSide::Top, 3, 3, 0, 2, 2, 0},
        // A part of one colour: a ramp of one, at the range's start.
        MakeCase{"PartOfOneColour",
                 [] { return FromPixels(Spread(), {{9, true}, {9, true}, {8, false}, {100, false}}); },
                 DmBase, TTeamSide::Bottom, 1, 1, 0, 0, 0, 0},
        // The whole skin, of more colours than the range: every pixel goes into the range.
        MakeCase{"WholeSkin",
                 [] {
                   Skin s{Spread(), {}, {}};
                   for (int i = 0; i < 256; ++i) {
                     s.Indices.push_back(std::uint8_t(i));
                     s.Indices.push_back(std::uint8_t(255 - i));
                   }
                   s.Part.assign(s.Indices.size(), 1);
                   return s;
                 },
                 DmBase, TTeamSide::Bottom, 256, 32, 224, 0, 0, 0},
        // A skin the game does not recolour is made in DM_Base's rows; the other team rows keep
        // their pixels, and the range's own colours used outside go elsewhere.
        MakeCase{"BottomBesideAMadeTop",
                 [] {
                   return FromPixels(Spread(), {{160, false}, {161, false}, {192, false}, {192, true},
                                                {40, true}, {50, false}});
                 },
                 RangesToMake(TeamRangesForName("skin.bmp")), TTeamSide::Bottom, 2, 2, 0, 1, 1, 0}),
    [](const ::testing::TestParamInfo<MakeCase>& info) { return std::string(info.param.Name); });

TEST(MakeTeamColors, MergesTheClosestColoursAndSaysHowFar) {
  // 2 is nearest to 1.
  TPaletteColors c = Spread({{1, Rgb(80, 0, 0)}, {2, Rgb(82, 1, 0)}, {3, Rgb(200, 0, 0)}});
  const Skin skin = FromPixels(c, {{1, true}, {2, true}, {2, true}, {3, true}});
  const TMadeTeamColors made = MakeTeamColors(c, skin.Indices, skin.Part, TTeamRanges{TTeamRule::Remap, {0, 1}, {}},
                                              TTeamSide::Top);
  ExpectLookKept(skin, TTeamRanges{TTeamRule::Remap, {0, 1}, {}}, TTeamSide::Top, made);
  // Two places: the darkest and the brightest stay, whatever the pixels.
  ASSERT_EQ(made.Report.PartMerges.size(), 1u);
  EXPECT_EQ(made.Report.PartMerges[0].From, Rgb(82, 1, 0));
  EXPECT_EQ(made.Report.PartMerges[0].To, Rgb(80, 0, 0));
  EXPECT_EQ(made.Colors[0], Rgb(80, 0, 0));
  EXPECT_EQ(made.Colors[1], Rgb(200, 0, 0));
  EXPECT_GT(TMakeReport::Largest(made.Report.PartMerges), 0.5);
  EXPECT_LT(TMakeReport::Largest(made.Report.PartMerges), 2.0);

  // Among shades between the darkest and the brightest, the one of more pixels stays.
  c[4] = Rgb(250, 250, 250);
  c[5] = Rgb(5, 5, 5);
  const Skin five = FromPixels(c, {{1, true}, {2, true}, {2, true}, {3, true}, {4, true}, {5, true}});
  const TTeamRanges four{TTeamRule::Remap, {0, 3}, {}};
  const TMadeTeamColors fewer = MakeTeamColors(c, five.Indices, five.Part, four, TTeamSide::Top);
  ExpectLookKept(five, four, TTeamSide::Top, fewer);
  ASSERT_EQ(fewer.Report.PartMerges.size(), 1u);
  EXPECT_EQ(fewer.Report.PartMerges[0].From, Rgb(80, 0, 0));
  EXPECT_EQ(fewer.Report.PartMerges[0].To, Rgb(82, 1, 0));
  const TPaletteColors ramp{Rgb(5, 5, 5), Rgb(82, 1, 0), Rgb(200, 0, 0), Rgb(250, 250, 250)};
  EXPECT_TRUE(std::equal(ramp.begin(), ramp.begin() + 4, fewer.Colors.begin()));
}

TEST(MakeTeamColors, ChangesNothingWithoutAPartARangeOrRoom) {
  const TPaletteColors c = Spread();
  const Skin skin = FromPixels(c, {{1, false}, {2, false}});
  TMadeTeamColors made = MakeTeamColors(c, skin.Indices, skin.Part, DmBase, TTeamSide::Top);
  EXPECT_EQ(made.Report.Outcome, TMakeOutcome::NoPart);
  EXPECT_EQ(made.Indices, skin.Indices);
  EXPECT_EQ(made.Colors, c);

  const Skin part = FromPixels(c, {{1, true}, {2, false}});
  made = MakeTeamColors(c, part.Indices, part.Part, TeamRangesForName("remapC_000_036.bmp"), TTeamSide::Bottom);
  EXPECT_EQ(made.Report.Outcome, TMakeOutcome::EmptyRange);
  EXPECT_EQ(made.Indices, part.Indices);

  // The two ranges cover the palette, and a pixel outside the part uses the top range.
  const TTeamRanges all = TeamRangesForName("remap1_000_127_255.bmp");
  const Skin crowded = FromPixels(c, {{1, true}, {2, false}});
  made = MakeTeamColors(c, crowded.Indices, crowded.Part, all, TTeamSide::Top);
  EXPECT_EQ(made.Report.Outcome, TMakeOutcome::NoRoom);
  EXPECT_EQ(made.Indices, crowded.Indices);
  EXPECT_EQ(made.Colors, c);
}

TEST(MakeTeamColors, PartFromBoxesIsTheirUnionCutToTheSkinAndUsesItsPixelsEntries) {
  const std::vector<std::uint8_t> part = PartFromBoxes(4, 3, {{1, 0, 3, 2}, {2, 1, 9, 9}, {-5, 2, 1, 3}});
  const std::vector<std::uint8_t> expected = {0, 1, 1, 0,  //
                                              0, 1, 1, 1,  //
                                              1, 0, 1, 1};
  EXPECT_EQ(part, expected);
  // A skin of 12 pixels, more than a run of 8, whose pixel p is index 10 + p.
  TSkinIndices indices;
  for (int p = 0; p < 12; ++p) indices.push_back(std::uint8_t(10 + p));
  const std::array<bool, 256> used = EntriesOfPart(indices, part);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(used[i], i >= 10 && i < 22 && expected[i - 10] != 0) << i;
}

// Published CIEDE2000 test pairs (Sharma, Wu and Dalal, 2005).
TEST(ColourDifference, MatchesThePublishedCiede2000Pairs) {
  struct Pair {
    TLab One, Two;
    double Difference;
  };
  const Pair pairs[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.4900, -0.0010}, {50.0, -2.4900, 0.0009}, 7.1792},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
      {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
      {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
  };
  for (const Pair& p : pairs) {
    EXPECT_NEAR(Ciede2000(p.One, p.Two), p.Difference, 1e-4) << p.Two.L << " " << p.Two.a << " " << p.Two.b;
    EXPECT_NEAR(Ciede2000(p.Two, p.One), p.Difference, 1e-4);
  }
  EXPECT_NEAR(Lightness(Rgb(255, 255, 255)), 100.0, 1e-3);
  EXPECT_NEAR(Lightness(0), 0.0, 1e-9);
  EXPECT_EQ(ColourDifference(Rgb(1, 2, 3), Rgb(1, 2, 3)), 0.0);
}

}  // namespace
