// Library entries of the work part: the "Library Entry Control" menu with
// its commands, and the menus that ask before a retrieval replaces a
// parameter set or a tool of the same name. Every argument goes by address.
#pragma once

#include "host/geom/part.hpp"

// Answers of the replace menus.
inline constexpr int UI_UM_REPLACE = 1;
inline constexpr int UI_UM_NOT_RETRIEVED = 2;
inline constexpr int UI_UM_REPLACE_BACK = 3;
inline constexpr int UI_UM_REPLACE_CANCEL = 4;

// The control menu: create, add to, remove from, delete, verify, list and
// rename library entries until the user leaves.
void um0920();

// A parameter set of the name exists: `answer` 1 replace it, 2 keep it
// (also when it is in use or is the set being edited), 3 Back, 4 Cancel.
void um0937(const char* name, const int* name_length, const tag_t* set, int* answer);
// The same for a tool.
void um0939(const char* name, const int* name_length, const tag_t* tool, int* answer);

// The commands of the control menu (each returns when the user goes back to it).
void UI_UM_create_library_entry();
void UI_UM_add_to_library_entry();
void UI_UM_remove_from_library_entry();
void UI_UM_delete_library_entry();
void UI_UM_verify_library_entry();
void UI_UM_list_library_entries();
void UI_UM_rename_library_entry();
