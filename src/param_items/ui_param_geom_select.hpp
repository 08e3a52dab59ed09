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

// ---- The geometry dialogs the geometry items open ---------------------------------------
// Modal dialogs that show what they were handed, let the user add picked
// objects to the list or empty it, and change the list (and the values of
// the data blocks) only when they end with OK (-2). The boundary-list
// dialog: geometry/ui_gm.hpp.

struct UI_GEOM_ctp_s {
  double distance;
  double angle;
};

struct UI_GEOM_cavity_data_s {
  double tolerances[2];
  int blank_kind;  // 1 geometry, 3 automatic block, 4 offset from part
  double part_offset;
  double block_offsets[6];  // +X, -X, +Y, -Y, +Z, -Z
  ZQS::PARAM* object;
};

// Option bits of UI_GEOM_edit_with_cust_options.
inline constexpr int UI_GEOM_OPTION_TOPOLOGY = 0x800;
inline constexpr int UI_GEOM_OPTION_OFFSET = 0x8000;
inline constexpr int UI_GEOM_OPTION_AUTO_BLOCK = 0x10000;

// Geometry kinds of the geometry dialog.
enum UI_GEOM_kind_t : int {
  UI_GEOM_KIND_PART = 0,
  UI_GEOM_KIND_CHECK = 2,
  UI_GEOM_KIND_BLANK = 3,
  UI_GEOM_KIND_CUT_AREA = 5,
  UI_GEOM_KIND_WALL = 7,
};

int UI_GEOM_edit_with_cust_options(RING_header_s* list, int kind, UI_GEOM_cavity_data_s* data,
                                   UI_GEOM_ctp_s* topology, int mode, const double* vector, int options);
int UI_GEOM_edit_without_app_data(RING_header_s* list, int kind);
int UI_GEOM_edit_wall_geom(RING_header_s* walls, RING_header_s* part, RING_header_s* cut_area, int mode,
                           UI_GEOM_cavity_data_s* data, UI_GEOM_ctp_s* topology, const double* vector, void* handle);
