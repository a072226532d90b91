// The system's own file operations, as the palette files take them.
#pragma once

#include "palettefiles/FileAccess.h"

FileAccess& SystemFileAccess();
