// Members of library entries: the legacy menus that collect tools, or
// parameter/post sets, of the work part into the "SELECT" work file for the
// host's entry routines, and that list and page through them. Every argument
// goes by address; answers are 1 Back, 2 Cancel, 3 OK.
#pragma once

#include <string>

#include "host/geom/part.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/legacy/text.hpp"

// Entry kinds: what an entry groups.
inline constexpr int UI_UM_KIND_TOOLS = 1;
inline constexpr int UI_UM_KIND_SETS = 2;

// Select-all actions.
inline constexpr int UI_UM_SELECT_OF_TYPE = 1;
inline constexpr int UI_UM_SELECT_ALL = 2;

// Collects tools (kind 1) or parameter/post sets (kind 2) by name, by type
// or all, with a one-step undo on Back; `answer` 1, 2 or 3. The "SELECT"
// file holds the collected tags in groups and their total.
void UI_UM_specify_members(const int* kind, int* answer);

// Appends to the open "SELECT" file (`channel`) every object of the type
// (109 or 107) that the action takes: 1 those of a type the user chooses, 2
// all of the known types. `groups` counts the groups opened, `added` the
// objects appended by this call; `type_answer` is the type menu's answer
// (0 for action 2).
void UI_UM_select_all_of_type(const int* object_type, const int* action, const int* channel, int* groups,
                              int* added, int* type_answer);

// Lists all tools (kind 1) or parameter/post sets (kind 2) with their types
// (and for sets whether operations use them). `option` is passed as 0.
void UI_UM_list_tools_and_sets(const int* kind, const int* option);

// Collects members of the entry (`entry`, its name of `name_length`
// characters) for removal; `answer` 1, 2 or 3.
void UI_UM_specify_members_to_remove(const tag_t* entry, const int* name_length, const char* name, const int* kind,
                                     int* answer);

// A paged choice of the entry's named members (for kind 1 its tools only):
// 1 Back, 2 Cancel or no members, 3 with the chosen name in `chosen`, whole
// (never cut to the width of the list).
int UI_UM_select_reference_set_member(const C_MSG_PTR* title, const C_MSG_PTR* subtitle, tag_t entry, int kind,
                                      std::string* chosen);

// The reference-set object of a tag (null for tag 0). Raises the host's
// deleted-tag error for a tag without object and its bad-object error for
// an object that is no reference set.
ZQS::Assy::ReferenceSet* UI_UM_ask_reference_set(tag_t tag);
