// The palette model's commands on the model alone, with no window: tables of palettes before
// and after, and the one notification every change sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/PaletteHistory.h"
#include "editor/PaletteModel.h"

namespace {

using Colors = std::array<PaletteColor, 256>;

// Red goes in the low byte, green in the next and blue in the third, so Rgb(5, 0, 1) is 0x010005;
// the sort key further down reads red and green back out of these two low bytes.
constexpr PaletteColor Rgb(int r, int g, int b) { return PaletteColor(r | g << 8 | b << 16); }
// A colour of its own for every index, none black.
constexpr PaletteColor Own(int i) { return Rgb(255 - i, 1 + i / 2, 7); }

// Own gives each index a different red (255 - i), so any mix-up of indices in a test shows up as a
// wrong colour.
Colors OwnColors() {
  Colors c{};
  for (int i = 0; i < 256; ++i) c[i] = Own(i);
  return c;
}

// A model holding `colors` with `selected` selected.
void Arrange(TPaletteModel& model, const Colors& colors, const std::vector<int>& selected = {}) {
  // Every state is reset before the selection is set, so a model arranged a second time keeps no
  // selection or mark from before.
  model.Change(TPaletteChangeKind::Load, [&](TPaletteState& s) {
    s.Colors = colors;
    s.States.fill(SquareState::Unselected);
    for (int i : selected) s.States[i] = SquareState::Selected;
  });
}

// Indices are collected in ascending order, so results compare directly against sorted vectors
// such as {10, 20}.
std::vector<int> WithState(const TPaletteModel& model, SquareState state) {
  std::vector<int> out;
  for (int i = 0; i < 256; ++i) {
    if (model.StateOf(i) == state) out.push_back(i);
  }
  return out;
}

// The main area in its order: 0 to 159, then 224 to 255.
int MainArea(int k) { return k < 160 ? k : k + 64; }

// --- Cut, Copy and Paste ---

struct ClipCase {
  const char* Name;
  std::vector<int> Selected;
  // What every index holds afterwards, by the index whose colour it was (-1: black).
  std::function<int(int)> HoldsColourOf;
  // Entries past the end of this vector are expected to be zero.
  std::vector<int> Clip;  // the clipboard, by former index, then zeros
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.Name; }

class CutTest : public ::testing::TestWithParam<ClipCase> {};

// The clipboard starts full of a non-zero colour, so the check below proves that Cut writes every
// one of its 256 entries, zeros included.
TEST_P(CutTest, ClosesTheGapsWithinEachAreaAndFillsTheClipboard) {
  const ClipCase& c = GetParam();
  TPaletteModel model;
  Arrange(model, OwnColors(), c.Selected);
  TClipColors clip;
  clip.fill(0x123456);
  model.Cut(clip);
  for (int i = 0; i < 256; ++i) {
    const int from = c.HoldsColourOf(i);
    // A negative index from the table means the square must end black (0).
    ASSERT_EQ(model.Color(i), from < 0 ? 0u : Own(from)) << "index " << i;
  }
  for (std::size_t k = 0; k < 256; ++k) {
    ASSERT_EQ(clip[k], k < c.Clip.size() ? Own(c.Clip[k]) : 0u) << "clipboard entry " << k;
  }
  EXPECT_TRUE(WithState(model, SquareState::Selected).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Model, CutTest,
    ::testing::Values(
        ClipCase{"SquareZeroAlone", {0},
                 [](int i) {
                   // The team rows 160 to 223 are untouched; in the main area every place moves up
                   // one, so index 159 takes 224's colour (its next place), and the area's last
                   // place, 255, is left black.
                   if (i >= 160 && i < 224) return i;
                   if (i == 255) return -1;
                   if (i == 159) return 224;
                   return i + 1;
                 },
                 {0}},
        ClipCase{"SquaresZeroAndTwo", {0, 2},
                 [](int i) {
                   // Places 0 and 2 go, so place 0 takes place 1 and every later place k takes
                   // place k + 2; index 158 (place 158) thus holds index 224 (place 160), and the
                   // last two places end black.
                   if (i >= 160 && i < 224) return i;
                   if (i >= 254) return -1;
                   const int k = i < 160 ? i : i - 64;  // place in the main area
                   return MainArea(k == 0 ? 1 : k + 2);
                 },
                 {0, 2}},
        ClipCase{"TheFirstTeamRowsWhole",
                 [] {
                   // All 32 squares of the first team rows are cut, so that whole area ends black
                   // and nothing outside it moves.
                   std::vector<int> v;
                   for (int i = 160; i < 192; ++i) v.push_back(i);
                   return v;
                 }(),
                 [](int i) { return i >= 160 && i < 192 ? -1 : i; },
                 [] {
                   std::vector<int> v;
                   for (int i = 160; i < 192; ++i) v.push_back(i);
                   return v;
                 }()},
        ClipCase{"TheLastOfAnArea", {254, 255}, [](int i) { return i >= 254 ? -1 : i; }, {254, 255}},
        ClipCase{"OneInEachArea", {10, 170, 200},
                 [](int i) {
                   // Each area closes its own gap and blackens its own last index (191, 223, 255);
                   // the cut at 10 also shifts 224 into 159.
                   if (i == 191 || i == 223 || i == 255) return -1;
                   if (i >= 170 && i < 191) return i + 1;
                   if (i >= 200 && i < 223) return i + 1;
                   if (i >= 160 && i < 224) return i;
                   if (i == 159) return 224;
                   return i >= 10 ? i + 1 : i;
                 },
                 {10, 170, 200}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.Name); });

TEST(PaletteModel, CopyStoresTheSelectedColoursInIndexOrderAndPasteGivesThemBack) {
  TPaletteModel model;
  // The selection is given out of order, yet the clipboard is expected in index order: 3, 7, 200.
  Arrange(model, OwnColors(), {200, 3, 7});
  TClipColors clip;
  clip.fill(0xABCDEF);
  model.Copy(clip);
  EXPECT_EQ(model.State().Colors, OwnColors()) << "Copy changes no colour";
  EXPECT_TRUE(WithState(model, SquareState::Selected).empty());
  EXPECT_EQ(clip[0], Own(3));
  EXPECT_EQ(clip[1], Own(7));
  EXPECT_EQ(clip[2], Own(200));
  for (std::size_t k = 3; k < 256; ++k) ASSERT_EQ(clip[k], 0u) << k;

  // Into more squares than were stored: the surplus, last in index order, becomes black.
  model.Change(TPaletteChangeKind::Load, [](TPaletteState& s) {
    // Only the states change here, so the colours Copy left in place stay as they are for the
    // paste below.
    for (int i : {10, 11, 12, 13}) s.States[i] = SquareState::Selected;
  });
  // A copy of the clipboard lets the test prove that Paste leaves it unchanged.
  const TClipColors kept = clip;
  model.Paste(clip);
  EXPECT_EQ(model.Color(10), Own(3));
  EXPECT_EQ(model.Color(11), Own(7));
  EXPECT_EQ(model.Color(12), Own(200));
  // Index 13 gets clipboard entry 3, which Copy set to zero, so it ends black.
  EXPECT_EQ(model.Color(13), 0u);
  EXPECT_EQ(clip, kept) << "Paste leaves the clipboard for the next Paste";
  EXPECT_TRUE(WithState(model, SquareState::Selected).empty());

  // Into fewer: only the first colours are used.
  model.Change(TPaletteChangeKind::Load, [](TPaletteState& s) { s.States[50] = SquareState::Selected; });
  model.Paste(clip);
  EXPECT_EQ(model.Color(50), Own(3));
}

TEST(PaletteModel, CopyWithNothingSelectedEmptiesTheClipboardAndPasteOfItIsBlack) {
  TPaletteModel model;
  Arrange(model, OwnColors());
  TClipColors clip;
  clip.fill(0x111111);
  model.Copy(clip);
  // The non-zero fill is gone: with nothing selected, Copy zeroes all 256 entries.
  for (PaletteColor c : clip) ASSERT_EQ(c, 0u);
  Arrange(model, OwnColors(), {4, 9});
  // A value-initialised clipboard is all zeros, so each selected square ends black.
  model.Paste(TClipColors{});  // as before any Copy or Cut
  EXPECT_EQ(model.Color(4), 0u);
  EXPECT_EQ(model.Color(9), 0u);
}

TEST(PaletteModel, CutThenPasteIntoAsManyPutsTheColoursBackInIndexOrder) {
  TPaletteModel model;
  Arrange(model, OwnColors(), {30, 5, 180});
  TClipColors clip{};
  // Cut stores 5, 30, 180 in index order, whatever order the selection was given in.
  model.Cut(clip);
  model.Change(TPaletteChangeKind::Load, [](TPaletteState& s) {
    for (int i : {100, 101, 102}) s.States[i] = SquareState::Selected;
  });
  model.Paste(clip);
  EXPECT_EQ(model.Color(100), Own(5));
  EXPECT_EQ(model.Color(101), Own(30));
  EXPECT_EQ(model.Color(102), Own(180));
}

// --- Sort ---

struct SortCase {
  const char* Name;
  std::vector<std::pair<int, PaletteColor>> Selected;  // index and colour, the rest unselected
  std::vector<std::pair<int, PaletteColor>> After;     // what those indices hold afterwards
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.Name; }

class SortTest : public ::testing::TestWithParam<SortCase> {};

// Sorting is descending by red, then by green; blue plays no part. Squares not selected keep their
// colours, and every square ends unselected.
TEST_P(SortTest, OrdersTheSelectedColoursOfEachAreaByRedThenGreen) {
  const SortCase& c = GetParam();
  TPaletteModel model;
  Colors colors = OwnColors();
  std::vector<int> selected;
  for (auto [i, colour] : c.Selected) {
    // Selected squares get the case's colours over OwnColors, so the unselected ones keep colours
    // that are different from every other index.
    colors[i] = colour;
    selected.push_back(i);
  }
  Arrange(model, colors, selected);
  model.Sort();
  Colors expected = colors;
  for (auto [i, colour] : c.After) expected[i] = colour;
  for (int i = 0; i < 256; ++i) ASSERT_EQ(model.Color(i), expected[i]) << "index " << i;
  EXPECT_TRUE(WithState(model, SquareState::Selected).empty()) << "every square ends unselected";
}

// A and B tie on red and green (5, 0) and differ only in blue, while C's red of 9 puts it first;
// expecting B before A reverses their given order, which is how the case pins down the tie order.
constexpr PaletteColor A = Rgb(5, 0, 1), B = Rgb(5, 0, 2), C = Rgb(9, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Model, SortTest,
    ::testing::Values(
        SortCase{"RedThenGreen",
                 {{0, Rgb(10, 0, 0)}, {1, Rgb(20, 5, 0)}, {2, Rgb(20, 9, 0)}},
                 {{0, Rgb(20, 9, 0)}, {1, Rgb(20, 5, 0)}, {2, Rgb(10, 0, 0)}}},
        SortCase{"NotStable", {{0, A}, {1, B}, {2, C}}, {{0, C}, {1, B}, {2, A}}},
        SortCase{"ColoursDifferingOnlyInBlueStay", {{40, Rgb(3, 3, 1)}, {41, Rgb(3, 3, 9)}}, {}},
        SortCase{"IndicesOneFiftyNineAndTwoTwentyFourAreNeighbours",
                 {{159, Rgb(1, 0, 0)}, {224, Rgb(200, 0, 0)}, {160, Rgb(250, 0, 0)}},
                 {{159, Rgb(200, 0, 0)}, {224, Rgb(1, 0, 0)}}},
        SortCase{"ASingleSquareKeepsItsColour", {{77, Rgb(1, 2, 3)}}, {}},
        SortCase{"UnselectedSquaresBetweenKeepTheirs",
                 {{10, Rgb(1, 0, 0)}, {20, Rgb(2, 0, 0)}, {30, Rgb(3, 0, 0)}},
                 {{10, Rgb(3, 0, 0)}, {30, Rgb(1, 0, 0)}}},
        SortCase{"EachTeamAreaApart",
                 {{191, Rgb(90, 0, 0)}, {192, Rgb(10, 0, 0)}, {223, Rgb(99, 0, 0)}, {160, Rgb(1, 0, 0)}},
                 {{160, Rgb(90, 0, 0)}, {191, Rgb(1, 0, 0)}, {192, Rgb(99, 0, 0)}, {223, Rgb(10, 0, 0)}}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.Name); });

// Blue (i % 7) varies, but the key below leaves it out, so squares that differ only in blue may
// come in either order.
TEST(PaletteModel, SortOfEverySquareSortsEachAreaWhole) {
  TPaletteModel model;
  Colors colors{};
  for (int i = 0; i < 256; ++i) colors[i] = Rgb((i * 37) % 256, (i * 11) % 256, i % 7);
  Arrange(model, colors);
  model.SelectAll();
  model.Sort();
  // The key is red << 8 | green, so ASSERT_GE between neighbours checks descending red, then
  // descending green.
  auto key = [&](int i) { return (model.Color(i) & 0xFF) << 8 | (model.Color(i) >> 8 & 0xFF); };
  // The main area has 192 places; comparing place k - 1 with place k also covers the seam between
  // 159 and 224.
  for (int k = 1; k < 192; ++k) ASSERT_GE(key(MainArea(k - 1)), key(MainArea(k))) << "main area place " << k;
  for (int i = 161; i < 192; ++i) ASSERT_GE(key(i - 1), key(i)) << i;
  for (int i = 193; i < 224; ++i) ASSERT_GE(key(i - 1), key(i)) << i;
  std::vector<PaletteColor> before(colors.begin() + 160, colors.begin() + 192);
  std::vector<PaletteColor> after(model.State().Colors.begin() + 160, model.State().Colors.begin() + 192);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  // Comparing the sorted copies shows that colours only move within the first team rows, never in
  // or out of them.
  EXPECT_EQ(before, after) << "the first team rows keep their own colours";
}

// --- The selection, Choose Color and the merge ---

TEST(PaletteModel, ClicksToggleAndShiftFillsForwardFromTheAnchor) {
  struct Case {
    const char* Name;
    std::vector<int> SelectedBefore, MarkedBefore;
    std::vector<int> Clicks;  // plain clicks; the last one sets the anchor
    int ShiftClicked;
    std::vector<int> SelectedAfter;
  };
  // Taken together, these cases expect squares strictly between the anchor and the shift-clicked
  // square to take the anchor's state, and the shift-clicked square itself to toggle; a
  // shift-click before the anchor only toggles. In the second case, 3 is clicked twice and so ends
  // unselected: 4 to 6 clear and 7 toggles on.
  const Case cases[] = {
      {"a selected anchor fills the range", {}, {}, {3}, 7, {3, 4, 5, 6, 7}},
      {"an unselected anchor clears it, marks included", {4, 5, 6}, {5}, {3, 3}, 7, {7}},
      {"a square right after the anchor toggles alone", {}, {}, {3}, 4, {3, 4}},
      {"a square before the anchor toggles alone", {}, {}, {9}, 2, {2, 9}},
      {"a selected square with a selected anchor", {8}, {}, {3}, 8, {3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPaletteModel model;
    Arrange(model, OwnColors(), c.SelectedBefore);
    model.Change(TPaletteChangeKind::Load, [&](TPaletteState& s) {
      for (int i : c.MarkedBefore) s.States[i] = SquareState::Duplicate;
    });
    for (int i : c.Clicks) model.Click(i, false);
    model.Click(c.ShiftClicked, true);
    EXPECT_EQ(WithState(model, SquareState::Selected), c.SelectedAfter);
    // Marks are cleared too: in the second case, the mark on 5 does not survive.
    EXPECT_TRUE(WithState(model, SquareState::Duplicate).empty());
    EXPECT_EQ(model.AnchorIndex(), c.ShiftClicked);
  }
}

TEST(PaletteModel, TheFirstShiftClickFillsFromSquareZero) {
  TPaletteModel model;
  // A fresh model anchors at square 0, which is unselected, so 1 to 9 stay unselected and only 10
  // toggles on; in the other model, square 0 is selected, so 0 to 10 end selected.
  model.Click(10, true);
  EXPECT_EQ(WithState(model, SquareState::Selected), std::vector<int>{10});
  TPaletteModel other;
  other.Change(TPaletteChangeKind::Load, [](TPaletteState& s) { s.States[0] = SquareState::Selected; });
  other.Click(10, true);
  EXPECT_EQ(WithState(other, SquareState::Selected), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(PaletteModel, SelectAllAndClearOverwriteEveryStateMarksIncluded) {
  TPaletteModel model;
  model.Change(TPaletteChangeKind::Load, [](TPaletteState& s) {
    s.States[3] = SquareState::Duplicate;
    s.States[4] = SquareState::Selected;
  });
  // SelectAll overwrites the Duplicate mark on 3 as well as plain states.
  model.SelectAll();
  EXPECT_EQ(WithState(model, SquareState::Selected).size(), 256u);
  model.Change(TPaletteChangeKind::Load, [](TPaletteState& s) { s.States[3] = SquareState::Duplicate; });
  model.ClearSelection();
  EXPECT_EQ(WithState(model, SquareState::Unselected).size(), 256u);
}

TEST(PaletteModel, ChooseColorPaintsTheSelectionOrTheOneSquare) {
  TPaletteModel model;
  Arrange(model, OwnColors(), {1, 2, 200});
  model.StoreChosenColor(Rgb(9, 8, 7));
  for (int i = 0; i < 256; ++i) {
    const bool painted = i == 1 || i == 2 || i == 200;
    ASSERT_EQ(model.Color(i), painted ? Rgb(9, 8, 7) : Own(i)) << i;
  }
  EXPECT_TRUE(WithState(model, SquareState::Selected).empty());
  model.Change(TPaletteChangeKind::Load, [](TPaletteState& s) {
    s.States[5] = SquareState::Duplicate;
    s.States[6] = SquareState::Duplicate;
  });
  // StoreChosenColorAt paints only square 5 and clears only its mark, whatever is selected.
  model.StoreChosenColorAt(5, Rgb(1, 1, 1));
  EXPECT_EQ(model.Color(5), Rgb(1, 1, 1));
  EXPECT_EQ(model.StateOf(5), SquareState::Unselected);
  EXPECT_EQ(model.StateOf(6), SquareState::Duplicate) << "the other square keeps its mark";
}

TEST(PaletteModel, MergeGivesTheSelectedSquaresTheImportedColoursInOrder) {
  struct Case {
    const char* Name;
    std::vector<int> Selected, Marked;
    int Imported;  // how many colours the import window offers
    bool WholeWhenNoneSelected;
    std::vector<std::pair<int, int>> After;  // index and imported colour number (-1 black)
  };
  const Case cases[] = {
      {"three into three", {5, 9, 200}, {}, 5, false, {{5, 0}, {9, 1}, {200, 2}}},
      {"five into two", {1, 2, 3, 4, 5}, {}, 2, false, {{1, 0}, {2, 1}, {3, -1}, {4, -1}, {5, -1}}},
      {"none imported", {7}, {}, 0, false, {{7, -1}}},
      {"a marked square is left alone", {8}, {9}, 3, false, {{8, 0}}},
      {"none selected changes nothing", {}, {}, 3, false, {}},
      {"none selected, whole palette", {}, {}, 256, true, {{0, 0}, {17, 17}, {255, 255}}},
  };
  // An imported colour numbered n is Rgb(n, 99, 99), so n up to 255 gives 256 different colours
  // for the whole-palette case.
  auto imported = [](int n) { return Rgb(n, 99, 99); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPaletteModel model;
    Arrange(model, OwnColors(), c.Selected);
    model.Change(TPaletteChangeKind::Load, [&](TPaletteState& s) {
      for (int i : c.Marked) s.States[i] = SquareState::Duplicate;
    });
    int next = 0;
    // The source yields Imported colours and then black, so in "five into two" squares 3, 4 and 5
    // end black.
    model.Merge([&] { return next < c.Imported ? imported(next++) : PaletteColor{0}; }, c.WholeWhenNoneSelected);
    Colors expected = OwnColors();
    if (c.WholeWhenNoneSelected) {
      for (int i = 0; i < 256; ++i) expected[i] = imported(i);
    }
    for (auto [i, n] : c.After) expected[i] = n < 0 ? 0 : imported(n);
    EXPECT_EQ(model.State().Colors, expected);
    EXPECT_TRUE(WithState(model, SquareState::Selected).empty());
    // Marked squares keep their mark and their colour through the merge.
    EXPECT_EQ(WithState(model, SquareState::Duplicate), c.Marked);
  }
}

// --- Duplicate display mode ---

TEST(PaletteModel, DuplicateModeMarksColoursThatOccurTwiceAndTheHoveredGroup) {
  TPaletteModel model;  // all white: every colour occurs twice
  model.ShowDuplicates(true);
  EXPECT_TRUE(model.DuplicateMode());
  // In duplicate mode, Selected shows a colour that occurs more than once; in an all-white palette
  // that is every square.
  EXPECT_EQ(WithState(model, SquareState::Selected).size(), 256u);
  model.HoverOver(4);
  EXPECT_EQ(WithState(model, SquareState::Duplicate).size(), 256u);

  Colors colors = OwnColors();
  colors[10] = colors[20] = Rgb(1, 1, 1);
  colors[30] = colors[31] = Rgb(2, 2, 2);
  colors[40] = Rgb(3, 3, 1);
  colors[41] = Rgb(3, 3, 2);  // differs only in blue: no duplicate
  Arrange(model, colors);
  model.ShowDuplicates(false);
  // Turning the mode off and on again works the marks out afresh from the colours arranged above,
  // not from the earlier all-white state.
  model.ShowDuplicates(true);  // worked out afresh from the colours
  EXPECT_EQ(WithState(model, SquareState::Selected), (std::vector<int>{10, 20, 30, 31}));
  model.HoverOver(10);
  EXPECT_EQ(WithState(model, SquareState::Duplicate), (std::vector<int>{10, 20}));
  model.HoverOver(20);  // the same colour: nothing changes
  EXPECT_EQ(WithState(model, SquareState::Duplicate), (std::vector<int>{10, 20}));
  // Hovering over a colour of its own puts the hovered group back to Selected, yet it still
  // records that colour as the last one hovered.
  model.HoverOver(40);  // a colour of its own: the group goes back, nothing is marked
  EXPECT_TRUE(WithState(model, SquareState::Duplicate).empty());
  EXPECT_EQ(model.StateOf(40), SquareState::Unselected);
  EXPECT_EQ(model.LastHoverColor(), Rgb(3, 3, 1));

  // A click on a marked square whose colour still occurs elsewhere: the pass marks it again.
  model.HoverOver(30);
  // The click clears 30's mark; because 31 still shares its colour, the next hover over 30 marks
  // it again.
  model.Click(30, false);
  EXPECT_EQ(model.StateOf(30), SquareState::Unselected);
  model.HoverOver(30);
  EXPECT_EQ(model.StateOf(30), SquareState::Duplicate);

  model.ShowDuplicates(false);
  EXPECT_FALSE(model.DuplicateMode());
  // Leaving the mode sets every square to Unselected, and hovering afterwards marks nothing.
  EXPECT_EQ(WithState(model, SquareState::Unselected).size(), 256u);
  model.HoverOver(10);
  EXPECT_EQ(WithState(model, SquareState::Unselected).size(), 256u) << "no marking outside the mode";
}

TEST(PaletteModel, RestoreBringsBackColoursAndSelectionOrWorksTheMarksOut) {
  TPaletteModel model;
  Colors colors = OwnColors();
  // Squares 1 and 2 share a colour, so in duplicate mode they, and only they, are expected to be
  // shown as Selected.
  colors[1] = colors[2];
  Arrange(model, colors, {7});
  const TPaletteState selected = model.State();
  model.ShowDuplicates(true);
  const TPaletteState marked = model.State();

  Arrange(model, OwnColors());
  // Restored in the mode, the saved selection of 7 is ignored; the marks are worked out from the
  // restored colours instead.
  model.Restore(selected, TPaletteChangeKind::Undo);  // in the mode: marks from the colours
  EXPECT_EQ(model.State().Colors, colors);
  EXPECT_EQ(WithState(model, SquareState::Selected), (std::vector<int>{1, 2}));

  model.ShowDuplicates(false);
  model.Restore(selected, TPaletteChangeKind::Redo);
  EXPECT_EQ(WithState(model, SquareState::Selected), std::vector<int>{7});
  // A state taken in the mode carries the duplicate marks as Selected; restored outside the mode,
  // none of them become a selection.
  model.Restore(marked, TPaletteChangeKind::Undo);  // a state of the mode, out of it: no selection
  EXPECT_TRUE(WithState(model, SquareState::Selected).empty());
}

// --- The notification ---

struct Heard {
  TPaletteChangeKind Kind;
  TPaletteState Before, After;
};

TEST(PaletteModel, EveryChangeReachesEveryListenerOnceWithItsStates) {
  TPaletteModel model;
  Arrange(model, OwnColors(), {3, 4});
  std::vector<Heard> first, second;
  // Two listeners with the same body let the test compare what each one heard, notification by
  // notification.
  model.AddListener([&](const TPaletteChange& c) { first.push_back({c.Kind, c.Before, c.After}); });
  model.AddListener([&](const TPaletteChange& c) { second.push_back({c.Kind, c.Before, c.After}); });

  TClipColors clip{};
  struct Step {
    const char* Name;
    std::function<void()> Change;
    // Only Restore and Load are expected to report a kind other than Command.
    TPaletteChangeKind Kind = TPaletteChangeKind::Command;
  };
  const std::vector<Step> changes = {
      {"Click", [&] { model.Click(9, false); }},
      {"Copy", [&] { model.Copy(clip); }},
      {"Select All", [&] { model.SelectAll(); }},
      {"Cut", [&] { model.Cut(clip); }},
      {"Clear", [&] { model.Click(1, false); }},
      {"Paste", [&] { model.Paste(clip); }},
      {"Sort", [&] {
         model.SelectAll();
         model.Sort();
       }},
      {"Choose Color", [&] {
         model.Click(0, false);
         model.StoreChosenColor(Rgb(1, 2, 3));
       }},
      {"Merge", [&] {
         model.Click(2, false);
         model.Merge([] { return Rgb(4, 5, 6); }, false);
       }},
      {"Show Duplicates", [&] { model.ShowDuplicates(true); }},
      {"Hover over a colour that occurs twice", [&] {
         for (int i = 0; i < 256; ++i) {
           // This returns at the first square shown as Selected in duplicate mode, so the hover
           // lands on a colour that occurs at least twice.
           if (model.Selected(i)) return model.HoverOver(i);
         }
       }},
      {"Restore", [&] { model.Restore(TPaletteState{}, TPaletteChangeKind::Undo); }, TPaletteChangeKind::Undo},
      {"Load", [&] { model.Load(OwnColors()); }, TPaletteChangeKind::Load},
  };
  // Each step of a change is heard as a change of its own: the states between them, in order.
  std::vector<TPaletteState> states;
  // This third listener records the state after each notification; seeded with the state before
  // the step, states[n] and states[n + 1] bracket notification n.
  model.AddListener([&](const TPaletteChange& c) { states.push_back(c.After); });
  for (const Step& step : changes) {
    SCOPED_TRACE(step.Name);
    first.clear();
    second.clear();
    // Seeding with the state before the step is what makes states one entry longer than the
    // notifications heard.
    states.assign(1, model.State());
    step.Change();
    ASSERT_FALSE(first.empty()) << "a change nobody heard";
    ASSERT_EQ(first.size(), second.size());
    ASSERT_EQ(first.size() + 1, states.size());
    for (std::size_t n = 0; n < first.size(); ++n) {
      EXPECT_TRUE(first[n].Before == states[n]);
      EXPECT_TRUE(first[n].After == states[n + 1]);
      // A notification whose state did not change would fail here: each one must report a real
      // change.
      EXPECT_TRUE(first[n].Before != first[n].After);
      EXPECT_EQ(first[n].Kind, step.Kind);
      EXPECT_TRUE(second[n].Before == first[n].Before && second[n].After == first[n].After);
    }
    // The last notification must leave the listener with the model's actual final state.
    EXPECT_TRUE(first.back().After == model.State());
  }
  // What changes nothing tells nobody.
  model.ClearSelection();
  // The listener is emptied after ClearSelection, so only the steps below are counted: Sort and
  // Paste with nothing selected, and a Load of the colours already held, must all stay silent.
  first.clear();
  model.Sort();
  model.Paste(clip);
  model.Load(model.State().Colors);
  EXPECT_TRUE(first.empty());
}

}  // namespace
