// The open skin's pixels in the palette model: Sort moves them with their colours, Make Top
// Colors changes the palette and the pixels in one change, and one undo brings both back.
#include <gtest/gtest.h>

#include <vector>

#include "editor/PaletteHistory.h"
#include "editor/PaletteModel.h"
#include "editor/SkinRemap.h"

namespace {

constexpr PaletteColor Rgb(int r, int g, int b) { return PaletteColor(r | g << 8 | b << 16); }

TPaletteColors Scrambled() {
  TPaletteColors c{};
  for (int i = 0; i < 256; ++i) c[i] = (unsigned(i) * 2654435761u >> 8) & 0xFFFFFF;
  return c;
}

// A 16 x 16 skin whose pixel i is index i, and another of every index backwards.
std::vector<std::uint8_t> EveryIndex(bool backwards = false) {
  std::vector<std::uint8_t> v(256);
  for (int i = 0; i < 256; ++i) v[i] = std::uint8_t(backwards ? 255 - i : i);
  return v;
}

// The area an entry belongs to, which Sort keeps apart.
int Area(int i) { return i >= 160 && i < 192 ? 1 : i >= 192 && i < 224 ? 2 : 0; }

// A model whose history records as the main window's does.
struct Editor {
  TPaletteModel Model;
  TPaletteHistory History;
  int Heard = 0;
  Editor() {
    Model.AddListener([this](const TPaletteChange& change) {
      ++Heard;
      if (change.Kind == TPaletteChangeKind::Command && (change.ColoursChanged() || change.PixelsChanged())) {
        History.Record(change.Before, change.After);
      }
    });
  }
  void Undo() { Model.Restore(*History.Undo(), TPaletteChangeKind::Undo); }
  void Redo() { Model.Restore(*History.Redo(), TPaletteChangeKind::Redo); }
};

TEST(SkinPixels, SortMovesEachPixelWithItsColourWithinItsArea) {
  TPaletteColors colors = Scrambled();
  // One colour in the main rows, both team rows and the main rows' end, told apart by place.
  colors[150] = colors[170] = colors[200] = colors[230] = Rgb(12, 34, 56);
  Editor e;
  e.Model.Load(colors);
  e.Model.PutSkin(16, 16, EveryIndex());
  e.Model.SelectAll();
  e.Heard = 0;
  e.Model.Sort();
  EXPECT_EQ(e.Heard, 1) << "the colours and the pixels change together";
  const TPaletteState& sorted = e.Model.State();
  ASSERT_NE(sorted.Colors, colors);
  std::vector<bool> taken(256, false);
  for (int p = 0; p < 256; ++p) {
    const int index = sorted.Pixels->Indices[p];
    EXPECT_EQ(sorted.Colors[index], colors[p]) << "pixel " << p;
    EXPECT_EQ(Area(index), Area(p)) << "pixel " << p << " left its area for " << index;
    EXPECT_FALSE(taken[index]) << "two entries' pixels at " << index;
    taken[index] = true;
  }
  e.Undo();
  EXPECT_EQ(e.Model.State().Colors, colors);
  EXPECT_EQ(e.Model.State().Pixels->Indices, EveryIndex());

  // Colours already in order move nothing: no change, no step.
  e.Model.SelectAll();
  const std::size_t steps = e.History.UndoSteps();
  e.Model.Sort();
  e.Model.SelectAll();
  e.Model.Sort();
  EXPECT_EQ(e.History.UndoSteps(), steps + 1);
}

TEST(SkinPixels, MakeTopColorsIsOneStepThatOneUndoTakesBack) {
  const TPaletteColors colors = Scrambled();
  Editor e;
  e.Model.Load(colors);
  e.Model.PutSkin(16, 16, EveryIndex());
  const TPaletteState before = e.Model.State();
  // The part: the first four rows, whose colours pixels elsewhere do not share.
  const std::vector<std::uint8_t> part = PartFromBoxes(16, 16, {{0, 0, 16, 4}});
  const TMadeTeamColors made =
      MakeTeamColors(colors, before.Pixels->Indices, part, DmBaseRanges(), TTeamSide::Top);
  ASSERT_EQ(made.Report.Outcome, TMakeOutcome::Done);
  e.Heard = 0;
  e.Model.ChangeSkin(made.Colors, made.Indices);
  EXPECT_EQ(e.Heard, 1);
  EXPECT_EQ(e.History.UndoSteps(), 1u);
  EXPECT_EQ(e.Model.State().Colors, made.Colors);
  EXPECT_EQ(e.Model.State().Pixels->Indices, made.Indices);
  EXPECT_EQ(e.Model.State().Pixels->Width, 16);

  e.Undo();
  EXPECT_EQ(e.Model.State().Colors, colors);
  EXPECT_EQ(e.Model.State().Pixels, before.Pixels) << "the pixels as they were, shared with the step";
  e.Redo();
  EXPECT_EQ(e.Model.State().Colors, made.Colors);
  EXPECT_EQ(e.Model.State().Pixels->Indices, made.Indices);

  // Another skin opened: undo brings back the colours, and leaves the new skin's pixels.
  e.Model.PutSkin(16, 16, EveryIndex(true));
  EXPECT_EQ(e.History.UndoSteps(), 1u) << "opening a skin is no step";
  e.Undo();
  EXPECT_EQ(e.Model.State().Colors, colors);
  EXPECT_EQ(e.Model.State().Pixels->Indices, EveryIndex(true));
}

TEST(SkinPixels, WithoutASkinOrWithPixelsOfAnotherSizeNothingChanges) {
  Editor e;
  e.Model.Load(Scrambled());
  e.Heard = 0;
  e.Model.ChangeSkin(TPaletteColors{}, EveryIndex());
  EXPECT_EQ(e.Heard, 0);
  e.Model.PutSkin(16, 16, EveryIndex());
  e.Heard = 0;
  e.Model.ChangeSkin(TPaletteColors{}, std::vector<std::uint8_t>(255));
  EXPECT_EQ(e.Heard, 0);
  // Other commands leave the pixels as they are.
  e.Model.SelectAll();
  e.Model.StoreChosenColor(Rgb(1, 2, 3));
  EXPECT_EQ(e.Model.State().Pixels->Indices, EveryIndex());
  e.Model.CloseSkin();
  EXPECT_EQ(e.Model.State().Pixels, nullptr);
}

TEST(SkinPixels, TheHistoryKeepsNoMorePixelsThanItsBudgetAndAlwaysTheLastStep) {
  // Room for the pixels of three states of a 16 x 16 skin.
  TPaletteModel model;
  TPaletteHistory history(256, 3 * 256);
  model.AddListener([&](const TPaletteChange& change) {
    if (change.Kind == TPaletteChangeKind::Command) history.Record(change.Before, change.After);
  });
  model.Load(Scrambled());
  model.PutSkin(16, 16, EveryIndex());
  // Each step changes every pixel: its states share one set of pixels with the next step's.
  for (int n = 1; n <= 4; ++n) {
    std::vector<std::uint8_t> pixels(256, std::uint8_t(n));
    model.ChangeSkin(model.State().Colors, pixels);
  }
  EXPECT_EQ(history.UndoSteps(), 2u);
  EXPECT_EQ(history.PixelBytes(), 3u * 256);
  // A step larger than the budget alone is still kept, to be undone.
  TPaletteHistory small(256, 10);
  small.Record(model.State(), model.State());
  EXPECT_EQ(small.UndoSteps(), 1u);
}

}  // namespace
