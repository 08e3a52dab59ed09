// Custom components of the dialog toolkit. A component is registered once
// under a GUID with a table of event handlers and a table of properties; the
// registration answers the component's own toolkit item type. A dialog entry
// of that type is expanded by the toolkit when the dialog is built: the
// component says how many toolkit items it needs and fills them (buttons,
// value fields, dialog-level hooks). Its main item takes the entry's own
// toolkit index; the other items follow the dialog's entries.
#pragma once

#include <string>
#include <vector>

#include "host/toolkit/items.hpp"

// Component events, by the toolkit's number.
enum MtComponentEvent : int {
  MT_COMP_EVENT_CREATE = 1,
  MT_COMP_EVENT_DESTROY = 2,
  MT_COMP_EVENT_BIND = 3,
  MT_COMP_EVENT_LAYOUT = 4,        // the toolkit asks how the component lays itself out
  MT_COMP_EVENT_ITEM_COUNT = 5,
  MT_COMP_EVENT_BUILD = 6,
  MT_COMP_EVENT_SET_PROPERTY = 16,
  MT_COMP_EVENT_MAIN_ITEM = 24,
  MT_COMP_EVENT_ASK_VALUE = 25,
  MT_COMP_EVENT_SET_VALUE = 26,
  MT_COMP_EVENT_SET_LABEL = 27,
  MT_COMP_EVENT_SET_SENSITIVITY = 31,
  MT_COMP_EVENT_SET_EDITABLE = 50,
};

// Toolkit value types of component values and properties.
enum MtValueType : int {
  MT_VALUE_INTEGER = 1,
  MT_VALUE_REAL = 2,
  MT_VALUE_INTEGER_REF = 6,  // a reference to an integer held by the caller
  MT_VALUE_OPTION = 8,
};

// First toolkit item type handed out to registered components.
constexpr int MT_kFirstComponentType = 1000;

struct MT_component_value_s {
  int type = 0;  // MtValueType
  int int_value = 0;
  double real_value = 0.0;
};

// Event 4: the toolkit's layout record. A component that labels its own
// value field clears the indent and sets `own_label`.
struct MT_component_layout_s {
  int indent = 0;
  unsigned char own_label = 0;
};

// The record of one event.
struct MT_component_event_s {
  int event = 0;
  void* instance = nullptr;      // set by the create event, handed back with every later one
  MT_dialog_s* dialog = nullptr;  // the running dialog, null before it exists
  MT_item_s* entry = nullptr;     // the dialog entry of the component's type
  MT_item_s* items = nullptr;     // build: the component's items, already initialised
  int count = 0;                  // build: how many
  int property = -1;              // set property
  MT_component_value_s value;     // ask/set value, set property
  const char* label = nullptr;    // set label
  bool flag = false;              // set sensitivity, set editable
  MT_component_layout_s* layout = nullptr;
};

using MT_component_handler_fn = int (*)(MT_component_event_s* event);

// Event table rows, ended by a row with event -1.
struct MT_component_event_entry_s {
  int event;
  MT_component_handler_fn handler;
};

// Property table rows, ended by a row with id -1.
struct MT_component_property_s {
  int id;
  const char* name;
  const char* group;
  int value_type;
  int reserved1;
  int reserved2;
};

// Registers a component; answers its toolkit item type. Registering a GUID
// again answers the type it already has and keeps the first tables.
int MT_register_component(const char* guid, const char* name, int value_type,
                          const MT_component_event_entry_s* events, const MT_component_property_s* properties);
// The toolkit item type of a registered GUID; 0 when it is not registered.
int MT_ask_component_type(const char* guid);
bool MT_is_component_type(int type);
// Name, value type and properties of a registered type (null / 0 when unknown).
const char* MT_ask_component_name(int type);
int MT_ask_component_value_type(int type);
const MT_component_property_s* MT_ask_component_properties(int type);
// Runs the component's handler of the event; 0 when it has none.
int MT_send_component_event(int type, MT_component_event_s* event);

// From a callback of one of a component's items: runs the callbacks that the
// dialog put on the component's entry for the same reason, as if the entry
// itself had raised them; answers the last one's result (1 without any).
int MT_pass_on_component_callback(DLG_cb_data_s* cb, MT_call_data_s* call);
// The toolkit index of the item at `position` of the component that owns the
// toolkit index `any_index` (its entry or any of its items); -1 when none.
int MT_ask_component_item(MT_dialog_s* dialog, int any_index, int position);

// Requests to the component of the entry at `index` of a running dialog.
// Without such a component they do nothing (the ask answers false).
bool MT_ask_component_value(MT_dialog_s* dialog, int index, MT_component_value_s* value);
void MT_set_component_value(MT_dialog_s* dialog, int index, const MT_component_value_s& value);
void MT_set_component_property(MT_dialog_s* dialog, int index, int property, const MT_component_value_s& value);
void MT_change_component_label(MT_dialog_s* dialog, int index, const char* label);
void MT_change_component_sensitivity(MT_dialog_s* dialog, int index, bool sensitive);
void MT_set_component_editable(MT_dialog_s* dialog, int index, bool editable);

// Drop-down lists of buttons: entries with a label, a pixmap and a callback
// that runs with the entry's id as the call's int value when it is chosen.
struct DYN_POP_item_s {
  std::string label;
  std::string pixmap;
  bool sensitive = true;
  int id = 0;
  MT_callback_fn fn = nullptr;
  void* client_data = nullptr;
};
struct DYN_POP_list_s {
  std::vector<DYN_POP_item_s> items;
};
void DYN_POP_init_list(DYN_POP_list_s* list);
void DYN_POP_add_item(DYN_POP_list_s* list, const char* label, const char* pixmap, bool sensitive, int id,
                      MT_callback_fn fn, void* client_data);
// Gives the entry its drop-down list (the toolkit keeps a copy).
void MT_set_pulldown_list(MT_dialog_s* dialog, int index, const DYN_POP_list_s& list);
// Drops the entry's list down (as a right click does) for the user to choose from.
void MT_popup_pulldown_list(MT_dialog_s* dialog, int index);

// Entry decorations of a running dialog.
void MT_set_text_tooltip(MT_dialog_s* dialog, int index, const char* text);
void MT_set_tooltip(MT_dialog_s* dialog, int index, const char* text);
void MT_change_pixmap(MT_dialog_s* dialog, int index, const char* pixmap);
// A read-only value field shows its value but takes no typing.
void MT_set_item_editable(MT_dialog_s* dialog, int index, bool editable);
