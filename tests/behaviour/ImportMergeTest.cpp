// The whole import and the merge rule: the j-th selected working square takes the colour of the
// j-th selected imported square, both in index order, and black once the imported ones run out.
#include <map>

#include "ImportFixture.h"

namespace {

// One import file under test: the bytes written to disk and the 256 colours its import window must
// show, in square order; Name only labels the generated test.
struct FileCase {
  const char* Name;
  std::string Bytes;
  Colours Expected;
};

// gtest calls this to print a parameter, so a failing case is reported by its name and not by its
// file bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.Name; }

Colours AllBlack() { return Colours{}; }

// The RIFF and JASC cases encode the same FileColours() and expect them back, so both readers must
// reach identical squares; the third case expects AllBlack() from a file that starts with the JASC
// tag but holds no palette.
std::vector<FileCase> FileCases() {
  return {
      {"Riff", RiffBytes(FileColours()), FileColours()},
      {"Jasc", JascText(FileColours()), FileColours()},
      // The first four bytes decide; what follows them is read by the JASC rules.
      {"JascHeaderOverAnythingElse", "JASC and then no palette at all\n", AllBlack()},
  };
}

class ImportEndToEnd : public ImportTest, public ::testing::WithParamInterface<FileCase> {};

}  // namespace

// Five working squares are selected and three imported ones are clicked in the order 200, 7, 31.
// The merge must still pair them by index order.
TEST_P(ImportEndToEnd, ChosenImportedColoursLandInTheSelectedSquaresInOrder) {
  const FileCase& c = GetParam();
  StartWithColours();
  const std::string file = Write("chosen.pal", c.Bytes);
  ClickSquare(2);
  ClickSquare(4, true);  // squares 2 to 4
  // Plain clicks add to the selection, so 161 and 250 join the Shift range 2 to 4.
  ClickSquare(161);
  ClickSquare(250);
  // Taken before the import, so every square outside the merge can be checked as unchanged.
  const Snapshot before = Working();

  ImportFromMenu(file, [&] {
    EXPECT_EQ(Form1->Caption(), "Import Palette");
    for (int i = 0; i < 256; ++i) {
      ASSERT_NE(Imp(i), nullptr);
      EXPECT_EQ(Imp(i)->PalPosition, i);
      // Worked position: imported square 17 is column 1, row 1, so Left 43 + 16 = 59 and Top 102 +
      // 16 = 118; square 255 lands at 283, 342.
      EXPECT_EQ(Imp(i)->Left, 43 + 16 * (i % 16)) << i;
      EXPECT_EQ(Imp(i)->Top, 102 + 16 * (i / 16)) << i;
      EXPECT_EQ(Imp(i)->Brush->Color, c.Expected[i]) << "imported square " << i;
      EXPECT_EQ(Imp(i)->Pen->Color, clBlack) << "imported square " << i;
    }
    // The grid as painted: the fill shows the file's colour, the outline the black pen.
    fake.PaintAll();
    for (int i : {0, 17, 100, 255}) {
      // The pixel 7 in from the corner is the fill and shows the brush; the corner pixel itself is
      // the outline and shows the pen.
      EXPECT_EQ(fake.PixelAt(*Form1, Imp(i)->Left + 7, Imp(i)->Top + 7), c.Expected[i]) << i;
      EXPECT_EQ(fake.PixelAt(*Form1, Imp(i)->Left, Imp(i)->Top), clBlack) << i;
    }
    // While the import window is open the working grid keeps its old colours, because merging
    // waits for OK.
    EXPECT_EQ(main->GetSquares()[0]->Brush->Color, WorkingColour(0)) << "nothing merges before OK";
    EndImportLockOut();
    ClickImported(200);
    ClickImported(7);
    ClickImported(31);
    ClickOk();
  });

  ASSERT_TRUE(ImportWindowGone());
  // Working squares 2, 3, 4, 161 and 250 take imported 7, 31, 200, then black, black.
  const std::map<int, TColor> merged = {
      {2, c.Expected[7]}, {3, c.Expected[31]}, {4, c.Expected[200]}, {161, clBlack}, {250, clBlack}};
  // Every square's pen ends black, so the merge also clears the working selection; squares outside
  // the merge keep their earlier brush.
  for (int i = 0; i < 256; ++i) {
    auto it = merged.find(i);
    const TColor want = it == merged.end() ? before.Brush[i] : it->second;
    EXPECT_EQ(Sq(i)->Brush->Color, want) << "working square " << i;
    EXPECT_EQ(Sq(i)->Pen->Color, clBlack) << "working square " << i;
  }
  for (auto [i, want] : merged) EXPECT_EQ(OnScreen(i), want) << "working square " << i << " on screen";
  // Square 5 sits next to the range 2 to 4 but was never selected, so it must still show its
  // working colour.
  EXPECT_EQ(OnScreen(5), WorkingColour(5));
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportEndToEnd, ::testing::ValuesIn(FileCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.Name); });

namespace {

// Result maps a working square to the imported index whose colour it receives, or to -1 for black.
// Squares missing from Result must keep both brush and pen.
struct MergeCase {
  const char* Name;
  std::vector<int> Working;   // selected working squares
  std::vector<int> Red;       // duplicate-marked working squares
  std::vector<int> Imported;  // imported squares, in the order they are clicked
  std::map<int, int> Result;  // working square -> imported index it receives, -1 for black
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.Name; }

// Traced: in "FewerImported…" the imported indices 7 and 3 sort to 3, 7, so square 1 takes 3,
// square 2 takes 7, and squares 3 to 5 turn black. In "AcrossTheAreas…" 255, 100, 200 sort to 100,
// 200, 255 for squares 150, 170, 250.
std::vector<MergeCase> MergeCases() {
  return {
      {"WorkedCase", {5, 9, 200}, {}, {0, 1, 2, 3, 4}, {{5, 0}, {9, 1}, {200, 2}}},
      {"FewerImportedGoInIndexOrderThenBlack", {1, 2, 3, 4, 5}, {}, {7, 3}, {{1, 3}, {2, 7}, {3, -1}, {4, -1}, {5, -1}}},
      {"NoImportedSelectionMakesBlack", {10, 20}, {}, {}, {{10, -1}, {20, -1}}},
      {"NoWorkingSelectionChangesNothing", {}, {}, {0, 1}, {}},
      {"RedPensAreLeftAlone", {4, 8}, {6}, {0, 1}, {{4, 0}, {8, 1}}},
      {"AcrossTheAreasByOrderOnly", {150, 170, 250}, {}, {255, 100, 200}, {{150, 100}, {170, 200}, {250, 255}}},
  };
}

class MergeRule : public ImportTest, public ::testing::WithParamInterface<MergeCase> {};

}  // namespace

TEST_P(MergeRule, SelectedSquaresTakeTheSelectedColoursInOrder) {
  const MergeCase& c = GetParam();
  StartWithColours();
  // The selection is set straight through the pens, fuchsia for selected and red for
  // duplicate-marked, with no clicks and so no lock-out.
  for (int i : c.Working) SetPen(i, clFuchsia);
  for (int i : c.Red) SetPen(i, clRed);
  const Snapshot before = Working();

  Import(WriteRiff("merge.pal"), [&] {
    EndImportLockOut();
    for (int k : c.Imported) ClickImported(k);
    ClickOk();
  });

  ASSERT_TRUE(ImportWindowGone());
  // After the merge the merge index is back at 0.
  EXPECT_EQ(Form1->GetMergeIndex(), 0);
  for (int i = 0; i < 256; ++i) {
    auto it = c.Result.find(i);
    // Unmerged squares, red-penned ones included, keep their brush and their pen. In
    // "RedPensAreLeftAlone", square 6 stays red.
    if (it == c.Result.end()) {
      EXPECT_EQ(Sq(i)->Brush->Color, before.Brush[i]) << "working square " << i;
      EXPECT_EQ(Sq(i)->Pen->Color, before.Pen[i]) << "working square " << i;
    } else {
      EXPECT_EQ(Sq(i)->Brush->Color, it->second < 0 ? clBlack : FileColour(it->second)) << "working square " << i;
      EXPECT_EQ(Sq(i)->Pen->Color, clBlack) << "working square " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeRule, ::testing::ValuesIn(MergeCases()),
                         [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.Name); });

// Select All picks all 256 imported squares, so the j-th selected working square takes
// FileColour(j). Square 250 is the sixth selected, so it gets FileColour(5).
TEST_F(ImportTest, SelectAllThenOkGivesTheJthSelectedSquareImportedColourJMinusOne) {
  StartWithColours();
  Select({0, 1, 2, 3, 4, 250});
  Import(WriteRiff("all.pal"), [&] {
    EndImportLockOut();
    RightClickImported(40, "Select All");
    ClickOk();
  });
  const int order[] = {0, 1, 2, 3, 4, 250};
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(Sq(order[j])->Brush->Color, FileColour(j)) << "working square " << order[j];
    EXPECT_EQ(Sq(order[j])->Pen->Color, clBlack);
  }
  // Squares 5 and 249 border the selection without being in it, so they keep their working
  // colours.
  EXPECT_EQ(Sq(5)->Brush->Color, WorkingColour(5));
  EXPECT_EQ(Sq(249)->Brush->Color, WorkingColour(249));
}
