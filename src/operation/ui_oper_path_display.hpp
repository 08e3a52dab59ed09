// The operation dialog's items that lead to the display and option dialogs of
// the tool path: the heading "Tool Path" (2023), the row "Tool Path
// Parameters" (4126: Edit Display, Options) and the buttons "Edit Path
// Display" (2021) and "Path Options" (2022); the Other Parameters dialog, the
// predrill point dialog and the Customize Dialog action.
#pragma once

#include "framework/ui_cstd.hpp"
#include "operation/ui_oper.hpp"

constexpr int UI_OPER_ITEM_EDIT_PATH_DISPLAY = 2021;
constexpr int UI_OPER_ITEM_PATH_OPTIONS = 2022;
constexpr int UI_OPER_ITEM_TOOL_PATH_LABEL = 2023;
constexpr int UI_OPER_ITEM_TOOL_PATH_PARAMS = 4126;

// The item data of 2021, 2022 and 4126. Classes of other libraries read the
// reference state and the replay flag; this class does not.
struct UI_OPER_path_item_data_s {
  int action;           // 4126: the button pressed (0 Edit Display, 1 Options); 0 after the build
  int reference_state;  // 0; 2 the operation's entity is in a reference set; 4 it is referenced
  int clsf_replay;      // 2021: replaying CL through the external verification (preference at creation)
};
constexpr int UI_OPER_PATH_EDIT_DISPLAY = 0;
constexpr int UI_OPER_PATH_OPTIONS = 1;

void* UI_OPER__cre_path_display(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
void* UI_OPER__cre_path_label(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_OPER__bld_edit_path_display(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__bld_path_options(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__bld_path_label(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_OPER__bld_path_params(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// Edit Path Display (2021): the Display Options dialog over the operation's
// display options, stored back into the operation. Answers -2.
int UI_OPER__act_edit_path_display(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// Path Options (2022): UI_OPER__other_path_options.
int UI_OPER__act_path_options(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// Tool Path Parameters (4126): Edit Display as 2021, Options the Other
// Parameters dialog in its own form (its answer).
int UI_OPER__act_path_params(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// The Other Parameters dialog as Path Options shows it. Answers -2 when the
// dialog holds no Path Options item; 2 after Customize Dialog; else -2 OK,
// -3 Cancel, -4 Back.
extern "C" int UI_OPER__other_path_options(UI_OPER_s* dialog);
// Customize Dialog: the item choice of the dialog's object (its answer).
extern "C" int UI_OPER__select_custom_items(UI_OPER_s* dialog);
// The predrill point dialog: "Error" and -2 when no points wait; otherwise
// the points are shown and a dialog lists or displays them (-2 OK, -3
// Cancel, -4 Back).
extern "C" int UI_OPER_verify_predrill_points();
