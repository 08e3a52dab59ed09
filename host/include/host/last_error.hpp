// The latest host error raised (ERROR_raise) in this context, for a message
// that shows its text after the operation that raised it was cleaned up.
#pragma once

#include <string>

// The text of the latest host error raised in this context ("" when none).
std::string ERROR_ask_last_error();
// Its code (0 when none).
int ERROR_ask_last_error_code();

// The reason behind a failure status. A host routine that answers a status
// instead of raising notes, as it fails, why ("Cannot write the file
// \"a.cls\": File too large"); the message that reports the status
// (zqerr) takes the reason and shows it beside the code. A later note
// replaces an earlier one.
void ERROR_note_status_reason(int status, std::string reason);
// The reason noted for that status, once: "" when the latest note was of
// another status (or there is none); the note is gone afterwards either way.
std::string ERROR_take_status_reason(int status);
