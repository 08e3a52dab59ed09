// What the CAM core offers for placing a tool in the graphics window: the
// tool display record, the wire-frame display object of a tool (TLDSP_s),
// the tool's facts that a placement reads (tool data side, spindle system,
// tool transformation in an operation, tracking-point delta, X and Y
// offsets), the tool's solid model and assembly part, the 3x3 and 4x4
// matrix helpers of turning placements, and the CAM error state.
//
// 3x3 matrices are 9 doubles, rows x, y, z. 4x4 transformations are laid
// out as in host/geom/assembly.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/recent_records.hpp"

// ---- the tool display record ------------------------------------------------

struct CUTTER_display_param_t {
  double position[3];
  double axis[3];
  unsigned char flip;   // the tool is shown turned upside down
  double rotation[9];   // rows x, y, z; read for operations of type 1900
  int color;            // colour index of the tool (0 the display's default)
  int display_ints[2];  // the two display integers of the wire-frame settings
  int insert_display;   // how a turning insert is shown (0 none, 1 insert, 3 the other side)
};
// Position 0, axis (0, 0, 1), no flip, identity rotation.
void CUTTER_init_display_param(CUTTER_display_param_t* record);

// ---- the wire-frame display object ------------------------------------------

// The turning orientation record of a display object: orientation code,
// flip code and the orientation's 3x3 matrix.
struct TLDSP_turn_orient_s {
  int orientation = 0;
  int flip = 0;
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
struct TOOL_s;
struct TLDSP_display_data_s {
  bool milling = true;
  int display_code = 0;  // the display's own code (2: shown from the other side)
  TLDSP_turn_orient_s turn;
  int solid_value = 0;   // handed on to the solid placement
  TOOL_s* outline = nullptr;   // the tool's outline record (null until one is built)
  bool shows_section = true;   // the display can draw the tool's section (mode 2)
};
struct TLDSP_s {
  PARAM* tool = nullptr;
  double position[3] = {0, 0, 0};
  double axis[3] = {0, 0, 1};
  TLDSP_display_data_s data;
  long long displays = 0;  // how often the tool was drawn
  // Where, while recording is on: the newest places (see recent_records.hpp).
  host::RecentRecords<host::geom::Vec3> drawn_at;
  // The temporary display of its last drawing (0: none on the screen): the
  // next drawing replaces it, as the tool moves on a real screen.
  std::uint64_t drawn_shape = 0;
  bool record = true;
  int mode = 1;    // 0 not shown, 1 outline, 2 section, 3 and 4 the other wire frames
  int color = 0;   // colour index of the outline (0 the display's default)
  bool has_holder = false;
  bool shown = false;  // drawn and not taken away since
  int tool_ints[15] = {};
  double tool_reals[15] = {};
};
// Host side: a display object of the tool (delete it with TLDSP_delete).
TLDSP_s* TLDSP_create(PARAM* tool);
void TLDSP_delete(TLDSP_s* display);
void TLDSP_set_position(TLDSP_s* display, const double position[3]);
void TLDSP_set_axis(TLDSP_s* display, const double axis[3]);
// Draws the tool at the display object's position along its axis.
void TLDSP_display(TLDSP_s* display);
const TLDSP_display_data_s* TLDSP_ask_display_data(const TLDSP_s* display);

// ---- facts of a tool ----------------------------------------------------------

struct CUTTER_tool_data_s {
  int side = 0;  // the side of a turning tool's cutting edge
};
void CUTTER_ask_tool_data(const PARAM* tool, CUTTER_tool_data_s* data);
// The spindle coordinate system of an operation or tool (identity when none was given).
void TURN_ask_spindleCS_matrix(const PARAM* object, double matrix[9]);
// Its origin, absolute (0, 0, 0 when none was given, and for null).
void TURN_ask_spindleCS_origin(const PARAM* object, double origin[3]);
// The tool's transformation in the operation (identity when none was given).
void CUTTER_ask_tool_transformation(const PARAM* tool, const PARAM* operation, double matrix[9]);
// The delta of the tool's current tracking point in the operation (0 when none was given).
void CUTTER__turn_compute_current_tracking_points_delta(const PARAM* tool, const PARAM* operation,
                                                       double delta[3]);
// A turning tool's tracking evaluated for an operation: the operation and
// the delta of the tool's current tracking point there.
struct CUTTER_turn_tracking_s {
  const PARAM* operation;
  double delta[3];
};
CUTTER_turn_tracking_s CUTTER_turn_eval_toolTracking(const PARAM* tool, const PARAM* operation);
// Hands an evaluated tracking to the tool (recorded in its facts).
void CUTTER_turn_set_toolTracking(PARAM* tool, const CUTTER_turn_tracking_s& tracking);
// Whether the tool has X and Y offsets in use, and their values.
bool CUTTER_ask_xy_offsets(const PARAM* tool, double* x, double* y);
// Whether the solid placement corrects the offsets by the placement's rotation.
bool CUTTER_ask_offsets_follow_rotation(const PARAM* tool);
// The tool's assembly part, loaded on first call; 0 when the tool has none.
tag_t CUTTER_Assm_PartLoad(PARAM* tool);
// The component of the tool's solid model in the part (0 for none).
tag_t CUTTER_solid_ask_model_instance(const PARAM* tool);
void CUTTER_solid_set_model_instance(PARAM* tool, tag_t component);

// The tool's part loader: loads (or creates) the tool's own part and answers
// its tag; 0 when the tool has no solid model. The three flags say who asks
// (a display object), whether the assembly part is wanted and the display
// object's option; they are recorded.
tag_t CUTTER_load_tool_part(PARAM* tool, bool from_display_object, bool assembly, int display_option);
// A solid tool's (type 11) model instance: the same as CUTTER_solid_ask_model_instance.
tag_t CUTTER_solid_get_model_instance(const PARAM* tool);
// The solid tool's model transformation (4x4): its rotation and, in the
// fourth column, the translation from the model's origin to its tip.
void CUTTER_solid_get_transform(const PARAM* tool, double transform[16]);
// Puts the solid tool's model back at the origin (counted).
void CUTTER_solid_init_position(PARAM* tool);
// The mount rotation and tip point of a tool's assembly part; the other
// two results (a mount point and a tool axis) are written when asked for.
// Answers false (and the identity and origin) for a part that is no tool's.
bool CUTTER_Assm_AskToolMountAndTipInfoFromPart(tag_t part, int tool_type, double mount_point[3],
                                                double tool_axis[3], double mount_rotation[9],
                                                double tip_point[3]);
// The rotation of the pocket the tool sits in (3x3; identity without one).
void CUTTER_ask_pocket_transform(const PARAM* tool, double rotation[9]);
// A pocket's mounting transformation of the tool (4x4); false when the
// pocket cannot say (the transformation is then left alone).
bool NCMCT_pocket_ask_tool_mount_transform(const PARAM* pocket, const PARAM* tool, double transform[16]);
// The tool's preparation of a display animation (counted); `first` is not
// read, `scratch` receives 0.
void CUTTER_prepare_display_animation(PARAM* tool, void* first, int* scratch);

namespace host::cam {
// Host side: what the queries above answer for one tool.
struct ToolPlacementFacts {
  int side = 0;
  bool has_spindle = false;
  double spindle[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double transformation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double tracking_delta[3] = {0, 0, 0};
  // The tracking last handed to the tool, and how many were.
  const PARAM* tracking_evaluated_for = nullptr;
  int tracking_handed = 0;
  bool offsets_in_use = false;
  double x_offset = 0.0;
  double y_offset = 0.0;
  bool offsets_follow_rotation = false;
  bool has_assembly_part = false;
  tag_t assembly_part = NULL_TAG;  // made by the first CUTTER_Assm_PartLoad
  int assembly_loads = 0;
  bool has_solid_model = true;
  tag_t model_instance = NULL_TAG;
  double spindle_origin[3] = {0, 0, 0};
  // The tool's own part (made by the first CUTTER_load_tool_part).
  tag_t tool_part = NULL_TAG;
  int part_loads = 0;
  unsigned char last_load_flags[3] = {0, 0, 0};
  // Of the tool's assembly part: its mount rotation and tip point.
  double mount_rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double tip_point[3] = {0, 0, 0};
  // A solid tool's model transformation and its resets to the origin.
  double solid_transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int solid_init_positions = 0;
  // The rotation of the tool's pocket.
  double pocket_rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Of a pocket object: the mounting transformation it gives, or a failing query.
  double pocket_mount[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool pocket_query_fails = false;
  int animation_preparations = 0;
};
// The facts of the object (tool, or operation for its spindle system), made on first use.
ToolPlacementFacts& tool_placement_facts(const PARAM* object);
// Host side: the drawings of tools by display objects (TLDSP_display), in
// order: the newest ones (at least 65,536; see recent_records.hpp), and how
// many were made in the context.
struct ToolDrawing {
  const PARAM* tool;
  host::geom::Vec3 position;
  host::geom::Vec3 axis;
};
const std::vector<ToolDrawing>& tool_drawings();
std::size_t tool_drawing_count();
}  // namespace host::cam

// ---- matrices -------------------------------------------------------------------

// out = a x b (out may be a or b).
void MTX3_multiply(const double a[9], const double b[9], double out[9]);
// out = a x transpose(b) (out may be a or b).
void MTX3_multiply_t(const double a[9], const double b[9], double out[9]);
// The 4x4 of a placement: z row the axis (made unit; the rotation's z row
// when the axis is null), x row the rotation's x row made perpendicular to
// it (another perpendicular when they are parallel), y = z x x; the origin
// the position.
void TURN_build_transform(const double rotation[9], const double position[3], const double axis[3],
                          double transform[16]);
// Makes the rotation of a 4x4 transformation orthonormal again (Gram-Schmidt
// on the rows x, then y; z = x cross y) and its last row 0 0 0 1; false,
// and the transformation left alone, when a value is not finite or the rows
// x and y are null or parallel.
bool MTX4_fixup(double transform[16]);

// ---- the CAM error state ------------------------------------------------------

// The core's error state: the last code set, with the source file and line that set it.
void CAM_set_error_state(int code, const char* file, int line);
int CAM_ask_error_state();
// The pending CAM error code (that state; 0 none).
int CERR_ask_error();
// The platform error state with a text: the code and the text ("" clears it).
void CERR__set_error_code(int code, const char* file, int line, const char* text);
namespace host::cam {
int error_state_sets();
// The text CERR__set_error_code recorded last ("" when cleared).
const std::string& error_state_text();
}  // namespace host::cam

// ---- what the tool displays of the interface library use ---------------------

// The legacy tool record: the tool's type, up to 15 reals (0 the diameter,
// 2 the length) and its holder's name ("" none). Outline records made by the
// outline builders below also hold the outline: points in the tool's own
// plane (x the distance from the axis, y the height above the tip), from the
// tip up; it is drawn mirrored about the axis.
constexpr int TOOL_kMaxOutlinePoints = 24;
struct TOOL_s {
  int type = 0;
  double reals[15] = {};
  char holder[32] = {};
  int outline_count = 0;
  double outline[TOOL_kMaxOutlinePoints][2] = {};
};
using TOOL_display_data_t = TLDSP_display_data_s;
constexpr double TOOL_kUnset = -939.0;  // the value of a tool-data slot the tool does not give

// The tool data of a wire-frame display: ints 0 and 1 the type and subtype,
// reals 0 the diameter, 1 the lower radius, 2 the length, 3 the taper angle,
// 4 the flute length; every other slot TOOL_kUnset.
void CUTTER_ask_tool_data(const PARAM* tool, int ints[15], double reals[15]);
// What TLDSP_create takes besides the tool data.
struct TLDSP_settings_s {
  int color = 0;
  int first = 1;   // the two display integers
  int second = 0;
  bool has_holder = false;
  double csys[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // rows x, y, z, then the origin
};
// A wire-frame display made from tool data (milling 1, turning 0), placed at
// the position along the axis; the pool is the caller's (the object itself
// is freed with TLDSP_delete).
TLDSP_s* TLDSP_create(const int ints[15], const double reals[15], int milling, const double csys[12],
                      const double position[3], const double axis[3], const TLDSP_settings_s& settings,
                      CMEM_pool_s* pool);
void TLDSP_set_mode(TLDSP_s* display, int mode);
void TLDSP_set_color(TLDSP_s* display, int color);
// A display in mode 0 takes the tool away; otherwise it draws the outline
// (when it has one) into the temporary display, mirrored about the axis.

// Whether the tool has a holder (a holder diameter above 0).
bool CUTTER_has_holder(const PARAM* tool);
// The outline of a milling tool in the pool: its profile without the holder;
// null for an object without a milling profile.
TOOL_s* CUTTER_create_mill_tool_shape(const PARAM* tool, CMEM_pool_s* pool);
// The outline of a turning insert in the pool: a rhombus of the tool's insert
// length (ten nose radii when it has none) with its nose at the tip; setting
// -1 draws a drill's point instead. Null for null.
TOOL_s* CUTTER_create_turn_shape(const PARAM* tool, CMEM_pool_s* pool, int setting, int flag, int value);
// The value the tool reports for its turning shape (handed to the outline builder).
int CUTTER_ask_turn_shape_value(const PARAM* tool);
// Whether the turning tool's current tracking point lies on the left of its insert.
bool CUTTER_turn_is_left_tracking_point(const PARAM* tool);
// Whether the part the tool's solid model lives in is the work part.
bool CUTTER_is_work_part_the_tool_part(const PARAM* tool);
// Deletes a tool the caller owns (one made by the object factory outside any set-up).
void CUTTER_delete_tool(PARAM* tool);
// The tool's clean-up of what its displays left (counted by the host).
void CUTTER_cleanup_display(PARAM* tool);
// A probe tracking point (a ZQS::Cam::ProbeTrackpoint): true and its probe
// diameter; false for any other tracking point.
bool CUTTER_ask_probe_trackpoint_diameter(tag_t point, double* diameter);
// The colour the display gives a newly shown object, and the customer
// default's colour of shown turning inserts.
int DISPLAY_ask_system_color();
int CP_ask_visualize_turning_insert_display_();
// matrix = the rotation about `axis` (made unit) by `angle` radians, rows x, y, z
// (a point p turns into matrix x p). The identity for a null axis.
void MTX3_rot_about_axis(const double axis[3], double angle, double matrix[9]);

namespace host::cam {
// Host side: the facts the queries above answer beyond ToolPlacementFacts.
struct ToolDisplayFacts {
  bool left_tracking_point = true;
  bool tool_part_is_work_part = false;
  int turn_shape_value = 0;
  int cleanups = 0;
  int validation = 0;  // a result CUTTER_validate answers instead of its own checks (0 none)
  // The side of single tracking points (tag: on the left): while one of them
  // is the tool's current tracking point, CUTTER_turn_is_left_tracking_point
  // answers its side instead of left_tracking_point.
  std::map<tag_t, bool> point_left;
};
ToolDisplayFacts& tool_display_facts(const PARAM* tool);
void set_probe_trackpoint(tag_t point, double diameter);
void set_display_system_color(int color);
void set_turning_insert_display_color(int color);
}  // namespace host::cam
