// Windows paths as the program handles them: text, with backslashes between the folders.
#pragma once

#include <string>

// The text of a path before its last backslash, without that backslash; empty when it has none.
std::string FolderOf(const std::string& path);
