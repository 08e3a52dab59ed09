// Undo marks of the journalled "Session" interface as the navigator's
// commands (setup and inspection) reach them by number.
#pragma once

extern "C" {

// Deletes the mark (by id, or by name when the id is 0) keeping the changes;
// with `later` also every mark set after it. Raises host::Error when the
// mark is not set.
void UI_SESSION_delete_undo_mark(int mark, const char* name, bool later);

}  // extern "C"
