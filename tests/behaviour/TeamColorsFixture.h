// The Team Colors window's tests: the program with its palette files, and the window opened
// with Ctrl+T, its preview read from the painted squares.
#pragma once

#include "ImportFixture.h"

const char* const PaletteKey = "SOFTWARE\\Brindlewick\\Palette";

constexpr TColor Rgb(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }

class TeamColorsTest : public ImportTest {
 protected:
  void OpenTeamColors() {
    ASSERT_TRUE(fake.TypeKey(*main, 'T', ssCtrl));
    ASSERT_NE(TeamColors(), nullptr);
    ASSERT_TRUE(TeamColors()->Visible);
  }
  TPaletteShape* Preview(int i) const { return TeamColors()->GetSquares()[i]; }
  // The colour painted in the middle of preview square i.
  TColor PreviewShows(int i) {
    fake.PaintAll();
    return fake.PixelAt(*TeamColors(), Preview(i)->Left + 7, Preview(i)->Top + 7);
  }
  // What the preview must show for the working palette now, as the rule gives it.
  TColor Expected(int i, int top, int bottom, bool playerPicture = false) const {
    const TColor c = Sq(i)->Brush->Color;
    if (i < 160 || i >= 224) return c;
    const bool first = i < 192;
    return TeamColour(c, first != playerPicture ? top : bottom);
  }
  void ExpectPreviewOfThePalette(int top, int bottom, bool playerPicture = false) {
    fake.PaintAll();
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(fake.PixelAt(*TeamColors(), Preview(i)->Left + 7, Preview(i)->Top + 7), Expected(i, top, bottom, playerPicture))
          << "preview square " << i;
    }
  }
  // Gives working squares colours as a command would, telling the palette's listeners.
  void Recolour(std::initializer_list<std::pair<int, TColor>> colours) {
    main->Palette().Change(TPaletteChangeKind::Command, [&](TPaletteState& s) {
      for (const auto& [i, c] : colours) s.Colors[i] = c;
    });
  }
  TPoint OnStrip(const TTeamStrip* strip, int setting) const {
    return TPoint{TeamColors()->Left + strip->Left + 1 + setting, TeamColors()->Top + strip->Top + 5};
  }
};
