// The one way a file is saved, whatever its format: the new bytes go to a new file beside the
// target, which then replaces the target. A failed save leaves an existing target exactly as
// it was and no file of its own behind, and never touches a file it did not create.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "palettefiles/FileAccess.h"
#include "palettefiles/PaletteFile.h"

// Fills the new file `out`. `existing` is the target as it is now, open for reading at its
// start, or null when there is no such file (a writer that keeps part of the old file reads
// it there). False when the writer cannot write what it was asked to.
using FileWriter = std::function<bool(std::FILE* out, std::FILE* existing)>;

FileResult SaveFile(const std::string& fileName, const FileWriter& write, FileAccess& files);
