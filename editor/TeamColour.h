// The game's recolouring of a skin's team rows with the player's top and bottom colours.
#pragma once

#include "toolkit/Types.h"

// The game's recolouring of one palette entry with a team setting (0 to 255), computed as its
// engine computes it, in 32-bit floating point: the setting's hue given the entry's own
// brightness and saturation. Greys and black never change.
TColor TeamColour(TColor colour, int setting);
