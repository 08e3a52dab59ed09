// The tool dialog class UI_CUTTER (class 161, over UI_PARAM): edits one tool
// through the tool items 8001-8134, and places a tool in the graphics window
// for the tool displays (entries 120-132).
#pragma once

#include <cstdint>

#include "framework/ui_param.hpp"
#include "host/cam/param_fwd.hpp"
#include "tools/ui_cutter_placement.hpp"
#include "tools/ui_cutter_table.hpp"

struct UI_CUTTER_s {
  // The first fields are those of UI_CUTTER_placement_head_s, which the
  // placement entries read.
  UI_PARAM_s base;               // param: the tool (a CUTTER)
  // The solid-tool state: allocated by the first solid display, freed with
  // the dialog object (entry 2); each object holds a state of its own.
  UI_CUTTER_solid_state_s* solid;  // null until the first solid display
  int display_mode;              // 0-6; 5 and 6 show the solid model (entry 129)
  unsigned char mirrored;        // the tool's orientation is mirrored against the WCS (entry 80)
  unsigned char exchanged;       // the tool holds its left and right values exchanged now
  unsigned char owns_pool;       // made through the creator table: entry 2 deletes the pool
  unsigned char own_block;       // made without a pool: a single block entry 2 frees
  int shown_subtype;             // the subtype the dialog exchanged left and right by; -1 before a load
};

inline UI_CUTTER_s* UI_CUTTER_of(UI_CSTD_s* dialog) { return reinterpret_cast<UI_CUTTER_s*>(dialog); }

extern "C" void UI_CUTTER_init_class();
extern "C" UI_CUTTER_descriptor_s* UI_CUTTER_ask_descriptor();

// A tool dialog object in the pool (a single block that entry 2 frees when
// the pool is null), with the tool, the class table and 100 toolkit items.
extern "C" UI_CUTTER_s* UI_CUTTER_create(CMEM_pool_s* pool, ZQS::PARAM* tool);
// The creator of the session's class-to-creator table: as UI_CUTTER_create,
// and the object owns the pool it is made in (entry 2 deletes it), as every
// dialog object the creator table makes does.
UI_PARAM_s* UI_CUTTER_create_dialog(CMEM_pool_s* pool, ZQS::PARAM* tool);

// The left and right values of a grooving or threading tool whose
// orientation is mirrored: exchanges them in the tool (type 4 but subtype
// 3, with the angles for subtype 2 and angles and radii for subtype 4; the
// angles of type 5). Nothing for other tools.
void UI_CUTTER_exchange_left_right(ZQS::PARAM* tool);

// Answers of the "Tool editing" question (by button position, as its
// record gives them), and the answer when no question was asked.
enum UI_TOOL_workspace_answer_t : int {
  UI_TOOL_kWorkspaceNotAsked = -2,
  UI_TOOL_kAdjustWcs = -5,
  UI_TOOL_kOverride = -4,
  UI_TOOL_kCancelToolEdit = -3,
};

// Only for a check result of CUTTER_WORKSPACE_MISMATCH asks the warning
// "Tool editing" (Adjust WCS, Override, Cancel) and answers its button;
// any other result answers UI_TOOL_kWorkspaceNotAsked without a question.
int UI_TOOL_ask_workspace_mismatch(int check);

// The turning tool workspace check against the WCS orientation. A match
// leaves `answer` as the caller set it; otherwise `answer` takes the
// question's answer: Adjust WCS turns the WCS to the tool's workspace
// (keeping its origin) and shows it again, Override gives the tool the WCS
// orientation as its workspace. `mirrored` takes the check's mirrored flag.
// Always false (the caller's reset-workspace flag).
bool UI_TOOL_check_tool_workspace(ZQS::PARAM* tool, int* answer, bool* mirrored);

// The question for a modified tool retrieved from an external library:
// refused with "Edit Tool" information when the host does not allow it,
// else asked; true only when the user keeps the change (Yes).
bool UI_TOOL_ask_edit_library_tool();

// The six item entries of the class table, over the tool item rows of
// UI_CUTTER_find_tool_item; every id the tool dialog does not serve goes to
// the same entry of UI_PARAM.
// Entry 62: the list label of a tool item id into the 132-character buffer;
// answers 1 (the framework's "found").
int UI_CUTTER__ask_item_label(UI_CSTD_s* dialog, int item_id, char* buffer);
void* UI_CUTTER__cre_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // entry 82
int UI_CUTTER__mto_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);    // entry 83
int UI_CUTTER__mfr_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);    // entry 84
// Entry 85: a turning-holder item of a tool of another type builds nothing
// (its toolkit indexes -1, the index given answered).
int UI_CUTTER__bld_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_CUTTER__act_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);  // entry 86

// Value-changed callbacks of the toolkit shared by dialogs with value fields.
// A toggle that governs one value field: the client data is an item-data
// record whose fifth int is the field's toolkit index; the field is
// sensitive and takes the focus while the toggle is on. Answers 1.
int UI_CUTTER_toggle_field_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
// Brings the dialog's values up to date (MT_update_dialog_data). Answers 1.
int UI_CUTTER_update_dialog_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call);
