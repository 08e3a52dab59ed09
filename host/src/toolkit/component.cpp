/*
 * Keeps a table of component types for the context and turns toolkit calls on components into
 * events. Registration appends to the table, and the position there gives the type number that
 * later look-ups turn back into a row. A setter fills an event and gives it to the dialog, which
 * finds the component owning the entry, adds that component's instance and comes back through
 * MT_send_component_event to the registered handler. The remaining calls write pulldown lists,
 * tooltips, pixmaps and the editable flag straight into the dialog's widgets.
 */
#include "host/toolkit/component.hpp"

#include <string>
#include <vector>

#include "host/context.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// The guid and name are copied, but the event and property tables are kept as bare pointers, so
// the registering code must keep both tables alive as long as the type can be asked for.
struct Registered {
  std::string guid;
  std::string name;
  int value_type;
  const MT_component_event_entry_s* events;
  const MT_component_property_s* properties;
};

// The components registered in this context; a component's type is
// MT_kFirstComponentType plus its position.
struct ComponentRegistry {
  std::vector<Registered> components;
};

ComponentRegistry& registry() { return host::context().slot<ComponentRegistry>(); }

// The reverse of the numbering in MT_register_component: with three types registered,
// MT_kFirstComponentType + 2 gives the last row and + 3 gives null. The pointer goes into the
// vector, so it must not be kept across another registration, which may move the rows.
const Registered* find(int type) {
  auto& all = registry().components;
  int position = type - MT_kFirstComponentType;
  if (position < 0 || position >= static_cast<int>(all.size())) return nullptr;
  return &all[position];
}

}  // namespace

int MT_register_component(const char* guid, const char* name, int value_type,
                          const MT_component_event_entry_s* events, const MT_component_property_s* properties) {
  if (!guid || !*guid) return 0;
  // A guid registered before gives its existing type back, and the name, value type and tables of
  // the second call are dropped. Types therefore stay stable when the same component registers
  // twice.
  if (int known = MT_ask_component_type(guid)) return known;
  auto& all = registry().components;
  all.push_back(Registered{guid, name ? name : "", value_type, events, properties});
  return MT_kFirstComponentType + static_cast<int>(all.size()) - 1;
}

int MT_ask_component_type(const char* guid) {
  if (!guid) return 0;
  const auto& all = registry().components;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].guid == guid) return MT_kFirstComponentType + static_cast<int>(i);
  return 0;
}

bool MT_is_component_type(int type) { return find(type) != nullptr; }

const char* MT_ask_component_name(int type) {
  const Registered* r = find(type);
  return r ? r->name.c_str() : nullptr;
}

int MT_ask_component_value_type(int type) {
  const Registered* r = find(type);
  return r ? r->value_type : 0;
}

const MT_component_property_s* MT_ask_component_properties(int type) {
  const Registered* r = find(type);
  return r ? r->properties : nullptr;
}

int MT_send_component_event(int type, MT_component_event_s* event) {
  const Registered* r = find(type);
  if (!r || !r->events || !event) return 0;
  // The table is read until the row whose event is -1, so a table without that row would be read
  // past its end. The first row for the event decides: if it has no handler the answer is 0, even
  // if a later row has one.
  for (const MT_component_event_entry_s* e = r->events; e->event != -1; ++e)
    if (e->event == event->event) return e->handler ? e->handler(event) : 0;
  return 0;
}

// Answers 1 when there is nothing to pass on, the same answer the dialog gives when no callback of
// the entry matches the reason.
int MT_pass_on_component_callback(DLG_cb_data_s* cb, MT_call_data_s* call) {
  if (!cb || !cb->dialog || !call) return 1;
  return cb->dialog->passOnComponentCallback(cb->index, *call);
}

int MT_ask_component_item(MT_dialog_s* dialog, int any_index, int position) {
  return dialog ? dialog->componentItem(any_index, position) : -1;
}

namespace {
int send(MT_dialog_s* dialog, int index, MT_component_event_s& event) {
  return dialog ? dialog->sendComponentEvent(index, event) : 0;
}
}  // namespace

bool MT_ask_component_value(MT_dialog_s* dialog, int index, MT_component_value_s* value) {
  // Asking for the component's item at position 0 tests whether the entry belongs to a component
  // at all. When it does not, false comes back and the caller's value is left as it was.
  if (!dialog || !value || dialog->componentItem(index, 0) < 0) return false;
  MT_component_event_s event;
  event.event = MT_COMP_EVENT_ASK_VALUE;
  send(dialog, index, event);
  *value = event.value;
  return true;
}

void MT_set_component_value(MT_dialog_s* dialog, int index, const MT_component_value_s& value) {
  MT_component_event_s event;
  event.event = MT_COMP_EVENT_SET_VALUE;
  event.value = value;
  send(dialog, index, event);
}

void MT_set_component_property(MT_dialog_s* dialog, int index, int property, const MT_component_value_s& value) {
  MT_component_event_s event;
  event.event = MT_COMP_EVENT_SET_PROPERTY;
  event.property = property;
  event.value = value;
  send(dialog, index, event);
}

void MT_change_component_label(MT_dialog_s* dialog, int index, const char* label) {
  MT_component_event_s event;
  event.event = MT_COMP_EVENT_SET_LABEL;
  event.label = label ? label : "";
  send(dialog, index, event);
}

void MT_change_component_sensitivity(MT_dialog_s* dialog, int index, bool sensitive) {
  MT_component_event_s event;
  event.event = MT_COMP_EVENT_SET_SENSITIVITY;
  event.flag = sensitive;
  send(dialog, index, event);
}

void MT_set_component_editable(MT_dialog_s* dialog, int index, bool editable) {
  MT_component_event_s event;
  event.event = MT_COMP_EVENT_SET_EDITABLE;
  event.flag = editable;
  send(dialog, index, event);
}

void DYN_POP_init_list(DYN_POP_list_s* list) {
  if (list) list->items.clear();
}

void DYN_POP_add_item(DYN_POP_list_s* list, const char* label, const char* pixmap, bool sensitive, int id,
                      MT_callback_fn fn, void* client_data) {
  if (!list) return;
  list->items.push_back(DYN_POP_item_s{label ? label : "", pixmap ? pixmap : "", sensitive, id, fn, client_data});
}

// Replaces the entry's whole list. DialogSession::choose reads it after firing the activated
// callback, so a callback may build the list here just before a choice is looked up.
void MT_set_pulldown_list(MT_dialog_s* dialog, int index, const DYN_POP_list_s& list) {
  if (dialog) dialog->setPulldown(index, list);
}

void MT_popup_pulldown_list(MT_dialog_s* dialog, int index) {
  if (dialog) dialog->popupPulldown(index);
}

void MT_set_text_tooltip(MT_dialog_s* dialog, int index, const char* text) {
  if (dialog) dialog->widgetRef(index).extrasRef().tooltip = text ? text : "";
}

void MT_set_tooltip(MT_dialog_s* dialog, int index, const char* text) { MT_set_text_tooltip(dialog, index, text); }

void MT_change_pixmap(MT_dialog_s* dialog, int index, const char* pixmap) {
  if (dialog) dialog->widgetRef(index).extrasRef().pixmap = pixmap ? pixmap : "";
}

void MT_set_item_editable(MT_dialog_s* dialog, int index, bool editable) {
  if (dialog) dialog->widgetRef(index).editable = editable;
}
