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
