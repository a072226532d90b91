/*
 * Holds the palette state and routes every edit through Change, which copies the state, runs the
 * edit on it and tells the listeners only when the result differs. Cut and Sort work area by area
 * through CloseCutGaps and SortArea; Sort follows each colour's first entry in `from`, and
 * MovePixels renumbers the skin's pixels by it into a fresh shared copy. The anchor and the last
 * hovered colour sit outside the state and are set before their change, so undo never brings them
 * back.
 */
#include "editor/PaletteModel.h"

#include <algorithm>
#include <utility>

namespace {


// The three areas that Cut and Sort keep apart, each in its own order: the main area is 0 to
// 159 followed by 224 to 255; the team-colour rows are 160 to 191 and 192 to 223.
struct Areas {
  std::array<int, 192> main{};
  std::array<int, 32> team1{};
  std::array<int, 32> team2{};
  Areas() {
    // Main places 0 to 159 are entries 0 to 159, and places 160 to 191 are entries 224 to 255; for
    // example, k 160 gives 224.
    for (int k = 0; k < 192; ++k) main[k] = k < 160 ? k : k + 64;
    for (int k = 0; k < 32; ++k) team1[k] = 160 + k;
    for (int k = 0; k < 32; ++k) team2[k] = 192 + k;
  }
  template <class Visit>
  void ForEach(Visit visit) const {
    visit(main.data(), 192);
    visit(team1.data(), 32);
    visit(team2.data(), 32);
  }
};
const Areas PaletteAreas;

int Red(PaletteColor c) { return static_cast<int>(c & 0xFF); }
int Green(PaletteColor c) { return static_cast<int>((c >> 8) & 0xFF); }

// Each selected place takes the colour of the next unselected place after it and passes its mark
// there, so the marks drift to the area's end. Places A sel, B, C sel, D become B, D, C sel, D
// sel, and Cut then blackens the last two.
void CloseCutGaps(TPaletteState& s, const int* positions, int count) {
  for (int a = 0; a < count; ++a) {
    const int r = positions[a];
    if (s.States[r] != SquareState::Selected) continue;
    for (int b = a + 1; b < count; ++b) {
      const int t = positions[b];
      if (s.States[t] == SquareState::Unselected) {
        s.Colors[r] = s.Colors[t];
        s.States[r] = SquareState::Unselected;
        s.States[t] = SquareState::Selected;
        break;
      }
    }
  }
}

// An exchange sort over the selected places of one area: each place in turn takes the greatest
// key among the colours from there to the area's end. `from` follows the colours: the entry
// each place's colour was first at.
void SortArea(TPaletteState& s, std::array<std::uint8_t, 256>& from, const int* positions, int count) {
  for (int i = 0; i < count; ++i) {
    const int pi = positions[i];
    if (s.States[pi] == SquareState::Selected) {
      for (int j = i; j < count; ++j) {
        const int pj = positions[j];
        if (s.States[pj] != SquareState::Selected) continue;
        // With reds 10, 30 and 20, all selected, place 0 takes 30 and place 1 then takes 20,
        // giving 30, 20, 10.
        const bool greater = Red(s.Colors[pj]) > Red(s.Colors[pi]);
        if (greater) std::swap(s.Colors[pi], s.Colors[pj]);
        // `from` is swapped along with the colours, so from[p] stays the entry that the colour now
        // at p started at.
        if (greater) std::swap(from[pi], from[pj]);
        if (Red(s.Colors[pj]) == Red(s.Colors[pi]) && Green(s.Colors[pj]) > Green(s.Colors[pi])) {
          std::swap(s.Colors[pi], s.Colors[pj]);
          std::swap(from[pi], from[pj]);
        }
      }
    }
    // Every place of the area ends unselected whatever its state, duplicate marks included.
    s.States[pi] = SquareState::Unselected;
  }
}

void SetAll(TPaletteState& s, SquareState state) { s.States.fill(state); }

// The skin's pixels after its colours moved: those of the colour first at entry from[i] now at i.
void MovePixels(TPaletteState& s, const std::array<std::uint8_t, 256>& from) {
  std::array<std::uint8_t, 256> to{};
  bool moved = false;
  for (int i = 0; i < 256; ++i) {
    // This is the inverse: to[e] is where entry e's colour is now. If 3 and 7 swapped, from[3] is
    // 7, so to[7] is 3 and pixels of index 7 become 3.
    to[from[i]] = std::uint8_t(i);
    moved = moved || from[i] != i;
  }
  // Without a skin, or with nothing moved, the pixels keep their pointer, so the change shows no
  // pixel change.
  if (!s.Pixels || !moved) return;
  auto pixels = std::make_shared<TSkinPixelState>(*s.Pixels);
  for (std::uint8_t& index : pixels->Indices) index = to[index];
  s.Pixels = std::move(pixels);
}

void TakeClip(const TPaletteState& s, TClipColors& clip) {
  std::size_t k = 0;
  for (int i = 0; i < 256; ++i) {
    // Only Selected entries are taken; duplicate marks are not.
    if (s.States[i] == SquareState::Selected) clip[k++] = s.Colors[i];
  }
  std::fill(clip.begin() + static_cast<std::ptrdiff_t>(k), clip.end(), 0);
}

// Duplicate display mode's marks, worked out afresh from the colours.
void MarkDuplicates(TPaletteState& s) {
  // An entry becomes Selected when any other entry has its colour; Duplicate is HoverOver's mark
  // alone.
  for (int i = 0; i < 256; ++i) {
    s.States[i] = SquareState::Unselected;
    for (int j = 0; j < 256; ++j) {
      if (j != i && s.Colors[j] == s.Colors[i]) {
        s.States[i] = SquareState::Selected;
        break;
      }
    }
  }
}

}  // namespace

TPaletteModel::TPaletteModel() { state_.Colors.fill(0xFFFFFF); }

bool TPaletteModel::AnySelected() const {
  return std::find(state_.States.begin(), state_.States.end(), SquareState::Selected) != state_.States.end();
}

void TPaletteModel::AddListener(TPaletteListener listener) const { listeners_.push_back(std::move(listener)); }

void TPaletteModel::Change(TPaletteChangeKind kind, const std::function<void(TPaletteState&)>& edit) {
  const TPaletteState before = state_;
  edit(state_);
  // An edit that changes nothing is heard by no listener.
  if (state_ == before) return;
  // A listener that changes the palette in turn is told of its own change after this one; the
  // states every listener hears for this change stay the same.
  const TPaletteState after = state_;
  const TPaletteChange change{kind, before, after};
  // The size is read afresh on each pass, so a listener added while the listeners are told hears
  // this change too.
  for (std::size_t n = 0; n < listeners_.size(); ++n) listeners_[n](change);
}

void TPaletteModel::Click(int i, bool shift) {
  // The old anchor is kept for the range, and the new anchor is i.
  const int anchor = anchorIndex_;
  anchorIndex_ = i;
  Change(TPaletteChangeKind::Command, [&](TPaletteState& s) {
    if (shift) {
      const SquareState fill = s.States[anchor] == SquareState::Selected ? SquareState::Selected : SquareState::Unselected;
      // With anchor 3, a Shift-click on 7 gives entries 4 to 6 the state of entry 3; with anchor
      // 7, a Shift-click on 3 leaves the range empty.
      for (int j = anchor + 1; j < i; ++j) s.States[j] = fill;
    }
    s.States[i] = s.States[i] == SquareState::Unselected ? SquareState::Selected : SquareState::Unselected;
  });
}

void TPaletteModel::HoverOver(int i) {
  if (!state_.DuplicateMode) return;
  const PaletteColor color = state_.Colors[i];
  const PaletteColor last = lastHoverColor_;
  lastHoverColor_ = color;
  Change(TPaletteChangeKind::Command, [&](TPaletteState& s) {
    if (color != last) {
      for (SquareState& state : s.States) {
        // On leaving the last hovered colour's group, its marks go back to Selected, the mark that
        // MarkDuplicates gives.
        if (state == SquareState::Duplicate) state = SquareState::Selected;
      }
    }
    if (s.States[i] == SquareState::Duplicate) return;
    for (int m = 0; m < 256; ++m) {
      if (m != i && s.Colors[m] == color) {
        s.States[i] = SquareState::Duplicate;
        s.States[m] = SquareState::Duplicate;
      }
    }
  });
}

void TPaletteModel::SelectAll() {
  Change(TPaletteChangeKind::Command, [](TPaletteState& s) { SetAll(s, SquareState::Selected); });
}

void TPaletteModel::ClearSelection() {
  Change(TPaletteChangeKind::Command, [](TPaletteState& s) { SetAll(s, SquareState::Unselected); });
}

void TPaletteModel::Copy(TClipColors& clip) {
  TakeClip(state_, clip);
  Change(TPaletteChangeKind::Command, [](TPaletteState& s) {
    for (SquareState& state : s.States) {
      if (state == SquareState::Selected) state = SquareState::Unselected;
    }
  });
}

void TPaletteModel::Cut(TClipColors& clip) {
  TakeClip(state_, clip);
  Change(TPaletteChangeKind::Command, [](TPaletteState& s) {
    // Gaps close within each area first; then the places still selected, now at each area's end,
    // turn black.
    PaletteAreas.ForEach([&s](const int* positions, int count) { CloseCutGaps(s, positions, count); });
    for (int i = 0; i < 256; ++i) {
      if (s.States[i] == SquareState::Selected) {
        s.Colors[i] = 0;
        s.States[i] = SquareState::Unselected;
      }
    }
  });
}

void TPaletteModel::Paste(const TClipColors& clip) {
  Change(TPaletteChangeKind::Command, [&clip](TPaletteState& s) {
    std::size_t k = 0;
    for (int i = 0; i < 256; ++i) {
      if (s.States[i] == SquareState::Selected) {
        s.States[i] = SquareState::Unselected;
        // With two colours copied and three entries selected, the third entry takes the
        // clipboard's zero, which is black.
        s.Colors[i] = clip[k++];
      }
    }
  });
}

void TPaletteModel::Sort() {
  Change(TPaletteChangeKind::Command, [](TPaletteState& s) {
    std::array<std::uint8_t, 256> from{};
    for (int i = 0; i < 256; ++i) from[i] = std::uint8_t(i);
    PaletteAreas.ForEach([&](const int* positions, int count) { SortArea(s, from, positions, count); });
    MovePixels(s, from);
  });
}

void TPaletteModel::StoreChosenColor(PaletteColor color) {
  Change(TPaletteChangeKind::Command, [color](TPaletteState& s) {
    for (int i = 0; i < 256; ++i) {
      if (s.States[i] == SquareState::Selected) {
        s.Colors[i] = color;
        s.States[i] = SquareState::Unselected;
      }
    }
  });
}

void TPaletteModel::StoreChosenColorAt(int i, PaletteColor color) {
  Change(TPaletteChangeKind::Command, [i, color](TPaletteState& s) {
    s.Colors[i] = color;
    s.States[i] = SquareState::Unselected;
  });
}

void TPaletteModel::Merge(const std::function<PaletteColor()>& nextImported, bool wholeWhenNoneSelected) {
  // This is decided from the state before the merge, and nextImported is called once for each
  // entry taken, in index order.
  const bool all = wholeWhenNoneSelected && !AnySelected();
  Change(TPaletteChangeKind::Command, [&](TPaletteState& s) {
    for (int i = 0; i < 256; ++i) {
      if (all || s.States[i] == SquareState::Selected) {
        s.Colors[i] = nextImported();
        s.States[i] = SquareState::Unselected;
      }
    }
  });
}

void TPaletteModel::ShowDuplicates(bool on) {
  Change(TPaletteChangeKind::Command, [on](TPaletteState& s) {
    s.DuplicateMode = on;
    if (on) {
      MarkDuplicates(s);
    } else {
      SetAll(s, SquareState::Unselected);
    }
  });
}

void TPaletteModel::Restore(const TPaletteState& state, TPaletteChangeKind kind) {
  Change(kind, [&state](TPaletteState& s) {
    // The duplicate mode flag is never taken from `state`; the mode now in force decides how the
    // states come back.
    s.Colors = state.Colors;
    if (s.DuplicateMode) {
      MarkDuplicates(s);
    } else if (state.DuplicateMode) {
      SetAll(s, SquareState::Unselected);
    } else {
      s.States = state.States;
    }
    // Pixels with a skin number other than the open skin's, or none at either end, leave the open
    // pixels as they are.
    if (s.Pixels && state.Pixels && s.Pixels->Skin == state.Pixels->Skin) s.Pixels = state.Pixels;
  });
}

void TPaletteModel::Load(const std::array<PaletteColor, 256>& colors) {
  Change(TPaletteChangeKind::Load, [&colors](TPaletteState& s) {
    s.Colors = colors;
    SetAll(s, SquareState::Unselected);
  });
}

void TPaletteModel::PutSkin(int width, int height, std::vector<std::uint8_t> indices) {
  // ++skins_ gives each skin put in place a new number from 1, so Restore never brings in pixels
  // of an earlier skin.
  auto pixels = std::make_shared<TSkinPixelState>(TSkinPixelState{++skins_, width, height, std::move(indices)});
  Change(TPaletteChangeKind::Load, [&pixels](TPaletteState& s) { s.Pixels = std::move(pixels); });
}

void TPaletteModel::CloseSkin() {
  Change(TPaletteChangeKind::Load, [](TPaletteState& s) { s.Pixels.reset(); });
}

void TPaletteModel::ChangeSkin(const std::array<PaletteColor, 256>& colors, std::vector<std::uint8_t> indices) {
  if (!state_.Pixels || indices.size() != state_.Pixels->Indices.size()) return;
  const TSkinPixelState& open = *state_.Pixels;
  // The new pixels keep the open skin's number, so Restore can bring them back later.
  auto pixels = std::make_shared<TSkinPixelState>(TSkinPixelState{open.Skin, open.Width, open.Height, std::move(indices)});
  Change(TPaletteChangeKind::Command, [&](TPaletteState& s) {
    s.Colors = colors;
    // Identical indices keep the old pointer, so only the colours count as changed.
    if (s.Pixels->Indices != pixels->Indices) s.Pixels = std::move(pixels);
  });
}
