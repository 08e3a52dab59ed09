// Inside Tool Path Visualization: the life-cycle services, the run's parts,
// the page handlers and item rules that the ui_verify_*.cpp files share.
#pragma once

#include <cstddef>
#include <string>

#include "toolpath/ui_verify.hpp"

struct MT_call_data_s;
struct DLG_cb_data_s;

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
// The first line of the listing page and the rows shown in the list item.
void UI_VERIFY__show_listing_page(UI_VERIFY_s* v);
// The displayed motions of the current path (the Replay page's Display "All").
void UI_VERIFY__display_motions(UI_VERIFY_s* v);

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
