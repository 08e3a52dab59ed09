// The information (listing) window. Lines written to it are captured in the
// context, in order; reals and integers are written as "<label> = <value>".
#pragma once

#include <string>
#include <vector>

void base_ListWin_OutputString(const char* label, const char* value);
void base_ListWin_OutputReal(const char* label, double value);
void base_ListWin_OutputInteger(const char* label, int value);
void base_ListWin_OutputLine(const char* line);

namespace host {
const std::vector<std::string>& listing_lines();
void clear_listing();
}  // namespace host
