// The display probe: the look at the display at the main window's first show, the family of
// Windows, the font DPI that chooses the layout every window takes (DpiMode), and the colour
// depth that may earn a warning.
#pragma once

#include <cstdint>
#include <string>

class TDisplayProbe {
 public:
  // "WIN" for the Windows 9x family, "NT" for the NT family, empty for any other.
  void DetectPlatform();
  // Reads the font DPI of the family's display settings; nothing is laid out yet.
  void ProbeFontDpi();
  // Chooses the layout from the font DPI read: 2, the large-font layout, at 120 pixels per
  // inch, else 1. Every window lays itself out by it from then on.
  int ChooseDpiMode();
  // On an 8-bit display, the colour-depth warning, modal: returns once it is dismissed.
  void ProbeColorDepth();

  // 0 until the layout is chosen; then 1 (normal) or 2 (large fonts).
  int GetDpiMode() const { return DpiMode; }
  const std::string& GetPlatform() const { return Platform; }

 private:
  int DpiMode = 0;
  std::string Platform;
  std::string dpiText_;
  std::int32_t dpiNumber_ = 0;
};
