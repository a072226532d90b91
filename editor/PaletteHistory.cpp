/*
 * Holds the undo steps in a deque split by done_; Record trims the redoable tail and the oldest
 * steps, while Undo and Redo only move done_.
 */
#include "editor/PaletteHistory.h"

#include <algorithm>
#include <vector>

void TPaletteHistory::Record(const TPaletteState& before, const TPaletteState& after) {
  // A new change discards every step that could still be redone.
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  steps_.push_back(Step{before, after});
  if (steps_.size() > limit_) steps_.pop_front();
  while (steps_.size() > 1 && PixelBytes() > pixelBytes_) steps_.pop_front();
  done_ = steps_.size();
}

const TPaletteState* TPaletteHistory::Undo() {
  if (done_ == 0) return nullptr;
  --done_;
  return &steps_[done_].Before;
}

const TPaletteState* TPaletteHistory::Redo() {
  if (done_ == steps_.size()) return nullptr;
  ++done_;
  // With done_ 2 of three steps, Redo sets done_ to 3 and returns steps_[2].After.
  return &steps_[done_ - 1].After;
}

std::size_t TPaletteHistory::PixelBytes() const {
  std::vector<const TSkinPixelState*> counted;
  std::size_t bytes = 0;
  for (const Step& step : steps_) {
    for (const TSkinPixelState* pixels : {step.Before.Pixels.get(), step.After.Pixels.get()}) {
      // States that share pixels hold the same pointer, so each buffer is counted once.
      if (!pixels || std::find(counted.begin(), counted.end(), pixels) != counted.end()) continue;
      counted.push_back(pixels);
      bytes += pixels->Indices.size();
    }
  }
  return bytes;
}
