// The cut-level display object (descriptor class 112): a working copy of a
// CAM core cut-level object that draws its ranges and cut levels as
// temporary markers along the tool axis and runs the Cut Levels dialog.
// Other libraries create and drive it; its table is the core class's table
// with entry 1 (list) replaced and three entries added (115 the dialog, 116
// draw one range, 117 draw all ranges).
#pragma once

#include <cstddef>

#include "host/cam/cut_levels.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/object.hpp"

struct MT_item_s;

constexpr int UI_CLV_kClassNumber = 112;
constexpr std::size_t UI_CLV_kEntries = CLV_kEntries + 3;
using UI_CLV_descriptor_s = DescriptorTable<UI_CLV_kEntries>;

// The temporary-display label the levels are drawn under.
constexpr int UI_CLV_kDisplayLabel = 23;
constexpr int UI_CLV_kRangeLabelSize = 40;

// State of the Cut Levels dialog kept in the object.
struct UI_CLV_dialog_state_s {
  // Toolkit index of each item; -1 when not built.
  int selection, range_type, global_depth, levels, top_off, range_label, upward, downward, mode, remove, measured,
      range_depth, local_depth, scale, information, display;
  int range_choice;   // Range Type radio: 0 Auto Generate, 1 User Defined, 2 Single
  int levels_choice;  // Cut Levels option: index into the offered list
  int constant_index, optimized_index, bottom_only_index;  // -1 when not offered
  int top_off_value;
  int mode_value;      // 0 Insert range, 1 Edit current range
  int measured_value;  // 0 Top Level, 1 Range Top, 2 Range Bottom, 3 WCS Origin
  char range_label_text[UI_CLV_kRangeLabelSize + 1];
  int range_number, range_levels, range_last_level;
  double global_depth_value, local_depth_value, range_depth_value, scale_min, scale_max;
  MT_item_s* items;  // the toolkit items while the dialog runs
  void* toolkit;     // the running dialog
  void* selection_context;  // the selection context of the graphics window while the dialog runs
};

struct UI_CLV_s {
  CLV_s core;  // the complete core object comes first
  UI_CLV_dialog_state_s dialog;
  CLV_s* source;  // the caller's object this copy was made from
  ZQS::Math::Point3 display_origin;
  DSS_TEMP_view_spec_s view;
  RING_node_s* current;  // the range the dialog works on; null in a fresh object
  bool one_range_only;
  bool allow_optimized_levels;
  CMEM_pool_s* pool;
};

// The class's own entries.
using UI_CLV_dialog_fn = int (*)(UI_CLV_s*, const char* title);                   // 115
using UI_CLV_display_one_range_fn = void (*)(UI_CLV_s*, RING_node_s*, int* colours);  // 116
using UI_CLV_display_levels_fn = void (*)(UI_CLV_s*, int colour, int current_colour);  // 117

extern "C" {
void UI_CLV_init_class();
UI_CLV_descriptor_s* UI_CLV_ask_descriptor();
// A working copy of the cut-level object in the pool; null without an
// object or pool, or when the pool has no memory for it.
UI_CLV_s* UI_CLV_create(void* cut_levels, CMEM_pool_s* pool);
// Draws all ranges of a cut-level object in one colour, along the axis
// through `origin` when one is given; nothing when the object is null or
// cannot be displayed. The drawing stays under the display label.
void UI_CLV_display_all_levels(void* cut_levels, CMEM_pool_s* pool, int colour, ZQS::Math::Point3* origin);
// Draws one range dashed, without its own bottom level; nothing for a null range.
void UI_CLV_display_range(void* clv, RING_node_s* range, int* colours);
// The point the level markers' axis passes through, from the boxes of the
// geometry; the origin is left as it is for a null or empty ring.
void UI_CLV_calc_display_origin(RING_header_s* geometry, ZQS::Math::Vector3* axis, ZQS::Math::Point3* origin);
void UI_CLV_set_one_range_only(UI_CLV_s* clv, bool on);
void UI_CLV_set_allow_optimized_levels(UI_CLV_s* clv, bool on);
}

// Calls through the object's table.
inline int UI_CLV_run_dialog(UI_CLV_s* clv, const char* title) {
  return reinterpret_cast<UI_CLV_dialog_fn>(clv->core.descriptor[115].operation)(clv, title);
}
inline void UI_CLV_display_one_range(UI_CLV_s* clv, RING_node_s* range, int* colours) {
  reinterpret_cast<UI_CLV_display_one_range_fn>(clv->core.descriptor[116].operation)(clv, range, colours);
}
inline void UI_CLV_display_levels(UI_CLV_s* clv, int colour, int current_colour) {
  reinterpret_cast<UI_CLV_display_levels_fn>(clv->core.descriptor[117].operation)(clv, colour, current_colour);
}
