// A window's grid of 256 palette squares, 16 by 16 in palette-index order: made when the window
// is shown and destroyed when it closes, with the squares' placing, their hit test and the
// click rule of the grids the user selects squares in. The main window, the Import Palette
// window and the Team Colors window each own one.
#pragma once

#include <array>
#include <functional>

#include "editor/PalShape.h"
#include "toolkit/Forms.h"

class TPaletteGrid {
 public:
  // Where the squares lie in their window: columns from Left and rows from Top, on a 16-pixel
  // pitch; with TeamGaps, 5 more pixels after rows 9, 11 and 13 for the lines of the frame
  // around the team-colour rows.
  struct Layout {
    int Left;
    int Top;
    bool TeamGaps;
  };
  static constexpr Layout MainLayout{43, 109, true};
  static constexpr Layout ImportLayout{43, 102, false};
  // The cyan frame around the team-colour rows of a grid in MainLayout, of five shapes: its
  // line above row 10, between rows 11 and 12, between rows 13 and 14, its left and its right
  // side. Placed sides first, then the lines from the top.
  static TShape* NewTeamFrameShape(TForm* window, const std::string& name);
  static void PlaceTeamFrame(TShape* above, TShape* between, TShape* below, TShape* left, TShape* right);

  explicit TPaletteGrid(TForm* window) : window_(window) {}
  TPaletteGrid(const TPaletteGrid&) = delete;
  TPaletteGrid& operator=(const TPaletteGrid&) = delete;

  // Makes the 256 squares row by row, top to bottom and left to right, the window their owner
  // and parent: square i unselected, with the colour `colour(i)`, showing its hint when `hints`.
  void Build(const Layout& layout, const std::function<TColor(int)>& colour, bool hints);
  // Destroys the squares once the message under way has been handled.
  void Destroy();
  bool Built() const { return squares_[0] != nullptr; }

  TPaletteShape* operator[](int i) const { return squares_[static_cast<std::size_t>(i)]; }
  TSquares::const_iterator begin() const { return squares_.begin(); }
  TSquares::const_iterator end() const { return squares_.end(); }
  const TSquares& Array() const { return squares_; }

  // The square under a screen point, for the window's corner at (left, top): only a square's
  // pixels at offsets 1 to 14 count, so its first column and row and the gaps hit nothing.
  // Null off the squares and while the grid is not built.
  TPaletteShape* At(const TPoint& screen, int left, int top) const;
  // A left click on a square: with Shift, every square strictly between the anchor and this one
  // first takes the anchor's state (ranges run forward only); then this square toggles and
  // becomes the anchor.
  void Click(TPaletteShape* square, int& anchorIndex, bool shift) const;

 private:
  TForm* window_;
  TSquares squares_{};
};
