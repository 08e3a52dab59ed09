// The generic items 1000-1019 of every custom-item dialog: layout markers,
// wizard fields, pages, collapsible groups and "All other Parameters".
#pragma once

#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"

constexpr int UI_CSTD_kWizardTextSize = 128;  // item data of the text field, terminator included
constexpr int UI_CSTD_kDefaultScrollRows = 20;

// Ids 1000-1020: the test the other-parameters list uses.
inline bool UI_CSTD_is_generic_item(int id) { return id >= 1000 && id <= 1020; }

void* UI_CSTD__cre_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_CSTD__mto_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_CSTD__mfr_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_CSTD__bld_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_CSTD__act_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// Entry 62: writes the label of a generic id into `buffer` (at least 132
// characters) and answers 1; ids that show their list text (centre label,
// pages, pixmap, collapsible groups) leave the buffer as it is. Any other id
// gets the empty label and answers 0. Derived classes call it for the
// generic entries of their lists.
int UI_CSTD__ask_item_label(UI_CSTD_s* dialog, int item_id, char* buffer);

// The available items the customised list leaves out, framed by a scrolled
// window; always a new list in the dialog's pool.
CAM_items_list_s* UI_CSTD_ask_other_items(UI_CSTD_s* dialog);
int UI_CSTD__create_all_para_dialog(UI_CSTD_s* dialog, CAM_items_list_s* list);

// The developer's "Item Debug" dialog: asks for item tag numbers until the
// user goes back (answers -3); an empty text answers -4 at once.
int UI_CSTD__debug();
// The tag numbers of a text: every run of digits is one number. A run of
// more than five digits raises error 950004.
std::vector<unsigned> UI_CSTD_parse_tag_numbers(const std::string& text);
