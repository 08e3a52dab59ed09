// Multi-line text entries of the toolkit's dialogs, read and written from
// the dialog's callbacks while it is up.
#pragma once

#include <string>
#include <vector>

#include "host/toolkit/items.hpp"

// A multi-line text entry (MT_KIND_MULTILINE) holds its lines separated by
// line breaks. Its lines now (one empty line for an empty entry); its text
// replaced by the lines (each given line becomes one line; none empties it);
// a piece typed in at the text cursor, which this toolkit keeps at the end of
// the text, where the user's typing leaves it. A piece may hold line breaks.
// An entry that is not a multi-line text raises MT_ERROR_USAGE.
std::vector<std::string> MT_ask_multi_line_text(MT_dialog_s* dialog, int index);
void MT_set_multi_line_text(MT_dialog_s* dialog, int index, int count, const char* const* lines);
void MT_insert_multi_line_text(MT_dialog_s* dialog, int index, const char* piece);
