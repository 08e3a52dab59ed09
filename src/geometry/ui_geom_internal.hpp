// Inside the milling geometry dialog: the working defaults, the value
// routines, selection and list editing, shared by its files.
#pragma once

#include "geometry/ui_geom_context.hpp"

// Item slots the files refer to.
enum UI_GEOM_slot_t : int {
  UI_GEOM_SLOT_NAME = 0,
  UI_GEOM_SLOT_TOPOLOGY = 2,
  UI_GEOM_SLOT_FLIP = 3,
  UI_GEOM_SLOT_TOOL_POSITION = 4,
  UI_GEOM_SLOT_DRAFT = 5,
  UI_GEOM_SLOT_NEXT_ROW = 6,
  UI_GEOM_SLOT_CUSTOM_LABEL = 8,
  UI_GEOM_SLOT_CUSTOM_BUTTON = 9,
  UI_GEOM_SLOT_TP_TOGGLE = 10,
  UI_GEOM_SLOT_TP_CHOICE = 11,
  UI_GEOM_SLOT_TOL_TOGGLE = 12,
  UI_GEOM_SLOT_INTOL = 13,
  UI_GEOM_SLOT_OUTTOL = 14,
  UI_GEOM_SLOT_SCALLOP_TOGGLE = 15,
  UI_GEOM_SLOT_SCALLOP = 16,
  UI_GEOM_SLOT_STOCK_TOGGLE = 17,
  UI_GEOM_SLOT_OFFSET_TOGGLE = 18,
  UI_GEOM_SLOT_OFFSET = 19,
  UI_GEOM_SLOT_INITIAL_STOCK = 20,
  UI_GEOM_SLOT_FINAL_STOCK = 21,
  UI_GEOM_SLOT_CHECK_STOCK = 22,
  UI_GEOM_SLOT_DRIVE_STOCK = 23,
  UI_GEOM_SLOT_CLEARANCE = 24,
  UI_GEOM_SLOT_FEED_TOGGLE = 25,
  UI_GEOM_SLOT_FEED = 26,
  UI_GEOM_SLOT_FEED_UNIT = 27,
  UI_GEOM_SLOT_GOUGE_TOGGLE = 28,
  UI_GEOM_SLOT_GOUGE = 29,
  UI_GEOM_SLOT_LOOPS_TOGGLE = 30,
  UI_GEOM_SLOT_LOOPS = 31,
  UI_GEOM_SLOT_ACTION_MODE = 42,
  UI_GEOM_SLOT_OPTION = 45,
  UI_GEOM_SLOT_FILTER = 46,
  UI_GEOM_SLOT_BLOCK_OFFSET = 47,
  UI_GEOM_SLOT_BLOCK_SIDE = 48,  // to 53
  UI_GEOM_SLOT_SELECTION = 54,
  UI_GEOM_SLOT_CHECK_BODY = 56,
  UI_GEOM_SLOT_CHECK_BODY_ACTION = 57,
  UI_GEOM_SLOT_SELECT_ALL = 58,
  UI_GEOM_SLOT_REMOVE = 59,
  UI_GEOM_SLOT_EXPAND = 60,
  UI_GEOM_SLOT_RESELECT = 61,
  UI_GEOM_SLOT_PREVIOUS = 63,
  UI_GEOM_SLOT_NEXT = 64,
  UI_GEOM_SLOT_ACCEPT = 65,
  UI_GEOM_SLOT_BACK = 66,
  UI_GEOM_SLOT_PICKS = 67,
  UI_GEOM_SLOT_PRESELECT = 69,
};

// The working defaults, loaded once from the caller's block.
struct UI_GEOM_defaults_s {
  int tool_position = 1;
  double intol = 0.0, outtol = 0.0;
  double scallop = 0.0;
  double part_offset = 0.0;
  double initial_stock = 0.0, final_stock = 0.0, check_stock = 0.0, drive_stock = 0.0;
  double clearance = 0.0;
  double feed = 0.0;
  double block_offset = 0.0;
  double block_sides[6] = {};
  int blank_option = 0;
  int feed_unit = 0;
  int gouge_action = 0;
  int check_body_on = 0;
  int check_body_action = 0;
  int loops_choice = 0;
  double draft = 0.0;  // radians
  ZQS::PARAM* blank_source = nullptr;
  // The engage/retract pairs' default choices and handles (with an owner handle).
  int engret_choices[2 * UI_GEOM_kEngretGroups] = {};
  HAND_s* engret[2 * UI_GEOM_kEngretGroups] = {};
};

// Engage and retract codes of the pairs, in the order local, reposition, check.
inline constexpr int UI_GEOM_kEngageCodes[UI_GEOM_kEngretGroups] = {2140, 2150, 2130};
inline constexpr int UI_GEOM_kRetractCodes[UI_GEOM_kEngretGroups] = {2240, 2250, 2230};
// What an engage/retract handle classifies as: its own move 0 None, 1
// Clearance, 2 Manual; 3 Use Initial (engage) or 4 Use Final (retract), 5
// Use Check, 6 Use Local, 7 Use Reposition; 9 for a status outside these
// (noted as an internal error, as is an unknown own move, which gives 0).
int UI_GEOM_engret_choice(const HAND_s* handle, bool engage);
// The dialog's and the working record's twelve handles: made in the pool
// with an owner handle, deleted at the end.
void UI_GEOM_create_engret_handles(UI_GEOM_s* geom);
void UI_GEOM_delete_engret_handles(UI_GEOM_s* geom);

inline constexpr double UI_GEOM_kDegrees = 57.29577951308235;
inline constexpr double UI_GEOM_kRadians = 0.01745329251994328;
// Host error codes of the value checks: 1275000 + the message line.
inline constexpr int UI_GEOM_kErrorBase = 1275000;

bool UI_GEOM_is_part_kind(int kind);   // 0, 8
bool UI_GEOM_is_check_kind(int kind);  // 2, 9
// How many selection options the kind and mode offer (1 to 5).
int UI_GEOM_option_count(const UI_GEOM_s* geom);
// Runs a hook when it is filled and an item is current.
void UI_GEOM_run_hook(UI_GEOM_s* geom, int id);
// The warning "Invalid Parameters" with the message of the error code set by a check.
void UI_GEOM_show_check_failure();
// The message line of a check's error code; "" outside the table.
const char* UI_GEOM_check_message(int code);

// ---- values (custom data) ----
void ui_geom_load_defaults(UI_GEOM_s* geom, const void* block);
void ui_geom_reset_values(UI_GEOM_s* geom);
void ui_geom_init_append_values(UI_GEOM_s* geom);
void ui_geom_load_item_values(UI_GEOM_s* geom);
int ui_geom_read_values(host::DialogSession* dialog, UI_GEOM_s* geom);
void ui_geom_show_values(host::DialogSession* dialog, UI_GEOM_s* geom);
void ui_geom_store_item_data(UI_GEOM_s* geom, int flag);
void ui_geom_write_back(UI_GEOM_s* geom, void* block);

// ---- list editing ----
void ui_geom_load_list(UI_GEOM_s* geom, RING_header_s* list);
void ui_geom_clear_list(UI_GEOM_s* geom);
void ui_geom_make_current(UI_GEOM_s* geom, RING_node_s* item);
void ui_geom_highlight_current(UI_GEOM_s* geom, bool on);
int ui_geom_store_current(UI_GEOM_s* geom);
void ui_geom_delete_current(UI_GEOM_s* geom);
void ui_geom_switch_mode(host::DialogSession* dialog, UI_GEOM_s* geom);
// Item roles: face (2), body (4), the entity type of its object.
int UI_GEOM_item_type(const RING_node_s* item);
int UI_GEOM_entity_type(const RING_node_s* item);
// Makes the automatic block record when missing and shows the block with the dialog's sides.
void UI_GEOM_show_auto_block(UI_GEOM_s* geom);
// The display-refresh callback while editing: registered once, removed.
void UI_GEOM_register_refresh(UI_GEOM_s* geom);
void UI_GEOM_remove_refresh(UI_GEOM_s* geom);
// Prompt and status line for the current state.
void UI_GEOM_prompt_and_status(UI_GEOM_s* geom);

// ---- hole loops of the current face item ----
// The dialog's hole list: emptied; filled with copies of an item's loops
// (its header record the item); the statuses copied back into the item's
// own loops; every loop set to a status with the loops display hidden
// meanwhile. Nothing without a hole list.
void UI_GEOM_holes_empty(UI_GEOM_s* geom);
void UI_GEOM_holes_from_item(UI_GEOM_s* geom, RING_node_s* item);
void UI_GEOM_holes_to_item(UI_GEOM_s* geom, RING_node_s* item);
void UI_GEOM_holes_set_all(UI_GEOM_s* geom, int status);
bool UI_GEOM_holes_have_loops(const UI_GEOM_s* geom);
// "No loops in face found" / "No loops in face are ignored".
void UI_GEOM_no_loops_message();

// ---- selection ----
void ui_geom_setup_selection(UI_GEOM_s* geom);
void ui_geom_default_filter(UI_GEOM_s* geom);
void ui_geom_default_option(UI_GEOM_s* geom);
void ui_geom_append_object(UI_GEOM_s* geom, std::uint32_t tag);
void ui_geom_remove_object(UI_GEOM_s* geom, std::uint32_t tag);
void ui_geom_rebuild_selection_list(UI_GEOM_s* geom, const RING_header_s* list);
// The drive surface grid check: false (with its message) when incomplete.
bool UI_GEOM_grid_check(UI_GEOM_s* geom);

// Callbacks the pass gives the toolkit.
int UI_GEOM_action_mode_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_previous_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_next_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_remove_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_flip_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_accept_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_back_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_select_all_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_next_row_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_expand_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_reselect_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
// The drive surface grid: a surface appended last, the last one taken back.
void UI_GEOM_grid_advance(UI_GEOM_s* geom);
void UI_GEOM_grid_remove_last(UI_GEOM_s* geom);
// Hook 13 of the drive dialog: a drive object that is no surface goes
// again; a surface is fitted into the grid (one that does not fit leaves the
// list's end and stays current for UI_GEOM_drive_mismatch).
void UI_GEOM_drive_surface_check(UI_GEOM_s* geom, void* client);
// The drive surface that did not fit the grid: "MISMATCHED SURFACES".
void UI_GEOM_drive_mismatch(UI_GEOM_s* geom);
int UI_GEOM_preselect_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_GEOM_selection_cb(ZQUI_selection_s* selection, void* client);
int UI_GEOM_selection_filter(ZQUI_selection_s* selection, std::uint32_t object, void* client);
