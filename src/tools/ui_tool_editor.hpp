// The legacy tool editor: one modal item dialog that edits a tool (CUTTER)
// of the kinds the tool dialog's parameter page does not serve, through a
// working record: title, cue, picture, kind option, parameter fields,
// offsets, direction, registers, tool or turret face number, orientation,
// catalog number, "Tool Material" and "Display Tool".
//
// Answers are this editor's own: -2 OK, -3 Cancel, -4 Back (the toolkit's
// Back and Cancel are exchanged at its edge).
#pragma once

#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

struct UI_CUTTER_s;
struct FEEDSPD_result_s;
struct CMEM_pool_s;

inline constexpr int UI_TOOL_kEditorOk = -2;
inline constexpr int UI_TOOL_kEditorCancel = -3;
inline constexpr int UI_TOOL_kEditorBack = -4;
// The unset value: a parameter slot the milling kind does not use, an offset not set.
inline constexpr double UI_TOOL_kUnset = -939.0;
inline constexpr int UI_TOOL_kCatalogLength = 20;

// The working record of one run (angles in degrees while in the record).
struct UI_TOOL_editor_record_s {
  ZQS::PARAM* tool = nullptr;
  double s[13] = {};  // parameter slots s1 to s13 (s[0] is s1)
  // The integer block handed to the legacy check: [2] ADJUST register,
  // [3] CUTCOM register, [5] direction (0 none, 1 CLW, 2 CCLW), [6] subtype
  // index of turning, grooving and threading, [7] number of flutes,
  // [9] orientation (0 left, 1 right); the others stay 0.
  int ints[10] = {};
  char catalog[UI_TOOL_kCatalogLength + 1] = {};
  int catalog_length = 0;
  int tool_number = 0;
  int mill_kind = 0;  // 0 5-parameter, 1 7-parameter, 2 10-parameter
  int type = 0;
  int flag_a = 0;
  int flag_b = 0;
  int turn_index = 0;
  int groove_index = 0;
  int thread_index = 0;
  int adjust_on = 0;
  int cutcom_on = 0;
  int number_on = 0;
  int zoff_on = 0;   // Z offset of milling, barrel and T-cutter
  int xoff_on = 0;   // X offset
  int yzoff_on = 0;  // Y/Z offset of drilling
  int yoff_on = 0;   // Y offset
  UI_CUTTER_s* display = nullptr;  // the tool-dialog object of a solid display
};

// The material choice: the position chosen (-1 before a choice), the
// material text, the result set of the material query, the run's pool.
struct UI_TOOL_editor_material_s {
  int position = -1;
  std::string text;
  FEEDSPD_result_s* result = nullptr;
  CMEM_pool_s* pool = nullptr;
};

// Edits the tool. `material` in and out (the chosen material text); flags A
// and B: both 0 makes the tool count as new, flag B = 1 selects the editing
// title. `answer` takes the last answer (-2, -3, -4); answers it too.
int* UI_TOOL_editor_run(ZQS::PARAM* tool, std::string* material, const int* flag_a, const int* flag_b, int* answer);

// The record from the tool (common values, then the kind's parameters and offsets).
void UI_TOOL_editor_load(UI_TOOL_editor_record_s* record, ZQS::PARAM* tool);
// The record into a tool (the edited one on OK, a temporary one for Display Tool).
void UI_TOOL_editor_store(const UI_TOOL_editor_record_s* record, ZQS::PARAM* tool);
// The library-reference rule on OK: false when the user keeps the library
// tool (nothing is to be stored).
bool UI_TOOL_editor_check_libref(UI_TOOL_editor_record_s* record);
// The barrel and T-cutter check (type, slots, number of flutes): 0 valid,
// else the code of the first rule that applies; may lower the barrel's
// shank diameter slot s8.
int UI_TOOL_editor_check_barrel_tcutter(int type, double s[13], int flutes);

// Item builders of the kinds (append in table order, record positions).
void UI_TOOL_editor_mill_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record);
void UI_TOOL_editor_drill_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record);
void UI_TOOL_editor_turn_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record);
void UI_TOOL_editor_groove_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record);
void UI_TOOL_editor_thread_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record);
void UI_TOOL_editor_barrel_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record);
void UI_TOOL_editor_tcutter_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record);

// Readers of the kinds: true on an error (its message shown).
bool UI_TOOL_editor_mill_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record);
bool UI_TOOL_editor_drill_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record);
bool UI_TOOL_editor_turn_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record);
bool UI_TOOL_editor_groove_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record);
bool UI_TOOL_editor_thread_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record);
bool UI_TOOL_editor_barrel_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record);
bool UI_TOOL_editor_tcutter_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record);

// Callbacks (client data: the record; the material button: the material record).
int UI_TOOL_editor_init_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_TOOL_editor_ok_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_TOOL_editor_toggle_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_TOOL_editor_display_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_TOOL_editor_mill_kind_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_TOOL_editor_turn_kind_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_TOOL_editor_groove_kind_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
int UI_TOOL_editor_thread_kind_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);

// The material query: true when it found materials (held in the record).
// A table name holding the query's reference or text syntax ([ ] { } ")
// is refused with a message and queries nothing.
bool UI_TOOL_editor_query_materials(UI_TOOL_editor_material_s* material);
// The "Select Tool Material" dialog over the record's result set; the
// toolkit's answer.
int UI_TOOL_editor_material_dialog(UI_TOOL_editor_material_s* material);
void UI_TOOL_editor_material_list_cb(MT_dialog_s* dialog, int index, void* client_data);
