// Event sets of the CAM core: the user-defined events (machine control
// events such as "Coolant On" or "Extra Tool Change") that an object outputs
// at the start or at the end of its tool path. A set is a tagged object; an
// object's event attributes hold the tag of its sets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/cam/param.hpp"

// Event-set attributes: start events (1600, else 114, else 121) and end
// events (115, else 122).
constexpr int PARAM_ATT_START_EVENTS = 1600;
constexpr int PARAM_ATT_START_EVENTS_MC = 114;
constexpr int PARAM_ATT_START_OF_PATH_EVENTS = 121;
constexpr int PARAM_ATT_END_EVENTS_MC = 115;
constexpr int PARAM_ATT_END_OF_PATH_EVENTS = 122;

namespace ZQS {

// A user-defined event made from the postprocessor's definition: its name
// and typed parameters. Type letters: 'b' toggle, 'd' real, 'i' integer,
// 'o' option, 'p' point, 's' text, 'v' vector.
struct PATH_ude_param_s {
  std::string label;
  char type = 's';
  bool optional = false;
  bool status = false;  // an optional parameter is output only when on
  std::vector<std::string> options;  // 'o'
  std::string text;                  // 's', and the chosen option of 'o'
  int int_value = 0;                 // 'b', 'i'
  double real_value = 0.0;           // 'd'
  Tag object = 0;                    // 'p', 'v': a point or a direction
  std::string name = {};             // the postprocessor's name of the parameter
  bool operator==(const PATH_ude_param_s&) const = default;
};

class PATH_ude;

// An object attached to an event (the point of a position event, say) that
// points back at the event carrying it. Before the back reference changes
// the object is logged for undo, once per undo step.
class PATH_event_object {
 public:
  const PATH_ude* event() const { return event_; }
  // Host side: how often it was logged for undo.
  int log_count() const { return log_count_; }

 private:
  friend bool UDE_object_log(PATH_event_object* object);
  friend void UDE_object_set_event(PATH_event_object* object, const PATH_ude* event);
  const PATH_ude* event_ = nullptr;
  int logged_step_ = -1;
  int log_count_ = 0;
};
// Logs the object for undo unless it is logged in the current undo step
// already; answers whether it logged it now.
bool UDE_object_log(PATH_event_object* object);
// Sets the object's reference back to the event (undone when logged first).
void UDE_object_set_event(PATH_event_object* object, const PATH_ude* event);

// An event of a set: a user-defined event made from the postprocessor's
// definition (its name, label and typed parameters) or a marker (a name and
// a label, no parameters). Changes of the parameters are logged for undo
// when the event is held by a shared pointer (as sets hold their events).
class PATH_ude : public std::enable_shared_from_this<PATH_ude> {
 public:
  PATH_ude(std::string name, std::vector<PATH_ude_param_s> params) : name_(std::move(name)), params_(std::move(params)) {}
  PATH_ude(const PATH_ude& other)
      : std::enable_shared_from_this<PATH_ude>(), name_(other.name_), label_(other.label_), marker_(other.marker_),
        params_(other.params_) {}
  PATH_ude& operator=(const PATH_ude&) = delete;
  virtual ~PATH_ude() = default;
  // A marker of that name and label.
  static std::shared_ptr<PATH_ude> marker(std::string name, std::string label);

  const std::string& name() const { return name_; }
  // The label the user sees; the name when the event has none.
  const std::string& label() const { return label_.empty() ? name_ : label_; }
  void set_label(std::string label) { label_ = std::move(label); }
  bool is_marker() const { return marker_; }
  // One line for the user: the label, then the parameters that are output
  // (those without a status, and those whose status is on) as
  // "label value", at most 132 characters.
  std::string text() const;
  int param_count() const { return static_cast<int>(params_.size()); }
  // The parameter at that index; null outside the list.
  const PATH_ude_param_s* param(int index) const {
    return index >= 0 && index < param_count() ? &params_[static_cast<std::size_t>(index)] : nullptr;
  }
  // Setters by parameter index; nothing outside the list.
  void set_status(int index, bool on) { change(index, [on](PATH_ude_param_s& p) { p.status = on; }); }
  void set_int(int index, int value) { change(index, [value](PATH_ude_param_s& p) { p.int_value = value; }); }
  void set_real(int index, double value) { change(index, [value](PATH_ude_param_s& p) { p.real_value = value; }); }
  void set_text(int index, std::string value) {
    change(index, [&value](PATH_ude_param_s& p) { p.text = std::move(value); });
  }
  void set_object(int index, Tag value) { change(index, [value](PATH_ude_param_s& p) { p.object = value; }); }
  // Host side: how many parameter writes the event was asked for (also
  // those that wrote the value it held), so a caller can tell that a dialog
  // wrote nothing.
  int param_writes() const { return param_writes_; }
  // The object attached to the event; null when none.
  PATH_event_object* attached() const { return attached_.get(); }
  void attach(std::shared_ptr<PATH_event_object> object) { attached_ = std::move(object); }
  // The event deletes itself (undone by an undo to a mark set before).
  void delete_event();
  bool deleted() const { return deleted_; }

 private:
  template <class Change>
  void change(int index, Change&& apply) {
    if (index < 0 || index >= param_count()) return;
    log_param(index);
    ++param_writes_;
    apply(params_[static_cast<std::size_t>(index)]);
  }
  void log_param(int index);
  std::string name_;
  std::string label_;
  bool marker_ = false;
  bool deleted_ = false;
  int param_writes_ = 0;
  std::vector<PATH_ude_param_s> params_;
  std::shared_ptr<PATH_event_object> attached_;
};

using PATH_event_ptr = std::shared_ptr<PATH_ude>;

// An event set: its events in output order, its kind (its entity subtype:
// 1 start of path, 2 end of path, 3 in-path, 6 wire-EDM pass) and whether
// it is active (output). Every change is logged for undo; a deleted set is
// kept for its undo and answers to no tag.
class UDE_set : public OM::TaggedObject {
 public:
  explicit UDE_set(std::vector<std::string> event_names, int kind = 1);
  ~UDE_set() override;
  UDE_set(const UDE_set&) = delete;
  UDE_set& operator=(const UDE_set&) = delete;

  // The names of the events, in output order.
  const std::vector<std::string>& events() const { return events_; }
  int count() const { return static_cast<int>(events_.size()); }
  int kind() const { return kind_; }
  bool active() const { return active_; }
  void set_active(bool on);
  bool deleted() const { return deleted_; }
  // An event without parameters (a marker) of that name.
  void add_event(std::string name);
  // An event with parameters.
  void add_ude(std::shared_ptr<PATH_ude> ude) { append(std::move(ude)); }
  // The event with parameters at that position; null for a marker and
  // outside the set.
  PATH_ude* ude(int index) const {
    PATH_ude* e = event(index);
    return e && !e->is_marker() ? e : nullptr;
  }
  // Any event at that position (0 first); null outside the set.
  PATH_ude* event(int index) const {
    return index >= 0 && index < count() ? udes_[static_cast<std::size_t>(index)].get() : nullptr;
  }
  // The position of the event; -1 when the set does not hold it.
  int index_of(const PATH_ude* event) const;
  void append(PATH_event_ptr event);
  // Inserts the events, in their order, before the event at `position`
  // (at the end when it is the count); nothing outside 0..count.
  void insert(int position, std::vector<PATH_event_ptr> events);
  // Takes `count` events from `first` on out of the set and hands them over
  // (they survive); what lies outside the set is left.
  std::vector<PATH_event_ptr> unlink(int first, int count);
  // Removes `count` events from `first` on; they delete themselves.
  void remove(int first, int count);
  // Removes the event at that position; nothing outside the set.
  void remove_event(int index) { remove(index, 1); }
  // Host side (UDE_set_delete): the set and its events are deleted.
  void delete_set();

 private:
  void log_contents();
  void sync_names();
  std::vector<std::string> events_;
  std::vector<PATH_event_ptr> udes_;  // one per event
  int kind_ = 1;
  bool active_ = true;
  bool deleted_ = false;
  bool adopted_ = false;
};

struct ZAD_POST;

class PATH_udeFactory {
 public:
  // A new event made from the active postprocessor's definition of the
  // name: its label and parameters with their start values. A name the
  // postprocessor does not define makes an event without parameters. The
  // set is the one the event is made for (it is not added to it).
  static PATH_event_ptr from_def_file(UDE_set* set, const ZAD_POST* post, const std::string& name);
};

class PATH_markerFactory {
 public:
  // A new marker of that name, labelled as the CAM core labels its system
  // events (the name when it has no label for it); not added to the set.
  static PATH_event_ptr object(UDE_set* set, const std::string& name);
};

}  // namespace ZQS

// Host side: a new event set of the kind; it lives as long as the host
// context. Made after an undo mark, undoing to the mark removes it (its tag
// then names no set).
ZQS::Tag UDE_set_create(std::vector<std::string> event_names, int kind = 1);
// Deletes the set (undone by an undo to a mark set before); its tag then
// names no set.
void UDE_set_delete(ZQS::Tag tag);
// The event set of a tag; null when the tag names none.
ZQS::UDE_set* UDE_set_ask(ZQS::Tag tag);

// Attribute 117: the operation's logical "Output Load Tool" flag, which goes
// with the tool-change marker of its start events.
constexpr int PARAM_ATT_OUTPUT_LOAD_TOOL = 117;

// A copy of a set of the kind (the same events, in the same order, each a
// copy); kind 0 keeps the set's own. 0 for a tag that names no set.
ZQS::Tag UDE_set_dup(ZQS::Tag tag, int kind = 0);

// The start and end of path events of an operation: the set's tag (in
// attributes 114 and 115) and whether the operation outputs it (its status,
// 0 or 1). A status without a set is 0.
ZQS::Tag OPR_ask_start_of_path(const ZQS::PARAM* operation);
ZQS::Tag OPR_ask_end_of_path(const ZQS::PARAM* operation);
int OPR_ask_status_of_start(const ZQS::PARAM* operation);
int OPR_ask_status_of_end(const ZQS::PARAM* operation);
void OPR_set_start_of_path(ZQS::PARAM* operation, ZQS::Tag set, int status);
void OPR_set_end_of_path(ZQS::PARAM* operation, ZQS::Tag set, int status);

// The active postprocessor's user-defined events: each name with the
// machining modes (categories) it is meant for (none for every mode), its
// label (empty: the name) and its typed parameters with their start values.
struct ZAD_POST_ude_s {
  ZAD_POST_ude_s(std::string event_name, std::vector<int> event_categories, std::string event_label = {},
                 std::vector<ZQS::PATH_ude_param_s> event_params = {})
      : name(std::move(event_name)), categories(std::move(event_categories)), label(std::move(event_label)),
        params(std::move(event_params)) {}
  std::string name;
  std::vector<int> categories;
  std::string label;
  std::vector<ZQS::PATH_ude_param_s> params;
};
// Whether the session has an active postprocessor.
bool ZAD_POST_is_active();
// The events of the active postprocessor, in its order; empty without one.
const std::vector<ZAD_POST_ude_s>& ZAD_POST_ask_udes();

// The label of the postprocessor's event for the user: its label, else its
// name; "" when the postprocessor has no such event.
std::string ZAD_POST__ask_event_ui_label(const ZQS::ZAD_POST* post, const std::string& name);

// The CAM core's system events of a kind of set (markers), appended to the
// names; answers the new count. Kind 1: "Tool_Change_Marker",
// "Spindle_Marker", "From_Marker", "Start_Marker", "Approach_Marker"; kind
// 2: "Return_Marker", "GoHome_Marker"; other kinds none.
int PATH_ude_system_event_names(int kind, std::vector<std::string>* names);
// Completes the labels of the names (one per name, as the postprocessor
// gave them): every system event gets its label ("Tool Change Marker", ...).
void PATH_ude_system_event_labels(const std::vector<std::string>& names, std::vector<std::string>* labels);
// The label of a system event; "" for another name.
std::string PATH_ude_system_event_label(const std::string& name);

namespace host::cam {
// Host side: the number of event sets the part holds (deleted ones left out).
int event_set_count();
// Host side: makes the postprocessor with those events the active one.
void set_active_post(std::vector<ZAD_POST_ude_s> events);
// Host side: the session has no active postprocessor any more.
void clear_active_post();
}  // namespace host::cam

// References to event sets, as the part's record manager keeps them. The
// record-type pair 941 gives two keys: under the first an object lists the
// event sets it refers to, each record carrying the index of the attribute
// that holds the set (0 for a reference kept outside the attributes); under
// the second a set lists the objects that refer to it. The references held
// in attributes are those of the current setup's objects: an own tag
// attribute that names an event set.
inline constexpr int RM_EVENT_SET_REFERENCES = 941;
// The two keys of a record-type pair; 0 and 0 for a pair the host keeps none of.
void RM__record_type_codes(int pair, int codes[2]);
// The tag that the record at a 1-based position of an object's list under a
// key refers to; 0 outside the list. (rm503, host/cam/hole_geometry.hpp,
// counts the list.)
unsigned rm424(const unsigned* object, const int* key, const int* index);
// Reads `count` integers of that record from field `first` on; field 2 holds
// the attribute index. Integers the record does not have read 0.
void rm422(const unsigned* object, const int* key, const int* index, const int* first, const int* count, int* values);
// Host side: the number of records of an object's (or a set's) list under a
// key of pair 941; 0 for other keys.
int RM_event_reference_count(ZQS::Tag object, int key);

namespace host::cam {
// Host side: a reference of the object to the set kept outside its
// attributes (its record carries attribute index 0).
void add_event_set_reference(const ZQS::PARAM* object, ZQS::Tag set);
}  // namespace host::cam

// Gives an object's attribute a state. The core reads state 3 on an
// attribute that refers to something as "what it refers to changed": the
// object's output is due again. The host keeps it as a change notice of
// the object (PARAM::notices) with the state as its code; nothing for an
// attribute the object does not define.
void PARAM_set_att_state(ZQS::PARAM* object, int index, int state);

// Per-pass event sets of wire-EDM operations: records of the operation's
// data object under the first key of record-type pair 815. The data object
// answers to the operation's own tag here. Each record refers to an event
// set (read with rm407 and selector 1) and holds three integers from field
// 6 on (rm422): the start/end selector (1 start, 2 end), a value, and the
// pass number. rm503 counts them.
inline constexpr int RM_PASS_EVENT_SETS = 815;
ZQS::Tag OPR_ask_data(const ZQS::PARAM* operation);
// The tag that the record at a 1-based position refers to (selector 1); 0
// outside the list or for another selector. Also the referrers of a tracking
// point (key RM_TRACKPOINT_REFERRERS, host/cam/trackpoint.hpp).
unsigned rm407(const unsigned* object, const int* key, const int* index, const int* selector);
// (RM_ask_entity_type_and_subtype, host/geom/part.hpp, answers an event
// set's kind as its subtype.)

namespace host::cam {
// Host side: a per-pass record of the operation.
void add_pass_event_set(const ZQS::PARAM* operation, ZQS::Tag set, int selector, int value, int pass);
// The per-pass records of a data object, in order, and replacing them all
// (undone by an undo to a mark set before): the wire-EDM pass lists
// (WE_UDE_read_pass_list, WE_UDE_update_pass_list) read and write them.
struct PassEventSet {
  ZQS::Tag set = 0;
  int selector = 0;  // 1 start, 2 end
  int value = 0;     // the record's flag
  int pass = 0;
};
std::vector<PassEventSet> pass_event_sets(ZQS::Tag data);
void set_pass_event_sets(ZQS::Tag data, std::vector<PassEventSet> records);
}  // namespace host::cam
