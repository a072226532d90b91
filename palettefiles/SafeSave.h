// The one way a file is saved, whatever its format: the new bytes go to a new file beside the
// target, which then takes the target's place. At every step at least one whole version of
// the file is kept: a failed save leaves an existing target as it was and no file of its own
// behind, and it never touches a file it did not create. An existing target that cannot be
// read is never replaced.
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

// The n-th short name (from 0) the save may give a file of its own beside `fileName`, in the
// same folder: "~tm0.tmp", "~tm1.tmp"... Short, so that a target whose path is near the
// system's limit, or whose own name is as long as a name may be, can still be saved.
std::string ShortNameBeside(const std::string& fileName, int n);
