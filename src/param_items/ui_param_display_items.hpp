// Display option items of parameter dialogs: how an operation's tool path and
// tool are shown when the path is generated or replayed. Tool Display (4007),
// Path Display (4009), Paint Display (4010) and Silhouette Display (4011)
// edit the display sub-objects of the edited object (attributes 5 and 6);
// Cut Region, Uncut Region, Pause After and Refresh Before Display
// (4012-4015) are int attributes; Display Options (4022) and Color (4001)
// open sub-dialogs; Pattern Display (4008) the tool pattern (attribute 7).
#pragma once

#include "framework/ui_cstd.hpp"

struct UI_PARAM_item_ops_s;

struct UI_PARAM_ci_disp_tool_data_s {
  int mode;
  int frequency;
  int frequency_index;  // toolkit index of the Frequency field
};
struct UI_PARAM_ci_disp_path_data_s {
  int mode;
  int speed;
};
struct UI_PARAM_ci_disp_paint_data_s {
  int paint_feed;
  int paint_arrow;
};

constexpr int UI_PARAM_kPatternNameChars = 256;
struct UI_PARAM_ci_disp_pattern_data_s {
  int specify_index;  // toolkit index of the Specify button
  int display;
  int frequency;
  double delta[3];
  char file_name[UI_PARAM_kPatternNameChars + 1];
  unsigned char tool_display_on;  // the dialog's Tool Display showed a tool when Specify was pressed
};

extern "C" {
void* UI_PARAM__cre_disp_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_disp_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_disp_tool(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_tool(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_disp_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_disp_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_disp_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_path(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_disp_paint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_disp_paint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_disp_paint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_paint(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_disp_silhou(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_disp_silhou(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_disp_silhou(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_silhou(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// 4012-4015 share their create; each its own int attribute.
void* UI_PARAM__cre_disp_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_disp_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_disp_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_cut(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_disp_uncut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_disp_uncut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_disp_uncut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_uncut(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_disp_pause(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_disp_pause(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_disp_pause(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_pause(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__mto_disp_refresh(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_disp_refresh(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_refresh(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_disp_opts(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_opts(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_disp_opts(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
void* UI_PARAM__cre_color(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_color(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_color(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
void* UI_PARAM__cre_disp_pattern(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_disp_pattern(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_disp_pattern(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_disp_pattern(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_disp_pattern(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// Callbacks: Tool Display's mode (client: the item data) greys Frequency for
// None; Path Display's mode (client: the dialog) greys the silhouette
// percentage for the modes without one; Specify (client: the dialog) notes
// whether a tool is shown and ends the event loop with its index.
int UI_PARAM__disp_tool_mode_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_PARAM__disp_path_mode_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_PARAM__disp_pattern_specify_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
}

// The Specify Pattern dialog over the item data: -2 OK (data changed), -3
// Back, -4 Cancel (data unchanged), as the toolkit answers.
int UI_PARAM__specify_pattern_dialog(UI_PARAM_ci_disp_pattern_data_s* data);
