// The custom-data items of the boundary-list dialog that edit allowances and
// corners: stock, offset and tolerances of a boundary or member, the
// fine-finish allowances, "Ignore Fine Finish Offset", the member-offset and
// member-stock resets, and the main and fine-finish corners at both ends of
// the current member; their dialog forms, sensitivity rules and checks.
#pragma once

#include "host/cam/gm_app_data.hpp"

struct UI_GM_s;
struct UI_CSTD_s;
struct UI_CSTD_custom_item_s;
struct MT_item_s;
namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;

// ---- corners -----------------------------------------------------------------------------------

// A main corner as the dialog shows it (option indexes and toggles).
struct UI_GM_corner_form_s {
  int type;          // 0 General, 1 Constant Radius/Chamfer, 2 Keep Tangent Point
  int control;       // toggle
  int control_type;  // 0 Round Edge (Part) ... 3 Break Edge; 4 and 5 have no entry of their own
  double value;      // radius or distance
  int custom_angle;  // toggle
  double angle;      // degrees
  int reference;     // 0 at the current segment, 1 at the previous (Corner 1) or next (Corner 2) one
  int feed_on;
  double feed_rate;
  int feed_unit;  // 0 none, 1 per minute, 2 per revolution
};

// A fine-finish corner as the dialog shows it.
struct UI_GM_ff_corner_form_s {
  int type;  // 0 General, 1 Angular Line, 2 Tangential Line, 3 Shorten Arc/Chamfer
  double angle;
  int reference;
  int cleanup;
  int cleanup_mode;  // 0 Automatic, 1 Manual
  double distance;
};

// Item data of a main corner item: the form, where its entries are, and
// the record it was loaded from (a field the user leaves as shown keeps
// the record's value, also one the form has no entry for).
struct UI_GM_corner_item_s {
  UI_GM_corner_form_s form;
  int label_index, type_index, control_index, control_type_index, value_index, custom_angle_index;
  int reference_index, angle_index, feed_index, unit_index, rate_index, last_index;
  unsigned char offset_side;
  int corner;  // 1 or 2
  GM_APP_main_corner_data_s loaded;
  UI_GM_s* gm;
};

struct UI_GM_ff_corner_item_s {
  UI_GM_ff_corner_form_s form;
  int label_index, type_index, angle_label_index, reference_index, angle_index, cleanup_index, mode_index,
      distance_index;
  int corner;
  GM_APP_fine_finish_corner_data_s loaded;
  UI_GM_s* gm;
};

// Record and dialog form, both ways. The way back starts from `record`
// (the record the form was loaded from): fields whose form value is still
// what the record shows keep the record's value.
void UI_GM_corner_to_dialog(const GM_APP_main_corner_data_s* record, UI_GM_corner_form_s* form);
void UI_GM_corner_from_dialog(const UI_GM_corner_form_s* form, GM_APP_main_corner_data_s* record);
void UI_GM_ff_corner_to_dialog(const GM_APP_fine_finish_corner_data_s* record, UI_GM_ff_corner_form_s* form);
void UI_GM_ff_corner_from_dialog(const UI_GM_ff_corner_form_s* form, GM_APP_fine_finish_corner_data_s* record);

void* UI_GM__cre_custom_corner_1(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
void* UI_GM__cre_custom_corner_2(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_corner_1(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_corner_2(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_corner_1(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_corner_2(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_corner_1(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_GM__bld_custom_corner_2(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_GM__cre_custom_finefinish_corner_1(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
void* UI_GM__cre_custom_finefinish_corner_2(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_finefinish_corner_1(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_finefinish_corner_2(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_finefinish_corner_1(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_finefinish_corner_2(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_finefinish_corner_1(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                          int index);
int UI_GM__bld_custom_finefinish_corner_2(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                          int index);

// The sensitivity rules of a held corner kind from its toolkit values; false when not held.
bool UI_GM_set_corner_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
bool UI_GM_set_finefinish_corner_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
// 1 valid, 0 refused with its "Invalid Parameters" line.
int UI_GM_check_corners(MT_dialog_s* dialog, UI_GM_s* gm);
int UI_GM_check_finefinish_corners(MT_dialog_s* dialog, UI_GM_s* gm);
// The corner a held corner kind shows now, in the record form; false when not held.
bool UI_GM_read_corner_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_main_corner_data_s* corner);
bool UI_GM_read_ff_corner_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_fine_finish_corner_data_s* corner);
// A held and built corner kind loads its record and shows it.
void UI_GM_show_corner_kind(MT_dialog_s* dialog, UI_GM_s* gm, int kind);

// ---- allowances ----------------------------------------------------------------------------------

// Item data of the stock and offset kinds (13, 14, 19, 20): the toggle
// governs the value field, whose toolkit index is the fifth int of the
// record (the shared toggle callback reads it there).
struct UI_GM_allowance_item_s {
  int on;
  double value;
  int field_index;
  int toggle_index;
  UI_GM_s* gm;
};
struct UI_GM_tolerances_item_s {
  int on;
  double intol;
  double outtol;
  int intol_index;
  int toggle_index;
  UI_GM_s* gm;
};
// The fine-finish allowances (35 offset, 36 stock).
struct UI_GM_ff_item_s {
  int on;
  double value;  // as shown: a diameter shows twice the record's nominal value
  int mode;      // 0 Nominal, 1 Diameter
  int toggle_index, value_index, mode_index;
  int current_mode, suggested_mode;
  int kind;  // 35 offset side, 36 stock side
  GM_APP_ffnsh_ofs_s loaded;
  UI_GM_s* gm;
};

// The entry mode the fine-finish items suggest at first: 1 (Diameter) when
// ZQII_TURN_INITIALLY_SUGGEST_DIAMETER_VALUE_FOR_CUSTOM_BOUNDARY_MEMBER_STOCK
// is set (with any value), else 0 (Nominal).
int UI_GM_initial_suggested_entry_mode();
void UI_GM_ff_ofs_to_dialog(UI_GM_s* gm, int kind, const GM_APP_ffnsh_ofs_s* record, UI_GM_ff_item_s* item);
void UI_GM_ff_ofs_from_dialog(const UI_GM_ff_item_s* item, GM_APP_ffnsh_ofs_s* record);
// Whether the current member is a line within 10 degrees of the spindle axis.
bool UI_GM_member_suggests_diameter(UI_GM_s* gm);
// Whether the fine-finish allowance of the dialog's side is on (true when that item is not held).
bool UI_GM_ask_finefinish_on(MT_dialog_s* dialog, UI_GM_s* gm);
void UI_GM_set_finefinish_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
void UI_GM_set_ignore_finefinish_offset_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
int UI_GM_check_finefinish(MT_dialog_s* dialog, UI_GM_s* gm);

// One item function set for the kinds 13/14, 19/20, 24/25, 35, 36, 41/42.
void* UI_GM__cre_custom_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_offset(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_GM__cre_custom_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_stock(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_GM__cre_custom_tolerances(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_tolerances(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_tolerances(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_tolerances(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
void* UI_GM__cre_custom_finefinish_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_finefinish_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_finefinish_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_finefinish_offset(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                        int index);
void* UI_GM__cre_custom_finefinish_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_finefinish_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_finefinish_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_finefinish_stock(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                       int index);
void* UI_GM__cre_custom_ignore_finefinish_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_custom_ignore_finefinish_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_custom_ignore_finefinish_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_ignore_finefinish_offset(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                               int index);
void* UI_GM__cre_custom_reset_member_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_reset_member_offset(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                          int index);
void* UI_GM__cre_custom_reset_member_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_custom_reset_member_stock(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                         int index);

// What a held allowance kind shows now; false when not held.
bool UI_GM_read_allowance_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* value);
bool UI_GM_read_tolerances_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* intol,
                                double* outtol);
bool UI_GM_read_ff_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ffnsh_ofs_s* data);
bool UI_GM_read_ignore_ff_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, unsigned char* flag);

// A held member-data kind shows the working data (its model-to, then its toolkit values).
void UI_GM_show_member_kind(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
// The sensitivity of a held allowance or corner kind; false for any other kind.
bool UI_GM_update_member_item_sensitivity(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
