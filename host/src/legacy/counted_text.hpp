// The host's own reading and writing of counted texts and lists (C_MSG_PTR,
// C_LIST, host/legacy/text.hpp) and of file-name records (FSPEC) as strings. Private to the host (its sources
// and its own tests); the library has its own in src/platform.
//
// Reading is bounded: a negative length or one beyond the buffer makes a text
// invalid; a list shows at most the entries its text holds, whatever its
// count says, and never reads past its buffer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/legacy/files.hpp"
#include "host/legacy/text.hpp"

namespace host {

// The text of a file-name record: false when its length is out of range.
bool legacy_fspec_text(const FSPEC* spec, std::string* text);

}  // namespace host

namespace host::legacy {

// The characters of a counted text; false (and `out` empty) when its length
// is negative or beyond its buffer.
bool read_counted(const C_MSG_PTR* text, std::string& out);
// Stores a text; false (nothing changed) when it does not fit the buffer.
bool write_counted(C_MSG_PTR* text, std::string_view value);
C_MSG_PTR counted(std::string_view value);  // cut at the buffer

// The lines of a title split at '*': title, cue and the label of the
// alternate action (further lines are not shown).
struct TitleLines {
  std::string title;
  std::string cue;
  std::string alternate;
};
TitleLines split_title(std::string_view text);

// The entries a list shows: at most its count (none for a negative count),
// fewer when its text holds fewer; `short_by` tells how many the count
// promised beyond them.
std::vector<std::string> list_entries(const C_LIST* list, int* short_by = nullptr);
// A list of '*'-closed entries from a text such as "Yes*No*"; false (nothing
// changed) when it does not fit.
bool write_list(C_LIST* list, std::string_view entries);
C_LIST list_of(std::string_view entries);  // for callers with constant lists

}  // namespace host::legacy
