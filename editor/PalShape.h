// One square of a palette grid: it shows one entry of a palette model, its brush the entry's
// colour and its pen the entry's state.
#pragma once

#include <array>
#include <string>

#include "editor/PaletteModel.h"
#include "toolkit/Controls.h"

constexpr TColor PenUnselected = clBlack;
constexpr TColor PenSelected = clFuchsia;
constexpr TColor PenDuplicate = clRed;

// The pen that shows an entry's state.
constexpr TColor PenColor(SquareState state) {
  return state == SquareState::Selected ? PenSelected : state == SquareState::Duplicate ? PenDuplicate : PenUnselected;
}

class TPaletteShape : public TShape {
 public:
  explicit TPaletteShape(TComponent* owner);
  // The square's palette index, and its index in its window's Squares; a plain field.
  int PalPosition = 0;
};

using TSquares = std::array<TPaletteShape*, 256>;

// Whether a screen point lies on a square of a window at (left, top): only the square's
// pixels at offsets 1 to 14 count, so its first column and row and the gaps hit nothing.
bool SquareHit(const TPaletteShape& square, int left, int top, const TPoint& p);

// A colour as its square's hint shows it: red, green and blue in decimal, joined by commas.
std::string ColorHint(TColor c);
