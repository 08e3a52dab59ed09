// Undo marks of the journalled "Session" interface as the navigator's
// commands (setup and inspection) reach them by number.
#pragma once

extern "C" {

// Deletes the mark (by id, or by name when the id is 0) keeping the changes;
// with `later` also every mark set after it. Raises host::Error when the
// mark is not set.
void UI_SESSION_delete_undo_mark(int mark, const char* name, bool later);
// Sets a mark (visibility as the interface numbers it: 0 visible) and
// answers its id.
int UI_SESSION_set_undo_mark(int visibility, const char* name);
// Undoes to the mark (by id, or by name when the id is 0); the mark stays.
// Raises host::Error when the mark is not set.
void UI_SESSION_undo_to_mark(int mark, const char* name);

}  // extern "C"
