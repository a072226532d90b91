#include "editor/TeamColour.h"

#include <algorithm>

namespace {

// One step of the engine's arithmetic, rounded to 32-bit floating point however the compiler
// computes it (the i686 build's x87 unit keeps more digits between steps unless told not to).
inline float F(float value) {
  volatile float rounded = value;
  return rounded;
}

}  // namespace

TColor TeamColour(TColor colour, int setting) {
  const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  const float hue = F(float(setting) * F(360.0f / 255.0f));
  const float max = F(float(std::max({r, g, b})) / 255.0f);
  const float min = F(float(std::min({r, g, b})) / 255.0f);
  if (max == 0.0f) return colour;
  const float val = max;
  const float sat = F(F(max - min) / max);
  const float m = F(val * F(1.0f - sat));
  const float span = F(val - m);
  float red, green, blue;
  if (hue <= 120.0f) {
    blue = m;
    if (hue < 60.0f) {
      red = val;
      green = F(m + F(F(hue * span) / F(120.0f - hue)));
    } else {
      green = val;
      red = F(m + F(F(F(120.0f - hue) * span) / hue));
    }
  } else if (hue <= 240.0f) {
    red = m;
    if (hue < 180.0f) {
      green = val;
      blue = F(m + F(F(F(hue - 120.0f) * span) / F(240.0f - hue)));
    } else {
      blue = val;
      green = F(m + F(F(F(240.0f - hue) * span) / F(hue - 120.0f)));
    }
  } else {
    green = m;
    if (hue < 300.0f) {
      blue = val;
      red = F(m + F(F(F(hue - 240.0f) * span) / F(360.0f - hue)));
    } else {
      red = val;
      blue = F(m + F(F(F(360.0f - hue) * span) / F(hue - 240.0f)));
    }
  }
  auto byte = [](float channel) { return static_cast<TColor>(static_cast<int>(F(channel * 255.0f))); };
  return byte(red) | byte(green) << 8 | byte(blue) << 16;
}

