// Records shared by the status items and their toolkit components.
#pragma once

#include <cstdint>

#include "framework/ui_cam_status_item.hpp"
#include "host/pool.hpp"

constexpr int UI_CAM_STATUS_kTooltipSize = 133;  // 132 characters and the end

constexpr const char* UI_CAM_STATUS_kIntegerGuid = "{1ABA8544-6C20-4798-8B58-A302C5EB326B}";
constexpr const char* UI_CAM_STATUS_kRealGuid = "{FDE79E7A-EAFB-4d66-A686-AA45BED3F271}";
constexpr const char* UI_CAM_STATUS_kOptionMenuGuid = "{8086C057-C184-46c7-BCD9-21556282CE33}";

// Last local value the user gave up by switching to inherited, per object
// and attribute (attribute 0: a free node).
struct UI_CAM_STATUS_remembered_s {
  ZQS::PARAM* param;
  int attribute;
  double real_value;
  int int_value;
  UI_CAM_STATUS_remembered_s* next;
};

struct UI_CAM_STATUS_session_s {
  CMEM_pool_s* pool;
  std::int32_t new_dialog;
  std::int32_t inherit_editable;
  UI_CAM_STATUS_remembered_s* remembered;
};

// Shared by all status items of one dialog.
struct UI_CAM_STATUS_dialog_flags_s {
  unsigned char restore;  // switching to local restores the remembered value
  unsigned char closing;  // the dialog closes: value events are ignored
};

// One status item of a running dialog.
struct UI_CAM_STATUS_component_s {
  DLG_cb_data_s* dialog;  // the dialog and the index of one of the component's items
  UI_CAM_STATUS_parameter_s* binding;
  char tooltip[UI_CAM_STATUS_kTooltipSize];
  int state;
  CMEM_pool_s* pool;
  UI_CAM_STATUS_dialog_flags_s* flags;
  UI_CAM_STATUS_session_s* session;
  int value_index, option_index, state_index;  // positions among the component's items
  unsigned char start_noted;
  unsigned char start_inherited;
  double start_real;
  int start_int;
};

// The session record of the context; null before registration.
UI_CAM_STATUS_session_s* UI_CAM_STATUS_ask_session();
// Ends the status items' session: its pool with every binding and remembered
// value goes. Also done when the host context ends.
void UI_CAM_STATUS_end_session();

// Behaviour of a status item (ui_cam_status_item.cpp), used by the components.
namespace ui_cam_status {

// Evaluates the state and the value tooltip; puts the tooltip on the value
// field when asked to and the dialog is known.
int evaluate_state(UI_CAM_STATUS_component_s* c, bool set_tooltip);
void switch_state(UI_CAM_STATUS_component_s* c, int state, bool from_option_menu = false);
void value_changed(UI_CAM_STATUS_component_s* c, bool from_option_menu, MT_call_data_s* call);
void apply_read_only_rule(UI_CAM_STATUS_component_s* c);
void note_start(UI_CAM_STATUS_component_s* c);
void restore(UI_CAM_STATUS_component_s* c);
// Puts the binding's attribute back as it was noted when the item was bound;
// whether that changed the object.
bool restore_start(const UI_CAM_STATUS_parameter_s* b, bool start_inherited, double start_real, int start_int);
// The binding's own storage, which its field shows when its dialog comes up
// again, takes the object's value now (and its unit, beside a unit menu).
void take_object_value(const UI_CAM_STATUS_parameter_s* b);
void set_unit_value(UI_CAM_STATUS_component_s* c, int value);
void run_component_callbacks(UI_CAM_STATUS_component_s* c, int item_count, MT_call_data_s* call);
bool may_choose(const UI_CAM_STATUS_component_s* c, int state);
// Toolkit index of an item of the component by position; -1 without a dialog.
int toolkit_index(const UI_CAM_STATUS_component_s* c, int position);

struct StateRow {
  int state;
  const char* label;
  const char* pixmap;
};
// The two rows of the state table, ended by a row with state -1.
const StateRow* state_table();
const StateRow* state_row(int state);

}  // namespace ui_cam_status
