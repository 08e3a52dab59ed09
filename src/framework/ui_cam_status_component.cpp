// The toolkit side of status items: the three components, their session
// record, the per-item instances and the event table.
#include <cstring>
#include <vector>

#include "framework/ui_cam_status_internal.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/toolkit/component.hpp"
#include "host/toolkit/dialog.hpp"
#include "platform/env.hpp"

namespace {

using namespace ui_cam_status;

// Session memory comes from one private pool of this name: the session record itself, the
// component instances, their dialog flags and the bindings.
constexpr const char* kSessionPoolName = "UI_CAM_STATUS_ITEM-SESSION-PERS";
constexpr std::size_t kSessionPoolBlock = 4096;
constexpr const char* kBehaviourVariable = "ZQII_CAM_INHERIT_BEHAVIOR";
constexpr int kMenuFlag = 0x20;  // mouse flag that asks for the state menu
// These counts must match what on_build fills in. Without a separate option menu the component has
// a state button, the value field and seven dialog hooks, 1 + 1 + 7 = 9 items; the menu makes it
// 10. A plain field is the value item alone.
constexpr int kItemsPlain = 1;
constexpr int kItemsWithoutOption = 9;
constexpr int kItemsWithOption = 10;

enum Property : int { kUnitValue = 0, kUnitValueRef = 1 };

// The session record lives as long as the host context; its pool goes with it.
struct SessionSlot {
  UI_CAM_STATUS_session_s* session = nullptr;
  SessionSlot() = default;
  SessionSlot(const SessionSlot&) = delete;
  SessionSlot& operator=(const SessionSlot&) = delete;
  ~SessionSlot() { end(); }
  // The session record lies inside the pool it names, so the pool pointer is read from it before
  // the pool goes. Clearing the pointer lets end() run again, as it does when the session was
  // ended by hand and the destructor follows.
  void end() {
    if (session) CMEM_private_delete_pool(session->pool);
    session = nullptr;
  }
};

// Null after on_destroy, and when on_create found no session to allocate from, so the event
// handlers test the result before using it.
UI_CAM_STATUS_component_s* instance_of(const MT_component_event_s* e) {
  return static_cast<UI_CAM_STATUS_component_s*>(e->instance);
}
UI_CAM_STATUS_component_s* instance_of(void* client) { return static_cast<UI_CAM_STATUS_component_s*>(client); }

// True only for a menu that stands beside the value field. When the binding is itself an option
// menu, its options are the choices of the value field and no second item is made.
bool has_option_menu(const UI_CAM_STATUS_parameter_s* b) {
  return b->options && b->type != MT_KIND_OPTION_MENU;
}

// Decides the layout: without an object, or with an attribute that cannot be inherited, there is
// no state to show, and the component is a single field without button or hooks.
bool stays_plain(const UI_CAM_STATUS_parameter_s* b) {
  return !b->param || !b->param->can_inherit(b->attribute);  // the tool-dependent table is empty
}

// Null until on_dialog_created has run, which is why the setters below fall back to the binding's
// storage or do nothing.
MT_dialog_s* dialog_of(const UI_CAM_STATUS_component_s* c) { return c->dialog ? c->dialog->dialog : nullptr; }

// ---- toolkit callbacks of the items ---------------------------------------------------

int on_value_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  value_changed(instance_of(client), false, call);
  return 1;
}

// Same path as on_value_changed, but the flag makes value_changed compare the unit instead of the
// number.
int on_option_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  value_changed(instance_of(client), true, call);
  return 1;
}

// A click without the menu flag goes on to the dialog's own callback. With the flag the event ends
// here, whether or not a state button was found to open the list on.
int on_mouse(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_CAM_STATUS_component_s* c = instance_of(client);
  if (!(call->flags & kMenuFlag)) return MT_pass_on_component_callback(cb, call);
  int button = toolkit_index(c, c->state_index);
  if (button >= 0) MT_popup_pulldown_list(cb->dialog, button);
  return 1;
}

int on_pass_on(DLG_cb_data_s* cb, void*, MT_call_data_s* call) { return MT_pass_on_component_callback(cb, call); }

// Runs the callbacks added to the binding whose id equals the call's integer value. The item count
// passed is the highest callback kind that is considered, here 10.
int on_component_key(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  run_component_callbacks(instance_of(client), kItemsWithOption, call);
  return 1;
}

// Choosing the state the item already has must do nothing: a second switch to inherited would
// remember the inherited number shown in the field and so lose the local value kept for the way
// back.
int on_state_chosen(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  UI_CAM_STATUS_component_s* c = instance_of(client);
  if (may_choose(c, call->int_value) && call->int_value != c->state) switch_state(c, call->int_value);
  return 1;
}

// The list is built anew each time, because which states may be chosen depends on the object now.
// For an inheritable attribute in the local state, the flag is false for Local and true for
// Inherited.
int on_state_menu(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_CAM_STATUS_component_s* c = instance_of(client);
  DYN_POP_list_s list;
  DYN_POP_init_list(&list);
  for (const StateRow* row = state_table(); row->state != -1; ++row)
    DYN_POP_add_item(&list, row->label, row->pixmap, may_choose(c, row->state) && row->state != c->state, row->state,
                     on_state_chosen, c);
  MT_set_pulldown_list(cb->dialog, cb->index, list);
  return 1;
}

// Pressing the button toggles between the two states, and only where both may be chosen. The
// second test has to be an else branch: switch_state changes c->state, so a separate test would
// switch straight back.
int on_state_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  UI_CAM_STATUS_component_s* c = instance_of(client);
  if (!may_choose(c, UI_CAM_STATUS_STATE_LOCAL) || !may_choose(c, UI_CAM_STATUS_STATE_INHERITED)) return 1;
  if (c->state == UI_CAM_STATUS_STATE_LOCAL)
    switch_state(c, UI_CAM_STATUS_STATE_INHERITED);
  else if (c->state == UI_CAM_STATUS_STATE_INHERITED)
    switch_state(c, UI_CAM_STATUS_STATE_LOCAL);
  return 1;
}

// ---- dialog-level items --------------------------------------------------------------

// Shows the component's state as its binding now gives it: state button,
// tooltips and the read-only rule.
void show_state(UI_CAM_STATUS_component_s* c) {
  MT_dialog_s* d = dialog_of(c);
  if (!d) return;
  // Only the tooltip text is taken from this call. The returned state is not stored, so c->state
  // must be set before show_state runs, as on_build and UI_CAM_STATUS_rebind do.
  evaluate_state(c, false);
  int value = toolkit_index(c, c->value_index);
  if (c->binding->type == MT_KIND_OPTION_MENU)
    MT_set_tooltip(d, value, c->tooltip);
  else
    MT_set_text_tooltip(d, value, c->tooltip);
  if (has_option_menu(c->binding)) MT_set_tooltip(d, toolkit_index(c, c->option_index), c->tooltip);
  int button = toolkit_index(c, c->state_index);
  // A state without a row in the table, such as the tool-dependent one, leaves the button's
  // picture and tooltip as they are.
  if (const StateRow* row = state_row(c->state); row && button >= 0) {
    MT_change_pixmap(d, button, row->pixmap);
    MT_set_tooltip(d, button, row->label);
  }
  apply_read_only_rule(c);
}

int on_dialog_ready(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  UI_CAM_STATUS_component_s* c = instance_of(client);
  c->session->new_dialog = 1;  // the next dialog's items get flags of their own
  show_state(c);
  return 1;
}

// Keeps a copy of the callback data, since the dialog and the item index are needed long after
// this callback returns. toolkit_index finds the component's other items from that index; until
// this hook runs it answers -1 for all of them. A repeated call overwrites the same record.
int on_dialog_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_CAM_STATUS_component_s* c = instance_of(client);
  if (!c->dialog) c->dialog = HOST_POOL_NEW(DLG_cb_data_s, c->pool);
  *c->dialog = *cb;
  return 1;
}

// The flag is shared, so the OK hook of one status item makes value_changed ignore events for the
// items that share its pair. UI_CAM_STATUS_ok_refused or the next bind clears it.
int on_dialog_closing(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  instance_of(client)->flags->closing = 1;
  return 1;
}

// Serves both the close and the cancel hook. Running twice does no harm, because restore leaves an
// attribute alone once it is back at its noted value or inherited again.
int on_dialog_cancelled(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  restore(instance_of(client));
  return 1;
}

// The client stored here is also how UI_CAM_STATUS_ok_refused and UI_CAM_STATUS_rebind get from a
// dialog's items back to the component. A hook may have no function and still take up its place.
void add_hook(MT_item_s& item, int kind, MT_callback_fn fn, void* client) {
  MT_initialize_item(&item, kind, "");
  item.dialog_fn = fn;
  item.dialog_client = client;
}

// ---- events ----------------------------------------------------------------------------

int on_create(MT_component_event_s* e) {
  UI_CAM_STATUS_session_s* session = UI_CAM_STATUS_ask_session();
  if (!session) return 0;
  auto* c = HOST_POOL_NEW(UI_CAM_STATUS_component_s, session->pool);
  // Zeroing leaves dialog, binding and flags null and start_noted off, so restore does nothing for
  // an instance that was never bound.
  std::memset(c, 0, sizeof *c);
  c->pool = session->pool;
  c->session = session;
  // 0 is a valid position, so -1 stands for an item the component does not have; toolkit_index
  // passes it through as -1.
  c->value_index = c->option_index = c->state_index = -1;
  e->instance = c;
  return 0;
}

// The pair of dialog flags the items of the current dialog share, and the
// dialog they were made for.
struct FlagsSlot {
  // Points into the session pool, which can end before the context does. A newly registered
  // session starts with new_dialog set, so on_create_instance replaces this pointer before using
  // it again.
  UI_CAM_STATUS_dialog_flags_s* flags = nullptr;
  const MT_dialog_s* dialog = nullptr;
};

// What each status item of the dialogs closed since the current one began
// noted when it was bound, kept past the dialog's end for the store that
// follows it (UI_CAM_STATUS_restore_unstored).
struct ClosedNote {
  // Serves as the key: the binding outlives the component, so the same dialog entry can be matched
  // after its dialog is gone.
  const UI_CAM_STATUS_parameter_s* binding;
  bool start_inherited;
  double start_real;
  // Holds the unit instead of the number when the attribute has one, as note_start fills it.
  int start_int;
};
struct ClosedNotes {
  std::vector<ClosedNote> notes;
};

// Adds the dialog's shared flags to the instance on_create makes. With three items in a dialog,
// the first allocates the pair and clears new_dialog, and the other two find the same dialog and
// take the same pair; on_dialog_ready then sets new_dialog again for the next dialog.
int on_create_instance(MT_component_event_s* e) {
  on_create(e);
  UI_CAM_STATUS_component_s* c = instance_of(e);
  if (!c) return 0;
  FlagsSlot& current = host::context().slot<FlagsSlot>();
  // Items of another dialog never share the pair, even when that dialog comes
  // up before the current one was shown (a dialog opened while another is
  // being set up): the one's OK must not silence the other.
  const bool other_dialog = e->dialog && e->dialog != current.dialog;
  if (c->session->new_dialog || !current.flags || other_dialog) {
    current.flags = HOST_POOL_NEW(UI_CAM_STATUS_dialog_flags_s, c->pool);
    current.dialog = e->dialog;
    c->session->new_dialog = 0;
    // A new dialog begins, so notes left by the dialogs closed before it can no longer be put
    // back.
    host::context().slot<ClosedNotes>().notes.clear();
  }
  c->flags = current.flags;
  return 0;
}

int on_destroy(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  if (!c) return 0;
  // The note has to be taken before the instance is freed. The flags are not freed with it, as
  // other items may share them, and neither is the binding, which the note goes on pointing to.
  if (c->start_noted && c->binding)
    host::context().slot<ClosedNotes>().notes.push_back(
        {c->binding, c->start_inherited != 0, c->start_real, c->start_int});
  CMEM_private_free_in_pool(c->pool, c->dialog);
  CMEM_private_free_in_pool(c->pool, c);
  e->instance = nullptr;
  return 0;
}

int on_bind(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  if (!c) return 0;
  c->binding = static_cast<UI_CAM_STATUS_parameter_s*>(e->entry->component_data);
  // Relies on on_create_instance having set the flags. The reset reaches every item sharing them,
  // so a dialog that is bound again reacts to value events even if its last OK set closing.
  c->flags->restore = 1;
  c->flags->closing = 0;
  c->state = UI_CAM_STATUS_STATE_NONE;
  // Notes the object's value before the user can change anything; cancelling the dialog goes back
  // to this.
  note_start(c);
  return 0;
}

int on_layout(MT_component_event_s* e) {
  if (!e->layout) return 0;
  e->layout->indent = 0;
  e->layout->own_label = 1;
  return 0;
}

// Asked before the build event, and on_build picks its layout from the count given here. A change
// to the items in one of the two must be made in the other.
int on_item_count(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  if (!c || !c->binding) return 0;
  if (stays_plain(c->binding)) return kItemsPlain;
  return has_option_menu(c->binding) ? kItemsWithOption : kItemsWithoutOption;
}

// The item points at the binding's own storage instead of holding a copy, so that storage must
// stay valid while the dialog uses it.
void init_value_field(MT_item_s& item, const UI_CAM_STATUS_parameter_s* b) {
  MT_initialize_item(&item, b->type, b->label);
  if (b->type == MT_KIND_REAL)
    item.real_value = static_cast<double*>(b->value);
  else
    item.int_value = static_cast<int*>(b->value);
  if (b->type == MT_KIND_OPTION_MENU && b->options)
    for (int i = 0; i < b->options->count; ++i) item.options.emplace_back(b->options->labels[i]);
}

int on_build(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  if (!c || !c->binding || e->count < 1) return 0;
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  MT_item_s* items = e->items;
  // The plain layout gets no callbacks and no hooks, so the component never learns its dialog, and
  // its state stays at NONE.
  if (e->count == kItemsPlain) {
    init_value_field(items[0], b);
    c->value_index = 0;
    return 0;
  }
  c->state = evaluate_state(c, false);
  int pos = 0;
  const StateRow* row = state_row(c->state);
  MT_initialize_item(&items[pos], MT_KIND_STATE_BUTTON, row ? row->label : "");
  items[pos].pixmap = row ? row->pixmap : "";
  MT_add_callback(&items[pos], MT_REASON_ACTIVATED, on_state_menu, c);
  MT_add_callback(&items[pos], MT_REASON_PRESSED, on_state_pressed, c);
  // Positions count within the component, not the dialog. Without an option menu the button is 0,
  // the value 1 and the hooks 2 to 8; with one, the menu is 1, the value 2 and the hooks 3 to 9.
  c->state_index = pos++;
  if (has_option_menu(b)) {
    MT_item_s& option = items[pos];
    MT_initialize_item(&option, MT_KIND_OPTION_MENU, "");
    option.int_value = static_cast<int*>(b->option_value);
    for (int i = 0; i < b->options->count; ++i) option.options.emplace_back(b->options->labels[i]);
    for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED, MT_REASON_FOCUS})
      MT_add_callback(&option, reason, on_option_changed, c);
    c->option_index = pos++;
  }
  MT_item_s& value = items[pos];
  init_value_field(value, b);
  c->value_index = pos++;
  if (b->type == MT_KIND_OPTION_MENU) {
    // For an option-menu binding the menu is the value, so both positions name the same item.
    c->option_index = c->value_index;
    // This toolkit reports a choice of an option menu as a value change.
    for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED}) MT_add_callback(&value, reason, on_value_changed, c);
  } else {
    MT_add_callback(&value, MT_REASON_VALUE_CHANGED, on_value_changed, c);
    MT_add_callback(&value, MT_REASON_MOUSE, on_mouse, c);
    // The component takes these events only to hand them on, so that the dialog's own callback for
    // the entry still receives them.
    for (int reason : {MT_REASON_HOVER, MT_REASON_ENTERED, MT_REASON_ACTIVATED, MT_REASON_FOCUS, MT_REASON_KEY_PRESS,
                       MT_REASON_KEY_RELEASE})
      MT_add_callback(&value, reason, on_pass_on, c);
    if (has_option_menu(b)) MT_add_callback(&value, MT_REASON_CREATED, on_component_key, c);
  }
  // The OK hook does double duty: its function and client are what identify a status item when a
  // dialog's items are searched later.
  add_hook(items[pos++], MT_KIND_SETUP_HOOK, on_dialog_ready, c);
  add_hook(items[pos++], MT_KIND_CREATED_HOOK, on_dialog_created, c);
  // Hooks without a function still fill their places, keeping the number of items equal to the
  // count announced.
  add_hook(items[pos++], MT_KIND_UNMAP_HOOK, nullptr, c);
  add_hook(items[pos++], MT_KIND_OK_HOOK, on_dialog_closing, c);
  add_hook(items[pos++], MT_KIND_CLOSE_HOOK, on_dialog_cancelled, c);
  add_hook(items[pos++], MT_KIND_CANCEL_HOOK, on_dialog_cancelled, c);
  add_hook(items[pos++], MT_KIND_MAP_HOOK, nullptr, c);
  return 0;
}

// Position of the value field: 0 for a plain field, 1 behind the state button, 2 when an option
// menu stands between them.
int on_main_item(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  return c ? c->value_index : 0;
}

// Answers from the binding's storage, not from the live field, and in the member that fits the
// binding's type.
int on_ask_value(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  if (!c || !c->binding) return 0;
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  e->value.type = b->type;
  if (b->type == MT_KIND_REAL)
    e->value.real_value = *static_cast<double*>(b->value);
  else
    e->value.int_value = *static_cast<int*>(b->value);
  return 0;
}

// With the dialog up the live field is set; before that, the storage the field will start from.
// The object itself is not written here.
int on_set_value(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  if (!c || !c->binding) return 0;
  int value = toolkit_index(c, c->value_index);
  MT_dialog_s* d = dialog_of(c);
  bool real = c->binding->type == MT_KIND_REAL;
  if (d && value >= 0) {
    if (real)
      mtSetItemReal(d, value, e->value.real_value);
    else
      mtSetItemInt(d, value, e->value.int_value);
  } else if (real) {
    *static_cast<double*>(c->binding->value) = e->value.real_value;
  } else {
    *static_cast<int*>(c->binding->value) = e->value.int_value;
  }
  return 0;
}

// The position is -1 both without an instance and without a dialog, so the one test below covers
// both. The sensitivity and editable handlers use the same pattern.
int on_set_label(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  int value = c ? toolkit_index(c, c->value_index) : -1;
  if (value >= 0) mtChangeItemLabel(dialog_of(c), value, e->label);
  return 0;
}

int on_set_sensitivity(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  int value = c ? toolkit_index(c, c->value_index) : -1;
  if (value >= 0) mtChangeItemSensitivity(dialog_of(c), value, e->flag);
  return 0;
}

int on_set_editable(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  int value = c ? toolkit_index(c, c->value_index) : -1;
  if (value < 0) return 0;
  MT_set_item_editable(dialog_of(c), value, e->flag);
  // The state button follows the field: a value that may not be edited may not change its state
  // either.
  int button = toolkit_index(c, c->state_index);
  if (button >= 0) mtChangeItemSensitivity(dialog_of(c), button, e->flag);
  return 0;
}

// Only the reference property acts: its integer becomes the choice of the unit menu, which may
// turn an inherited value into a local one.
int on_set_property(MT_component_event_s* e) {
  UI_CAM_STATUS_component_s* c = instance_of(e);
  if (c && e->property == kUnitValueRef) set_unit_value(c, e->value.int_value);
  return 0;  // "unit_value" changes nothing
}

int answer_nothing(MT_component_event_s*) { return 0; }

// The three components share this table, so the handlers tell them apart by the binding's type.
// The row with -1 ends it.
const MT_component_event_entry_s kEvents[] = {
    {MT_COMP_EVENT_CREATE, on_create_instance},
    {MT_COMP_EVENT_DESTROY, on_destroy},
    {MT_COMP_EVENT_BIND, on_bind},
    {MT_COMP_EVENT_LAYOUT, on_layout},
    {MT_COMP_EVENT_ITEM_COUNT, on_item_count},
    {MT_COMP_EVENT_BUILD, on_build},
    {7, answer_nothing},
    {8, answer_nothing},
    {11, answer_nothing},
    {13, answer_nothing},
    {14, answer_nothing},
    {15, answer_nothing},
    {MT_COMP_EVENT_SET_PROPERTY, on_set_property},
    {MT_COMP_EVENT_MAIN_ITEM, on_main_item},
    {MT_COMP_EVENT_ASK_VALUE, on_ask_value},
    {MT_COMP_EVENT_SET_VALUE, on_set_value},
    {MT_COMP_EVENT_SET_LABEL, on_set_label},
    {MT_COMP_EVENT_SET_SENSITIVITY, on_set_sensitivity},
    {MT_COMP_EVENT_SET_EDITABLE, on_set_editable},
    {-1, nullptr},
};

const MT_component_property_s kProperties[] = {
    {kUnitValue, "unit_value", "General", MT_VALUE_REAL, 0, 0},
    {kUnitValueRef, "unit_value_ref", "General", MT_VALUE_INTEGER_REF, 0, 0},
    {-1, nullptr, nullptr, 0, 0, 0},
};

struct ComponentRow {
  const char* guid;
  const char* name;
  int value_type;
};
// The identifiers must be those guid_of returns in ui_cam_status_item.cpp, where a dialog item is
// tied to its component.
const ComponentRow kComponents[] = {
    {UI_CAM_STATUS_kIntegerGuid, "UI_CAM_STATUS_TYPE_INTEGER", MT_VALUE_INTEGER},
    {UI_CAM_STATUS_kRealGuid, "UI_CAM_STATUS_TYPE_REAL", MT_VALUE_REAL},
    {UI_CAM_STATUS_kOptionMenuGuid, "UI_CAM_STATUS_TYPE_OPTION_MENU", MT_VALUE_OPTION},
};

}  // namespace

// Also null without a host context, so callers need only this one test before they allocate from
// the session.
UI_CAM_STATUS_session_s* UI_CAM_STATUS_ask_session() {
  if (!host::has_context()) return nullptr;
  return host::context().slot<SessionSlot>().session;
}

void UI_CAM_STATUS_end_session() {
  if (host::has_context()) host::context().slot<SessionSlot>().end();
}

// After a refused OK the dialog stays open, so the closing flag must go; otherwise later edits
// would be ignored by value_changed.
void UI_CAM_STATUS_ok_refused(MT_dialog_s* dialog) {
  if (!dialog) return;
  // The dialog's status items are found by their OK hooks among its items.
  for (int i = 0; i < dialog->count(); ++i) {
    const MT_item_s& item = dialog->item(i);
    // The type alone is not enough, since other items may have OK hooks too. Comparing the
    // function shows that the client really is a status component before it is cast.
    if (item.type != MT_KIND_OK_HOOK || item.dialog_fn != on_dialog_closing || !item.dialog_client) continue;
    if (UI_CAM_STATUS_component_s* c = instance_of(item.dialog_client); c->flags) c->flags->closing = 0;
  }
}

// Goes through the entries first to last, both included, and puts back the objects whose values
// were noted when the dialog closed. A negative first entry makes it do nothing.
void UI_CAM_STATUS_restore_unstored(const MT_item_s* entries, int first, int last) {
  if (!entries || !host::has_context()) return;
  std::vector<ClosedNote>& notes = host::context().slot<ClosedNotes>().notes;
  for (int i = first; i >= 0 && i <= last; ++i) {
    if (!UI_CAM_STATUS_is_status_component(entries[i].type) || !entries[i].component_data) continue;
    const auto* binding = static_cast<const UI_CAM_STATUS_parameter_s*>(entries[i].component_data);
    // Leaving the loop after the erase is required, because erasing invalidates the iterator.
    for (auto note = notes.begin(); note != notes.end(); ++note) {
      if (note->binding != binding) continue;
      // The field shown again shows what the object went back to, with its
      // state; a local field the object did not follow keeps what was typed
      // for the next store.
      if (restore_start(binding, note->start_inherited, note->start_real, note->start_int) || note->start_inherited)
        take_object_value(binding);
      notes.erase(note);  // put back once
      break;
    }
  }
}

// The binding takes the new attribute even without a dialog, so a dialog built later starts with
// it. In a running dialog, only the items showing this binding are updated.
void UI_CAM_STATUS_rebind(MT_dialog_s* dialog, UI_CAM_STATUS_parameter_s* binding, int attribute) {
  if (!binding) return;
  binding->attribute = attribute;
  if (!dialog) return;
  for (int i = 0; i < dialog->count(); ++i) {
    const MT_item_s& item = dialog->item(i);
    if (item.type != MT_KIND_OK_HOOK || item.dialog_fn != on_dialog_closing || !item.dialog_client) continue;
    UI_CAM_STATUS_component_s* c = instance_of(item.dialog_client);
    if (c->binding != binding) continue;
    // Must come before show_state, which draws the button from c->state and does not work the
    // state out again.
    c->state = evaluate_state(c, false);
    show_state(c);
  }
}

extern "C" void UI_CAM_STATUS_register_ui_component() {
  SessionSlot& slot = host::context().slot<SessionSlot>();
  if (slot.session) return;  // registered once
  // The session record is allocated from the pool it describes, so deleting the pool ends both.
  CMEM_pool_s* pool = CMEM_private_create_pool(kSessionPoolName, kSessionPoolBlock);
  auto* session = HOST_POOL_NEW(UI_CAM_STATUS_session_s, pool);
  *session = UI_CAM_STATUS_session_s{pool, 1, 1, nullptr};
  // Only these two spellings make inherited fields read-only. Another value, "Read_Only" for
  // instance, or no value leaves them editable, and typing then turns an inherited value into a
  // local one.
  std::optional<std::string> behaviour = platform::env_get(kBehaviourVariable);
  if (behaviour && (*behaviour == "read_only" || *behaviour == "READ_ONLY")) session->inherit_editable = 0;
  slot.session = session;
  for (const ComponentRow& row : kComponents)
    MT_register_component(row.guid, row.name, row.value_type, kEvents, kProperties);
}
