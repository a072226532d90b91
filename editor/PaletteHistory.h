// The undo history of the working palette: the palette's state just before and just after each
// command that changed a colour, for Ctrl+Z and Ctrl+Y. Standard library only.
#pragma once

#include <cstddef>
#include <deque>

#include "editor/PaletteModel.h"

class TPaletteHistory {
 public:
  // Steps kept; beyond it the oldest step goes.
  static constexpr std::size_t DefaultLimit = 256;
  // The skin's pixels the steps may hold between them, in bytes (each set of pixels counted
  // once, however many states share it); beyond it the oldest steps go, the last one always
  // kept. A large skin edited many times would otherwise fill a 32-bit program's memory.
  static constexpr std::size_t DefaultPixelBytes = std::size_t(256) << 20;

  explicit TPaletteHistory(std::size_t limit = DefaultLimit, std::size_t pixelBytes = DefaultPixelBytes)
      : limit_(limit == 0 ? 1 : limit), pixelBytes_(pixelBytes) {}

  // A command changed the palette from `before` to `after`: the step becomes the one to undo
  // next, and whatever could be redone is gone.
  void Record(const TPaletteState& before, const TPaletteState& after);
  // The state to bring back for an undo (the last step's `before`) or a redo (the next step's
  // `after`), or none when there is nothing to undo or redo.
  const TPaletteState* Undo();
  const TPaletteState* Redo();

  std::size_t UndoSteps() const { return done_; }
  std::size_t RedoSteps() const { return steps_.size() - done_; }
  std::size_t Limit() const { return limit_; }
  // The bytes of pixels the steps hold now.
  std::size_t PixelBytes() const;

 private:
  struct Step {
    TPaletteState Before;
    TPaletteState After;
  };
  std::size_t limit_;
  std::size_t pixelBytes_;
  std::deque<Step> steps_;  // oldest first; the first done_ of them can be undone, the rest redone
  std::size_t done_ = 0;
};
