// The CAM assembly view's two dialogs: "Filters" edits the criteria of the
// current setup's feature-operation manager's active filter (Current page)
// and shows its name (Saved page); the grouping dialog chooses which entry
// properties group the view and in which order. Both keep their settings in
// the manager only and nothing after they close.
#pragma once

#include <string>
#include <vector>

#include "host/nav/column_page.hpp"
#include "host/toolkit/items.hpp"

// The property table of the CAM assembly: the name of an entry property
// index 0-4 ("Instance Name", "MCS", "Feature Name", "Operation Name",
// "Program"); "" outside.
const char* UI_MFNAV_assembly_property_name(int property);

// "Filters": `first_page` 1 shows the Current page first, 0 the Saved page.
// Needs the current setup's manager (nothing without one).
void UI_MFNAV_assembly_filters(int first_page);

// One entry of the grouping list: a property's name (up to 135
// characters), its index and whether it groups the view.
struct UI_MFNAV_grouping_entry_s {
  std::string name;
  int property = 0;
  bool checked = false;
};
using UI_MFNAV_grouping_list_t = std::vector<UI_MFNAV_grouping_entry_s>;
// The grouping dialog's page set: the page operations (start builds the
// list, apply stores the grouping, close deletes the list) over the column
// page's load callback (fills the list) and apply callback (stores it).
struct UI_MFNAV_grouping_pages_s {
  NAV_page_data_s page_data;
  void (*load_column_data)(UI_MFNAV_grouping_list_t& list) = nullptr;
  void (*apply_columns)(const UI_MFNAV_grouping_list_t& list) = nullptr;
};
// The page set with the grouping's own callbacks.
void UI_MFNAV_init_grouping_pages(UI_MFNAV_grouping_pages_s* pages);
// The grouping dialog over a page set (its page operations are set here; a
// page set without load or apply callback raises the internal error when
// the dialog starts or applies). Answers the dialog's answer.
int UI_MFNAV_assembly_grouping_dialog(UI_MFNAV_grouping_pages_s* pages);
// The grouping dialog with the grouping's own callbacks.
void UI_MFNAV_assembly_grouping();
