// Inside Tool Path Visualization: the life-cycle services, the run's parts,
// the page handlers and item rules that the ui_verify_*.cpp files share.
#pragma once

#include <cstddef>
#include <string>

#include "toolpath/ui_verify.hpp"

struct MT_call_data_s;
struct DLG_cb_data_s;
struct ZQUI_selection_s;
struct TOOL_s;
using tag_t = unsigned int;

// Source file named by the diagnostics of every part of the dialog.
inline constexpr const char* UI_VERIFY_kSourceFile = "ui_verify";

// Answers of the dialog loop that open a sub-dialog.
constexpr int UI_VERIFY_kCheckOptionsAnswer = 15;
constexpr int UI_VERIFY_kCollisionOptionsAnswer = 49;
// Error of the blank dialog's Cancel: the visualisation ends as a cancel.
constexpr int UI_VERIFY_kBlankCancelled = 3230000;
// Errors of the material-removal library that mean it cannot be loaded.
constexpr int UI_VERIFY_kLibraryMissing = 3295000;
constexpr int UI_VERIFY_kLibraryRefused = 3295001;
// Item ids of the pages and of the items the rules name (with the Static page).
enum UI_VERIFY_item_e : int {
  UI_VERIFY_ITEM_LISTING = 1,
  UI_VERIFY_ITEM_PAGE_SCALE = 2,
  UI_VERIFY_ITEM_FEED = 3,
  UI_VERIFY_ITEM_PAGES = 4,
  UI_VERIFY_ITEM_REPLAY = 5,
  UI_VERIFY_ITEM_TOOL = 7,
  UI_VERIFY_ITEM_SHOW_2D = 8,
  UI_VERIFY_ITEM_DISPLAY = 11,
  UI_VERIFY_ITEM_MOTIONS = 12,
  UI_VERIFY_ITEM_PAUSE = 13,
  UI_VERIFY_ITEM_CHECK_OPTIONS = 15,
  UI_VERIFY_ITEM_3D = 17,
  UI_VERIFY_ITEM_TOOL_3D = 18,
  UI_VERIFY_ITEM_DISPLAY_3D = 19,
  UI_VERIFY_ITEM_RESOLUTION = 20,
  UI_VERIFY_ITEM_DISPLAY_OPTIONS = 21,
  UI_VERIFY_ITEM_IPW = 23,
  UI_VERIFY_ITEM_FACETS_3D = 24,
  UI_VERIFY_ITEM_FACET_ROW_3D = 25,
  UI_VERIFY_ITEM_THICKNESS_3D = 26,
  UI_VERIFY_ITEM_COLLISIONS_3D = 28,
  UI_VERIFY_ITEM_HOLDER_3D = 29,
  UI_VERIFY_ITEM_COLLISION_ROW_3D = 30,
  UI_VERIFY_ITEM_RESET_3D = 32,
  UI_VERIFY_ITEM_SUPPRESS_3D = 34,
  UI_VERIFY_ITEM_2D = 36,
  UI_VERIFY_ITEM_WINDOW_ROW = 37,
  UI_VERIFY_ITEM_GENERATE_2D = 39,
  UI_VERIFY_ITEM_SAVE_COMPONENT = 40,
  UI_VERIFY_ITEM_FACETS_2D = 43,
  UI_VERIFY_ITEM_FACET_ROW_2D = 44,
  UI_VERIFY_ITEM_THICKNESS_2D = 45,
  UI_VERIFY_ITEM_COLLISIONS_2D = 47,
  UI_VERIFY_ITEM_HOLDER_2D = 48,
  UI_VERIFY_ITEM_COLLISION_ROW_2D = 49,
  UI_VERIFY_ITEM_RESET_2D = 51,
  UI_VERIFY_ITEM_SUPPRESS_2D = 53,
  UI_VERIFY_ITEM_STATIC = 55,
  UI_VERIFY_ITEM_STATIC_FACETS = 57,
  UI_VERIFY_ITEM_STATIC_RESOLUTION = 58,
  UI_VERIFY_ITEM_GOUGE_AREAS = 59,
  UI_VERIFY_ITEM_EXCESS = 60,
  UI_VERIFY_ITEM_STATIC_ROW = 61,
  UI_VERIFY_ITEM_STATIC_THICKNESS = 62,
};
// Offsets from vcr_base: the speed label, the speed scale and the player.
enum UI_VERIFY_vcr_e : int {
  UI_VERIFY_VCR_SPEED_LABEL = 0,
  UI_VERIFY_VCR_SPEED = 1,
  UI_VERIFY_VCR_REWIND = 2,
  UI_VERIFY_VCR_STEP_BACK = 3,
  UI_VERIFY_VCR_REVERSE = 4,
  UI_VERIFY_VCR_PLAY = 5,
  UI_VERIFY_VCR_STEP = 6,
  UI_VERIFY_VCR_FORWARD = 7,
  UI_VERIFY_VCR_STOP = 8,
};

// The conversion-data block that listings and the tool are made with
// (display decimals, coordinate system, tolerances, tool data).
struct UI_VERIFY_convert_data_s {
  int decimals = 4;
  double origin[3] = {0, 0, 0};
  double msys[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows: the MCS's X, Y and Z axes
  double intol = 0.001;
  double outtol = 0.002;
  ZQS::PARAM* tool = nullptr;
  double tool_offset = 0.0;
};
inline UI_VERIFY_convert_data_s* UI_VERIFY__convert(UI_VERIFY_s* v) {
  return static_cast<UI_VERIFY_convert_data_s*>(v->convert_data);
}

// Lines a listing page holds at most: a slice size past it is taken as this.
constexpr int UI_VERIFY_kMostLinesPerPage = 1000;
// The slice size in force: the preference, at least 1 and at most the above.
int UI_VERIFY__slice_size(const UI_VERIFY_s* v);

// ---- life cycle ------------------------------------------------------------------

UI_VERIFY_prefs_s* UI_VERIFY__read_preferences(UI_VERIFY_s* v);
void UI_VERIFY__create_static_state(UI_VERIFY_s* v);
void UI_VERIFY__clear_if_loaded(UI_VERIFY_s* v);
bool UI_VERIFY__can_visualise(ZQS::PARAM* operation);
bool UI_VERIFY__allow_2d(UI_VERIFY_s* v);
bool UI_VERIFY__force_point_tool(UI_VERIFY_s* v);
// The tool display mode, shown by the Tool Display items of the Replay and
// 3D pages while the dialog is up.
void UI_VERIFY__show_tool_display(UI_VERIFY_s* v, int mode);
void UI_VERIFY__set_wedm_tool(UI_VERIFY_s* v);
void UI_VERIFY__restore_wedm_tool(UI_VERIFY_s* v);
void UI_VERIFY__suppress_refresh(UI_VERIFY_s* v);
void UI_VERIFY__restore_refresh(UI_VERIFY_s* v);
using UI_VERIFY_navigator_cb = int (*)(UI_ONT_s*);
void UI_VERIFY__register_navigator_cb(UI_VERIFY_s* v, UI_VERIFY_navigator_cb callback);
int UI_VERIFY__dialog_closed_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
void UI_VERIFY__open_turning(ZQS::PARAM* operation);
void UI_VERIFY__close_turning(ZQS::PARAM* operation);
// Starts the material-removal library; false (after the warning) when it
// cannot be loaded, other errors raised.
bool UI_VERIFY__init_library();
// Whether an operation kind is a turning kind (510 to 560 by tens).
bool UI_VERIFY__is_turning_kind(int kind);
// Makes the node current (paths cleared).
void UI_VERIFY__make_current(UI_VERIFY_s* v, RING_node_s* node);
// Fills the conversion data for the current operation's tool, with the
// plunge-centre offset of the tool for operations of type 265.
void UI_VERIFY__fill_convert_data(UI_VERIFY_s* v);
// The variable that turns the plunge-centre option on.
inline constexpr const char* UI_VERIFY_kPlungeCentreVariable = "ZQII_CAM_VERIFY_PLUNGE_CENTER_IPW";
// Whether the workpiece is cut from the tool's plunge centre.
bool UI_VERIFY__plunge_centre();
// The outline the tool is drawn with in an operation of the kind (1
// milling; 2 and 5 turning), made in the pool: milling tools (types 1, 6,
// 7, 8, 15) their milling outline, turning tools (3, 4, 5, 9) their insert's,
// a drill (2) the milling outline for kind 1 and its point on the lathe for
// kinds 2 and 5; null for every other tool and kind.
TOOL_s* UI_VERIFY__tool_shape(ZQS::PARAM* tool, int kind, CMEM_pool_s* pool);
// Whether the tool changes between two operations (both given, tools differ).
bool UI_VERIFY__tool_changed(ZQS::PARAM* previous, ZQS::PARAM* next);
// Whether the tool axis changes: the axis at the first positioned event of
// the first operation's path against the one at the last positioned event
// of the second's (false when either has no path or no such event).
bool UI_VERIFY__axis_changed(ZQS::PARAM* first, ZQS::PARAM* second);
// The status-area line of the current event's position in the machine
// coordinate system of the conversion data (with the feed in force, except
// for operations of type 700 and 1500), at most this long.
inline constexpr std::size_t UI_VERIFY_kStatusLineLength = 132;
void UI_VERIFY__status_line(UI_VERIFY_s* v, ZQS::PATH_entity* path);
// "Current operation is <name>" in the status area, at most this long.
inline constexpr std::size_t UI_VERIFY_kOperationNameLength = 79;
void UI_VERIFY__show_operation_name(const char* name);

// ---- listing, motion display and the tool (ui_verify_listing.cpp) --------------

// Fills the list item (its index; -1 none) with the listing lines from
// listing_begin to listing_end, marks the line of the current event's master
// selected, keeps the lines (132 characters each) in listing_lines and
// shows the page number in the page scale (its index; -1 none). A begin
// past the listing shows its last slice; a listing shorter than a page
// starts at its first line. False without a listing.
bool UI_VERIFY__fill_listing(UI_VERIFY_s* v, int page_item, int list_item);
// The page of the listing (1-based; past the end: the last slice) in the
// list item, its number in the page scale.
void UI_VERIFY__listing_page_changed(UI_VERIFY_s* v, int page);
void UI_VERIFY__show_listing_page(UI_VERIFY_s* v, int page);
// Makes the event of the listing's current line (from the listing) or the
// current event current, places the tool there and shows its page and feed.
int UI_VERIFY__select_line(UI_VERIFY_s* v, bool from_listing);
// The feed label "Feed Rate (<unit>) <value>" of the current event.
std::string UI_VERIFY__feed_label(UI_VERIFY_s* v);
// Tool Display choices: -1 none, 0 On, 1 Point, 2 Axis, 3 Solid, 4 Assembly.
int UI_VERIFY__tool_mode_of_choice(int choice);
void UI_VERIFY__set_tool_display(UI_VERIFY_s* v, int choice);
void UI_VERIFY__tool_display_changed(UI_VERIFY_s* v, int choice);
bool UI_VERIFY__solid_tool_shown(const UI_VERIFY_s* v);
void UI_VERIFY__place_tool(UI_VERIFY_s* v);
// One motion of the animation; true when the move reported a collision.
bool UI_VERIFY__step_motion(UI_VERIFY_s* v, PATH_event_s* from, PATH_event_s* to, ZQS::PATH_entity* from_path,
                            ZQS::PATH_entity* to_path, int speed, int direction, bool show_status, bool count_step);
// One event of the path handed to the first filter of a machining-filter
// list as a motion record (reversed: its ends swapped and its arc direction
// with them); true when the list answered other than 1 (a collision).
bool UI_VERIFY__feed_event(UI_VERIFY_s* v, RING_header_s* list, ZQS::PATH_entity* path, PATH_event_s* event,
                           bool reverse, bool start_at_end);
// Every event of the path in order, the user's interrupt (raised) checked before each.
void UI_VERIFY__feed_path(UI_VERIFY_s* v, ZQS::PARAM* operation, ZQS::PATH_entity* path, RING_header_s* list);
bool UI_VERIFY__event_position(ZQS::PATH_entity* path, PATH_event_s* event, double point[3], double axis[3]);
void UI_VERIFY__neighbour_axis(ZQS::PATH_entity* path, PATH_event_s* event, int direction, double axis[3]);
void UI_VERIFY__event_group(UI_VERIFY_s* v, PATH_event_s* event, PATH_event_s** first, PATH_event_s** last);
// The listing line of an event's master; -1 when it has none.
int UI_VERIFY__master_line(UI_VERIFY_s* v, const PATH_event_s* event);
// Listing, page scale and the player items (Stop only when both are true).
void UI_VERIFY__set_player_sensitivity(UI_VERIFY_s* v, bool on, bool stop);
// Motion displays, each a list of path-display indexes of 500 events.
inline constexpr int UI_VERIFY_kEventsPerIndex = 500;
bool UI_VERIFY__show_motions(UI_VERIFY_s* v);
void UI_VERIFY__display_all(UI_VERIFY_s* v, bool on);
enum UI_VERIFY_range_e : int { UI_VERIFY_RANGE_FORWARD = 1, UI_VERIFY_RANGE_BACKWARD = 2 };
void UI_VERIFY__display_range(UI_VERIFY_s* v, int flags);
void UI_VERIFY__display_level(UI_VERIFY_s* v);
void UI_VERIFY__display_warnings(UI_VERIFY_s* v);
// The path display taken away (the pick display forgotten).
void UI_VERIFY__clear_motions(UI_VERIFY_s* v);
// The player goes back to the first operation: a listing line away from
// the start first rewinds the operation, then each step goes one operation back.
void UI_VERIFY__rewind_to_first(UI_VERIFY_s* v);
// Value-changed handling of the Display items (11, 19) and of Number of Motions (12).
void UI_VERIFY__display_changed(UI_VERIFY_s* v, int item, int value);
void UI_VERIFY__motion_count_changed(UI_VERIFY_s* v, int value);
void UI_VERIFY__find_level(UI_VERIFY_s* v);

// ---- the player (ui_verify_player.cpp) --------------------------------------------

void UI_VERIFY__play(UI_VERIFY_s* v, int direction);
// One call of the work procedure of play: forward (direction 1) or backward
// (-1) to the next motion or through the group of motions it enters; true
// when play ends (the path's end, a level to pause at, a stop or a refusal).
bool UI_VERIFY__play_proc(UI_VERIFY_s* v, int direction);
void UI_VERIFY__run_blocking(UI_VERIFY_s* v);
void UI_VERIFY__step(UI_VERIFY_s* v);
void UI_VERIFY__step_back(UI_VERIFY_s* v);
void UI_VERIFY__stop_animation(UI_VERIFY_s* v, bool idle);
bool UI_VERIFY__step_level(UI_VERIFY_s* v, int direction);
void UI_VERIFY__goto_operation(UI_VERIFY_s* v, int direction, bool listing_only, bool keep_models);
void UI_VERIFY__change_operation(UI_VERIFY_s* v, RING_node_s* node, bool listing_only, int direction,
                                 bool keep_models);
// Makes the tool display of the current operation; true.
bool UI_VERIFY__prepare_tool(UI_VERIFY_s* v, bool with_overlay);
// Takes the tool display away.
void UI_VERIFY__release_tool(UI_VERIFY_s* v);
// Picking path events on the Replay page: the selection takes objects of
// the current path display only (with `filtered`, objects of type 126
// alone) and reports preselection; a pick places the tool at the last event
// of the picked event's group, a preselection shows the group
// super-highlighted as the pick display.
void UI_VERIFY__setup_selection(UI_VERIFY_s* v, bool filtered);
int UI_VERIFY__event_picked(ZQUI_selection_s* selection, void* client_data);
int UI_VERIFY__pick_filter(ZQUI_selection_s* selection, tag_t object, void* client_data);
// The player's buttons (vcr_base + 2 to + 8); false for another item.
bool UI_VERIFY__player_button(UI_VERIFY_s* v, int offset);
// Whether an animation runs (a work procedure or the blocking loop).
bool UI_VERIFY__running();
// The pace Play gives the event loop's work procedures at a speed: none at
// the fastest speed, this much longer between two calls for each step below it.
inline constexpr int UI_VERIFY_kFastestSpeed = 10;
inline constexpr int UI_VERIFY_kPacePerSpeedStep = 50;
int UI_VERIFY__play_pace(int speed);
// Errors the work procedures report and go on after.
inline constexpr int UI_VERIFY_kFirstReportedError = 1335000;
inline constexpr int UI_VERIFY_kLastReportedError = 1339999;

// The running flag of the player, and whether its blocking loop runs.
void UI_VERIFY__set_running(bool running);
bool UI_VERIFY__blocking();

// ---- the 2D Dynamic page (ui_verify_2d.cpp) ---------------------------------------

// The main-menubar states entered while the 2D engine is set up, in order.
inline constexpr int UI_VERIFY_kMenubarStateCount = 12;
inline constexpr int UI_VERIFY_kMenubarStates[UI_VERIFY_kMenubarStateCount] = {3, 4, 1, 24, 23, 27, 26, 63, 49, 44, 6, 12};
// The animation box closes this long after the stepping stopped.
inline constexpr int UI_VERIFY_kBoxTimeout = 50;
// The wait of the work procedure that keeps the 2D window in front while the
// collision question is open.
inline constexpr int UI_VERIFY_kRedisplayDelay = 250;
void UI_VERIFY__enter_2d(UI_VERIFY_s* v);
void UI_VERIFY__leave_2d(UI_VERIFY_s* v);
// Sets the engine up for the current operation; true (removal_started) on success.
bool UI_VERIFY__start_2d(UI_VERIFY_s* v);
// Work procedures (false: call again); the forward one also serves the blocking loop.
bool UI_VERIFY__forward_proc_2d(UI_VERIFY_s* v);
bool UI_VERIFY__backward_proc_2d(UI_VERIFY_s* v);
// The box's closing timeout; answers 0 (it ends).
int UI_VERIFY__close_animation_box(void* data);
// Whether the closing timeout is registered (process-wide).
bool UI_VERIFY__box_timeout_armed();
// leave 0 enters the twelve states, 1 leaves those entered here.
void UI_VERIFY__set_menubar_states(UI_VERIFY_s* v, int leave);
void UI_VERIFY__reset_2d(UI_VERIFY_s* v);
// The display-refresh callback while the page is active.
void UI_VERIFY__window_refresh_cb(void* data);
// The work procedure while the collision question is open; false.
bool UI_VERIFY__redisplay_window_cb(void* data);
// The 2D share of changing the operation (after the new one loaded).
void UI_VERIFY__change_operation_2d(UI_VERIFY_s* v, ZQS::PARAM* previous, bool keep_models);
// Play and Reverse Play on the page (the box, the collision question).
void UI_VERIFY__play_2d(UI_VERIFY_s* v, int direction);
void UI_VERIFY__step_2d(UI_VERIFY_s* v);
void UI_VERIFY__step_back_2d(UI_VERIFY_s* v);
// The blocking loop's start (false: removal did not start) and end on the page.
bool UI_VERIFY__start_blocking_2d(UI_VERIFY_s* v);
void UI_VERIFY__run_blocking_2d_end(UI_VERIFY_s* v);
// "Create" of the chosen kind from the engine (window hidden, states left)
// and "Delete" (states entered again); Display (1) / Compare (2).
bool UI_VERIFY__create_2d_facets(UI_VERIFY_s* v, int kind);
void UI_VERIFY__delete_2d_body(UI_VERIFY_s* v, int kind);
void UI_VERIFY__show_window_2d(UI_VERIFY_s* v, int mode);
// "1 collision found" / "%d collisions found" in the status area when collisions were recorded.
void UI_VERIFY__show_collision_count(UI_VERIFY_s* v);
// The page's share of the dialog's end: callback, timeout, saved workpieces, menubar states.
void UI_VERIFY__end_2d(UI_VERIFY_s* v);

// ---- the dialog ------------------------------------------------------------------

// The item index of an id as the dialog numbers it (ids from the Static
// page on move down without it), and the id of an index.
int UI_VERIFY__index(const UI_VERIFY_s* v, int id);
bool UI_VERIFY__static_offered(const UI_VERIFY_s* v);
void UI_VERIFY__sensitive(UI_VERIFY_s* v, int id, bool sensitive);
void UI_VERIFY__prompt(const char* text);
// Whether "Extra Fine" is offered: the environment variable
// ZQII_CAM_IPW_ENABLE_RGE is set (whatever its value) and no operation is
// of a special kind.
bool UI_VERIFY__extra_fine_offered(const UI_VERIFY_s* v);
// The items of the dialog, built into `items` (77 or 68).
void UI_VERIFY__build_items(UI_VERIFY_s* v, MT_item_s* items, int count);
int UI_VERIFY__dialog_started(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);

// ---- pages and rules -------------------------------------------------------------

void UI_VERIFY__set_page(UI_VERIFY_s* v, int page);
void UI_VERIFY__update_sensitivity(UI_VERIFY_s* v);
int UI_VERIFY__item_activated(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_VERIFY__suppress_changed(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_VERIFY__navigator_selection(UI_ONT_s* navigator);
void UI_VERIFY__enter_replay(UI_VERIFY_s* v);
void UI_VERIFY__enter_3d(UI_VERIFY_s* v);
void UI_VERIFY__enter_static(UI_VERIFY_s* v);
// The animation work procedure registered by the player; 0 when none.
int& UI_VERIFY__animation_workproc();
// The refine work procedure of the player; 0 when none.
int& UI_VERIFY__refine_workproc();
// Puts the list into program order and computes the tolerance minima.
void UI_VERIFY__program_order(UI_VERIFY_s* v);
// The navigator's selection, expanded into the operations that can be
// visualised (new ring in the pool), with has_special_oper and mixed_turning.
RING_header_s* UI_VERIFY__collect_navigator(UI_VERIFY_s* v);
