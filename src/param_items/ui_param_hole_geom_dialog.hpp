// The Hole Geometry item of feature-based hole making (4158): it chooses an
// aspect of the holes (top, axis, depth) and opens that aspect's sub-dialog
// under an undo mark; and the hole items those sub-dialogs show that are
// more than one plain field: the hole axis vector (4167), Use Model Depth
// with its offsets (4166) and Use User Defined Tool Path (4202).
#pragma once

#include "framework/ui_cstd.hpp"

struct UI_PARAM_s;

// The item data of Hole Geometry, in the dialog's pool.
struct UI_PARAM_ci_hole_geometry_s {
  int first_index;  // of the item's first toolkit entry
  int label_index;  // the centre label
  int row_index;    // the button row
  int pressed;      // 0 Edit, 1 Select, 2 Display
  int aspect;       // 0 top, 1 axis, 2 depth
  UI_CSTD_s* dialog;
};

extern "C" {
// Hole Geometry (4158).
void* UI_PARAM__cre_hole_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_hole_geometry(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__act_hole_geometry(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// Runs the items in a new dialog of the calling dialog's class under a
// visible undo mark "PARAM Hole Geometry": anything but OK (-2) undoes every
// change made meanwhile. The representative features are unhighlighted
// afterwards. Answers the sub-dialog's answer (-3 Cancel, -4 Back); an error
// inside undoes to the mark and is raised again. `build` is not used.
int UI_PARAM_hole_geom_dialog(CAM_item_id_s* items, int count, UI_PARAM_s* dialog, UI_CSTD_trailer_fn build,
                              const char* title);

// Hole Axis (4167): the vector 5206 in three fields.
void* UI_PARAM__cre_hole_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_hole_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_hole_axis(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_hole_axis(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Use Model Depth (4166): the rule 5219 and the blind (852) and thru (851)
// offsets. Its model-to and model-from answer -2.
void* UI_PARAM__cre_use_model_depth(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_use_model_depth(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_use_model_depth(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_use_model_depth(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Use User Defined Tool Path (4202): logical 5228 through one value that
// every dialog showing the item shares. Its model-to and model-from answer -2.
void* UI_PARAM__cre_user_defined_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_user_defined_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_user_defined_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_user_defined_path(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
}
