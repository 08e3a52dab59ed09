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

// The solid-tool state of a dialog object (owned by it: allocated as
// persistent memory by entry 132 or entry 121, freed with the object).
// Matrices are row-major; 3x3 rotations act on column vectors.
struct UI_CUTTER_solid_state_s {
  double start_position[3];     // tool position when the current animation began
  double start_axis[3];         // tool axis then; (0, 0, 1) at creation
  double tip_offset[3];         // applied after the model orientation: the tip lands on the request's origin
  double model_orientation[9];  // rotation applied to the tool part before the tip offset
  double last_position[3];      // of the last placement or animation step
  double last_axis[3];
  tag_t instance;               // the tool part's component instance in the work part; 0 none
  tag_t tool_part;              // the loaded tool part
  tag_t occurrence;             // the instance's part occurrence (displayed, blanked, transformed)
  unsigned char update;         // set by entry 122 before it places: the placement ends with the part update
  unsigned char animating;      // between entries 126 and 127
  unsigned char root_part_changed;  // set by entry 121
  tag_t saved_root_part;        // the root part entry 121 replaced (entry 131 restores it)
  unsigned char axis_driven;    // 1: placed from a position and an axis; 0: in the turning spindle frame
  unsigned char spin;           // ZQII_ENABLE_CUTTER_SPIN is exactly "1"
  int spin_direction;           // the tool's attribute 1042 (1 clockwise, 2 counter-clockwise)
  PARAM* operation;             // of the first request, or null
  double animation_transform[16];  // the display transformation last set on the occurrence
  unsigned char animation_transform_valid;
  unsigned char pocket_mounted;  // oriented through the machine-tool pocket that holds the tool
  unsigned char assembly_mode;   // the tool part was last loaded for a mode-6 request with an assembly part
  double placed_rotation[9];     // the request rotation of the last real placement (entry 127 ends from it)
};

// The placement fields of a UI_CUTTER_s; the instance holds them right after
// its UI_PARAM_s fields.
struct UI_CUTTER_placement_s {
  UI_CUTTER_solid_state_s* solid;  // null until the first solid display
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

// A request to show the solid tool (entry 122): entry 120 fills it from the
// tool display, the turning point picker one of its own.
struct UI_CUTTER_solid_request_s {
  double transformation[16];  // elements 2, 6, 10 the tool axis; 3, 7, 11 the position
  unsigned char axis_driven;  // see the state; the loader may set it
  unsigned char from_display_object;  // a tool display object made the request
  unsigned char component_existed;    // the loader's scratch flag (1: the component was there before)
  unsigned char assembly;             // display mode 6
  unsigned char display_option;       // the display object's option byte (0 without one)
  PARAM* operation;                   // the operation the tool is shown in, or null
  // Three orientation flags entry 120 alone uses.
  unsigned char mirror;
  unsigned char mirrored_spindle;  // the operation's attribute 599 is 1
  unsigned char half_turn;
  tag_t assembly_part;  // mode 6: the tool's assembly part; 0 none
  int move_kind;        // 0 absolute placement; 3 picking (the position is a displacement, the offset is taken off)
  double offset[3];     // the current tracking-point offset of a turning tool (move kind 3)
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
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 122, int (*)(UI_CSTD_s*, UI_CUTTER_solid_request_s* request));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 123, void (*)(UI_CSTD_s*, const UI_CUTTER_solid_request_s* request,
                                                   int move_kind, const double offset[3], int force));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 124, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 125, void (*)(UI_CSTD_s*, const UI_CUTTER_solid_request_s* request,
                                                   int move_kind));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 126, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 127, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 128, unsigned char (*)(UI_CSTD_s*, const UI_CUTTER_motion_s* motion,
                                            CUTTER_display_param_t* output, int* counter));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 129, int (*)(UI_CSTD_s*, int mode));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 130, int (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 131, void (*)(UI_CSTD_s*));
UI_CSTD_DEFINE_FAMILY_ENTRY(UI_CUTTER_class_entries, 132, int (*)(UI_CSTD_s*, UI_CUTTER_solid_request_s* request));

// Steps of a motion of `length` whose steps are `step_length` long: the
// length's count of whole steps, at least 1 and at most
// UI_CUTTER_kMaxMotionSteps; 1 when either length is not finite or the
// step length is not positive.
int UI_CUTTER__motion_steps(double length, double step_length);

// The object's solid-tool record freed (entry 2 runs it after entry 131).
void UI_CUTTER__free_solid_tool(UI_CSTD_s* dialog);
// Gives a copied object (entry 26) a solid-tool state of its own: none until
// its own first solid display (the source keeps the component it shows), so
// that each object frees only its own record.
void UI_CUTTER__detach_solid_tool(UI_CSTD_s* copy);

// Whether the instance belongs to the machine-tool model of the current
// setup: its initial kinematic model has a machine root component that
// contains it. False without a model or a root component.
bool UI_CUTTER_is_machine_component(tag_t instance);

// Whether solid tools spin while a path is animated: ZQII_ENABLE_CUTTER_SPIN
// is exactly "1". Read once (through the host's environment cache) and kept.
bool UI_CUTTER__spin_enabled();

// The rotation (3x3, row-major) that takes the unit vector `from` to the unit
// vector `to`: the identity for an angle of at most 1e-10; about from x to,
// or for opposite vectors about (-to.y, to.x, 0), or (1, 1, 0) when both of
// those components are at most 1e-10.
void UI_CUTTER__rotation_between(const double from[3], const double to[3], double rotation[9]);

// The component transformation of a placement: apply the state's model
// orientation, then the translation by its tip offset (less `offset` for
// move kind 3), then the request (its translation zeroed for move kind 3,
// its rotation the identity when `identity_rotation`).
void UI_CUTTER__solid_component_transform(const UI_CUTTER_solid_state_s* state, const double request[16],
                                          int move_kind, const double offset[3], bool identity_rotation,
                                          double out[16]);

// The shared spin step counter (-4 to 4; 72 degrees a step) and its reset.
double UI_CUTTER__spin_counter();
void UI_CUTTER__reset_spin_counter();
