// Counted texts and lists of the legacy modules (C_MSG_PTR, C_LIST) read and
// written as strings, and the text of a file-name record (FSPEC).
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

namespace platform {

// The characters of a counted text; false (and `out` empty) when its length
// is negative or beyond its buffer.
bool read_counted(const C_MSG_PTR* text, std::string& out);
// Stores a text; false (nothing changed) when it does not fit the buffer.
bool write_counted(C_MSG_PTR* text, std::string_view value);
C_MSG_PTR counted(std::string_view value);  // cut at the buffer

// The entries a list shows: at most its count (none for a negative count),
// fewer when its text holds fewer; `short_by` tells how many the count
// promised beyond them. Fixed-width slots drop their trailing blanks.
std::vector<std::string> list_entries(const C_LIST* list, int* short_by = nullptr);
// A list of '*'-closed entries from a text such as "Yes*No*"; false (nothing
// changed) when it does not fit.
bool write_list(C_LIST* list, std::string_view entries);
C_LIST list_of(std::string_view entries);  // for callers with constant lists

// The text of a file-name record; false when its length is out of range
// (then `text` is left as it was).
bool legacy_fspec_text(const FSPEC* spec, std::string* text);

}  // namespace platform
