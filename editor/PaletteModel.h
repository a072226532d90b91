// The working palette as the program holds it: 256 colours, the state of each entry (selected,
// or marked as a duplicate), the anchor of Shift ranges and the duplicate display mode. Every
// change goes through the model, and the model tells each of its listeners once, with the
// state just before and just after it; the grids that show it, the undo history and the Team
// Colors preview hear every change however it was made. The editing commands are the model's
// own functions. Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A colour laid out as 0x00BBGGRR: red in the lowest byte, then green, then blue; the layout of
// the toolkit's colours and of the palette files'.
using PaletteColor = std::uint32_t;

// The pixels of the skin being worked on, as palette indices row by row from the top, with the
// number the model gave the skin when it was put in place; pixels an edit makes from them keep
// the number. Never changed once made, so that states share them.
struct TSkinPixelState {
  unsigned Skin = 0;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Indices;
};
using TSkinPixelsPtr = std::shared_ptr<const TSkinPixelState>;

// An entry's state, which its square shows as its outline.
enum class SquareState : std::uint8_t { Unselected, Selected, Duplicate };

// The palette at one moment: what undo brings back and what the listeners are told. The history
// keeps states whole, so whatever an edit is to change together with the palette in one undo
// step belongs in the state.
struct TPaletteState {
  std::array<PaletteColor, 256> Colors{};
  std::array<SquareState, 256> States{};
  // The states are duplicate display mode's marks, not a selection.
  bool DuplicateMode = false;
  // The open skin's pixels, which an edit may move with their colours; none without a skin.
  TSkinPixelsPtr Pixels;

  bool operator==(const TPaletteState& other) const {
    return Colors == other.Colors && States == other.States && DuplicateMode == other.DuplicateMode &&
           Pixels == other.Pixels;
  }
  bool operator!=(const TPaletteState& other) const { return !(*this == other); }
};

// About 1.3 KiB a state, so the undo history's two states a step stay small; the pixels are
// shared between the states that hold the same.
static_assert(sizeof(TPaletteState) <= 1320, "a palette state is 256 colours, 256 state bytes and a pointer");

// What made a change: a command (an edit of the palette, a click, a merge), the undo history
// stepping back or forth, or a palette put in place whole (a file shown for import, a preview).
enum class TPaletteChangeKind { Command, Undo, Redo, Load };

// One change, as every listener hears it. What a listener keeps must be copied: the states
// live only while the listeners are told.
struct TPaletteChange {
  TPaletteChangeKind Kind;
  const TPaletteState& Before;
  const TPaletteState& After;
  bool ColoursChanged() const { return Before.Colors != After.Colors; }
  bool PixelsChanged() const { return Before.Pixels != After.Pixels; }
};
using TPaletteListener = std::function<void(const TPaletteChange& change)>;

// The square clipboard that Cut and Copy fill and Paste reads: n stored colours, then zeros.
using TClipColors = std::array<PaletteColor, 256>;

class TPaletteModel {
 public:
  // 256 white entries, none selected: the grid as first shown.
  TPaletteModel();
  TPaletteModel(const TPaletteModel&) = delete;
  TPaletteModel& operator=(const TPaletteModel&) = delete;

  const TPaletteState& State() const { return state_; }
  PaletteColor Color(int i) const { return state_.Colors[static_cast<std::size_t>(i)]; }
  SquareState StateOf(int i) const { return state_.States[static_cast<std::size_t>(i)]; }
  bool Selected(int i) const { return StateOf(i) == SquareState::Selected; }
  bool AnySelected() const;
  bool DuplicateMode() const { return state_.DuplicateMode; }
  // The entry last toggled by a click: the anchor of Shift ranges. Starts at 0.
  int AnchorIndex() const { return anchorIndex_; }
  // The colour last hovered in duplicate display mode. Starts at 0 and is never reset.
  PaletteColor LastHoverColor() const { return lastHoverColor_; }

  // Each listener hears every change once, in the order they were added. Listening changes
  // nothing, so a reader of the palette may listen too.
  void AddListener(TPaletteListener listener) const;
  // The one way to change the palette: `edit` changes the state, and the listeners hear the
  // change when there was one. The functions below are all built on it.
  void Change(TPaletteChangeKind kind, const std::function<void(TPaletteState&)>& edit);

  // A left click on entry i: with Shift, every entry strictly between the anchor and i first
  // takes the anchor's state, selected or not (ranges run forward only); then i toggles (an
  // unselected entry becomes selected, any other unselected) and becomes the anchor.
  void Click(int i, bool shift);
  // The pointer over entry i in duplicate display mode: when its colour is not the last hovered
  // one, the group marked for that one goes back to selected; then, unless i is marked already,
  // i and every other entry of its colour are marked. Nothing outside the mode.
  void HoverOver(int i);

  void SelectAll();
  void ClearSelection();
  // Copy: the selected entries' colours into the clipboard in index order, the rest of it
  // zero; they become unselected.
  void Copy(TClipColors& clip);
  // Cut: Copy's clipboard; then within each area (0-159 with 224-255, 160-191, 192-223) the
  // unselected entries' colours close up over the cut ones, in order, and the area's last
  // places left over become black. Colours never pass from one area into another.
  void Cut(TClipColors& clip);
  // Paste: the j-th selected entry takes the clipboard's j-th colour; all become unselected.
  void Paste(const TClipColors& clip);
  // Sort: within each area the selected entries' colours in order of decreasing red, and for
  // equal red decreasing green (blue plays no part; not stable); every entry ends unselected.
  // The open skin's pixels follow their colours, so that it looks as before.
  void Sort();
  // Choose Color's store: every selected entry takes the colour and becomes unselected.
  void StoreChosenColor(PaletteColor color);
  // Choose Color in duplicate display mode: entry i alone takes it and becomes unselected.
  void StoreChosenColorAt(int i, PaletteColor color);
  // The import's merge: each selected entry in index order takes `nextImported()` and becomes
  // unselected. With `wholeWhenNoneSelected` and no entry selected, every entry takes one.
  void Merge(const std::function<PaletteColor()>& nextImported, bool wholeWhenNoneSelected);
  // Duplicate display mode: switched on, every entry whose colour occurs elsewhere is marked
  // selected and the others unselected; switched off, none is selected.
  void ShowDuplicates(bool on);
  // Brings back an undone or redone state's colours, and its selection; in duplicate display
  // mode the marks are worked out afresh from the colours, and out of it marks a state kept from
  // the mode are no selection. Its pixels come back when they are of the skin open now; another
  // skin's are not brought back, and the open skin's pixels stay as they are.
  void Restore(const TPaletteState& state, TPaletteChangeKind kind);
  // A palette put in place whole: these colours, none selected.
  void Load(const std::array<PaletteColor, 256>& colors);
  // A skin opened (width x height indices), or none: its pixels put in place, as a new skin.
  void PutSkin(int width, int height, std::vector<std::uint8_t> indices);
  void CloseSkin();
  // An edit of the skin (Make Top Colors): these colours and the open skin's pixels as these
  // indices, in one change. Nothing without a skin, or with indices of another size.
  void ChangeSkin(const std::array<PaletteColor, 256>& colors, std::vector<std::uint8_t> indices);

 private:
  TPaletteState state_;
  int anchorIndex_ = 0;
  PaletteColor lastHoverColor_ = 0;
  unsigned skins_ = 0;  // skins put in place so far
  mutable std::vector<TPaletteListener> listeners_;
};
