/*
 * Keeps a dialog field and one attribute of a CAM object in step, deciding whether the object
 * holds the value itself or inherits it. Values travel as a small record, read from the object or
 * the field and written back to the object, and switch_state is where the move between local and
 * inherited happens. User events arrive through value_changed and set_unit_value, while note_start
 * and restore frame the dialog so that cancelling undoes it. The session's list of given-up local
 * values and the dialog's shared flags steer what a switch writes. The functions at the end create
 * the bindings, and need the components registered first; otherwise the item stays a plain field.
 */
#include "framework/ui_cam_status_item.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_cam_status_internal.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/component.hpp"
#include "host/toolkit/dialog.hpp"
#include "platform/text.hpp"

namespace ui_cam_status {
namespace {

// An absolute difference: 2.0000005 against 2.0 differs by 5e-7 and counts as unchanged, so
// rounding in the field does not turn an inherited value into a local one.
constexpr double kRealTolerance = 1e-6;

// The order here is the order of the state menu. The tool-dependent state has no row, so looking
// it up gives null.
constexpr StateRow kStates[] = {
    {UI_CAM_STATUS_STATE_LOCAL, "&Local", "unlocked_yellow_sc"},
    {UI_CAM_STATUS_STATE_INHERITED, "&Inherited", "lock_sc"},
    {-1, nullptr, nullptr},
};

// Rows of attributes whose value depends on the tool; this system has none.
struct ToolDependentRow {
  int key;
  // Null matches objects of any class; otherwise the object's class must equal the value pointed
  // to.
  const std::uint16_t* class_id;
  int value_item;
  int attribute;
};
constexpr ToolDependentRow kToolDependent[] = {{-1, nullptr, 0, 0}};

// Key -1 ends the table and so cannot serve as a real key. As long as that is the only row, the
// answer is null for every key.
const ToolDependentRow* tool_dependent_row(int key, const ZQS::PARAM* param) {
  for (const ToolDependentRow* row = kToolDependent; row->key != -1; ++row)
    if (row->key == key && (!row->class_id || (param && *row->class_id == param->class_id()))) return row;
  return nullptr;
}

// The value of an attribute as the field shows it.
struct Value {
  int int_value = 0;
  double real_value = 0.0;
  int unit = 0;
  // Tells a unit of 0 from no unit at all, so that writing a value without one leaves the feed's
  // unit alone.
  bool has_unit = false;
};

// The whole part of a real value as an int, held to the int range (a real
// field may hold 1e308, which no int can take).
int whole_part(double x) {
  // Converting NaN or an out-of-range double to int is undefined in C++, so these cases are
  // settled before the cast. 2.9 gives 2, -2.9 gives -2, and 1e308 gives the largest int.
  if (std::isnan(x)) return 0;
  if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(x);
}

bool is_real_attribute(ZQS::PARAM_att_type_t type) {
  return type == ZQS::PARAM_ATT_REAL || type == ZQS::PARAM_ATT_LENGTH;
}

// The attribute's type, not the field's, decides how the object is read. Integers and reals fill
// both number members, so a field of either kind can show them. An attribute of a type not handled
// here gives zeros. The binding must have an object.
Value read_object(const UI_CAM_STATUS_parameter_s* b) {
  Value v;
  ZQS::PARAM_att_type_t type = PARAM_ask_att_by_index(b->param, b->attribute);
  if (type == ZQS::PARAM_ATT_INT) {
    v.int_value = b->param->ask_int(b->attribute);
    v.real_value = v.int_value;
  } else if (is_real_attribute(type)) {
    v.real_value = b->param->ask_real(b->attribute);
    v.int_value = whole_part(v.real_value);
  } else if (type == ZQS::PARAM_ATT_SUBOBJECT) {
    std::shared_ptr<ZQS::CPARAM_subobject> sub = b->param->ask_subobject(b->attribute);
    // A missing subobject is logged and read as zero without a unit, not treated as fatal.
    if (!sub) {
      ERROR_note(__FILE__, __LINE__, "ui_cam_status_item::ask_values Cannot retrieve subobject");
      return v;
    }
    std::string name = sub->class_name();
    if (auto* feed = dynamic_cast<ZQS::CPARAM_feed_value*>(sub.get())) {
      v.real_value = feed->value();
      v.unit = feed->unit();
      v.has_unit = true;
    } else if (auto* path = dynamic_cast<ZQS::CPARAM_disp_path_c*>(sub.get())) {
      // A stored 0 is shown as 1, and other numbers as they are: 0 gives 1, 3 gives 3.
      v.int_value = path->mchpnt() == 0 ? 1 : path->mchpnt();
    } else if (name == "CPARAM_disp_tool_c" || name == "CPARAM_disp_pattern_c") {
      ERROR_internal(__FILE__, __LINE__, "unsupported subobject: " + name);
    } else {
      ERROR_internal(__FILE__, __LINE__, "unsupported subobject class: " + name);
    }
  }
  return v;
}

// A first write that differs from the value, so that the second one is a
// change and the object takes the value as its own even when it equals the
// inherited one. 2v+1 is worked out wide; where it leaves the range of an
// int, the neighbour of v towards zero serves.
int forcing_int(int v) {
  long long forced = 2LL * v + 1;
  if (forced >= std::numeric_limits<int>::min() && forced <= std::numeric_limits<int>::max())
    return static_cast<int>(forced);
  return v > 0 ? v - 1 : v + 1;
}

double forcing_real(double x) {
  // 2.5 gives 6.0. For -1.0 the formula returns -1.0 itself, so the sign is turned and 1.0 serves.
  // For 1e308 it overflows to infinity, and -1e308 is used instead.
  double forced = 2.0 * x + 1.0;
  if (std::isfinite(forced) && forced != x) return forced;
  return x == 0.0 ? 1.0 : -x;
}

// Writes the member that suits the attribute: int_value for an integer, real_value for a real or a
// length, and real_value with the unit for a feed. Attributes of other types are left untouched.
void write_object(const UI_CAM_STATUS_parameter_s* b, const Value& v) {
  ZQS::PARAM* p = b->param;
  ZQS::PARAM_att_type_t type = PARAM_ask_att_by_index(p, b->attribute);
  if (type == ZQS::PARAM_ATT_INT) {
    p->set_int(b->attribute, forcing_int(v.int_value));
    p->set_int(b->attribute, v.int_value);
  } else if (is_real_attribute(type)) {
    p->set_real(b->attribute, forcing_real(v.real_value));
    p->set_real(b->attribute, v.real_value);
  } else if (type == ZQS::PARAM_ATT_SUBOBJECT) {
    // The cast gives null both for a missing subobject and for one that is not a feed value, so
    // one test covers both.
    auto current = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(p->ask_subobject(b->attribute));
    if (!current) return;  // display-path settings are not written
    // An inherited feed value is the group's: the object takes a copy first.
    if (p->is_feed_inherited(b->attribute)) {
      current = ZQS::CPARAM_feed_valueFactory::dup(*current);
      p->set_subobject(b->attribute, current);
    }
    // The new number goes into a copy, which then replaces the subobject as a whole, so whatever
    // else refers to the present one does not change with it.
    auto changed = ZQS::CPARAM_feed_valueFactory::dup(*current);
    changed->set_value(v.real_value);
    if (v.has_unit) changed->set_unit(v.unit);
    p->set_subobject(b->attribute, changed);
  }
}

MT_dialog_s* item_dialog_of(const UI_CAM_STATUS_component_s* c) { return c->dialog ? c->dialog->dialog : nullptr; }

// The value the field shows now, with the option menu beside it as the unit.
Value read_field(const UI_CAM_STATUS_component_s* c) {
  // Reads the live field when the dialog is up and the binding's storage otherwise. A real field
  // showing 250.5 with its menu at 1 gives real 250.5, int 250 and unit 1.
  Value v;
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  MT_dialog_s* d = item_dialog_of(c);
  int value = toolkit_index(c, c->value_index);
  if (b->type == MT_KIND_REAL) {
    v.real_value = d && value >= 0 ? mtAskItemReal(d, value) : *static_cast<double*>(b->value);
    v.int_value = whole_part(v.real_value);
  } else {
    v.int_value = d && value >= 0 ? mtAskItemInt(d, value) : *static_cast<int*>(b->value);
    v.real_value = v.int_value;
  }
  // Only a menu beside the field is a unit. For an option-menu binding the choice is already the
  // value read above.
  if (b->option_value && b->type != MT_KIND_OPTION_MENU) {
    int option = toolkit_index(c, c->option_index);
    v.unit = d && option >= 0 ? mtAskItemInt(d, option) : *static_cast<int*>(b->option_value);
    v.has_unit = true;
  }
  return v;
}

// Changes the running dialog only: without one, neither the field nor the binding's storage is
// touched.
void show_value(const UI_CAM_STATUS_component_s* c, const Value& v) {
  MT_dialog_s* d = item_dialog_of(c);
  int value = toolkit_index(c, c->value_index);
  if (!d || value < 0) return;
  if (c->binding->type == MT_KIND_REAL)
    mtSetItemReal(d, value, v.real_value);
  else
    mtSetItemInt(d, value, v.int_value);
}

UI_CAM_STATUS_remembered_s* find_remembered(UI_CAM_STATUS_session_s* s, const ZQS::PARAM* p, int attribute) {
  // Attribute 0 marks a free node, so it is ruled out even if a caller asks for attribute 0.
  for (auto* node = s->remembered; node; node = node->next)
    if (node->attribute != 0 && node->param == p && node->attribute == attribute) return node;
  return nullptr;
}

// Keeps one record per object and attribute: an existing one is overwritten, then a free one is
// used, and only then is a new one allocated. Records come from the session pool, so a value given
// up in one dialog can come back in a later one.
void remember(UI_CAM_STATUS_component_s* c, const Value& v) {
  UI_CAM_STATUS_session_s* s = c->session;
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  UI_CAM_STATUS_remembered_s* node = find_remembered(s, b->param, b->attribute);
  for (auto* free_node = s->remembered; !node && free_node; free_node = free_node->next)
    if (free_node->attribute == 0) node = free_node;
  if (!node) {
    node = HOST_POOL_NEW(UI_CAM_STATUS_remembered_s, s->pool);
    node->next = s->remembered;
    s->remembered = node;
  }
  node->param = b->param;
  node->attribute = b->attribute;
  node->real_value = v.real_value;
  node->int_value = v.int_value;
}

bool values_differ(const UI_CAM_STATUS_parameter_s* b, const Value& typed, const Value& current, bool option) {
  // After a choice in the unit menu only the unit counts; the number in the field is not compared.
  if (option) return typed.has_unit && typed.unit != current.unit;
  if (b->type == MT_KIND_REAL) return std::fabs(typed.real_value - current.real_value) > kRealTolerance;
  return typed.int_value != current.int_value;
}

// Clears the dialog's restore flag for one switch.
class RestoreOff {
 public:
  // Saves the previous value instead of assuming 1, so nested use puts back the right one. The
  // flag is shared by the dialog's items and so must not stay cleared beyond the single switch.
  explicit RestoreOff(UI_CAM_STATUS_dialog_flags_s* flags) : flags_(flags), saved_(flags->restore) { flags->restore = 0; }
  ~RestoreOff() { flags_->restore = saved_; }
  RestoreOff(const RestoreOff&) = delete;
  RestoreOff& operator=(const RestoreOff&) = delete;

 private:
  UI_CAM_STATUS_dialog_flags_s* flags_;
  unsigned char saved_;
};

}  // namespace

const StateRow* state_table() { return kStates; }

// Null for a state that has no row; callers must test the result before they use the label or
// pixmap.
const StateRow* state_row(int state) {
  for (const StateRow* row = kStates; row->state != -1; ++row)
    if (row->state == state) return row;
  return nullptr;
}

// Needs the dialog record on_dialog_created stored. Its index belongs to one item of the
// component, and the toolkit finds the sibling at the given position from there.
int toolkit_index(const UI_CAM_STATUS_component_s* c, int position) {
  if (!c->dialog || !c->dialog->dialog || position < 0) return -1;
  return MT_ask_component_item(c->dialog->dialog, c->dialog->index, position);
}

// Returns the state without storing it in the component, so a caller that wants it kept assigns
// it. The tooltip text, by contrast, is always rewritten.
int evaluate_state(UI_CAM_STATUS_component_s* c, bool set_tooltip) {
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  std::string text = "Can't be inherited";
  int state = UI_CAM_STATUS_STATE_LOCAL;
  if (b->param && b->param->can_inherit(b->attribute)) {
    text = "Can be inherited";
    // Inheritable means local as long as the object has its own value. Without one the state is
    // inherited, and the tooltip names the source, or reads "Is inherited from: Default" when
    // there is none.
    if (!b->param->has_own(b->attribute)) {
      ZQS::PARAM* source = b->param->ask_inheritance_source(b->attribute);
      text = "Is inherited from: " + (source ? source->name() : std::string("Default"));
      state = UI_CAM_STATUS_STATE_INHERITED;
    }
  } else if (tool_dependent_row(b->status_key, b->param)) {
    text = "Is Tool dependent";
    state = UI_CAM_STATUS_STATE_TOOL_DEPENDENT;
  }
  // The source's name can be of any length, so the text is cut to the component's buffer.
  platform::copy_bounded(c->tooltip, sizeof c->tooltip, text);
  int value = toolkit_index(c, c->value_index);
  if (set_tooltip && value >= 0) MT_set_text_tooltip(item_dialog_of(c), value, c->tooltip);
  return state;
}

bool may_choose(const UI_CAM_STATUS_component_s* c, int state) {
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  bool inheritable = b->param && b->param->can_inherit(b->attribute);
  switch (state) {
    case UI_CAM_STATUS_STATE_LOCAL:
      // An attribute that cannot be inherited may still be local if the object has a KBE attribute
      // of its name. The state button does not toggle it, since that needs both states.
      return inheritable || (b->param && CAM_KBE_ask_attr_exists(b->param, PARAM_ask_kbe_name_of_index(b->attribute)));
    case UI_CAM_STATUS_STATE_INHERITED:
      return inheritable;
    case UI_CAM_STATUS_STATE_TOOL_DEPENDENT:
      return tool_dependent_row(b->status_key, b->param) != nullptr;
    default:
      return false;
  }
}

void apply_read_only_rule(UI_CAM_STATUS_component_s* c) {
  MT_dialog_s* d = item_dialog_of(c);
  int value = toolkit_index(c, c->value_index);
  if (!d || value < 0) return;
  // A tool-dependent value is locked whatever the session's setting for inherited fields says.
  if (c->state == UI_CAM_STATUS_STATE_TOOL_DEPENDENT) {
    MT_set_item_editable(d, value, false);
    return;
  }
  // With editable inheritance the field is left as it is, because typing into an inherited field
  // is how the user makes it local.
  if (c->session->inherit_editable) return;
  bool local = c->state == UI_CAM_STATUS_STATE_LOCAL;
  MT_set_item_editable(d, value, local);
  int option = toolkit_index(c, c->option_index);
  if (c->binding->option_value && c->binding->type != MT_KIND_OPTION_MENU && option >= 0)
    mtChangeItemSensitivity(d, option, local);
}

// Moves the attribute to the given state and brings object, field, button and tooltip in line.
// With 5 as local value over an inherited 3, switching to inherited remembers 5, removes it from
// the object and shows 3; switching back writes 5 and shows it again.
void switch_state(UI_CAM_STATUS_component_s* c, int state, bool from_option_menu) {
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  MT_dialog_s* d = item_dialog_of(c);
  int state_button = toolkit_index(c, c->state_index);
  // Set first, since apply_read_only_rule works from c->state further down.
  c->state = state;
  const StateRow* row = state_row(state);
  if (row && d && state_button >= 0) MT_change_pixmap(d, state_button, row->pixmap);
  if (state == UI_CAM_STATUS_STATE_LOCAL) {
    Value v;
    // The flag separates two ways to local. Set, the user asked for the state itself and gets the
    // remembered value back; cleared by RestoreOff, the user entered something and that must be
    // written instead.
    if (c->flags->restore) {
      v = read_object(b);
      // The record has no unit, so the unit stays the one just read from the object. With nothing
      // remembered, the object starts from the value it inherits.
      if (const auto* node = find_remembered(c->session, b->param, b->attribute)) {
        v.int_value = node->int_value;
        v.real_value = node->real_value;
      }
      write_object(b, v);
      show_value(c, v);
    } else {
      // A choice in the unit menu keeps the object's number and takes only the unit from the
      // dialog. With 250 inherited in unit 0 and the menu moved to 1, the object gets its own 250
      // in unit 1.
      v = from_option_menu ? read_object(b) : read_field(c);
      Value field = read_field(c);
      if (field.has_unit) {
        v.unit = field.unit;
        v.has_unit = true;
      }
      write_object(b, v);
    }
    apply_read_only_rule(c);
  } else if (state == UI_CAM_STATUS_STATE_INHERITED) {
    // The order matters: the local value is read from the field before show_value overwrites it,
    // and the object is read only after its own value is gone, so that it answers with the
    // inherited one.
    remember(c, read_field(c));
    b->param->remove_own(b->attribute);
    show_value(c, read_object(b));
    apply_read_only_rule(c);
  }
  if (row && d && state_button >= 0) MT_set_tooltip(d, state_button, row->label);
  // Comes last so that the tooltip describes the object after the switch, including the source it
  // now inherits from.
  evaluate_state(c, true);
}

// Decides whether an event is a real edit. An edit of an inherited value makes it local; for a
// value already local nothing is written here, and the event is only passed on. The binding must
// have an object, which holds for items built with a state button.
void value_changed(UI_CAM_STATUS_component_s* c, bool from_option_menu, MT_call_data_s* call) {
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  if (c->flags->closing) return;
  if (!c->session->inherit_editable && c->state == UI_CAM_STATUS_STATE_INHERITED) return;
  bool own = b->param->has_own(b->attribute);
  // The object may have gained or lost its own value since the item last looked. The item then
  // switches to the state the object has, and the event goes no further.
  if (c->state == UI_CAM_STATUS_STATE_LOCAL && !own) {
    switch_state(c, UI_CAM_STATUS_STATE_INHERITED);
    return;
  }
  if (c->state == UI_CAM_STATUS_STATE_INHERITED && own) {
    switch_state(c, UI_CAM_STATUS_STATE_LOCAL);
    return;
  }
  // Events such as focus or activation also arrive here without an edit. With 3.0 inherited and
  // 3.0 in the field, returning now keeps the value inherited.
  if (!values_differ(b, read_field(c), read_object(b), from_option_menu)) return;
  if (c->state == UI_CAM_STATUS_STATE_INHERITED) {
    // Without this, switch_state would write the remembered local value over the one just typed.
    RestoreOff typed(c->flags);
    switch_state(c, UI_CAM_STATUS_STATE_LOCAL, from_option_menu);
  }
  if (c->dialog && call) {
    // The index is changed in a copy, because toolkit_index relies on the stored one to find the
    // component's items.
    DLG_cb_data_s cb = *c->dialog;
    cb.index = toolkit_index(c, from_option_menu ? c->option_index : c->value_index);
    MT_pass_on_component_callback(&cb, call);
  }
}

void set_unit_value(UI_CAM_STATUS_component_s* c, int value) {
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  if (!b->option_value || b->type == MT_KIND_OPTION_MENU) return;
  // An inherited value in a read-only session keeps its unit as well as its number.
  if (c->state != UI_CAM_STATUS_STATE_LOCAL && !c->session->inherit_editable) return;
  MT_dialog_s* d = item_dialog_of(c);
  int option = toolkit_index(c, c->option_index);
  // The menu is set before the switch below, which reads the unit back from it.
  if (d && option >= 0)
    mtSetItemInt(d, option, value);
  else
    *static_cast<int*>(b->option_value) = value;
  if (c->state == UI_CAM_STATUS_STATE_INHERITED) {
    // Keeps switch_state from bringing back a remembered number: the object's present number is to
    // stay and only the unit changes.
    RestoreOff from_menu(c->flags);
    switch_state(c, UI_CAM_STATUS_STATE_LOCAL, true);
  }
}

void note_start(UI_CAM_STATUS_component_s* c) {
  const UI_CAM_STATUS_parameter_s* b = c->binding;
  // Attributes of 0 or below are not noted, and cancelling then leaves them alone.
  if (!b || !b->param || b->attribute <= 0) return;
  c->start_noted = 1;
  c->start_inherited = !b->param->has_own(b->attribute);
  // An inherited start needs no number, as going back only means removing the object's own value.
  if (c->start_inherited) return;
  Value v = read_object(b);
  c->start_real = v.real_value;
  // One integer serves two purposes. A feed of 250 in unit 1 is noted as 250 and 1, and a plain
  // integer 7 as 7 and 7; restore_start picks the same member again.
  c->start_int = v.has_unit ? v.unit : v.int_value;
}

bool restore_start(const UI_CAM_STATUS_parameter_s* b, bool start_inherited, double start_real, int start_int) {
  if (!b || !b->param) return false;
  bool own = b->param->has_own(b->attribute);
  // Going back to inherited is a change only if the object has gained its own value in the
  // meantime.
  if (start_inherited) {
    if (own) b->param->remove_own(b->attribute);
    return own;
  }
  Value v = read_object(b);
  // An attribute that still holds its noted value is not written again.
  int& noted_int = v.has_unit ? v.unit : v.int_value;
  // Having its own value is part of the test: an attribute switched to inherited is written again
  // even if the inherited number equals the noted one. The comparison is exact, because both sides
  // were read from the object in the same way.
  if (own && v.real_value == start_real && noted_int == start_int) return false;
  v.real_value = start_real;
  noted_int = start_int;
  write_object(b, v);
  return true;
}

// Updates the storage behind the field, not a field on the screen, so it takes effect when a
// dialog next starts from that storage.
void take_object_value(const UI_CAM_STATUS_parameter_s* b) {
  if (!b || !b->param || !b->value || b->attribute <= 0) return;
  const Value v = read_object(b);
  if (b->type == MT_KIND_REAL)
    *static_cast<double*>(b->value) = v.real_value;
  else
    *static_cast<int*>(b->value) = v.int_value;
  if (v.has_unit && b->option_value && b->type != MT_KIND_OPTION_MENU) *static_cast<int*>(b->option_value) = v.unit;
}

void restore(UI_CAM_STATUS_component_s* c) {
  // Without a note the start members are only zeros, and restoring them would write 0 into the
  // object. A set note also means that the binding and its object were there.
  if (!c->start_noted) return;
  restore_start(c->binding, c->start_inherited, c->start_real, c->start_int);
}

void run_component_callbacks(UI_CAM_STATUS_component_s* c, int item_count, MT_call_data_s* call) {
  if (!call) return;
  // Read once before the loop, as the callbacks receive the call data themselves and could change
  // it.
  int key = call->int_value;
  UI_CAM_STATUS_parameter_s* b = c->binding;
  // Callbacks run by rising kind, not in the order they were added: of two with the same id, added
  // as kind 3 and then kind 1, the second runs first. Kinds above the count are passed over.
  for (int kind = 1; kind <= item_count; ++kind)
    for (const UI_CAM_STATUS_callback_s& slot : b->callbacks)
      if (slot.kind == kind && slot.id == key && slot.callback) slot.callback(item_dialog_of(c), slot.data, call);
}

}  // namespace ui_cam_status

// ---- creating bindings ----------------------------------------------------------------

namespace {

// Null for MT_KIND_NONE too, which is why UI_CAM_STATUS_add_item returns for that type before it
// asks for a component.
const char* guid_of(int type) {
  switch (type) {
    case MT_KIND_INTEGER: return UI_CAM_STATUS_kIntegerGuid;
    case MT_KIND_REAL: return UI_CAM_STATUS_kRealGuid;
    case MT_KIND_OPTION_MENU: return UI_CAM_STATUS_kOptionMenuGuid;
    default: return nullptr;
  }
}

bool supported_type(int type) {
  return type == MT_KIND_NONE || type == MT_KIND_INTEGER || type == MT_KIND_REAL || type == MT_KIND_OPTION_MENU;
}

void bind_storage(MT_item_s* item, int type, void* value, const MT_options_s* options) {
  if (type == MT_KIND_REAL)
    item->real_value = static_cast<double*>(value);
  else if (type == MT_KIND_INTEGER || type == MT_KIND_OPTION_MENU)
    item->int_value = static_cast<int*>(value);
  // A missing label becomes an empty one instead of being skipped, so each choice keeps its index.
  if (type == MT_KIND_OPTION_MENU && options)
    for (int i = 0; i < options->count; ++i) item->options.emplace_back(options->labels[i] ? options->labels[i] : "");
}

struct KeyAttribute {
  int key;
  UI_CAM_STATUS_key_attribute_fn lookup;
};

// Built on first use, so keys can be registered however early in the program's start. The list
// belongs to the process, not the session, and survives the session's end.
std::vector<KeyAttribute>& key_attributes() {
  static std::vector<KeyAttribute> rows;
  return rows;
}

// The attribute registered for the key, -1 when there is none.
int key_attribute(int key, const ZQS::PARAM* param) {
  // The registered function gets the object as well, so one key can stand for different attributes
  // on different objects.
  for (const KeyAttribute& row : key_attributes())
    if (row.key == key) return row.lookup(key, param);
  return -1;
}

}  // namespace

extern "C" {

UI_CAM_STATUS_parameter_s* UI_CAM_STATUS_add_item(MT_item_s* item, void* value, const char* label, int type,
                                                  ZQS::PARAM* param, int attribute, int status_key,
                                                  MT_options_s* options, void* option_value) {
  // The item is first made a complete plain field on the caller's storage. Each return of null
  // below therefore leaves something the dialog can still show, only without a state button.
  MT_initialize_item(item, type, label);
  bind_storage(item, type, value, options);
  if (!supported_type(type)) {
    ERROR_note(__FILE__, __LINE__, "Attribute type not supported: " + std::to_string(type));
    return nullptr;
  }
  if (!param) return nullptr;
  const bool tool_dependent = attribute == -1 && ui_cam_status::tool_dependent_row(status_key, param);
  // Attribute -1 asks for the one registered under the status key, so
  // UI_CAM_STATUS_register_key_attribute must have been called before.
  if (attribute == -1 && !tool_dependent) attribute = key_attribute(status_key, param);
  if (!tool_dependent && !param->can_inherit(attribute)) return nullptr;
  if (type == MT_KIND_NONE) return nullptr;
  UI_CAM_STATUS_session_s* session = UI_CAM_STATUS_ask_session();
  int component = MT_ask_component_type(guid_of(type));
  if (!session || !component) return nullptr;  // not registered: a plain field
  // The binding comes from the session pool and lives until the session ends, not just as long as
  // the dialog. The label is copied with it, while value, options and option_value stay the
  // caller's and must outlive the dialog.
  auto* b = HOST_POOL_NEW(UI_CAM_STATUS_parameter_s, session->pool);
  std::memset(b, 0, sizeof *b);
  b->param = param;
  b->value = value;
  std::size_t length = label ? std::strlen(label) : 0;
  b->label = static_cast<char*>(CMEM_ALLOC(session->pool, length + 1));
  if (label) std::memcpy(b->label, label, length);
  b->attribute = attribute;
  b->status_key = status_key;
  b->type = type;
  b->options = options;
  b->option_value = option_value;
  // Only now does the item stop being a plain field. The component picks the binding up from
  // component_data in its bind event.
  item->type = component;
  item->component_guid = guid_of(type);
  item->component_data = b;
  return b;
}

UI_CAM_STATUS_parameter_s* UI_CAM_STATUS_add_real(MT_item_s* item, void* value, const char* label, ZQS::PARAM* param,
                                                  int attribute, int status_key) {
  return UI_CAM_STATUS_add_item(item, value, label, MT_KIND_REAL, param, attribute, status_key, nullptr, nullptr);
}

UI_CAM_STATUS_parameter_s* UI_CAM_STATUS_add_integer(MT_item_s* item, void* value, const char* label,
                                                     ZQS::PARAM* param, int attribute, int status_key) {
  return UI_CAM_STATUS_add_item(item, value, label, MT_KIND_INTEGER, param, attribute, status_key, nullptr, nullptr);
}

void UI_CAM_STATUS_register_key_attribute(int status_key, UI_CAM_STATUS_key_attribute_fn lookup) {
  auto& rows = key_attributes();
  auto known = std::find_if(rows.begin(), rows.end(), [&](const KeyAttribute& row) { return row.key == status_key; });
  // Each key has at most one entry: registering it again replaces the function, and a null
  // function removes the entry. Null for an unknown key does nothing.
  if (known != rows.end()) {
    if (lookup)
      known->lookup = lookup;
    else
      rows.erase(known);
    return;
  }
  if (lookup) rows.push_back({status_key, lookup});
}

void UI_CAM_STATUS_add_component_callback(UI_CAM_STATUS_parameter_s* binding, int kind, int id,
                                          UI_CAM_STATUS_callback_fn callback, void* data) {
  if (!binding) return;
  for (UI_CAM_STATUS_callback_s& slot : binding->callbacks) {
    // Kind 0 marks a free slot, so real kinds start at 1, where run_component_callbacks begins
    // counting. When the slots are used up, the callback is not added.
    if (slot.kind != 0) continue;
    slot = UI_CAM_STATUS_callback_s{kind, id, callback, data};
    return;
  }
}

bool UI_CAM_STATUS_is_status_component(int type) {
  // The toolkit answers 0 for a component that is not registered, so without this test an item of
  // type 0 would pass as a status item before registration.
  if (type == 0) return false;
  for (int value_type : {MT_KIND_INTEGER, MT_KIND_REAL, MT_KIND_OPTION_MENU})
    if (MT_ask_component_type(guid_of(value_type)) == type) return true;
  return false;
}

}  // extern "C"
