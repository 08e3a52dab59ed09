// The item data and item functions of the distance-or-percent items (a mode
// menu and a status real field whose label and value follow the mode; some
// with a toggle that switches the parameter on) and the sensitivity
// functions that derived classes call on them. Each item keeps the values
// of both modes, so that switching the mode in the dialog shows each mode's
// own value.
#pragma once

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd.hpp"

// Max Cut Width (4191) and Step Ahead (4190).
struct UI_PARAM_dist_pct_s {
  UI_CSTD_s* dialog;
  double distance;
  double percent;
  double current;  // the field's value (the toolkit writes the typed value here)
  int mode;        // 0 distance, 1 percent
  int menu_index;
  int field_index;
  unsigned char substituted;  // the stored mode is none of the options: nothing written unless the user works the item
  // The field's status binding and the attribute of each mode: the binding
  // follows the mode chosen, so the field stores into the mode shown.
  UI_CAM_STATUS_parameter_s* binding;
  int mode_attributes[2];
};

// Max Cut Traverse (4183).
struct UI_PARAM_max_cut_traverse_s {
  int on;
  int mode;  // 0 distance, 1 percent
  double distance;
  double percent;
  double current;
  int toggle_index;
  int menu_index;
  int field_index;
  UI_CSTD_s* dialog;
  unsigned char substituted;  // as in UI_PARAM_dist_pct_s
  // as in UI_PARAM_dist_pct_s
  UI_CAM_STATUS_parameter_s* binding;
  int mode_attributes[2];
};

// Extend at Edges (4174).
struct UI_PARAM_extend_edges_s {
  int toggle_index;
  int on;
  int menu_index;
  int option;  // 0 "Tool Diameter" (percent), 1 "Specify" (distance)
  int field_index;
  double current;
  // By the value of int 5700: 0 off (always 0), 1 percent, 2 distance;
  // option k shows values[k + 1].
  double values[3];
  UI_CSTD_s* dialog;
  unsigned char substituted;  // the stored value of 5700 is none of 0-2: nothing written unless the user works the item
};

// The pocket-direction query a derived class registers for the trochoidal items.
using UI_PARAM_pocket_dir_fn = int (*)(MT_dialog_s* dialog_handle, UI_CSTD_s* dialog);

// Trochoidal Path Width (4153), Min Width (4188) and Stepover (4189).
struct UI_PARAM_tr_path_s {
  int mode;  // 0 distance, 1 percent
  double distance;
  double percent;
  double current;
  int enabled;  // the width items: 1 when int 300 is 9
  int menu_index;
  int field_index;
  UI_CSTD_s* dialog;
  UI_PARAM_pocket_dir_fn pocket_dir;
  int item_id;
  unsigned char substituted;  // as in UI_PARAM_dist_pct_s
  // as in UI_PARAM_dist_pct_s
  UI_CAM_STATUS_parameter_s* binding;
  int mode_attributes[2];
};

// The item functions of the distance-or-percent items (activate is the
// generic activate). Max Cut Width and Step Ahead share theirs.
void* UI_PARAM__cre_dist_pct(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_dist_pct(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_dist_pct(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_dist_pct(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_max_cut_traverse(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_max_cut_traverse(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_max_cut_traverse(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_max_cut_traverse(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_extend_at_edges(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_extend_at_edges(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_extend_at_edges(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_extend_at_edges(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Registers, per trochoidal item id, which attribute its value field stands
// for (part of UI_PARAM_register_status_attributes).
void UI_PARAM_register_tr_path_attributes();

// Sensitivity functions for derived classes: each takes the dialog handle,
// the item's custom item record (as the dialog's entry 49 finds it, null
// when the dialog does not list the item) and whether to disable, and does
// nothing for a null record or an item not built.
extern "C" {
// disable: toggle, menu and field insensitive; else the toggle sensitive and
// menu and field sensitive when the item is on.
void UI_PARAM_set_max_cut_traverse_sensitivities(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable);
// The item's menu and field sensitive unless disabled (one function serves
// the width and the minimum width).
void UI_PARAM_set_tr_path_width_sensitivities(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable);
void UI_PARAM_set_tr_path_min_width_sensitivities(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable);
void UI_PARAM_set_tr_path_stepover_sensitivities(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, bool disable);
}
