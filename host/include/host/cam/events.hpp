// Event sets of the CAM core: the user-defined events (machine control
// events such as "Coolant On" or "Extra Tool Change") that an object outputs
// at the start or at the end of its tool path. A set is a tagged object; an
// object's event attributes hold the tag of its sets.
#pragma once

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

class UDE_set : public OM::TaggedObject {
 public:
  explicit UDE_set(std::vector<std::string> event_names);
  ~UDE_set() override;
  UDE_set(const UDE_set&) = delete;
  UDE_set& operator=(const UDE_set&) = delete;

  // The names of the events, in output order.
  const std::vector<std::string>& events() const { return events_; }
  void add_event(std::string name) { events_.push_back(std::move(name)); }
  // Removes the event at that position; nothing outside the set.
  void remove_event(int index) {
    if (index >= 0 && index < count()) events_.erase(events_.begin() + index);
  }
  void set_events(std::vector<std::string> names) { events_ = std::move(names); }
  int count() const { return static_cast<int>(events_.size()); }

 private:
  std::vector<std::string> events_;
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
