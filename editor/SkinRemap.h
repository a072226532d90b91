// A skin's pixels moved with its palette, so that it looks as it did: a part of the skin put
// into a team colour range as a ramp (Make Top Colors, Make Bottom Colors). Pure functions of a
// palette and its pixels, whose result the palette model takes as one change (ChangeSkin).
// Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/PaletteModel.h"
#include "editor/TeamRanges.h"

using TPaletteColors = std::array<PaletteColor, 256>;
// A skin's pixels as palette indices, row by row from the top.
using TSkinIndices = std::vector<std::uint8_t>;

// A colour in CIELAB: lightness L* from 0 (black) to 100 (white), then a* and b*.
struct TLab {
  double L, a, b;
};
// An sRGB colour in CIELAB, relative to the D65 white.
TLab ToLab(PaletteColor c);
// CIEDE2000, the difference between two CIELAB colours as an eye sees it: about 1 is the
// smallest an eye tells apart side by side, 2.3 a just noticeable one.
double Ciede2000(const TLab& one, const TLab& two);
// How different two colours look: CIEDE2000.
double ColourDifference(PaletteColor a, PaletteColor b);
double Lightness(PaletteColor c);

// A box of skin pixels: columns Left to Right - 1, rows Top to Bottom - 1.
struct TSkinBox {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// The part of a width x height skin inside any of the boxes (cut to the skin): 1 for each pixel
// inside, 0 for the others, row by row from the top.
std::vector<std::uint8_t> PartFromBoxes(int width, int height, const std::vector<TSkinBox>& boxes);

// The entries the part's pixels use (`part` as MakeTeamColors takes it): the colours the main
// window's grid selects for a chosen part.
std::array<bool, 256> EntriesOfPart(const TSkinIndices& indices, const std::vector<std::uint8_t>& part);

// One colour merged into another because there was no room for both.
struct TColourMerge {
  PaletteColor From = 0;
  PaletteColor To = 0;
  double Difference = 0;  // ColourDifference(From, To)
};

enum class TMakeOutcome {
  Done,
  // Nothing was changed:
  NoPart,      // the part has no pixels
  EmptyRange,  // the name gives this side no range
  NoRoom,      // pixels outside the part use the range and every index lies in a team range
};

struct TMakeReport {
  TMakeOutcome Outcome = TMakeOutcome::Done;
  TIndexRange Range;     // the range filled
  int PartColours = 0;   // the distinct colours the part used
  int RampColours = 0;   // the colours of the ramp, from Range.First on
  // The part's colours merged because the range holds fewer; each of the part's pixels of a
  // From colour now shows its To colour.
  std::vector<TColourMerge> PartMerges;
  int SplitColours = 0;  // entries used inside the part and outside it, whose part took a copy
  int MovedOut = 0;      // entries of the range still used outside the part, moved out of it
  // Colours outside the part merged because no index was free for the ones moved out; each
  // pixel outside the part of a From colour now shows its To colour.
  std::vector<TColourMerge> OutsideMerges;

  // The largest difference a merge made, or 0.
  static double Largest(const std::vector<TColourMerge>& merges);
};

struct TMadeTeamColors {
  TPaletteColors Colors;
  TSkinIndices Indices;
  TMakeReport Report;
};

// Make Top Colors (side Top) or Make Bottom Colors: the part's pixels (`part`: nonzero for each
// pixel of the part, as many as `indices`) take entries of the side's range of `ranges`, and
// every pixel shows the colour it showed before, but for the merges reported:
// - the part's colours, by value, fill the range from its first entry as a ramp, darkest first
//   (by lightness); when there are more than the range holds, the closest two (by
//   ColourDifference) merge into the one of more pixels, again until they fit, the darkest and
//   the brightest kept;
// - an entry used inside the part and outside it is split: the part takes the copy in the range,
//   the other pixels keep the entry;
// - entries of the range that pixels outside the part still use move to an index outside both
//   team ranges that holds their colour already, or else that no pixel uses any more (the
//   lowest first); with none free, the closest colours outside the ranges merge until they fit.
// Entries of the range past the ramp keep their colours. Palette and pixels are as they were
// unless the outcome is Done.
TMadeTeamColors MakeTeamColors(const TPaletteColors& colors, const TSkinIndices& indices,
                               const std::vector<std::uint8_t>& part, const TTeamRanges& ranges, TTeamSide side);
