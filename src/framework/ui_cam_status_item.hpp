// Status items: dialog fields that edit one attribute of a parameter object
// and show, on a state button in front of the value, whether the object holds
// its own value ("Local") or takes it from its parent group ("Inherited").
// They reach the toolkit as three custom components (integer, real, option
// menu) registered at start-up by UI_CAM_STATUS_register_ui_component.
#pragma once

#include <cstdint>

#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

constexpr int UI_CAM_STATUS_kCallbackSlots = 20;

// States of a status item.
enum UI_CAM_STATUS_state_t : int {
  UI_CAM_STATUS_STATE_NONE = 0,  // not evaluated yet
  UI_CAM_STATUS_STATE_LOCAL = 1,
  UI_CAM_STATUS_STATE_INHERITED = 2,
  UI_CAM_STATUS_STATE_TOOL_DEPENDENT = 3,
};

// Called with the dialog, its data and the toolkit's event record.
using UI_CAM_STATUS_callback_fn = int (*)(MT_dialog_s* dialog, void* data, MT_call_data_s* event);

struct UI_CAM_STATUS_callback_s {
  std::int32_t kind;  // 0: free slot
  std::int32_t id;
  UI_CAM_STATUS_callback_fn callback;
  void* data;
};

// One binding of a field to an attribute; lives in the status items' session pool.
struct UI_CAM_STATUS_parameter_s {
  ZQS::PARAM* param;
  void* value;  // int for integer and option-menu items, double for real items
  char* label;
  std::int32_t attribute;
  std::int32_t status_key;
  std::int32_t type;  // MT_KIND_INTEGER, MT_KIND_REAL or MT_KIND_OPTION_MENU
  MT_options_s* options;
  void* option_value;  // int storage of the option menu beside an integer or real value
  UI_CAM_STATUS_callback_s callbacks[UI_CAM_STATUS_kCallbackSlots];
};

extern "C" {

// Sets the toolkit item up as a status item (answers the binding) or, when
// the attribute cannot be inherited or there is no object, as a plain item of
// the given type (answers null). Attribute -1 with an object: the attribute
// registered for the status key (UI_CAM_STATUS_register_key_attribute).
UI_CAM_STATUS_parameter_s* UI_CAM_STATUS_add_item(MT_item_s* item, void* value, const char* label, int type,
                                                  ZQS::PARAM* param, int attribute, int status_key,
                                                  MT_options_s* options, void* option_value);
UI_CAM_STATUS_parameter_s* UI_CAM_STATUS_add_real(MT_item_s* item, void* value, const char* label, ZQS::PARAM* param,
                                                  int attribute, int status_key);
UI_CAM_STATUS_parameter_s* UI_CAM_STATUS_add_integer(MT_item_s* item, void* value, const char* label,
                                                     ZQS::PARAM* param, int attribute, int status_key);
// Finds, for an object, the attribute that the field of an item stands for.
using UI_CAM_STATUS_key_attribute_fn = int (*)(int status_key, const ZQS::PARAM* param);

// The attribute of a status key (an item id): UI_CAM_STATUS_add_item given
// attribute -1 and an object binds the field to what the registered function
// answers for that object. Registering again replaces it; null takes the
// registration back.
void UI_CAM_STATUS_register_key_attribute(int status_key, UI_CAM_STATUS_key_attribute_fn lookup);

void UI_CAM_STATUS_add_component_callback(UI_CAM_STATUS_parameter_s* binding, int kind, int id,
                                          UI_CAM_STATUS_callback_fn callback, void* data);
bool UI_CAM_STATUS_is_status_component(int type);

// Registers the three components; the host calls it once at start-up.
void UI_CAM_STATUS_register_ui_component();

}  // extern "C"

// The dialog's own check refused OK or Apply, so the dialog stays open: its
// status items, which may already have taken the OK for a close, react to
// the user again. Every OK check of a dialog that may hold status items calls
// it when it refuses, so that nothing depends on the order in which the
// toolkit runs the OK hooks.
void UI_CAM_STATUS_ok_refused(MT_dialog_s* dialog);

// The dialog closed with values that were not stored (an item refused its
// value, so the run stopped storing there): the status items among the
// toolkit entries first..last of that dialog put their attributes back as
// they were when the dialog was shown, since a field that inherited its value
// wrote what the user typed into the object at once. An item that goes back
// to inherited, or whose attribute was written back, also gives its field
// (the value storage it was bound to) the value it went back to, so that the
// dialog shown again shows that value with its state. Entries
// that are no status items, or items of another dialog, are left alone.
void UI_CAM_STATUS_restore_unstored(const MT_item_s* entries, int first, int last);

// Binds a shown status item to another attribute of its object (an item whose
// field stands for one of several attributes, by a mode the user chooses):
// what it stores goes there, and its state (own or inherited) is that
// attribute's from now on. Null binding: nothing.
void UI_CAM_STATUS_rebind(MT_dialog_s* dialog, UI_CAM_STATUS_parameter_s* binding, int attribute);
