// A text read from a file taken apart into its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace textkit {

// The lines of `text` without their line ends: it is split at each '\n' and
// a '\r' ending a line is dropped (a file written with CR LF ends). A last
// line without an end is a line; an end at the very end adds no empty line,
// so an empty text has none.
std::vector<std::string> split_lines(std::string_view text);

}  // namespace textkit

namespace textkit {

// The entries of a list text of the older modules, as a list record holds
// them in a buffer of `text`'s size: at most `count` entries, each closed by
// '*' when `slot_width` is 0 (an entry not closed is not there), else each
// in a slot of `slot_width` characters whose trailing blanks are not shown
// (a slot cut by the buffer shows what it holds). The text ends at its first
// NUL. `short_by` answers how many of the `count` entries were not there.
std::vector<std::string> list_text_entries(std::string_view text, int count, int slot_width, int* short_by = nullptr);

}  // namespace textkit
