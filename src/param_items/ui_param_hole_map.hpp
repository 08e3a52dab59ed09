// Feature-based hole making: the representative features of an object's
// feature geometry (the features that stand for its hole set), the map
// index of a hole aspect, and showing what the features are mapped to.
#pragma once

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/selection_menus.hpp"

namespace ZQS {
class FBM_geom_data;
}
struct UI_PARAM_s;

// The mapping items Map Hole Top (4151), Map Hole Axis (4150) and Map Hole
// Depth (4152) walk the features of the object's feature geometry one at a
// time (the current one highlighted), show what the current feature is
// mapped to and map a point or direction picked on it. Every change is
// written to the feature geometry at once.
struct UI_PARAM_ci_fbm_map_data_s {
  // Toolkit indexes (-1 until built); the axis item alone has Reverse.
  int menu_index;
  int reverse_index;
  int remove_index;
  int left_index;
  int right_index;
  int next_index;
  int reverse_value;
  int remove_value;
  UI_CSTD_s* dialog;
  MT_dialog_s* handle;  // remembered when the dialog is shown
  UI_SEL_menu_frame_s frame;
  tag_t current;  // the object mapped to the current feature for the kind; 0 none
  int kind;       // 0 top, 1 axis, 2 depth
  ZQS::FBM_geom_data* geometry;
  unsigned int* features;
  int feature_count;
  unsigned int feature;
  int feature_index;
};

// The map index of a hole aspect: 0 top, 1 axis, 2 depth; any other aspect
// maps to PARAM_MAP_INDEX_NONE.
enum PARAM_map_index_e : int {
  PARAM_MAP_INDEX_TOP = 0,
  PARAM_MAP_INDEX_AXIS = 1,
  PARAM_MAP_INDEX_DEPTH = 2,
  PARAM_MAP_INDEX_NONE = 7,
};

extern "C" {
// The number of representative features of the object's feature geometry
// (0 without one); when `tags` is given and the count is positive, a new
// array of their tags (std::malloc) that the caller frees (std::free),
// else *tags is null.
void UI_PARAM_ask_representative_features(ZQS::PARAM* object, int* count, unsigned int** tags);
PARAM_map_index_e UI_PARAM_ask_param_map_index(int aspect);
// Shows, temporarily, the object each representative feature is mapped to
// for the index (features with none are skipped).
void UI_PARAM_display_map_objects(ZQS::PARAM* object, PARAM_map_index_e index);
// Highlights (on) or unhighlights every representative feature of the
// dialog's object.
void UI_PARAM_highlight_rep_features(UI_PARAM_s* dialog, bool on);

void* UI_PARAM__cre_fbm_smart_point_top(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
void* UI_PARAM__cre_fbm_smart_point_depth(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
void* UI_PARAM__cre_fbm_smart_vector(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_fbm_smart_point(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_PARAM__bld_fbm_smart_vector(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
}
