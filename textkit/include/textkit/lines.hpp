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
