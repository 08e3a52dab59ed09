// The wire-EDM parameter items of parameter dialogs (ids 4024-4146): their
// item data and their operations, named UI_PARAM__<role>_wedm_<item> (role
// cre create, mto model-to-dialog, mfr model-from-dialog, bld build, act
// activate). Model-from answers 1 when stored, 0 when refused (a message was
// shown, nothing written); activate answers the dialog answer (-2 accepted).
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"

// ---- item data --------------------------------------------------------------------------------

struct UI_WEDM_flag_s {  // Cutoff Status, Rough Pass & Backburn Status
  int flag;
};
struct UI_WEDM_rough_operation_s {  // Rough Operation: the flag and the dialog its callback works on
  int flag;
  UI_CSTD_s* dialog;
};
struct UI_WEDM_real_s {  // distances, stocks, planes, wire diameters, Z-depth offset
  double value;
};
struct UI_WEDM_count_s {  // Finish Passes, Rough Passes, Total Passes
  int count;
};
struct UI_WEDM_passes_s {  // Rough and Finish Passes
  int rough;
  int finish;
};
struct UI_WEDM_option_s {  // Cut Direction, Ordering rule (with the dialog for the rule's callback)
  int option;
  UI_CSTD_s* dialog;
};
struct UI_WEDM_overlap_s {
  int flag;
  double distance;
  int toggle_index;
  int distance_index;
};
struct UI_WEDM_multiple_s {  // Multiple Cutoff/Backburn Status
  int flag;
  int order;
  int toggle_index;
  int option_index;
};
struct UI_WEDM_button_s {  // single-button items
  int button_index;
  int value;
};
struct UI_WEDM_buttons_s {  // Cutting Parameters: the pressed button
  int pressed;
  int box_index;
};
struct UI_WEDM_planes_s {  // Upper Lower Planes
  double upper;
  double lower;
};
struct UI_WEDM_slug_s {  // Slug Checking: its button, the button's value, whether there is geometry
  int button_index;
  int value;
  int geometry_present;
  UI_CSTD_s* dialog;
};
struct UI_WEDM_geom_s {  // Geometry: the pressed button (0 Edit, 1 Select, 2 Display)
  int button;
  int box_index;
  UI_CSTD_s* dialog;
};

// ---- flags, values, options (ui_param_wedm_values.cpp) ------------------------------------

#define UI_WEDM_ITEM_FUNCTIONS(name)                                                            \
  void* UI_PARAM__cre_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);              \
  int UI_PARAM__mto_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);                \
  int UI_PARAM__mfr_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);                \
  int UI_PARAM__bld_wedm_##name(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index)

UI_WEDM_ITEM_FUNCTIONS(cutoff);        // 4024
UI_WEDM_ITEM_FUNCTIONS(backburn);      // 4036
UI_WEDM_ITEM_FUNCTIONS(rough);         // 4035
UI_WEDM_ITEM_FUNCTIONS(bkbrn_dst);     // 4049
UI_WEDM_ITEM_FUNCTIONS(cutoff_dst);    // 4050
UI_WEDM_ITEM_FUNCTIONS(cutoff_stock);  // 4052
UI_WEDM_ITEM_FUNCTIONS(nocore_stock);  // 4073
UI_WEDM_ITEM_FUNCTIONS(lwrpln);        // 4047
UI_WEDM_ITEM_FUNCTIONS(burn_width);    // 4051
UI_WEDM_ITEM_FUNCTIONS(finish_passes); // 4141
UI_WEDM_ITEM_FUNCTIONS(rough_passes);  // 4142
UI_WEDM_ITEM_FUNCTIONS(num_passes);    // 4053
UI_WEDM_ITEM_FUNCTIONS(finpass);       // 4054
UI_WEDM_ITEM_FUNCTIONS(cut_dir);       // 4061
UI_WEDM_ITEM_FUNCTIONS(overlap);       // 4062
UI_WEDM_ITEM_FUNCTIONS(mult_cutoff);   // 4120
UI_WEDM_ITEM_FUNCTIONS(order);         // 4038

// ---- tolerance, planes, wire diameter, Z-depth offset (ui_param_wedm_planes.cpp) -----------------

void* UI_PARAM__cre_wedm_tolerance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // 4057
int UI_PARAM__mfr_wedm_tolerance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_wedm_tolerance(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
UI_WEDM_ITEM_FUNCTIONS(uprpln);        // 4048
UI_WEDM_ITEM_FUNCTIONS(up_low_planes); // 4075
UI_WEDM_ITEM_FUNCTIONS(wire_diam);     // 4074
void* UI_PARAM__cre_z_depth_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // 4113
int UI_PARAM__mto_z_depth_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_z_depth_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_z_depth_offset(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// ---- button items (ui_param_wedm_buttons.cpp) ----------------------------------------------------

void* UI_PARAM__cre_wedm_button(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_wedm_corner(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__bld_wedm_lead(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__bld_wedm_feedrates(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__bld_wedm_custom_data(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__bld_wedm_cutting(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__bld_wedm_move_ctrl(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// Corner Control, Lead in/ Lead Out (on the operation) and Feed Rates (on
// the dialog's method): their sub-dialogs; -2 when the button was not the
// activated entry.
int UI_PARAM__act_wedm_corner(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_wedm_lead(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_wedm_feedrates(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_wedm_custom_data(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_wedm_cutting(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_wedm_move_ctrl(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_wedm_mach(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // 4025
int UI_PARAM__bld_wedm_mach(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_wedm_mach(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);

// The "Cutting Parameters" dialog of the UI_WINT class over the operation,
// with the item list of its cut type; the operation is as before unless it
// answers -2. A cut type outside 0-3 raises the internal error
// "Unexpected cut type encountered.\n".
int UI_WEDM_cutting_dialog(ZQS::PARAM* operation);
// The item ids of the Cutting dialog for the operation (cut type and class).
int UI_WEDM_cutting_item_ids(const ZQS::PARAM* operation, int* ids /* 9 */);
// Move Control: the boundary-list dialog on the six avoidance kinds.
int UI_WEDM_move_control_dialog(ZQS::PARAM* operation);

// ---- avoidance points (ui_param_wedm_avoid_points.cpp) -------------------------------------------

void* UI_PARAM__cre_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
// Point index 0 From, 1 Thread Hole, 2 Retract, 3 Go Home, 4 Lead In, 5
// Lead Out; -1 for another id.
int UI_WEDM_avoid_point_index(int item_id);
int UI_PARAM__mto_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_wedm_avoid_points(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);

// ---- geometry (ui_param_wedm_geom.cpp) -----------------------------------------------------------

UI_WEDM_ITEM_FUNCTIONS(geom);  // 4032
// Runs the dialog of the pressed button (Edit Geometry, WEDM Geometry) on a
// feature of its own, released on every way out; answers the dialog's
// answer (-2 for Display). An accepted run writes the geometry.
int UI_PARAM__act_wedm_geom(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);

// ---- feature selection (ui_param_wedm_feature.cpp) ----------------------------------------------

// 4044 "Wire-EDM Feature": create loads the operation's values into item
// data in its geometry memory pool (created mark 11); build appends nine
// entries (geometry type, separator, "Boundary", "Material Retained", "Wire
// Position", separator, the buttons "Chaining", "Select Adjacent Faces",
// "Remove Last Member", the selection and the accept callback that builds
// the boundaries and writes them); activate runs Chaining or Select
// Adjacent Faces for the button group's index and answers 1.
void* UI_PARAM__cre_wedm_select_feature(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_wedm_select_feature(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_wedm_select_feature(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);
// The line the failed build shows for a CAM error code: "" for 997500, the
// code's own line for 997501 to 997508, else "Failed to create boundary".
const char* UI_WEDM_feature_error_text(int code);

// ---- slug checking (ui_param_wedm_slug_checking.cpp) -----------------------------------------------

UI_WEDM_ITEM_FUNCTIONS(slug_checking);  // 4144
int UI_PARAM__act_wedm_slug_checking(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);
// The "Slug Checking" dialog over the operation: answers its answer; writes
// nothing into the operation.
int UI_WEDM_slug_checking_dialog(ZQS::PARAM* operation);

// ---- inner boundaries (ui_param_wedm_inner_bnd.cpp) ---------------------------------------------------

void* UI_PARAM__cre_wedm_inner_bnd(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // 4140
int UI_PARAM__mto_wedm_inner_bnd(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_wedm_inner_bnd(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// Edit (Edit Inner Boundary), Select (Create Inner Boundary) or Display of
// the operation's inner boundaries: -2 when they were written, the dialog's
// other answer otherwise, -3 after Display; another button index is the
// internal error "Incorrect type encountered.".
int UI_PARAM__act_wedm_inner_bnd(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index);
