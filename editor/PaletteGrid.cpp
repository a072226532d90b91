#include "editor/PaletteGrid.h"

TShape* TPaletteGrid::NewTeamFrameShape(TForm* window, const std::string& name) {
  auto* shape = new TShape(window);
  shape->Name = name;
  shape->Pen->Color = clAqua;
  shape->Brush->Color = clAqua;
  shape->SetParent(window);
  return shape;
}

void TPaletteGrid::PlaceTeamFrame(TShape* above, TShape* between, TShape* below, TShape* left, TShape* right) {
  left->SetBounds(39, 270, 2, 75);
  right->SetBounds(300, 270, 2, 75);
  above->SetBounds(39, 270, 262, 2);
  between->SetBounds(39, 307, 262, 2);
  below->SetBounds(39, 344, 262, 2);
}

void TPaletteGrid::Build(const Layout& layout, const std::function<TColor(int)>& colour, bool hints) {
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
      square->Pen->Color = PenUnselected;
      square->Brush->Color = colour(i);
      if (hints) square->ShowHint = true;
    }
  }
}

void TPaletteGrid::Destroy() {
  for (TPaletteShape*& square : squares_) {
    DeleteAfterDispatch(square);
    square = nullptr;
  }
}

TPaletteShape* TPaletteGrid::At(const TPoint& screen, int left, int top) const {
  for (TPaletteShape* square : squares_) {
    if (square && SquareHit(*square, left, top, screen)) return square;
  }
  return nullptr;
}

void TPaletteGrid::Click(TPaletteShape* square, int& anchorIndex, bool shift) const {
  ClickSquare(squares_, anchorIndex, square, shift);
}
