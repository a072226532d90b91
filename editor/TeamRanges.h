// Which palette indices the game recolours with a player's top and bottom colours, as it decides
// by the texture's name alone (the model compiler names a texture after its bitmap's file).
// Standard library only.
#pragma once

#include <string>
#include <string_view>

// Indices First to Last, both included; empty when Last < First.
struct TIndexRange {
  int First = 0;
  int Last = -1;

  bool Empty() const { return Last < First; }
  int Size() const { return Empty() ? 0 : Last - First + 1; }
  bool Contains(int i) const { return i >= First && i <= Last; }
  bool operator==(const TIndexRange& other) const {
    return Empty() ? other.Empty() : First == other.First && Last == other.Last;
  }
  bool operator!=(const TIndexRange& other) const { return !(*this == other); }
};

// The naming rule that decides a texture's ranges.
enum class TTeamRule { DmBase, Remap, None };

enum class TTeamSide { Top, Bottom };

struct TTeamRanges {
  TTeamRule Rule = TTeamRule::None;
  TIndexRange Top;
  TIndexRange Bottom;

  bool Recoloured() const { return Rule != TTeamRule::None; }
  const TIndexRange& Of(TTeamSide side) const { return side == TTeamSide::Top ? Top : Bottom; }
  const TIndexRange& Other(TTeamSide side) const { return side == TTeamSide::Top ? Bottom : Top; }
};

// The usual rows: 160-191 for the top colour, 192-223 for the bottom one.
TTeamRanges DmBaseRanges();

// The ranges of a texture or bitmap named `name` (a file name, with or without its folder; the
// model keeps the file's name, ".bmp" included, and the rule reads it as it stands):
// - "DM_Base..." in any case: DM_Base's rows.
// - "remap..." in any case, as remapX_LLL_MMM_HHH.bmp: the three characters from positions 7,
//   11 and 15, each read as a number the way C's atoi reads it (a name too short reads as
//   nothing there, so 0) and clamped to 0-255, are low, mid and high; the top colour recolours
//   low..mid and the bottom colour mid+1..high.
// - any other name: none.
TTeamRanges TeamRangesForName(std::string_view name);

// The ranges Make Top Colors and Make Bottom Colors fill: the name's, or DM_Base's for a name the
// game does not recolour.
TTeamRanges RangesToMake(const TTeamRanges& ranges);

// The file name in a path: what follows its last slash or backslash.
std::string_view FileNameOf(std::string_view path);
