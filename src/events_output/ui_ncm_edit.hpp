// The non-cutting moves editor's state and what carries one (case, move
// row) pair between the CAM core and it: reading and writing with their
// checks, the information listing, and the Collision Check and Tool Control
// dialogs of a move.
//
// The editor keeps no copy of the core's data: reading fills the state,
// writing calls the core's setters at once. It sets no undo mark; what it
// wrote stays unless its caller undoes.
#pragma once

#include "host/cam/feeds.hpp"
#include "host/cam/noncutting_moves.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/legacy/text.hpp"
#include "host/toolkit/items.hpp"

// The cases of the editor's "Case" menu; 6 is the single-handle dialog.
enum UI_NCM_case_t : int {
  UI_NCM_CASE_INITIAL = 0,
  UI_NCM_CASE_FINAL = 1,
  UI_NCM_CASE_CHECK = 2,
  UI_NCM_CASE_LOCAL = 3,
  UI_NCM_CASE_REPOSITION = 4,
  UI_NCM_CASE_DEFAULT = 5,
  UI_NCM_CASE_NONE = 6,
};

// The move rows; Clearance, Traverse and Info are actions.
enum UI_NCM_move_t : int {
  UI_NCM_MOVE_GOHOME = 0,
  UI_NCM_MOVE_CLEARANCE = 1,
  UI_NCM_MOVE_FROM = 2,
  UI_NCM_MOVE_DEPARTURE = 3,
  UI_NCM_MOVE_TRAVERSE = 4,
  UI_NCM_MOVE_APPROACH = 5,
  UI_NCM_MOVE_RETRACT = 6,
  UI_NCM_MOVE_INFO = 7,
  UI_NCM_MOVE_ENGAGE = 8,
};

// Visible groups of the editor.
enum UI_NCM_group_t : int { UI_NCM_GROUP_NONE = 0, UI_NCM_GROUP_POINT = 1, UI_NCM_GROUP_ENGRET = 2, UI_NCM_GROUP_TRANSFER = 3 };

// Status indexes of the three groups.
enum UI_NCM_point_status_t : int {
  UI_NCM_POINT_NONE = 0,
  UI_NCM_POINT_ACTIVE = 1,
  UI_NCM_POINT_INACTIVE = 2,
  UI_NCM_POINT_NOPARAM_ACTIVE = 3,
  UI_NCM_POINT_USE_FROM = 4,
  UI_NCM_POINT_INVALID = 5,
};
enum UI_NCM_engret_status_t : int {
  UI_NCM_ENGRET_NONE = 0,
  UI_NCM_ENGRET_CLEARANCE = 1,
  UI_NCM_ENGRET_MANUAL = 2,
  UI_NCM_ENGRET_USE_INITIAL = 3,
  UI_NCM_ENGRET_USE_FINAL = 4,
  UI_NCM_ENGRET_USE_CHECK = 5,
  UI_NCM_ENGRET_USE_LOCAL = 6,
  UI_NCM_ENGRET_USE_REPOSITION = 7,
  UI_NCM_ENGRET_USE_DEFAULT = 8,
  UI_NCM_ENGRET_USE_ENGAGE = 9,
};
enum UI_NCM_transfer_status_t : int {
  UI_NCM_TRANSFER_NONE = 0,
  UI_NCM_TRANSFER_AUTO_CLEARANCE = 1,
  UI_NCM_TRANSFER_CLEARANCE = 2,
  UI_NCM_TRANSFER_MANUAL = 3,
  UI_NCM_TRANSFER_USE_INITIAL = 4,
  UI_NCM_TRANSFER_USE_FINAL = 5,
  UI_NCM_TRANSFER_USE_CHECK = 6,
  UI_NCM_TRANSFER_USE_LOCAL = 7,
  UI_NCM_TRANSFER_USE_REPOSITION = 8,
  UI_NCM_TRANSFER_USE_DEFAULT = 9,
};
inline constexpr int UI_NCM_kStatusCount = 10;

// The labels of the status menus, by index.
extern const char* const UI_NCM_point_status_labels[6];
extern const char* const UI_NCM_engret_status_labels[UI_NCM_kStatusCount];
extern const char* const UI_NCM_transfer_status_labels[UI_NCM_kStatusCount];
// Movement index (0 to 6) of an engage or retract: its labels (an engage's
// and a retract's differ at index 4).
inline constexpr int UI_NCM_kMovementCount = 7;
extern const char* const UI_NCM_engage_movement_labels[UI_NCM_kMovementCount];
extern const char* const UI_NCM_retract_movement_labels[UI_NCM_kMovementCount];

// Write results and their messages (shown titled "Error while storing data").
enum UI_NCM_write_error_t : int {
  UI_NCM_WRITE_OK = 0,
  UI_NCM_WRITE_LATITUDE = 1,
  UI_NCM_WRITE_NO_CLEARANCE = 2,
  UI_NCM_WRITE_INHERIT = 3,
  UI_NCM_WRITE_RAMP_ANGLE = 4,
};

// One editor dialog's state.
struct UI_NCM_dialog_s {
  ZQS::PARAM* operation = nullptr;
  HAND_s* master = nullptr;
  int move = UI_NCM_MOVE_ENGAGE;
  int ncm_case = UI_NCM_CASE_DEFAULT;
  int axis_mode = 0;  // 1 offers the automatic clearance plane, 2 the tool-axis items
  int visible_group = UI_NCM_GROUP_NONE;

  // Clearance geometry of the move shown; set when it is no point.
  HAND_s* clgeom = nullptr;
  int clgeom_not_point = 0;

  struct Point {
    HAND_s* handle = nullptr;
    int status = UI_NCM_POINT_NONE;
    int taxis_active = 0;
    // The point's coordinates and tool-axis vector as read (copies of the
    // core's values; has_ says whether there is one).
    int has_coordinates = 0;
    double coordinates[3] = {0.0, 0.0, 0.0};
    int has_vector = 0;
    double vector[3] = {0.0, 0.0, 1.0};
  } point;

  struct Engret {
    HAND_s* handle = nullptr;
    int status = UI_NCM_ENGRET_NONE;
    int movement = 0;
    int direction = 0;  // 0 Automatic, 1 Tool Axis, 2 Vector, 3 Relative to Cut
    int previous_direction = 0;
    int distance_mode = 0;  // 0 Automatic, 1 Distance
    int helical_climb = 1;
    double radius = 0.0;
    double azimuth = 0.0;   // degrees
    double latitude = 0.0;  // degrees
    double distance = 0.0;
    double interval = 0.0;
    double ramp_angle = 0.0;  // degrees
    double min_radius = 0.0;
    double vector[3] = {0.0, 0.0, 1.0};
    int collision = NCMOVE_GOUGE_OFF;  // the core's code
    int radius_type = 0;  // 0 Automatic, 1 Radius, 2 Variable
  } engret;

  struct Transfer {
    RING_node_s* node = nullptr;
    int status = UI_NCM_TRANSFER_NONE;
    int tool_control = 0;
    double max_taxis_diff = 180.0;  // degrees
    int direction = 0;  // 0 Tool Axis, 1 Normal to Clearance, 2 Vector
    int previous_direction = 0;
    int taxis = 0;       // 0 Same, 1 Vector, 2 neither
    int feed = 0;        // 0 Default, 1 Specify
    int feed_unit = 0;   // 0 per minute, 1 per revolution, 2 none
    double feed_value = 0.0;
    double distance = 0.0;
    double interval = 0.0;
    double vector[3] = {0.0, 0.0, 1.0};
    double taxis_vector[3] = {0.0, 0.0, 1.0};
    int collision = NCMOVE_GOUGE_OFF;  // the core's code
  } transfer;

  FEED_content_s approach_feed;
  FEED_content_s departure_feed;

  // The toolkit index of every item of the dialog open on the state, by
  // its place in the Edit Non-cutting Moves dialog (UI_NCM_item_t); -1
  // where the dialog has none.
  int items[46] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                   -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The status index of the From and of the Gohome point shown last: the
  // Traverse row of the Initial case follows From's, of the Final case Gohome's.
  int shown_from_status = UI_NCM_POINT_NONE;
  int shown_gohome_status = UI_NCM_POINT_NONE;
  // The post-command set the move shown keeps (a departure's or approach's).
  unsigned* ude_set = nullptr;
};

// Fills the state from the core for the pair. Answers 1.
int ui_ncm_read_data(int ncm_case, int move, UI_NCM_dialog_s* state);
// Stores the state into the core for the pair: 0, or an error 1 to 4.
int ui_ncm_write_data(int ncm_case, int move, UI_NCM_dialog_s* state);
// The engage/retract part of reading (the state's move row tells engage from retract).
void ui_ncm_read_engret(HAND_s* handle, UI_NCM_dialog_s* state);
// The departure/approach part of reading: the node of the case's transfer.
void ui_ncm_read_transfer_move(int move, int trnsfr_case, UI_NCM_dialog_s* state);
// Clear the point group and the departure/approach group.
void ui_ncm_reset_point(UI_NCM_dialog_s* state);
void ui_ncm_reset_transfer(UI_NCM_dialog_s* state);

// The message of a write result; "Unknown error encountered." for codes
// outside the table.
const char* ui_ncm_write_error_message(int code);
// Shows a write error titled "Error while storing data"; nothing for 0.
void ui_ncm_show_write_error(int code);

// Lists everything the core holds for the operation's non-cutting moves and
// shows its clearance geometry. Changes nothing.
void ui_ncm_list_information(const ZQS::PARAM* operation, HAND_s* master);

// Collision Check of the engage/retract shown, of the departure/approach
// shown, and Tool Control of the departure/approach shown. After OK the pair
// shown is written (a failure is not shown here: the caller's next write
// shows it). Answer: -2 OK, -3 Cancel, -4 Back; 0 without a handle or node
// (no dialog opens).
int ui_ncm_edit_collision(UI_NCM_dialog_s* state);
int ui_ncm_edit_transfer_collision(UI_NCM_dialog_s* state);
int ui_ncm_edit_tool_control(UI_NCM_dialog_s* state);

// ---- The Edit Non-cutting Moves dialog and the single-handle dialog ------------

// The items of the Edit Non-cutting Moves dialog in toolkit order.
enum UI_NCM_item_t : int {
  UI_NCM_ITEM_CASE = 0,
  UI_NCM_ITEM_MOVE = 1,
  UI_NCM_ITEM_POINT_LABEL = 3,
  UI_NCM_ITEM_POINT_STATUS = 4,
  UI_NCM_ITEM_DISPLAY = 5,
  UI_NCM_ITEM_SPECIFY_POINT = 6,
  UI_NCM_ITEM_TAXIS_ACTIVE = 7,
  UI_NCM_ITEM_SPECIFY_TAXIS = 8,
  UI_NCM_ITEM_ENGRET_LABEL = 9,
  UI_NCM_ITEM_ENGRET_STATUS = 10,
  UI_NCM_ITEM_MOVEMENT_LABEL = 12,
  UI_NCM_ITEM_MOVEMENT = 13,
  UI_NCM_ITEM_RADIUS_TYPE = 14,
  UI_NCM_ITEM_RADIUS = 15,
  UI_NCM_ITEM_MIN_RADIUS = 16,
  UI_NCM_ITEM_ENGRET_DIRECTION = 18,
  UI_NCM_ITEM_ANGLE_PICTURE = 19,
  UI_NCM_ITEM_AZIMUTH = 20,
  UI_NCM_ITEM_LATITUDE = 21,
  UI_NCM_ITEM_RAMP_ANGLE = 22,
  UI_NCM_ITEM_DISTANCE_MODE = 24,
  UI_NCM_ITEM_DISTANCE_LABEL = 25,
  UI_NCM_ITEM_ENGRET_DISTANCE = 26,
  UI_NCM_ITEM_ENGRET_COLLISION = 28,
  UI_NCM_ITEM_TRANSFER_LABEL = 29,
  UI_NCM_ITEM_TRANSFER_STATUS = 30,
  UI_NCM_ITEM_TRANSFER_DIRECTION = 32,
  UI_NCM_ITEM_TRANSFER_DISTANCE = 33,
  UI_NCM_ITEM_ATTRIBUTES = 35,
  UI_NCM_ITEM_FEED = 36,
  UI_NCM_ITEM_FEED_VALUE = 37,
  UI_NCM_ITEM_FEED_UNIT = 38,
  UI_NCM_ITEM_TAXIS = 39,
  UI_NCM_ITEM_TOOL_CONTROL = 40,
  UI_NCM_ITEM_POST_COMMANDS = 41,
  UI_NCM_ITEM_TRANSFER_COLLISION = 43,
  UI_NCM_ITEM_SHOWN_HOOK = 44,
  UI_NCM_ITEM_OK_HOOK = 45,
  UI_NCM_kItemCount = 46,
};
// What the dialog loop ends with for the Clearance and Traverse rows: 48
// plus the row.
inline constexpr int UI_NCM_kActionBase = 48;

// Edits all non-cutting moves of the operation: -2 OK, -3 Cancel (also in
// any dialog opened from it), -4 Back. What was stored stays in the core.
int UI_NCM_edit_noncut(ZQS::PARAM* operation, const int* axis_mode, HAND_s* master, FEED_content_s approach_feed,
                       FEED_content_s departure_feed);
// Edits one engage (engage non-zero) or retract handle of the master.
int UI_NCM_edit_engage_retract(HAND_s* handle, int engage, HAND_s* master);
// Shows the group of the move row and labels it; `shown` when called from
// the handler of the dialog coming up.
void ui_ncm_show_group(MT_dialog_s* dialog, UI_NCM_dialog_s* state, int shown);
// Every item's sensitivity from the state.
void ui_ncm_set_sensitivity(MT_dialog_s* dialog, UI_NCM_dialog_s* state);
// The From or Gohome point of the row shown, and its tool axis; answers as the dialogs.
int ui_ncm_specify_point(UI_NCM_dialog_s* state);
int ui_ncm_specify_tool_axis(UI_NCM_dialog_s* state);

// The legacy vector menu the tool axis is asked with (the legacy entries'
// um1080), registered by the area that holds it when the library loads.
using UI_NCM_vector_menu_fn = void (*)(const C_MSG_PTR* title, const int* mode, int* method, double vector[3],
                                       int* answer);
void UI_NCM_register_vector_menu(UI_NCM_vector_menu_fn menu);

// ---- Clearance geometry editor ------------------------------------------------------

// Walks the master's clearance list, appends and deletes geometry and
// chooses the caller's (`clearance`); `point_flag` becomes 1 when the chosen
// geometry is no point, 0 when it is. 0 after "Return Current", -3 Cancel,
// -4 Back (also when no point was given for a new point).
int ui_ncm_edit_clearance_geometry(int* point_flag, HAND_s** clearance, HAND_s* master);
// The Create Sphere (cylinder 0) or Create Cylinder dialog: -2 a geometry
// was given, -3 Cancel, -4 Back.
int ui_ncm_create_sphere_or_cylinder(int cylinder);
// The editor's list operations on its state.
void ui_ncm_select_clearance(RING_node_s* node);
void ui_ncm_store_clearance(HAND_s* handle);
void ui_ncm_append_clearance();
void ui_ncm_remove_clearance();

// ---- End Traverse and Intermediate Traverse --------------------------------------

// One call's state of the traverse dialogs.
struct UI_NCM_transfer_s {
  char status[133] = {};
  HAND_s* transfer = nullptr;
  HAND_s* linked_to = nullptr;
  int count = 0;     // intermediate traverses plus the end traverse
  int position = 0;  // 1-based; the end traverse is at `count`
  int intermediate = 0;
  HAND_s* master = nullptr;
  HAND_s* clgeom = nullptr;
  int clgeom_not_point = 0;  // 1 no point, 2 a point, 0 without data
  RING_node_s* node = nullptr;
  int method = 0;      // 0 None, 1 To Clearance Geometry, 2 Manual
  int movement = 0;    // 0 Standard, 1 Smooth
  int direction = 0;   // 0 Last Tool Axis, 1 Normal to Clearance, 2 Vector
  int taxis = 0;       // 0 Same, 1 Vector
  int feed = 0;        // 0 Default, 1 Specify
  int feed_unit = 0;   // 0 per minute, 1 per revolution, 2 none
  int collision = 0;   // 0 Off, 1 Warning, 2 Avoid
  int step_kind = 0;   // 0 None, 1 Tool Radius, 2 Manual
  int tool_control = 0;
  int axis_mode = 0;
  int sequence = -1;   // Insert/Delete pressed (position), -1 none
  int accept = -1;     // Accept/Reject pressed (position), -1 none
  int previous = 0;    // the last changed menu's previous value
  double distance = 0.0;
  double feed_value = 0.0;
  double step = 0.0;
  double max_taxis_diff = 180.0;  // degrees
  double vector[3] = {0.0, 0.0, 1.0};
  double taxis_vector[3] = {0.0, 0.0, 1.0};
  int ncm_case = 0;
};

// Edits the traverses of the case's transfer; `result` gets the answer too.
int ui_ncm_edit_transfer(HAND_s* transfer, const int* axis_mode, UI_NCM_case_t ncm_case, int* result,
                         HAND_s* master);
int ui_ncm_edit_end_traverse(const int* axis_mode, UI_NCM_case_t ncm_case, UI_NCM_transfer_s* state);
// Also 25: the user walked back to the end traverse.
int ui_ncm_edit_intermediate_traverse(UI_NCM_case_t ncm_case, UI_NCM_transfer_s* state);
void ui_ncm_read_traverse(RING_node_s* node, UI_NCM_transfer_s* state);
void ui_ncm_write_traverse(RING_node_s* node, UI_NCM_transfer_s* state);
