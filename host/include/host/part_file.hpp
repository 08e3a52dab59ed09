// Part files on disk, as the part library sees them before it loads one:
// whether one exists, and its directory and leaf name.
#pragma once

#include <string>

// A path with no file name in it (empty, or ending in a separator).
constexpr int PART_ERROR_NO_LEAF = 1560004;

// True when `path` names a regular file that exists (a directory is not a part).
bool PART_exists_on_disk(const char* path);
// Splits the path into its directory (empty when it has none) and its leaf,
// the file name with its extension. Answers 0, or PART_ERROR_NO_LEAF with
// both outputs cleared.
int PART_get_leaf(const char* path, std::string* directory, std::string* leaf);
