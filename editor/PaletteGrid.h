// A window's grid of 256 palette squares, 16 by 16 in palette-index order, showing one palette
// model: each square's brush, pen and hint come from the model's entry and follow every change
// of it. The squares are made when the window is shown and destroyed when it closes. A grid the
// user selects in also owns the pointer over its squares: the click rule, Shift ranges, the
// 200 ms lock-out after each press and the right press that opens its window's menu. The
// main window, the Import Palette window and the Team Colors window each own one.
#pragma once

#include <array>
#include <functional>

#include "editor/PalShape.h"
#include "editor/PaletteModel.h"
#include "shell/Chrome.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"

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

  // The cyan frame around the team-colour rows of a grid in MainLayout: its line above row 10,
  // between rows 11 and 12 and between rows 13 and 14, its left and its right side.
  struct TeamFrame {
    TShape* Above;
    TShape* Between;
    TShape* Below;
    TShape* LeftSide;
    TShape* RightSide;
  };

  TPaletteGrid(TBorderlessForm* window, TPaletteModel& model);
  TPaletteGrid(const TPaletteGrid&) = delete;
  TPaletteGrid& operator=(const TPaletteGrid&) = delete;

  // Makes the frame's five shapes (named Shape256 to Shape260, the window their owner and
  // parent) into the window's fields; PlaceTeamFrame places them at the window's show, sides
  // first, then the lines from the top.
  void CreateTeamFrame(TShape*& above, TShape*& between, TShape*& below, TShape*& leftSide, TShape*& rightSide);
  void PlaceTeamFrame();

  // The grid takes the pointer over its squares, at every hit test of its window outside the
  // caption band: a left press toggles the square under the pointer by the model's click
  // rule (with Shift, the range from the anchor first); then a right press runs `beforeMenu`
  // for that square and opens `menu` one pixel right of and below the pointer. Each press
  // is answered by the button's release message to the window and starts the lock-out,
  // during which presses do nothing. Returns the lock-out's timer, "Timer1" of the window.
  TTimer* TakePointer(TPopupMenu* menu, std::function<void(int square)> beforeMenu = nullptr);
  // The lock-out begins, as after a press (the window just shown takes no press at once), or
  // ends.
  void StartLockOut();
  void EndLockOut();
  // A pass of the pointer handling is under way: a menu or a command chosen from it is
  // running its loop.
  bool InPointerPass() const { return inPass_; }

  // Makes the 256 squares row by row, top to bottom and left to right, the window their owner
  // and parent, each showing its entry of the model; with `hints`, each square's hint is its
  // colour.
  void Build(const Layout& layout, bool hints);
  // Destroys the squares once the message under way has been handled, and ends the lock-out.
  void Destroy();
  bool Built() const { return squares_[0] != nullptr; }
  // Shows or hides the squares and the frame.
  void SetVisible(bool visible);

  TPaletteShape* operator[](int i) const { return squares_[static_cast<std::size_t>(i)]; }
  TSquares::const_iterator begin() const { return squares_.begin(); }
  TSquares::const_iterator end() const { return squares_.end(); }
  const TSquares& Array() const { return squares_; }

  // The index of the square under a screen point, or -1: only a square's pixels at offsets 1
  // to 14 count, so its first column and row and the gaps hit nothing. -1 while not built.
  int IndexAt(const TPoint& screen) const;

 private:
  void PointerAt(const TPoint& screen);
  void Show(const TPaletteState& state);

  TBorderlessForm* window_;
  TPaletteModel& model_;
  TSquares squares_{};
  TeamFrame frame_{};
  Layout layout_{};
  bool hints_ = false;
  TTimer* lockOut_ = nullptr;
  TPopupMenu* menu_ = nullptr;
  std::function<void(int)> beforeMenu_;
  bool inPass_ = false;
};
