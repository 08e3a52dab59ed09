// Checks of customised item lists and small services around item lists and
// dialog layout.
//
// A user may reorder the items of a parameter dialog and place the generic
// layout items (scrolled windows, groups, property pages, More/Less areas,
// collapsible groups) anywhere in the list. Before a dialog is built from
// such a list, the checks below tell whether the toolkit can lay it out. Each
// check shows its own message when the list is refused and answers a status
// number; the numbers run through all result types (18, 23 and 26 unused).
//
// Every check takes the item array and its count and reads only the ids (and,
// for collapsible groups, the labels). A null array or a negative count is
// treated as an empty list.
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"

// ---------------------------------------------------------------------------
// Results of the checks

enum UI_CSTD_scroll_item_status_t : int {
  UI_CSTD_SCROLL_ITEM_NONE = 0,
  UI_CSTD_SCROLL_ITEM_MISSING_END = 1,    // a Start Scroll lacks its End Scroll
  UI_CSTD_SCROLL_ITEM_MISSING_START = 2,  // an End Scroll lacks its Start Scroll
  UI_CSTD_SCROLL_ITEM_VALID = 3,
};

enum UI_CSTD_group_item_status_t : int {
  UI_CSTD_GROUP_ITEM_NONE = 4,
  UI_CSTD_GROUP_ITEM_MISSING_END = 5,
  UI_CSTD_GROUP_ITEM_MISSING_START = 6,
  UI_CSTD_GROUP_ITEM_VALID = 7,
};

enum UI_CSTD_tab_page_item_status_t : int {
  UI_CSTD_PAGE_ITEM_NONE = 8,
  UI_CSTD_PAGE_ITEM_MISSING_END = 9,  // also nested pages
  UI_CSTD_PAGE_ITEM_MISSING_START = 10,
  UI_CSTD_PAGE_ITEM_VALID = 11,
};

// Shared by the More/Less pairing check and the More/Less count check.
enum UI_CSTD_more_less_item_status_t : int {
  UI_CSTD_MORE_LESS_ITEM_NONE = 12,
  UI_CSTD_MORE_LESS_ITEM_MISSING_END = 13,
  UI_CSTD_MORE_LESS_ITEM_MISSING_START = 14,
  UI_CSTD_MORE_LESS_ITEM_VALID = 15,
  UI_CSTD_MORE_LESS_ITEM_COUNT_VALID = 16,
  UI_CSTD_MORE_LESS_ITEM_COUNT_TOO_MANY = 17,  // more than one area in a stretch between pages
};

enum UI_CSTD_all_para_item_status_t : int {
  UI_CSTD_ALL_PARA_ITEM_COUNT_VALID = 19,
  UI_CSTD_ALL_PARA_ITEM_COUNT_TOO_MANY = 20,
};

// Answers of UI_CSTD_check_nested_items (a plain int).
constexpr int UI_CSTD_NESTED_ITEMS_CROSSED = 21;
constexpr int UI_CSTD_NESTED_ITEMS_VALID = 22;

enum UI_CSTD_unsupported_item_status_t : int {
  UI_CSTD_UNSUPPORTED_ITEM_ON_PAGE = 24,  // the MCS item lies on a property page
  UI_CSTD_UNSUPPORTED_ITEM_VALID = 25,
};

enum UI_CSTD_cg_item_status_t : int {
  UI_CSTD_CG_ITEM_NONE = 27,
  UI_CSTD_CG_ITEM_MISSING_END = 28,  // also overlapping groups and pages inside a group
  UI_CSTD_CG_ITEM_MISSING_START = 29,
  UI_CSTD_CG_ITEM_VALID = 30,
};

// Answers of UI_CSTD_check_page_outside (a plain int).
constexpr int UI_CSTD_PAGE_OUTSIDE_VALID = 0;
constexpr int UI_CSTD_PAGE_OUTSIDE_ITEMS_BETWEEN = 1;

// Open collapsible group starts whose labels are remembered for matching.
constexpr int UI_CSTD_kMaxOpenCollapsibleGroups = 500;

// ---------------------------------------------------------------------------
// Checks

UI_CSTD_scroll_item_status_t UI_CSTD_check_scroll_items(const CAM_item_id_s* items, int count);
UI_CSTD_group_item_status_t UI_CSTD_check_group_items(const CAM_item_id_s* items, int count);
UI_CSTD_tab_page_item_status_t UI_CSTD_check_page_items(const CAM_item_id_s* items, int count);
UI_CSTD_more_less_item_status_t UI_CSTD_check_more_less_items(const CAM_item_id_s* items, int count);
// One More/Less area per dialog, or per stretch between property page markers.
UI_CSTD_more_less_item_status_t UI_CSTD_check_more_less_item_count(const CAM_item_id_s* items, int count);
// At most one "All other Parameters" item.
UI_CSTD_all_para_item_status_t UI_CSTD_check_all_para_item_count(const CAM_item_id_s* items, int count);
// Grouping pairs that cross each other (properly nested pairs pass).
int UI_CSTD_check_nested_items(const CAM_item_id_s* items, int count);
// The MCS item on a page of a list made of property pages alone.
UI_CSTD_unsupported_item_status_t UI_CSTD_check_unallowed_item_on_page(const CAM_item_id_s* items, int count);
// Pairing, overlapping (matched by label) and pages inside collapsible groups.
UI_CSTD_cg_item_status_t UI_CSTD_check_collapsible_group_items(const CAM_item_id_s* items, int count);
// Items placed between property pages.
int UI_CSTD_check_page_outside(const CAM_item_id_s* items, int count);

// ---------------------------------------------------------------------------
// Item lists

// Copies the list into the pool: a list record and `count` entries, every id
// and label (labels are cut to 131 characters and always terminated). A null
// list or pool answers null; an empty list gets no entry array.
CAM_items_list_s* UI_CSTD_copy_dialog_items(CMEM_pool_s* pool, const CAM_items_list_s* list);

// Frees an item list: its entry array (when there is one) and its record,
// each allocated in any pool or as a single block, go back where they came
// from. Answers null; a null list is ignored. A record that no pool holds is
// refused by the memory manager before anything is freed.
CAM_items_list_s* UI_CSTD_delete_dialog_items(CAM_items_list_s* list);

// ---------------------------------------------------------------------------
// Layout entries

// A centred label showing `text` at entries[index]; answers index + 1. A
// missing dialog or dialog pool shows "Memory Pool Error" and answers index.
int UI_CSTD_add_center_label(UI_CSTD_s* dialog, MT_item_s* entries, const char* text, int index);
// A centred pixmap showing the file `pixmap` at entries[index]; as above.
int UI_CSTD_add_center_pixmap(UI_CSTD_s* dialog, MT_item_s* entries, const char* pixmap, int index);

// Scrolls the list box at `index` (of `rows` rows, `visible` shown at once) so
// that its selected rows are in view.
void UI_LBOX_position_list(MT_dialog_s* dialog, int index, int rows, int visible);
