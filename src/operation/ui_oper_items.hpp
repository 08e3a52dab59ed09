// Items of the operation dialogs that the dialog framework knows about.
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

// The group-editing ids (2024, 2028-2031) are the framework's: its run
// loop places them (framework/ui_cstd.hpp).

// Create operation of the avoidance item, also the create of the parameter
// item "Resequence" (4132): the item keeps no data; it is marked created and
// answers null.
void* UI_OPER__cre_avoidance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);

// The quick action of the tool-path actions item (4127), the dialog's Apply
// hook: replays the operation's path when Generate has not run in this
// dialog, otherwise generates; then clears the dialog's modified flags and
// updates the row's sensitivity. Client data: the running dialog.
int UI_OPER__path_actions_dialog_cb(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s* call_data);

// The item data of the Group Editing item (2024) and of the Reference Tool
// item (2026): which parents the item changed, the temporary tool dialog
// object through which it shows a tool (the dialog's end destroys it), and
// what the items and their Reselect dialog share about the operation's
// parents. View indexes: 0 method, 1 geometry, 2 tool, 3 reference tool,
// 4 program.
constexpr int UI_OPER_kGroupViews = 5;
constexpr int UI_OPER_kGroupNameSize = 133;

struct UI_OPER_ci_group_edit_data_s {
  unsigned char program_changed;
  unsigned char method_changed;
  unsigned char geometry_changed;
  unsigned char tool_changed;
  unsigned char reference_tool_changed;
  UI_CSTD_s* tool_dialog;     // null when none was made
  unsigned char tool_shown;   // the tool dialog object shows a tool

  ZQS::PARAM* tool;                          // the operation's tool, read at build
  ZQS::PARAM* groups[UI_OPER_kGroupViews];   // read at build: method, geometry, tool, reference tool, program
  int action;                                // 0 Edit, 1 Select or Reselect, 2 Display
  int view;                                  // the chosen view index
  char parent_name[UI_OPER_kGroupNameSize];  // Location chosen in the New group dialog
  char name[UI_OPER_kGroupNameSize];         // the group chosen in the Reselect dialog
  char (*current_names)[UI_OPER_kGroupNameSize];  // four, views 0-3 (system allocator)
  ZQS::PARAM* current[UI_OPER_kGroupViews];       // current group per view
  unsigned char reference_tool_item;              // kept for the Reference Tool item
};
