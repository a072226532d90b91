// The game's recolouring of a skin's team rows with the player's top and bottom colours, and
// the settings as the registry keeps them.
#pragma once

#include <string>

#include "toolkit/Types.h"

// The game's recolouring of one palette entry with a team setting (0 to 255), computed as its
// engine computes it, in 32-bit floating point: the setting's hue given the entry's own
// brightness and saturation. Greys and black never change.
TColor TeamColour(TColor colour, int setting);

// The colours the game's settings "top colour" and "bottom colour" take when none is stored:
// blue and red, far apart on the strip.
constexpr int DefaultTopColor = 170;
constexpr int DefaultBottomColor = 0;
// A stored setting as the registry holds it: decimal text of 0 to 255; anything else gives
// the default.
int TeamSettingFromText(const std::string& text, int defaultValue);
