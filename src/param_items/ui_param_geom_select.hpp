// The geometry row of parameter dialogs: the geometry types an item offers
// (part, blank, check, boundaries, floor, cut area, walls, holes, ...), a row
// of icons to choose one, and Edit, Select/Reselect and Display acting on it
// through six operations that whoever fills the item data supplies. The row
// decides layout, sensitivities, the rules against mixing geometry with
// boundaries and the confirmation before a reselection. Items: Geometry
// (4058) and the customised geometry groups (4088 ... 4089 body/face,
// 4094 ... 4095 boundary) with their label-only members 4090-4107.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "geometry/ui_gm.hpp"
#include "param_items/ui_param_item_ops.hpp"

struct RING_header_s;
struct UI_PARAM_s;
struct GM_APP_machine_data_s;
struct GM_APP_prev_machine_corner_data_s;
struct UI_PARAM_ci_geometry_data_s;

// The most types one geometry item offers.
inline constexpr int UI_PARAM_kMaxGeometryTypes = 12;

// Answer of a remove operation that ends the dialog's event loop with it.
inline constexpr int UI_PARAM_kGeometryRemoveEndsDialog = 11111;

// An operation of a geometry item, called with the running dialog, the index
// of a type in the item's arrays, its type code and the item data.
using UI_PARAM_geometry_op_fn = int (*)(UI_PARAM_s* dialog, int type_index, int type_code,
                                        UI_PARAM_ci_geometry_data_s* data);

// The item data of a geometry item or group, in the dialog's pool.
struct UI_PARAM_ci_geometry_data_s {
  int button_row;      // toolkit index of the Edit/Select/Display row
  int pressed;         // 0 Edit, 1 Select, 2 Display
  int current;         // index of the type shown
  UI_PARAM_s* dialog;  // the running dialog
  int automatic_wall;  // the "Automatic Wall" toggle
  bool turning_boundary;
  UI_PARAM_geometry_op_fn select;
  UI_PARAM_geometry_op_fn remove;
  UI_PARAM_geometry_op_fn edit;
  UI_PARAM_geometry_op_fn display;
  UI_PARAM_geometry_op_fn has_geometry;   // answer read as a bool
  UI_PARAM_geometry_op_fn special_query;  // answer read as a bool
  const char** short_labels;  // made on the first build
  int count;
  int* types;
  RING_header_s** lists;  // one list per type, owned by the supplier (null when kept elsewhere)
  int* colours;
  const char** full_labels;
  const char** bitmaps;  // made on the first build
};

// What the type table gives for a geometry type code: its colour and full
// label ("" for a code the table does not know).
int UI_PARAM_geometry_type_colour(int type);
const char* UI_PARAM_geometry_type_full_label(int type);

// The item operations of these items; null for another id.
const UI_PARAM_item_ops_s* UI_PARAM_find_geom_select_item(int item_id);

extern "C" {
// Geometry (4058) and the group starts: empty data of the running dialog.
void* UI_PARAM__cre_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
// Builds the row; adds nothing when the item has no data or no type.
int UI_PARAM__bld_geometry(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
// Runs the edit or select operation of the pressed button; answers -2.
int UI_PARAM__act_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

void* UI_PARAM__cre_geom_group_start(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_geom_group_start(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_geom_group_end_face(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
void* UI_PARAM__cre_geom_group_end_bnd(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_geom_group_end_face(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                      int index);
int UI_PARAM__bld_geom_group_end_bnd(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_geom_group_end_face(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
int UI_PARAM__act_geom_group_end_bnd(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// The automatic-wall flag of the body/face group and logical attribute 1786.
int UI_PARAM__mto_geom_group(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_geom_group(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
}

// The milling geometry dialog the geometry items open: geometry/ui_geom.hpp;
// the boundary-list dialog: geometry/ui_gm.hpp.
#include "geometry/ui_geom.hpp"
