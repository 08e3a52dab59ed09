/*
 * Keeps the attribute values an object owns and answers reads by walking from the object up its
 * parents to the first own value, falling back to the default in the attribute's definition. The
 * typed setters meet in store(), which checks the type, logs the request, records undo and only
 * then changes the value and reports the change. Undo has to be recorded first, because it is
 * given just the object and index and can read the old value only while it is still there. The
 * class definitions and the write log live in slots of the host context, not in the objects.
 */
#include "host/cam/param.hpp"

#include "host/context.hpp"

#include <deque>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "host/om/object_model.hpp"

#include "host/cam/entity_types.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param_undo.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/path.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "setup_internal.hpp"

namespace ZQS {
namespace {

constexpr int kAttributeErrorCode = 1100001;

// Callers use the definition or typed pointer straight after their check without an else branch,
// so this must not return.
[[noreturn]] void attribute_error(const PARAM& param, int index, const char* what) {
  ERROR_raise(kAttributeErrorCode, __FILE__, __LINE__,
              "attribute " + std::to_string(index) + " of \"" + param.name() + "\": " + what);
}

// Both kinds are held as a double, which is why store() lets one stand in for the other.
bool is_real_type(PARAM_att_type_t t) { return t == PARAM_ATT_REAL || t == PARAM_ATT_LENGTH; }

// Per class, the attributes it does not define.
struct ClassDefinitions {
  // Keyed by class id; a class without an entry here, and with no base class listed, defines every
  // attribute.
  std::map<int, std::set<int>> undefined;
};

// Every write asked for (host/cam/param_writes.hpp).
struct WriteLog {
  std::deque<PARAM_write_s> writes;
  // Goes on counting after old entries have been dropped from the front of the log, so it can
  // exceed writes.size().
  std::size_t count = 0;
};
WriteLog& write_log() { return host::context().slot<WriteLog>(); }

void log_write(const PARAM& param, int index, const AttributeValue& value) {
  if (!host::has_context()) return;
  WriteLog& log = write_log();
  log.writes.push_back({param.GetTag(), index, value});
  if (log.writes.size() > PARAM_kMaxLoggedWrites) log.writes.pop_front();
  ++log.count;
}

// The result refers into the value passed in, so a caller handing over a temporary must copy it
// within the same expression, as the ask functions do by returning by value.
template <class T>
const T& typed(const PARAM& param, int index, const AttributeValue& value) {
  const T* v = std::get_if<T>(&value);
  if (!v) attribute_error(param, index, "asked with the wrong type");
  return *v;
}

}  // namespace

// Without a host context the object stays unknown to the object model; adopted_ remembers which
// case applied, so that the destructor only withdraws an object that was registered.
PARAM::PARAM(std::string name, std::uint16_t class_id, PARAM* parent)
    : class_id_(class_id), name_(std::move(name)), parent_(parent) {
  if (host::has_context()) {
    host::cam::register_object_types();
    OM_adopt_object(this, class_id);
    adopted_ = true;
  }
}

PARAM::PARAM() : class_id_(0), parent_(nullptr) {}

// The undo actions logged in this class capture the raw object pointer, so the undo log has to
// hear of the destruction.
PARAM::~PARAM() {
  UNDO_forget_object(this);
  if (adopted_) OM_forget_object(this);
}

void PARAM::set_name(std::string name) {
  if (name == name_) return;
  const auto rename = [](PARAM* object, std::string to) {
    const std::string from = std::exchange(object->name_, std::move(to));
    SETUP_note_renamed(object, from);
  };
  // The old name is captured before the change. Undoing runs the same helper, so the setup is told
  // of the rename in both directions, each time with the name being replaced.
  UNDO_log_action(this, [this, rename, old = name_] { rename(this, old); });
  rename(this, std::move(name));
}

// Edit mode does not nest: a second entry raises an error. The entry counter is not lowered on
// leaving.
void PARAM::enter_edit_mode() {
  if (edit_mode_) ERROR_raise(CAM_kEditModeError, __FILE__, __LINE__, "\"" + name_ + "\" is in edit mode already");
  edit_mode_ = true;
  ++edit_mode_entries_;
}

void PARAM::leave_edit_mode() {
  if (!edit_mode_) ERROR_raise(CAM_kEditModeError, __FILE__, __LINE__, "\"" + name_ + "\" is not in edit mode");
  edit_mode_ = false;
}

// A null pointer or a count of zero or less empties the list. The new list is built before the old
// one is replaced, so items may point into the current list.
void PARAM::set_custom_list(const CAM_item_id_s* items, int count) {
  std::vector<CAM_item_id_s> list;
  if (items && count > 0) list.assign(items, items + count);
  UNDO_log_action(this, [this, old = custom_list_] { custom_list_ = old; });
  custom_list_ = std::move(list);
}

// Asking for the path state is enough to mark it as present, even if the caller then changes
// nothing.
OPR_path_s& PARAM::path_state_for_edit() {
  has_path_state_ = true;
  return path_;
}

PARAM_att_type_t PARAM::ask_att_type(int index) const {
  const PARAM_att_def_s* def = PARAM_find_att_def(index);
  return def ? def->type : PARAM_ATT_NONE;
}

bool PARAM::can_inherit(int index) const {
  const PARAM_att_def_s* def = PARAM_find_att_def(index);
  return def && def->can_inherit && parent_ != nullptr;
}

bool PARAM::defines(int index) const { return PARAM_find_att_def(index) && PARAM_class_defines(class_id_, index); }

// A class that does not define the attribute wins over an own value. Inherited only means that the
// parents are asked; the answer may still be the default if none of them has a value.
PARAM_att_state_t PARAM::ask_state(int index) const {
  if (!defines(index)) return PARAM_STATE_NOT_DEFINED;
  if (has_own(index)) return PARAM_STATE_OWN;
  return can_inherit(index) ? PARAM_STATE_INHERITED : PARAM_STATE_OWN_DEFAULT;
}

// Null has two meanings: the object has its own value, or no parent supplies one and the default
// applies.
PARAM* PARAM::ask_inheritance_source(int index) const {
  if (has_own(index) || !can_inherit(index)) return nullptr;
  for (PARAM* p = parent_; p; p = p->parent_) {
    if (p->has_own(index)) return p;
    if (!p->can_inherit(index)) return nullptr;
  }
  return nullptr;
}

// Logs an empty value to stand for the removal. Afterwards reads see the parent's value or the
// default again.
void PARAM::remove_own(int index) {
  if (!has_own(index)) return;
  log_write(*this, index, AttributeValue{});
  UNDO_log_attribute(this, index);
  own_.erase(index);
  OPR_note_parameter_changed(this, index);
}

std::vector<int> PARAM::own_indexes() const { return own_.indexes(); }

// Copies the absence of a value too: an empty value from the source erases the one here. The copy
// does not appear in the write log.
void PARAM::copy_own_value(const PARAM& source, int index) {
  const AttributeValue value = source.own_value(index);
  if (own_value(index) == value) return;
  UNDO_log_attribute(this, index);
  restore_own_value(index, value);
  OPR_note_parameter_changed(this, index);
}

// If the object and its parent own nothing and the grandparent owns 3, the answer is 3; once the
// parent gets its own 5, the answer is 5. The result is a copy.
AttributeValue PARAM::effective(int index) const {
  const PARAM_att_def_s* def = PARAM_find_att_def(index);
  if (!def) attribute_error(*this, index, "no such attribute");
  for (const PARAM* p = this; p; p = p->parent_) {
    if (std::optional<AttributeValue> own = p->own_.find(index)) return *std::move(own);
    if (!p->can_inherit(index)) break;
  }
  return def->default_value();
}

// Gives the same answer as effective(), but looks first at the tag and narrow forms so that common
// reads need not build a full AttributeValue.
template <class T>
T PARAM::ask_typed(int index) const {
  const PARAM_att_def_s* def = PARAM_find_att_def(index);
  if (!def) attribute_error(*this, index, "no such attribute");
  // The first own value up the parents answers, as effective() finds it.
  for (const PARAM* p = this; p; p = p->parent_) {
    if constexpr (std::is_same_v<T, Tag>) {
      if (const Tag* tag = p->own_.tag(index)) return *tag;
    } else {
      if (const PARAM_narrow_value* narrow = p->own_.narrow(index)) {
        if (const std::optional<T> value = narrow->get<T>()) return *value;
        // The nearest own value decides: one of another type raises an error instead of letting
        // the search go on to the parents.
        attribute_error(*this, index, "asked with the wrong type");
      }
    }
    // Reached for values not found in the quick form above, including an own value of another type
    // when a Tag was asked for, which typed() rejects.
    if (const std::optional<AttributeValue> own = p->own_.find(index)) return typed<T>(*this, index, *own);
    if (!p->can_inherit(index)) break;
  }
  return typed<T>(*this, index, def->default_value());
}

int PARAM::ask_int(int index) const { return ask_typed<int>(index); }
double PARAM::ask_real(int index) const { return ask_typed<double>(index); }
// ask_real() also accepts a length, but this one refuses a plain real, so that a number without a
// length unit is not taken for one.
double PARAM::ask_length(int index) const {
  if (ask_att_type(index) != PARAM_ATT_LENGTH) attribute_error(*this, index, "asked as a length but is no length");
  return ask_real(index);
}
bool PARAM::ask_logical(int index) const { return ask_typed<bool>(index); }
Tag PARAM::ask_tag(int index) const { return ask_typed<Tag>(index); }
std::string PARAM::ask_string(int index) const { return typed<std::string>(*this, index, effective(index)); }
std::vector<Tag> PARAM::ask_tag_list(int index) const { return typed<std::vector<Tag>>(*this, index, effective(index)); }
std::shared_ptr<CPARAM_subobject> PARAM::ask_subobject(int index) const {
  return typed<std::shared_ptr<CPARAM_subobject>>(*this, index, effective(index));
}
Point3 PARAM::ask_point(int index) const { return typed<Point3>(*this, index, effective(index)); }
std::vector<double> PARAM::ask_real_list(int index) const {
  return typed<std::vector<double>>(*this, index, effective(index));
}
Pair PARAM::ask_pair(int index) const { return typed<Pair>(*this, index, effective(index)); }
std::vector<int> PARAM::ask_int_list(int index) const { return typed<std::vector<int>>(*this, index, effective(index)); }

// An own value stays own even when set to what the parent holds: with parent 5 and own 7, setting
// 5 leaves an own 5, and only remove_own() restores inheritance. An object without a parent cannot
// inherit, so writing the default there makes it an own value.
void PARAM::store(int index, AttributeValue value, PARAM_att_type_t expected) {
  PARAM_att_type_t type = ask_att_type(index);
  // A real may be written to a length attribute and the reverse, but an int to a real attribute is
  // refused. An unknown index has type PARAM_ATT_NONE, which no setter passes, so it fails here
  // too.
  bool matches = type == expected || (is_real_type(type) && is_real_type(expected));
  if (!matches) attribute_error(*this, index, type == PARAM_ATT_NONE ? "no such attribute" : "set with the wrong type");
  // Logged ahead of the test for an unchanged value, so a write that has no effect is still
  // recorded.
  log_write(*this, index, value);
  // Writing the value the object inherits changes nothing: the attribute
  // stays inherited and follows its group from then on.
  if (!has_own(index) && can_inherit(index) && effective(index) == value) return;
  UNDO_log_attribute(this, index);
  own_.assign(index, std::move(value));
  OPR_note_parameter_changed(this, index);
}

void PARAM::set_int(int index, int value) { store(index, value, PARAM_ATT_INT); }
void PARAM::set_real(int index, double value) { store(index, value, PARAM_ATT_REAL); }
void PARAM::set_length(int index, double value) {
  if (ask_att_type(index) != PARAM_ATT_LENGTH) attribute_error(*this, index, "set as a length but is no length");
  store(index, value, PARAM_ATT_LENGTH);
}
void PARAM::set_logical(int index, bool value) { store(index, value, PARAM_ATT_LOGICAL); }
void PARAM::set_tag(int index, Tag value) { store(index, value, PARAM_ATT_TAG); }
void PARAM::set_string(int index, std::string value) { store(index, std::move(value), PARAM_ATT_STRING); }
void PARAM::set_tag_list(int index, std::vector<Tag> value) { store(index, std::move(value), PARAM_ATT_TAG_LIST); }
// Null is refused before anything is logged. Sub-objects compare by pointer, so an equal but
// separate one counts as a new value.
void PARAM::set_subobject(int index, std::shared_ptr<CPARAM_subobject> value) {
  if (!value) attribute_error(*this, index, "a sub-object attribute takes no null value");
  store(index, std::move(value), PARAM_ATT_SUBOBJECT);
}

void PARAM::set_point(int index, Point3 value) { store(index, value, PARAM_ATT_POINT); }
void PARAM::set_real_list(int index, std::vector<double> value) {
  store(index, std::move(value), PARAM_ATT_REAL_LIST);
}
void PARAM::set_int_list(int index, std::vector<int> value) { store(index, std::move(value), PARAM_ATT_INT_LIST); }
void PARAM::set_pair(int index, Pair value) { store(index, value, PARAM_ATT_PAIR); }
void PARAM::set_string_list(int index, std::vector<std::string> value) {
  store(index, std::move(value), PARAM_ATT_STRING_LIST);
}
std::vector<std::string> PARAM::ask_string_list(int index) const {
  return typed<std::vector<std::string>>(*this, index, effective(index));
}

// Starts from the effective list, so appending C to an inherited {A, B} makes an own {A, B, C}
// that no longer follows the parent. The list is read first, so a wrong attribute type raises an
// error even with nothing to add.
void PARAM::append_tags(int index, int count, const Tag* tags) {
  std::vector<Tag> list = ask_tag_list(index);
  if (count <= 0 || !tags) return;
  list.insert(list.end(), tags, tags + count);
  set_tag_list(index, std::move(list));
}

AttributeValue PARAM::own_value(int index) const { return own_.value(index); }

// Changes the value alone, with no type check, undo record, log entry or change notice; those are
// left to the caller, as in copy_own_value().
void PARAM::restore_own_value(int index, const AttributeValue& value) {
  if (std::holds_alternative<std::monostate>(value))
    own_.erase(index);
  else
    own_.assign(index, value);
}

}  // namespace ZQS

void PARAM_class_set_undefined(int class_id, int index) {
  host::context().slot<ZQS::ClassDefinitions>().undefined[class_id].insert(index);
}

// An entry also covers subclasses: marking an attribute undefined for a base class removes it from
// each class derived from it. Without a host context every attribute counts as defined.
bool PARAM_class_defines(int class_id, int index) {
  if (!host::has_context()) return true;
  for (const auto& [owner, indexes] : host::context().slot<ZQS::ClassDefinitions>().undefined)
    if (indexes.count(index) && (owner == class_id || OM_is_subclass(class_id, owner))) return false;
  return true;
}

// Null gives the same answer as an unknown index.
ZQS::PARAM_att_type_t PARAM_ask_att_by_index(const ZQS::PARAM* param, int index) {
  return param ? param->ask_att_type(index) : ZQS::PARAM_ATT_NONE;
}

const char* PARAM_ask_kbe_name_of_index(int index) {
  const ZQS::PARAM_att_def_s* def = ZQS::PARAM_find_att_def(index);
  return def ? def->name : nullptr;
}

bool CAM_KBE_ask_attr_exists(const ZQS::PARAM* param, const char* name) {
  return param && name && param->has_kbe_attribute(name);
}

bool PARAM_ask_edit_mode(const ZQS::PARAM* param) { return param && param->in_edit_mode(); }

// Unlike the queries, which accept null, changing the mode of no object raises an error.
void PARAM_enter_edit_mode(ZQS::PARAM* param) {
  if (!param) ERROR_raise(CAM_kEditModeError, __FILE__, __LINE__, "no object to put into edit mode");
  param->enter_edit_mode();
}

void PARAM_leave_edit_mode(ZQS::PARAM* param) {
  if (!param) ERROR_raise(CAM_kEditModeError, __FILE__, __LINE__, "no object to take out of edit mode");
  param->leave_edit_mode();
}

std::string PARAM_ask_dialog_title(const ZQS::PARAM* param) { return param ? param->dialog_title : std::string(); }
std::string PARAM_ask_help_context(const ZQS::PARAM* param) { return param ? param->help_context : std::string(); }

// Refers to the live log, which later writes extend and trim; copy it to keep a snapshot.
const std::deque<PARAM_write_s>& PARAM_ask_writes() { return ZQS::write_log().writes; }
std::size_t PARAM_ask_write_count() { return ZQS::write_log().count; }
void PARAM_clear_writes() { ZQS::write_log() = {}; }

// Returns the logged values oldest first, including writes that changed nothing, but not those
// already dropped from the log. Removals hold no int and are skipped.
std::vector<int> PARAM_ask_int_writes(const ZQS::PARAM* param, int index) {
  std::vector<int> out;
  if (!param || !host::has_context()) return out;
  for (const PARAM_write_s& w : ZQS::write_log().writes)
    if (w.object == param->GetTag() && w.index == index)
      if (const int* value = std::get_if<int>(&w.value)) out.push_back(*value);
  return out;
}
