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
};

class PATH_ude {
 public:
  PATH_ude(std::string name, std::vector<PATH_ude_param_s> params) : name_(std::move(name)), params_(std::move(params)) {}
  const std::string& name() const { return name_; }
  int param_count() const { return static_cast<int>(params_.size()); }
  // The parameter at that index; null outside the list.
  const PATH_ude_param_s* param(int index) const {
    return index >= 0 && index < param_count() ? &params_[static_cast<std::size_t>(index)] : nullptr;
  }
  // Setters by parameter index; nothing outside the list.
  void set_status(int index, bool on) { if (auto* p = at(index)) p->status = on; }
  void set_int(int index, int value) { if (auto* p = at(index)) p->int_value = value; }
  void set_real(int index, double value) { if (auto* p = at(index)) p->real_value = value; }
  void set_text(int index, std::string value) { if (auto* p = at(index)) p->text = std::move(value); }
  void set_object(int index, Tag value) { if (auto* p = at(index)) p->object = value; }

 private:
  PATH_ude_param_s* at(int index) {
    return index >= 0 && index < param_count() ? &params_[static_cast<std::size_t>(index)] : nullptr;
  }
  std::string name_;
  std::vector<PATH_ude_param_s> params_;
};

class UDE_set : public OM::TaggedObject {
 public:
  explicit UDE_set(std::vector<std::string> event_names);
  ~UDE_set() override;
  UDE_set(const UDE_set&) = delete;
  UDE_set& operator=(const UDE_set&) = delete;

  // The names of the events, in output order.
  const std::vector<std::string>& events() const { return events_; }
  // An event without parameters (a marker).
  void add_event(std::string name) {
    events_.push_back(std::move(name));
    udes_.push_back(nullptr);
  }
  // An event with parameters.
  void add_ude(std::shared_ptr<PATH_ude> ude) {
    events_.push_back(ude->name());
    udes_.push_back(std::move(ude));
  }
  // The event with parameters at that position; null for a marker and
  // outside the set.
  PATH_ude* ude(int index) const {
    return index >= 0 && index < count() ? udes_[static_cast<std::size_t>(index)].get() : nullptr;
  }
  // Removes the event at that position; nothing outside the set.
  void remove_event(int index) {
    if (index < 0 || index >= count()) return;
    events_.erase(events_.begin() + index);
    udes_.erase(udes_.begin() + index);
  }
  // What the set holds, to be put back as it was.
  struct Contents {
    std::vector<std::string> names;
    std::vector<std::shared_ptr<PATH_ude>> udes;
  };
  Contents contents() const { return {events_, udes_}; }
  void restore(Contents contents) {
    events_ = std::move(contents.names);
    udes_ = std::move(contents.udes);
  }
  int count() const { return static_cast<int>(events_.size()); }

 private:
  std::vector<std::string> events_;
  std::vector<std::shared_ptr<PATH_ude>> udes_;  // one per event; null for markers
  bool adopted_ = false;
};

}  // namespace ZQS

// Host side: a new event set; it lives as long as the host context. Made
// after an undo mark, undoing to the mark removes it (its tag then names no set).
ZQS::Tag UDE_set_create(std::vector<std::string> event_names);
// The event set of a tag; null when the tag names none.
ZQS::UDE_set* UDE_set_ask(ZQS::Tag tag);

// Attribute 117: the operation's logical "Output Load Tool" flag, which goes
// with the tool-change marker of its start events.
constexpr int PARAM_ATT_OUTPUT_LOAD_TOOL = 117;

// Host side: a copy of a set (the same events, in the same order); 0 for a
// tag that names no set.
ZQS::Tag UDE_set_dup(ZQS::Tag tag);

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
// machining modes (categories) it is meant for; none for every mode.
struct ZAD_POST_ude_s {
  std::string name;
  std::vector<int> categories;
};
// Whether the session has an active postprocessor.
bool ZAD_POST_is_active();
// The events of the active postprocessor, in its order; empty without one.
const std::vector<ZAD_POST_ude_s>& ZAD_POST_ask_udes();

namespace host::cam {
// Host side: the number of event sets the part holds.
int event_set_count();
// Host side: makes the postprocessor with those events the active one.
void set_active_post(std::vector<ZAD_POST_ude_s> events);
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
