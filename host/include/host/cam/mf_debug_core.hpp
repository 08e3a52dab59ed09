// The CAM core's side of MF debugging: its debug options (the switches of
// the developer's "MF Options" dialog), NURBS debugging, the views its
// processors leave to the debug display, the event dump of a debug listing,
// the parameter listers of its filters, and the geometry and display
// helpers the debugging tool uses on motions.
#pragma once

struct CEVENT_s;
struct MOTION_s;
struct RING_node_s;

// The core's MF debug options record: fourteen switches, in this order.
struct MF_debug_options_t {
  int debug_dialog;                // 0: "Debug Dialog" (MF_debug runs the menu)
  int auto_check;                  // 1: "Auto Check" (MF_debug adds a debug tool)
  int exclude_buffer_events;       // leave out lists holding MF__buffer_events
  int exclude_buffer;              // ... MF__buffer
  int exclude_write_event_to_path; // ... MF__write_event_to_path
  int no_line_fitting;
  int no_arc_fitting;
  int no_filleting;
  int no_smooth_stepover;
  int ignore_embedding;
  int no_spline_fitting;
  int no_g1_smoother;
  int no_feature_corner;
  int no_motion_offset;
};
constexpr int MF_kDebugOptionCount = 14;
MF_debug_options_t* MF_ask_debug_options();
// Whether debug option `option` (0 "Debug Dialog", 1 "Auto Check") is on;
// false for any other option.
bool MF__debug_option_is_active(int option);

// NURBS debugging: curve creation and the deviation check.
bool MF__ask_debug_nurbs_creation();
void MF__set_debug_nurbs_creation(bool on);
bool MF__ask_debug_nurbs_deviation();
void MF__set_debug_nurbs_deviation(bool on);

// The view reservation array, indexed by view number (0 to 9): entries set
// to 1 are views the processors leave to the debug display. Each call
// clears the array and answers it.
constexpr int MF_kReservedViews = 10;
int* MF_debug__init_view_reservation();
namespace host::cam {
// The array as it stands (read back by tests).
const int* mf_view_reservation();
}  // namespace host::cam

// Lists an event into the open listing window in a format: 0 minimal (its
// number and type), 1 partial (and a motion's type, shape, end point and
// feed rate), 2 full (and every other field of the motion).
void MF_debug__dump_event_data(const CEVENT_s* event, int event_number, int format);

// The parameter listers of the core's filters: each writes the parameters
// of the record the node carries under its filter's key (host/cam/mf_records.hpp)
// into the open listing window, one line a parameter after twelve blanks, as
// "<name>: <value>" (a point as "( x, y, z )"); a node without that record
// lists nothing.
void MF__debug_mf_fillet_data(RING_node_s* node);
void MF__debug_mf_arc_fit_data(RING_node_s* node);
void MF__debug_mf_line_fit_data(RING_node_s* node);
void MF__debug_mf_nurbs_fit_data(RING_node_s* node);
void MF__debug_mf_slowdown_data(RING_node_s* node);
void MF__debug_mf_cfc_data(RING_node_s* node);
void MF__debug_mf_convert_arc_data(RING_node_s* node);
void MF__debug_mf_llp_data(RING_node_s* node);
void MF__debug_mf_wall_cutcom_data(RING_node_s* node);
void MF__debug_mf_buffer_events_data(RING_node_s* node);
void MF__debug_mf_pre_post_data(RING_node_s* node);
void MF__debug_mf_path_events_data(RING_node_s* node);

// Whether the core's NURBS curve of that identifier was interpolated out
// of its fitting tolerance.
bool PATH_nurbs_is_interpolated(int nurbs_id);
namespace host::cam {
// Host side: marks a NURBS identifier interpolated (or not).
void set_nurbs_interpolated(int nurbs_id, bool interpolated);
}  // namespace host::cam

// The angular size (radians, 0 up to 2 pi) of an arc motion that starts at
// `start`: about the motion's arc axis, counter-clockwise for shape 2 and
// clockwise for shape 1. Answers 0, or 1 when it cannot be found (not an
// arc, a zero axis, or an end point on the centre).
int MF__angular_size_of_arc_motion(const double start[3], const MOTION_s* motion, double* angle);
// Which way the arc from `start` to `end` about `centre` turns: 1 about
// `axis`, -1 about its reverse (the shorter way round; a half circle turns
// about `axis`), 0 when it cannot be told (a zero axis, or an end on the
// centre).
int MF__arc_direction(const double start[3], const double centre[3], const double end[3], const double axis[3]);
// The unit vector from `from` towards `to`; false when they coincide
// (within the length tolerance).
bool MF__unit_direction_vector(const double from[3], const double to[3], double unit[3]);
// The unit vector of a x b; false when it has no length (within the length tolerance).
bool MF__unit_cross_product(const double a[3], const double b[3], double unit[3]);
// The angle from unit vector u0 to u1 counter-clockwise about `axis`
// (radians, 0 up to 2 pi).
double MF__angle_between_unit_vectors(const double u0[3], const double u1[3], const double axis[3]);

// Draws a NURBS motion into a view (as chords from its start to its end).
void MF_display_nurbs_segment(const MOTION_s* motion, int view, int color, int font, int flag);
// A text of `length` characters at a point of a view, in characters of
// `size` and a colour (the other arguments are the legacy call's own).
void gt533(int view, const char* text, int length, int justification, const double point[3], int font, double size,
           int color);
// The host's named colours (beyond the palette's indices), each with its
// own red, green and blue.
enum COLOR_color_name_e : int {
  COLOR_NAME_MAGENTA = 218,  // 255, 0, 255
  COLOR_NAME_RED = 223,      // 255, 0, 0
  COLOR_NAME_CYAN = 233,     // 0, 255, 255
  COLOR_NAME_GREEN = 243,    // 0, 255, 0
  COLOR_NAME_BLUE = 253,     // 0, 0, 255
  COLOR_NAME_ORANGE = 263,   // 255, 153, 0
  COLOR_NAME_YELLOW = 273,   // 255, 255, 0
};
// The colour of the displayed part's palette closest to a colour: the
// index itself within the palette (1 to 216); for a named colour the
// palette index nearest its red, green and blue; else the nearest end.
int COLOR_ask_closest_color_in_displayed_part(int color);
