// The placement entries of the tool dialog class (entries 120-132): a tool
// shown as wire frame or as a solid model at a display position, moved along
// a motion, and its solid model loaded, placed and removed. Used by the tool
// dialog class, whose instance carries the placement fields right after its
// UI_PARAM_s fields, and by the tool displays that place a tool through a
// throw-away dialog object.
#pragma once

#include <cstddef>

#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "tools/ui_cutter_table.hpp"

// Display modes (0 not shown, 1-4 wire frame, 5 and 6 solid; 6 also loads
// the tool's assembly part).
constexpr int UI_CUTTER_kSolidMode = 5;
constexpr int UI_CUTTER_kSolidAssemblyMode = 6;
inline bool UI_CUTTER_is_solid_mode(int mode) { return mode == 5 || mode == 6; }

// Operation types the placement reads.
constexpr int UI_CUTTER_kRotatedOperationType = 1900;  // placed by the display record's rotation
constexpr int UI_CUTTER_kFirstTurnOperationType = 310;
constexpr int UI_CUTTER_kLastTurnOperationType = 360;
constexpr int UI_CUTTER_kReversedTurnOperationType = 330;

// The most steps one motion is divided into: a huge motion in a zoomed-in
// view is drawn in larger steps instead of overflowing the count.
constexpr int UI_CUTTER_kMaxMotionSteps = 1 << 20;

// The solid-tool record of a dialog object (owned by it: allocated as
// persistent memory on the first solid display, freed with the object).
struct UI_CUTTER_solid_tool_s {
  tag_t component;       // the shown solid model's assembly component; 0 none
  tag_t occurrence;      // its part occurrence
  tag_t assembly_part;   // the part new components go into (0: the root part)
  tag_t old_root;        // the root part before entry 121 switched it
  unsigned char root_switched;
  unsigned char placed;      // the component was placed since it was loaded
  unsigned char spin;        // the session asks for spinning solid tools
  unsigned char prepared;    // an animation is prepared (entry 126)
  double mount_offset[3];    // from the tool's tip to its mount point
  double placed_at[16];      // the last placement (entry 123)
  double moved_to[16];       // the last transformation reached (entries 123, 125)
  double animation_start[16];  // the placement when the animation was prepared (entry 126)
};

// The placement fields of a UI_CUTTER_s; the instance holds them right after
// its UI_PARAM_s fields.
struct UI_CUTTER_placement_s {
  UI_CUTTER_solid_tool_s* solid;  // null until the first solid display
  int display_mode;
};

// The layout the placement entries rely on: a UI_CUTTER_s begins like this.
struct UI_CUTTER_placement_head_s {
  UI_PARAM_s param;
  UI_CUTTER_placement_s placement;
};

inline UI_CUTTER_placement_s* UI_CUTTER__ask_placement(UI_CSTD_s* dialog) {
  return &reinterpret_cast<UI_CUTTER_placement_head_s*>(dialog)->placement;
}

// The solid placement record handed to entry 122.
struct UI_CUTTER_solid_place_s {
  double transform[16];
  PARAM* operation;
  unsigned char milling;
  unsigned char has_display;
  int display_value;
  unsigned char assembly_mode;  // display mode 6
  tag_t assembly_part;          // mode 6 only
  unsigned char mirror;
  unsigned char mirrored_spindle;  // the operation's attribute 599 is 1
  unsigned char half_turn;
};

// Per-step callback of a motion: the motion event, the two pass-through
// values, the motion kind (1 linear; arcs 3 for sense 2, 2 for sense 1),
// the point, the tool axis, the arc's centre and axis (null for lines),
// whether the tool is drawn at this step, and the callback's data. Its
// results are ORed into entry 128's answer.
using UI_CUTTER_step_fn = unsigned char (*)(const PATH_event_s* event, int pass_value, unsigned char pass_flag,
                                            int motion_kind, const double point[3], const double axis[3],
                                            const double centre[3], const double arc_axis[3], bool drawn,
                                            void* data);

// The motion record of entry 128.
struct UI_CUTTER_motion_s {
  const CAM_tool_path* path;
  const PATH_event_s* event;
  int pass_value;
  unsigned char pass_flag;
  int speed;  // 1-10
  const double* start;
  const double* start_axis;
  const double* end;
  const double* end_axis;
  TLDSP_s* display;
  PARAM* operation;
  UI_CUTTER_step_fn callback;
  void* callback_data;
  int callback_enabled;  // the callback runs only when it is 1
  unsigned char display_flag;
};

// The tool classes' own entries (from 120 on).
struct UI_CUTTER_class_entries;
template <int N>
typename DescriptorEntry<N, UI_CUTTER_class_entries>::type UI_CUTTER_entry(const UI_CSTD_s* dialog) {
  return UI_CSTD_entry<N, UI_CUTTER_class_entries>(dialog);
}

UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 120, int (*)(UI_CSTD_s*, TLDSP_s* display, const CUTTER_display_param_t* record,
                                  PARAM* operation));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 121, int (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 122, int (*)(UI_CSTD_s*, const UI_CUTTER_solid_place_s* place));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 123, int (*)(UI_CSTD_s*, const double transform[16]));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 124, int (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 125, int (*)(UI_CSTD_s*, const double transform[16]));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 126, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 127, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 128, unsigned char (*)(UI_CSTD_s*, const UI_CUTTER_motion_s* motion,
                                            CUTTER_display_param_t* output, int* counter));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 129, int (*)(UI_CSTD_s*, int mode));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 130, int (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 131, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 132, int (*)(UI_CSTD_s*));

// Steps of a motion of `length` whose steps are `step_length` long: the
// length's count of whole steps, at least 1 and at most
// UI_CUTTER_kMaxMotionSteps; 1 when either length is not finite or the
// step length is not positive.
int UI_CUTTER__motion_steps(double length, double step_length);

// The object's solid-tool record freed (entry 2 runs it after entry 131).
void UI_CUTTER__free_solid_tool(UI_CSTD_s* dialog);
// The object's solid-tool record, made (empty, no component) when it has none.
UI_CUTTER_solid_tool_s* UI_CUTTER__ensure_solid_tool(UI_CSTD_s* dialog);
// Gives a copied object (entry 26) a solid-tool state of its own: none until
// its own first solid display (the source keeps the component it shows), so
// that each object frees only its own record.
void UI_CUTTER__detach_solid_tool(UI_CSTD_s* copy);
