// The navigator framework's column page: a property page of an item dialog
// on which the user chooses, for each view of a navigator, which columns
// are shown and in which order. The application hands the page three
// callbacks: load a view's columns (at the start the page asks every view
// and shows the one whose load answers true), apply a view's columns (its
// answer 0 refuses them) and switch the navigator to a view (when the user
// picks another view on the page).
//
// Entries of the page, in order: the page itself ("Columns"), the option
// menu "View" (hidden when there are not two views or more), one toggle per
// column slot labelled with the column's title and followed by a read-only
// "Width", the option menu "Column" (the column to move) and the buttons
// "Move Up" and "Move Down". The page works on its own copy of the shown
// flags and order: nothing reaches the columns before they are applied, and
// a view whose apply is refused keeps its columns as they were.
//
// The dialog drives the page through the page set's operations: start when
// the page is first shown, apply on Apply and OK, close at the end (OK or
// Cancel).
#pragma once

#include <vector>

#include "host/toolkit/items.hpp"

namespace ZQS {
class NAV_column;
}

// A list of column objects handed between the page and the application.
struct NAV_column_list_s {
  std::vector<ZQS::NAV_column*> columns;
};
void NAV_column_list_append(NAV_column_list_s* list, ZQS::NAV_column* column);
int NAV_column_list_count(const NAV_column_list_s* list);
ZQS::NAV_column* NAV_column_list_ask(const NAV_column_list_s* list, int index);  // null outside the list

using NAV_load_columns_fn = bool (*)(int page, NAV_column_list_s* list);
using NAV_apply_columns_fn = int (*)(int page, NAV_column_list_s* list);
using NAV_page_change_fn = void (*)(int page);

// Most columns one view of the page can hold.
constexpr int NAV_COLUMN_PAGE_SLOTS = 32;
// Entries NAV_add_column_props adds.
constexpr int NAV_COLUMN_PAGE_ITEMS = 2 + 2 * NAV_COLUMN_PAGE_SLOTS + 4;

struct NAV_column_page_data_s {
  int page_count = 0;
  const char* const* page_names = nullptr;  // one per page; may be null for a single page
  const char* bitmap = nullptr;             // image of the view choice
  NAV_load_columns_fn load_columns = nullptr;
  NAV_apply_columns_fn apply_columns = nullptr;
  NAV_page_change_fn page_change = nullptr;  // may be null
  // Toolkit index of the page's first entry (set by NAV_add_column_props).
  int first_item = -1;
};

struct NAV_page_data_s;
using NAV_page_operation_fn = int (*)(MT_dialog_s* dialog, void* user_data);

struct NAV_page_data_s {
  NAV_page_operation_fn start = nullptr;  // answers 1
  NAV_page_operation_fn apply = nullptr;  // answers 1 when every changed view was applied, else 0
  NAV_page_operation_fn close = nullptr;  // answers 1
  void* user_data = nullptr;              // the column page data
  bool started = false;                   // kept by the caller
  NAV_column_page_data_s* column_data = nullptr;
};

void NAV_init_column_page_data(NAV_column_page_data_s* data);
// Gives the page set the page's operations, with the column page data as their user data.
void NAV_init_page_data(NAV_page_data_s* page_data, NAV_column_page_data_s* column_data);
// Writes the page's entries into `items` from `first` on (the caller's
// array has room for `room` entries in all) and answers how many were
// written (NAV_COLUMN_PAGE_ITEMS), or 0 when they do not fit or the page
// data lack their callbacks.
int NAV_add_column_props(NAV_page_data_s* page_data, MT_item_s* items, int first, int room);
