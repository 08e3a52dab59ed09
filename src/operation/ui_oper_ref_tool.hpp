// The Reference Tool (2026) and Drive Point (4201) items of operation
// dialogs. The Reference Tool item names the operation's reference tool and
// offers Edit, Select or Reselect, and Display; Drive Point chooses which of
// the tool's tracking points drives a profile operation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "host/toolkit/items.hpp"

constexpr int UI_OPER_ITEM_REFERENCE_TOOL = 2026;
constexpr int UI_OPER_ITEM_DRIVE_POINT = 4201;

// Makes the label and the button row of a Reference Tool item sensitive or
// not: the two toolkit entries after `first` (the item's first toolkit
// index; a negative `first` takes the item's own). `dialog` is the toolkit
// dialog that shows the item; nothing happens without one. Items that
// switch the reference tool on and off call it.
extern "C" void UI_OPER__set_ref_tool_sens(void* dialog, UI_CSTD_custom_item_s* item, int first, bool sensitive);

// The data of Drive Point, reloaded from the operation each time.
struct UI_OPER_drive_point_s {
  int tool_present = 0;
  int count = 0;                    // tracking points of the tool
  std::vector<std::uint32_t> ids;   // the points, in the tool's order
  std::vector<std::string> names;   // the choices: the points' names, or "##813None"
  int selection_valid = 0;          // the chosen point is one of the tool's
  int selected = 0;                 // the option menu's value
  int menu_index = -1;              // toolkit index of the option menu
  UI_CSTD_s* dialog = nullptr;
};

// The item functions, as the operation dialog's dispatch lists them.
void* UI_OPER__cre_ref_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__bld_ref_tool(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__act_ref_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);  // -2
void* UI_OPER__cre_drive_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__mto_drive_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__mfr_drive_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__bld_drive_point(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// The dialog's end: destroys the temporary tool dialog object of the
// Reference Tool item and frees the names its builds took.
void UI_OPER__end_ref_tool(UI_CSTD_s* dialog);
