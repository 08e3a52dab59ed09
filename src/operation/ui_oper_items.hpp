// Items of the operation dialogs shared by its files (the avoidance item
// also creates the parameter dialog's "Resequence" item).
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

// The item data of the Group Editing item (2024, also made for 2028-2031
// and the Reference Tool item 2026), zero-filled in the dialog's pool and
// shared by the group editing functions (operation/ui_oper_group_edit.hpp)
// and the New group dialog. View indexes: UI_OPER_group_view_t.
constexpr int UI_OPER_kGroupViews = 5;
constexpr int UI_OPER_kGroupNameSize = 133;
constexpr int UI_OPER_kGroupLabelSize = 2 * UI_OPER_kGroupNameSize;

struct UI_OPER_ci_group_edit_data_s {
  // Which parents the items changed, and the temporary tool dialog object
  // through which a tool is shown (the dialog's end destroys it).
  unsigned char program_changed;
  unsigned char method_changed;
  unsigned char geometry_changed;
  unsigned char tool_changed;
  unsigned char reference_tool_changed;
  UI_CSTD_s* tool_dialog;    // null when none was made
  unsigned char tool_shown;  // the tool dialog object shows a tool

  int location_index;  // New group: its Location option menu; Reselect: the option menu (0)
  int name_index;      // New group: its Name field
  ZQS::PARAM* tool;    // the operation's tool, read at build
  char labels[3][UI_OPER_kGroupLabelSize];  // "Method : NAME", "Geometry : NAME", "Tool : NAME"
  ZQS::PARAM* groups[UI_OPER_kGroupViews];  // read at build: method, geometry, tool, reference tool, program
  int action;                               // 0 Edit, 1 Select or Reselect, 2 Display
  int view;                                 // the chosen view index
  char parent_name[UI_OPER_kGroupNameSize];  // Location chosen in the New group dialog
  char name[UI_OPER_kGroupNameSize];         // typed name, or the group chosen in the Reselect dialog
  char (*current_names)[UI_OPER_kGroupNameSize];  // four, views 0-3 (system allocator)
  ZQS::PARAM* current[UI_OPER_kGroupViews];       // current group per view
  ZQS::PARAM* found;                              // the group found by the last change
  unsigned char user_chose_view;
  ZQS::PARAM* root;        // root group of the view being edited
  ZQS::PARAM* parents_of;  // the object whose valid parents are listed
  int template_index;
  int subtype_index;
  void* option_set;
  int group_class;
  int template_count;
  char** template_names;
  char** subtype_names;  // the offered subtypes
  unsigned char repeat;
  int dialog_mode;                    // 1 Reselect, 2 New group
  unsigned char offer_tool;           // the view choice offers Tool
  unsigned char reference_tool_item;  // kept for the Reference Tool item
  int subtype_count;
  int parent_count;
  int parent_index;
  char** parent_names;  // valid parents (system allocator)
};

// The changed flag of a view index (program for any index outside 0-4).
inline unsigned char& UI_OPER_group_changed_flag(UI_OPER_ci_group_edit_data_s& data, int view) {
  switch (view) {
    case 0: return data.method_changed;
    case 1: return data.geometry_changed;
    case 2: return data.tool_changed;
    case 3: return data.reference_tool_changed;
    default: return data.program_changed;
  }
}
