// Part files on disk, as the part library sees them before it loads one:
// whether one exists, and its directory and leaf name.
#pragma once

#include <string>

#include "host/units.hpp"

// A path with no file name in it (empty, or ending in a separator).
constexpr int PART_ERROR_NO_LEAF = 1560004;

// True when `path` names a regular file that exists (a directory is not a part).
bool PART_exists_on_disk(const char* path);
// Splits the path into its directory (empty when it has none) and its leaf,
// the file name with its extension. Answers 0, or PART_ERROR_NO_LEAF with
// both outputs cleared.
int PART_get_leaf(const char* path, std::string* directory, std::string* leaf);
// Joins a directory and a leaf with one '/' between them (none added when
// the directory ends in one; the leaf alone for an empty directory).
std::string PART_add_leaf(const std::string& directory, const std::string& leaf);

// The header of a part file, read without loading the part: its units
// (PART_units_t, host/units.hpp; PART_UNITS_UNKNOWN when the header does
// not say). A part
// file's header is its lines before the first object ("[...]"); the line
// "units = metric" or "units = inch" gives the units.
struct PFEDIT_part_s;
struct PFEDIT_header_s {
  int units = PART_UNITS_UNKNOWN;
};
// Opens the file for its header; answers 0 with the handle, or
// PART_ERROR_NO_FILE with null.
constexpr int PART_ERROR_NO_FILE = 1560005;
int PFEDIT_open_part(const char* path, PFEDIT_part_s** part);
int PFEDIT_ask_header_info(const PFEDIT_part_s* part, PFEDIT_header_s* header);
void PFEDIT_close_part(PFEDIT_part_s* part);
