// The item lists of tool dialogs (entry 113 of UI_CUTTER): the full, default
// and customised lists of every tool type, and the lists of drilling tools
// by subtype. Lists and their labels live in the dialog's pool.
#pragma once

#include <span>

#include "framework/ui_cstd.hpp"

// Entry 113: mode 0 the full list, 2 the tool's customised list, any other
// mode the default list; null for a tool type without lists.
CAM_items_list_s* UI_CUTTER_ask_item_list(UI_CSTD_s* dialog, int mode);

// The lists of drilling tools (type 2) by subtype; a subtype outside 0-12
// gets subtype 0's. The all-items and default lists answer null for a tool
// of another type.
CAM_items_list_s* UI_CUTTER_ask_drill_item_list(UI_CSTD_s* dialog, int mode);
CAM_items_list_s* UI_CUTTER_drill_all_items(UI_CSTD_s* dialog);
CAM_items_list_s* UI_CUTTER_drill_default_items(UI_CSTD_s* dialog);
CAM_items_list_s* UI_CUTTER_drill_custom_items(UI_CSTD_s* dialog);

// A list of the ids in the dialog's pool, each labelled through the
// dialog's entry 62; null when the pool has no room.
CAM_items_list_s* UI_CUTTER_make_item_list(UI_CSTD_s* dialog, std::span<const int> ids);

// Fills the empty labels of page and group markers from the titles, in list
// order: a page start takes the next title, its page end the same one; a
// group start shows the next title without using it up, a group end uses it
// up. Labels already set are kept; nothing is filled once the titles run out.
void UI_CUTTER_fill_page_titles(CAM_items_list_s* list, std::span<const char* const> titles);
