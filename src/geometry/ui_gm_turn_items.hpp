// The turning member items of the boundary-list dialog: the full stock
// (kind 31, "Apply Member Stock") and offset (kind 30, "Apply Member
// Offset") records with their method, mode and the values of that mode,
// the variable table of up to 100 rows edited in a list, the question that
// guards a row's unsaved edits, and the small member items: cut feed rate
// (17/18), tool position (21), wire position (26) and "Ignore Member"
// (32/56).
#pragma once

#include <cstdint>

#include "host/cam/gm_app_data.hpp"
#include "host/geom/part.hpp"

struct UI_GM_s;
struct UI_CSTD_s;
struct UI_CSTD_custom_item_s;
struct MT_item_s;
namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;

// ---- turning stock and offset (kinds 30, 31) ---------------------------------------------------------

// The toolkit entries of kinds 30 and 31, by their place after the first one.
enum UI_GM_turn_entry_t : int {
  UI_GM_TURN_APPLY = 0,
  UI_GM_TURN_METHOD = 1,
  UI_GM_TURN_MODE = 2,
  UI_GM_TURN_ENTRY_MODE = 3,
  UI_GM_TURN_DISTANCE = 4,
  UI_GM_TURN_VECTOR_DISTANCE = 5,
  UI_GM_TURN_VECTOR_LABEL = 6,
  UI_GM_TURN_VECTOR_BUTTON = 7,
  UI_GM_TURN_VECTOR_ANGLE = 8,
  UI_GM_TURN_BLANK = 9,
  UI_GM_TURN_AXIAL = 10,
  UI_GM_TURN_RADIAL = 11,
  UI_GM_TURN_START = 12,
  UI_GM_TURN_END = 13,
  UI_GM_TURN_LIST = 14,
  UI_GM_TURN_POSITION_MODE = 15,
  UI_GM_TURN_ROW_POSITION = 16,
  UI_GM_TURN_ROW_DISTANCE = 17,
  UI_GM_TURN_ROW_FEED = 18,
  UI_GM_TURN_ROW_UNIT = 19,
  UI_GM_TURN_ROW_RATE = 20,
  UI_GM_TURN_BUTTONS = 21,
  UI_GM_TURN_ENTRIES = 22,
};

// Item data of kinds 30 and 31: the dialog form of a stock or offset record.
struct UI_GM_turn_item_s {
  int apply;
  int method;  // stock: 0 General, 1 Legacy; offset: 0 General, 1 Tolerance, 2 Legacy
  int mode;    // 0 Constant, 1 Axial and Radial, 2 Vector and Distance, 3 Conical, 4 Variable
  double distance;
  int entry_mode;  // 0 Nominal, 1 Diameter
  double vector_distance;
  tag_t vector;
  double vector_angle;
  double axial, radial, start, end;
  int position_mode;  // of the row fields: 0 Length, 1 Percentage
  double row_position, row_distance;
  int row_feed, row_unit;
  double row_rate;
  int first_index;  // the toolkit index of the toggle; -1 until built
  UI_GM_s* gm;
  int side;  // 1 offset (kind 30), 0 stock (kind 31)
  int current_entry_mode, suggested_entry_mode;
  MT_dialog_s* dialog;  // the dialog the list is shown in, while it is
  bool held;            // the user chose to keep the row being left
  GM_APP_ofs_s loaded;  // the record as loaded: what the user leaves as shown keeps its value
};

// Record and dialog form. To the dialog also loads the record's variable
// table into the context (lengths from the current member); from the dialog
// starts from `record` as given (the record loaded) and keeps every value
// whose form the user left as the record shows it.
void UI_GM_turn_ofs_to_dialog(UI_GM_s* gm, int side, const GM_APP_ofs_s* record, UI_GM_turn_item_s* item);
void UI_GM_turn_ofs_from_dialog(UI_GM_s* gm, int side, const UI_GM_turn_item_s* item, GM_APP_ofs_s* record);
// The record's variable table into the context's rows (at most 100; one row of zeros for none).
void UI_GM_load_variable_table(UI_GM_s* gm, const GM_APP_variable_ofs_s* table);
// The length of the dialog's current member (0 without one).
double UI_GM_current_member_length(UI_GM_s* gm);

void* UI_GM__cre_custom_turn_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_turn_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_turn_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_turn_offset(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_GM__cre_custom_turn_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_turn_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_turn_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_turn_stock(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Apply, method and mode that kind 30 shows (1, 0, 0 when it is not held).
void UI_GM_ask_turn_offset_method(MT_dialog_s* dialog, UI_GM_s* gm, int* apply, int* method, int* mode);
// The sensitivity and visibility of a held and built kind 30 or 31.
void UI_GM_set_turn_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int side);
// Rewrites the variable list; with `show` also the row fields, whose first
// (the position-mode menu) is at `row_fields`. -1 without a list, else 0.
int UI_GM_refresh_variable_list(UI_GM_s* gm, MT_dialog_s* dialog, int row_fields, int show);
// The row buttons; each answers whether the table changed.
bool UI_GM_add_variable_row(MT_dialog_s* dialog, UI_GM_turn_item_s* item);
bool UI_GM_modify_variable_row(MT_dialog_s* dialog, UI_GM_turn_item_s* item);
bool UI_GM_delete_variable_row(MT_dialog_s* dialog, UI_GM_turn_item_s* item);
// The angle of a direction in the XY plane, degrees in [0, 360): 0, or -1
// without a tag, -2 for an object that is no direction, -3 for a direction
// along Z.
int UI_GM_vector_angle(tag_t direction, double* angle);
// What a held kind 30 or 31 shows now as a record; false when not held.
bool UI_GM_read_turn_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ofs_s* record);

// ---- cut feed rate, tool position, wire position, ignore member ------------------------------------------

struct UI_GM_feed_item_s {
  int on;
  int unit;  // 0 none, 1 per minute, 2 per revolution
  double rate;
  int toggle_index, rate_index, unit_index;
  UI_GM_s* gm;
};
struct UI_GM_choice_item_s {
  int choice;
  int index;
  UI_GM_s* gm;
};
struct UI_GM_ignore_item_s {
  int on;
  int corners;  // 0 Extend, 1 Connect linearly
  int toggle_index, menu_index;
  int kind;  // 32 stock side, 56 offset side
  UI_GM_s* gm;
};

void* UI_GM__cre_custom_cut_feedrate(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_cut_feedrate(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_cut_feedrate(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_cut_feedrate(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_GM__cre_custom_tool_position(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_tool_position(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_GM__cre_custom_wire_position(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_wire_position(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_wire_position(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_GM__cre_custom_ignore_member(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_ignore_member(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_ignore_member(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_ignore_member(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);

// Start-up (22) and end-of-path (23) commands: the set of post commands and whether it is output.
struct UI_GM_commands_item_s {
  int on;
  std::uint32_t set;
  int toggle_index, buttons_index;
  int pressed;  // the button last pressed: 0 Retrieve, 1 Edit
  int kind;
  UI_GM_s* gm;
};
void* UI_GM__cre_custom_start(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_start(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_GM__act_custom_start(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
void* UI_GM__cre_custom_end(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_end(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_GM__act_custom_end(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
void UI_GM_set_commands_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
bool UI_GM_read_commands_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, std::uint32_t* set);

// 1 valid, 0 refused with "Cut Feed Rate must be positive." (member kind 18 only).
int UI_GM_check_cut_feedrate(MT_dialog_s* dialog, UI_GM_s* gm);
void UI_GM_set_cut_feedrate_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
// Shows "Concave Corners" of a held kind 32 or 56 exactly while the member is ignored.
void UI_GM_set_ignore_member_vis(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
// What the items show now; false when the kind is not held.
bool UI_GM_read_feed_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* rate, int* unit);
bool UI_GM_read_tool_position_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* position);
bool UI_GM_read_ignore_member_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* ignore);
// A held and built member kind of this file shows the working data; false for other kinds.
bool UI_GM_show_turn_member_kind(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
// The sensitivity of a held kind of this file in a member dialog; false for other kinds.
bool UI_GM_update_turn_item_sensitivity(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
