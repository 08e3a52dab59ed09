// The CAM core's records that machining filters pass along with events:
// machine control events (MCE_), the filters' own event data (MF_) and the
// display modes' records (MODS_). The debugging tool lists their sizes.
#pragma once

#include <cstdint>

#include "host/cam/mf_list.hpp"
#include "host/geom/part.hpp"

using logical = bool;
using RING_t = RING_header_s;
using RING_node_t = RING_node_s;
using CEVENT_t = CEVENT_s;
using MOTION_t = MOTION_s;
using CEVENT_type_t = int;

// A comment record of the core's path: its kind and up to 200 characters.
struct MDCMT {
  int kind;
  int length;
  char text[200];
};
// The cutter position of a motion: tool tip and axis.
struct CUTPOS_t {
  double position[3];
  double axis[3];
  double contact[3];
  double normal[3];
  double reference[3];
  double offset;
  double length;
  double radius;
  double corner;
  int side;
  int flags;
};

struct MCE_auxfun_t { int number; int text_length; char text[64]; };
struct MCE_clamp_t { int axis; int on; };
struct MCE_coolant_off_t { int kind; };
struct MCE_coolant_on_t { int kind; double pressure; };
struct MCE_cutcom_t { int side; int plane; int register_number; double offset; };
struct MCE_cut_wire_t { int on; };
struct MCE_cycle_t { int kind; double depth; double feed; double clearance; double dwell; double step; int retract; };
struct MCE_dwell_t { int unit; double time; };
struct MCE_fedrat_t { int unit; double feed; };
struct MCE_flush_t { int kind; double pressure; };
struct MCE_flush_tank_t { int on; };
struct MCE_goto_t { double point[3]; double axis[3]; };
struct MCE_lathe_thread_t { double lead; double depth; int starts; int kind; };
struct MCE_opmessage_t { int length; char text[132]; };
struct MCE_opt_skip_off_t { int level; };
struct MCE_opt_skip_on_t { int level; };
struct MCE_opt_stop_t { int kind; };
struct MCE_origin_t { double point[3]; };
struct MCE_power_t { int on; double value; };
struct MCE_pprint_t { int length; char text[132]; };
struct MCE_prefun_t { int number; int text_length; char text[64]; };
struct MCE_rotate_t { int axis; int direction; double angle; };
struct MCE_select_head_t { int head; };
struct MCE_seqno_t { int number; int increment; };
struct MCE_set_modes_t { int modes[8]; };
struct MCE_spindle_off_t { int kind; };
struct MCE_spindle_reverse_t { int kind; double speed; };
struct MCE_spindle_on_t { int direction; int unit; double speed; double maximum; };
struct MCE_stop_t { int kind; };
struct MCE_thread_wire_t { int on; };
struct MCE_tool_change_t { int number; int adjust; double length; char name[64]; };
struct MCE_tracking_point_change_t { int number; double offset[3]; };
struct MCE_tool_length_comp_t { int register_number; double length; };
struct MCE_tool_preselect_t { int number; };
struct MCE_user_defined_t { int kind; void* data; };
struct MCE_wire_angle_t { double angle; double axis[3]; };
struct MCE_wire_cutcom_t { int side; double offset; };
struct MCE_wire_guides_t { double upper; double lower; };

struct MF_counter_value_t { int counter; int value; };
struct MF_display_font_t { int font; int colour; };
struct MF_fillet_angle_t { double angle; };
struct MF_fillet_parameters_t { double radius; double angle; double tolerance; int kind; };
struct MF_gohome_t { double point[3]; int status; };
struct MF_MSYS_t { double origin[3]; double matrix[9]; };
struct MF_operation_name_t { tag_t operation; char name[132]; };
struct MF_slowdown_params_t { double length; double percent; int steps; int kind; };
struct MF_status_change_t { int what; int status; };
struct MF_unpropagable_event_data_t { int kind; void* data; };
struct MF_tldata_t { double diameter; double length; double corner; int number; };

// The parameters the core's filters carry under their data keys (fillet
// 29 and slowdown 30 carry the records above), as their debug listers
// list them.
struct MF_arc_fit_params_t { double tolerance; double min_radius; double max_radius; };            // 35
struct MF_line_fit_params_t { double tolerance; double max_length; };                               // 34
struct MF_nurbs_fit_params_t { double tolerance; int degree; int max_points; };                     // 111
struct MF_cfc_params_t { double min_radius; double min_percent; double max_percent; };              // 28
struct MF_convert_arc_params_t { double tolerance; double max_angle; };                             // 32
struct MF_llp_params_t { double point[3]; double normal[3]; int action; };                          // 31
struct MF_wall_cutcom_params_t { int side; int register_number; double offset; };                   // 49
struct MF_buffer_events_params_t { int capacity; int count; };                                      // 63
struct MF_pre_post_params_t { int pre_path; int post_path; };                                       // 64
struct MF_path_events_params_t { tag_t operation; int events_written; };                            // 94

struct MODS_highlight { int on; int colour; };
struct MODS_message { int length; char text[132]; };

// The data of an event as the core keeps it: one of the records above.
union CEVENT_data_t {
  MOTION_t motion;
  MCE_goto_t go_to;
  MCE_tool_change_t tool_change;
  MCE_cycle_t cycle;
  MDCMT comment;
};
