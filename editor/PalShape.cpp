/*
 * The small helpers behind palette squares: a colour's decimal hint text, the hit test of one
 * square, and a new square's 15 x 15 size.
 */
#include "editor/PalShape.h"

namespace {

// Digits are collected lowest first and written out in reverse. The buffer holds three, enough for
// channel values 0 to 255; 200 gives "200".
void AppendDecimal(std::string& text, int value) {
  char digits[3];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) text += digits[--n];
}

}  // namespace

std::string ColorHint(TColor c) {
  std::string hint;
  AppendDecimal(hint, GetRValue(c));
  hint += ',';
  AppendDecimal(hint, GetGValue(c));
  hint += ',';
  AppendDecimal(hint, GetBValue(c));
  return hint;
}

bool SquareHit(const TPaletteShape& square, int left, int top, const TPoint& p) {
  const int x = left + square.Left;
  const int y = top + square.Top;
  return x < p.x && p.x < x + 15 && y < p.y && p.y < y + 15;
}

TPaletteShape::TPaletteShape(TComponent* owner) : TShape(owner) {
  PalPosition = 0;
  Width = 15;
  Height = 15;
}
