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

// Host side: a new event set; it lives as long as the host context.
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
// Host side: makes the postprocessor with those events the active one.
void set_active_post(std::vector<ZAD_POST_ude_s> events);
}  // namespace host::cam
