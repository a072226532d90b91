/*
 * Creates, shows and hit-tests the 16 x 16 grid of squares that mirrors a palette model. The
 * constructor listens to the model, so each change repaints the built squares from the change's
 * after-state. TakePointer installs the lock-out timer and the window's client hit-test handler.
 * PointerAt then turns a held button over a square into a model click or a popup menu, and marks
 * hover. Build creates the squares, Destroy hands them to deferred deletion and ends the lock-out,
 * and IndexAt finds the square under a screen point.
 */
#include "editor/PaletteGrid.h"

#include "toolkit/HitTestPass.h"

TPaletteGrid::TPaletteGrid(TBorderlessForm* window, TPaletteModel& model) : window_(window), model_(model) {
  // Changes that arrive while no squares exist are dropped; Build reads the model afresh.
  model_.AddListener([this](const TPaletteChange& change) {
    if (Built()) Show(change.After);
  });
}

// Makes the five aqua bars of the team frame, keeps them for PlaceTeamFrame and SetVisible, and
// hands them back through the reference parameters.
void TPaletteGrid::CreateTeamFrame(TShape*& above, TShape*& between, TShape*& below, TShape*& leftSide,
                                   TShape*& rightSide) {
  auto make = [this](const char* name) {
    auto* shape = new TShape(window_);
    shape->Name = name;
    shape->Pen->Color = clAqua;
    shape->Brush->Color = clAqua;
    shape->SetParent(window_);
    return shape;
  };
  frame_.Above = make("Shape256");
  frame_.Between = make("Shape257");
  frame_.Below = make("Shape258");
  frame_.LeftSide = make("Shape259");
  frame_.RightSide = make("Shape260");
  above = frame_.Above;
  between = frame_.Between;
  below = frame_.Below;
  leftSide = frame_.LeftSide;
  rightSide = frame_.RightSide;
}

// Bars 2 pixels thick: horizontal ones at 270, 307 and 344, vertical ones at 39 and 300, spanning
// rows 270 to 345.
void TPaletteGrid::PlaceTeamFrame() {
  frame_.LeftSide->SetBounds(39, 270, 2, 75);
  frame_.RightSide->SetBounds(300, 270, 2, 75);
  frame_.Above->SetBounds(39, 270, 262, 2);
  frame_.Between->SetBounds(39, 307, 262, 2);
  frame_.Below->SetBounds(39, 344, 262, 2);
}

// StartLockOut and PointerAt use lockOut_ without a null check, so this must run before them;
// EndLockOut tolerates a missing timer.
TTimer* TPaletteGrid::TakePointer(TPopupMenu* menu, std::function<void(int)> beforeMenu) {
  menu_ = menu;
  beforeMenu_ = std::move(beforeMenu);
  lockOut_ = new TTimer(window_);
  lockOut_->Name = "Timer1";
  lockOut_->Enabled = false;
  lockOut_->Interval = 200;
  // Each firing disables the timer, so one lock-out lasts a single 200 ms interval.
  lockOut_->OnTimer = [this](TObject*) { lockOut_->Enabled = false; };
  window_->OnClientHitTest = [this](const TPoint& screen) { PointerAt(screen); };
  return lockOut_;
}

void TPaletteGrid::StartLockOut() {
  Sys().SendWindowMessage(window_->Handle(), WM_LBUTTONUP, 0, 0);
  lockOut_->Enabled = true;
}

void TPaletteGrid::EndLockOut() {
  if (lockOut_) lockOut_->Enabled = false;
}

void TPaletteGrid::PointerAt(const TPoint& screen) {
  // Hit tests also arrive before the grid exists and after it is gone; those only get their answer.
  if (!Built()) return;
  THitTestPass pass(inPass_);
  if (!pass.Entered()) return;
  const int i = IndexAt(screen);
  if (i >= 0) {
    // A negative GetKeyState means the button is held. Left held and no lock-out: a release is
    // sent, the lock-out starts and the model takes the click, with the Shift state passed along.
    if (Sys().GetKeyState(VK_LBUTTON) < 0 && !lockOut_->Enabled) {
      Sys().SendWindowMessage(window_->Handle(), WM_LBUTTONUP, 0, 0);
      lockOut_->Enabled = true;
      model_.Click(i, Sys().GetKeyState(VK_SHIFT) < 0);
    }
    // The left branch has already started the lock-out, so with both buttons held only the left
    // one acts. The menu opens one pixel right of and below the cursor.
    if (Sys().GetKeyState(VK_RBUTTON) < 0 && !lockOut_->Enabled) {
      Sys().SendWindowMessage(window_->Handle(), WM_RBUTTONUP, 0, 0);
      lockOut_->Enabled = true;
      if (beforeMenu_) beforeMenu_(i);
      const TPoint q = Sys().GetCursorPos();
      pass.Popup(menu_, q.x + 1, q.y + 1);
    }
    // Hover is marked over any square, whether or not a button is held.
    model_.HoverOver(i);
  }
  // This pass's hover marking saw the palette as it was when the menu opened; the chosen
  // command runs now, and its changes show at once.
  pass.RunChosen();
}

// Square i = 16 r + c goes at (Left + 16 c, Top + 16 r). With TeamGaps, rows 10 and 11 move down
// 5, rows 12 and 13 move down 10, and rows 14 and 15 move down 15. For example, square 200 is row
// 12, column 8, at Top + 192 + 10.
void TPaletteGrid::Build(const Layout& layout, bool hints) {
  layout_ = layout;
  hints_ = hints;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const int i = 16 * r + c;
      auto* square = new TPaletteShape(window_);
      squares_[static_cast<std::size_t>(i)] = square;
      square->SetParent(window_);
      square->Left = layout.Left + 16 * c;
      int top = layout.Top + 16 * r;
      if (layout.TeamGaps) {
        if (r > 9) top += 5;
        if (r > 11) top += 5;
        if (r > 13) top += 5;
      }
      square->Top = top;
      square->PalPosition = i;
      square->Pen->Color = PenColor(model_.StateOf(i));
      square->Brush->Color = model_.Color(i);
      if (hints) {
        square->ShowHint = true;
        square->Hint = ColorHint(model_.Color(i));
      }
    }
  }
}

void TPaletteGrid::Show(const TPaletteState& state) {
  for (int i = 0; i < 256; ++i) {
    TPaletteShape* square = squares_[static_cast<std::size_t>(i)];
    const TColor color = state.Colors[static_cast<std::size_t>(i)];
    // Brush and hint change only when the colour did; the pen is set every time, because a state
    // can change while the colour stays the same.
    if (square->Brush->Color != color) {
      square->Brush->Color = color;
      if (hints_) square->Hint = ColorHint(color);
    }
    square->Pen->Color = PenColor(state.States[static_cast<std::size_t>(i)]);
  }
}

void TPaletteGrid::Destroy() {
  for (TPaletteShape*& square : squares_) {
    DeleteAfterDispatch(square);
    square = nullptr;
  }
  // No lock-out keeps running once the squares are gone.
  EndLockOut();
}

void TPaletteGrid::SetVisible(bool visible) {
  // Frame bars that were never created are skipped, and squares are touched only when built.
  for (TShape* shape : {frame_.Above, frame_.Between, frame_.Below, frame_.LeftSide, frame_.RightSide}) {
    if (shape) shape->Visible = visible;
  }
  if (Built()) {
    for (TPaletteShape* square : squares_) square->Visible = visible;
  }
}

// Example: with the window at Left 100 and the layout at Left 39, screen x 180 gives x 41, column
// 2. That column's rows are tried from the top with SquareHit, because team gaps make the rows
// uneven, and a point on a gap or on a square's first pixel returns -1.
int TPaletteGrid::IndexAt(const TPoint& screen) const {
  if (!Built()) return -1;
  const int left = window_->Left;
  const int top = window_->Top;
  // The squares lie in the columns and rows of the layout, and never move: only the square of
  // the column and row the point falls in can be hit.
  const int x = screen.x - left - layout_.Left;
  // Points left of the grid, or past its 256-pixel width, hit nothing.
  if (x < 0 || x >= 16 * 16) return -1;
  const int column = x / 16;
  for (int row = 0; row < 16; ++row) {
    const TPaletteShape& square = *squares_[static_cast<std::size_t>(16 * row + column)];
    if (SquareHit(square, left, top, screen)) return 16 * row + column;
  }
  return -1;
}
