// "Geometry - Offset" (4085): one field whose meaning follows the geometry
// type chosen in the dialog's geometry group (the part, blank, check or trim
// offset of the edited object), and "Geometry Parent" (4194): the rule that
// names the object's geometry parent.
#pragma once

#include <string>

#include "param_items/ui_param_item_ops.hpp"

struct UI_PARAM_s;

inline constexpr int UI_PARAM_kOffsetLabelSize = 133;
inline constexpr int UI_PARAM_kGeometryParentSize = 134;

// The item data of Geometry - Offset. Inactive offsets (the object does not
// define the offset or any geometry type it belongs to) are never read or
// written.
struct UI_PARAM_geometry_offset_s {
  double shown;
  double part;
  double blank;
  double check;
  double trim;
  double other;
  bool part_active;
  bool blank_active;
  bool check_active;
  bool trim_active;
  char label[UI_PARAM_kOffsetLabelSize];
  int field;
  UI_PARAM_s* dialog;
};

// The item data of Geometry Parent: the rule, at most 133 characters.
struct UI_PARAM_geometry_parent_s {
  std::string rule;
};

// The item functions of Geometry - Offset and Geometry Parent (activate: the
// generic one). Model-from writes an offset or the rule only when it differs
// from the object's.
void* UI_PARAM__cre_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_offset(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_PARAM__cre_geom_parent(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mto_geom_parent(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__mfr_geom_parent(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_PARAM__bld_geom_parent(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// The item operations of these items; null for another id.
const UI_PARAM_item_ops_s* UI_PARAM_find_geom_offset_item(int item_id);
