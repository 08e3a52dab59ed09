// The wire-EDM parameter items along the cut path: Smooth Lead In Register
// (4145) and Smooth Lead Out Register (4146), Start/End (4034), Stepover
// Parameters (4055), Stop Point (4056) and Tab Points (4069), with the
// sub-dialogs they open (Variable Stepover, Absolute Stock, Tab Point).
// The item functions follow the wire-EDM item pattern of
// wire_edm/ui_param_wedm_items.hpp: model-from answers 1 when stored, 0 when
// refused (an error dialog titled "Error" was shown, nothing written).
#pragma once

#include <cstdint>

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/cam/wire_edm.hpp"

// ---- item data --------------------------------------------------------------------------------

struct UI_WEDM_smooth_lead_s {  // 4145, 4146
  int flag;
  double distance;
};
struct UI_WEDM_stend_s {  // 4034
  int row_index;
  int pressed;
};
struct UI_WEDM_stepover_s {  // 4055
  int type;            // 0 Distance, 1 Variable, 2 % Wire, 3 Absolute Stock
  double distance;
  double percentage;
  double shown;        // the value field
  int menu_index;
  int value_index;
  int last_type;       // the type when last shown
  ZQS::PARAM* operation;
  int loaded_code;     // attribute 270 as the item found it
};
struct UI_WEDM_stop_point_s {  // 4056
  int flag;
  int type;  // 0 "Opstop", 1 "Stop"
  double distance;
};
struct UI_WEDM_tab_points_s {  // 4069
  ZQS::PARAM* operation;
  int traversal;  // 0 "Pass First", 1 "Region First"
  int num_tabs;
  int cut_type;
  int label_index;
  int row_index;
  int menu_index;
  int marker_label;  // temporary-display label of the tab markers, 0 none
  unsigned char edit_mode;  // 1 edit the operation's tabs, 0 specify a new one
};

// One tab while the Tab Point sub-dialog runs (tags 0: not specified).
struct UI_WEDM_tab_point_s {
  std::uint32_t start_point;  // the tab point of a point-and-width tab
  std::uint32_t end_point;
  std::uint32_t thread_point;
  int thread_method;  // 0 same as the tab (start) point, 1 user defined, 2 thread at lead in
  double width;       // glue tab width
  int method;         // 0 "Start & End Points", 1 "Point & Tab Width"
};

// ---- the item functions ----------------------------------------------------------------------

#define UI_WEDM_CUT_PATH_FUNCTIONS(name)                                                        \
  void* UI_PARAM__cre_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);              \
  int UI_PARAM__mto_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);                \
  int UI_PARAM__mfr_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);                \
  int UI_PARAM__bld_wedm_##name(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index)

UI_WEDM_CUT_PATH_FUNCTIONS(smooth_lead_in);   // 4145
UI_WEDM_CUT_PATH_FUNCTIONS(smooth_lead_out);  // 4146
UI_WEDM_CUT_PATH_FUNCTIONS(stop_point);       // 4056
UI_WEDM_CUT_PATH_FUNCTIONS(tab_points);       // 4069
int UI_PARAM__act_wedm_tab_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);

// Whether a smooth-lead or stop distance may be stored: with the flag on it
// must not lie below minus the length tolerance.
bool ui_param_wedm_distance_accepted(int flag, double distance);

// The Tab Point sub-dialog over the operation: edit mode (1) edits its tabs
// one by one, specify mode (0) adds new ones. Answers -2 (OK), -3 (Cancel),
// -4 (Back) or 11 (the only tab was removed).
int ui_param_wedm_tab_points(ZQS::PARAM* operation, int edit_mode);

// ---- Start/End (ui_param_wedm_stend.cpp) ------------------------------------------------------

void* UI_PARAM__cre_wedm_stend(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // 4034
int UI_PARAM__bld_wedm_stend(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// Runs Machine Control (button 0) or In-Path Machine Control (button 1) of
// the operation; answers that dialog's answer (-2 for another index).
int UI_PARAM__act_wedm_stend(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);

// ---- stepover (ui_param_wedm_stepover.cpp) -----------------------------------------------------

UI_WEDM_CUT_PATH_FUNCTIONS(stepover);  // 4055
int UI_PARAM__act_wedm_stepover(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);

// The operation's table (WEOP_kStepoverRows = 29 rows; rows it does not hold get half the wire
// diameter and 0 passes), and the table written whole.
void ui_param_wedm_ask_stepover_table(const ZQS::PARAM* operation, double* steps, int* counts);
void ui_param_wedm_set_stepover_table(ZQS::PARAM* operation, const double* steps, const int* counts);
// The sub-dialogs on the table: -2 with the table changed, -3 or -4 with it
// as it was. Absolute Stock answers -3 without a dialog above 30 passes.
int ui_param_wedm_variable_stepover(const ZQS::PARAM* operation, double* steps, int* counts);
int ui_param_wedm_absolute_stock(const ZQS::PARAM* operation, double* steps, int* counts);
// One stock per row (rows <= 29) from the table, and the stocks folded back
// into the table (rows after the last one used: half the wire, 0 passes).
void ui_param_wedm_expand_stocks(const double* steps, const int* counts, int rows, double wire, double* stocks);
void ui_param_wedm_fold_stocks(const double* stocks, int rows, double wire, double* steps, int* counts);

#undef UI_WEDM_CUT_PATH_FUNCTIONS

// Operations of the cut-path items (4034, 4055, 4056, 4069, 4145, 4146);
// null for another id.
struct UI_PARAM_item_ops_s;
const UI_PARAM_item_ops_s* UI_PARAM_find_wedm_cut_path_item(int item_id);
