#include "host/cam/events.hpp"

#include <memory>

#include "host/cam/object_ids.hpp"
#include "host/context.hpp"

namespace {

const bool kRegistered = [] {
  OM_register_host_class(CAM_CLASS_UDE_SET, "ZQS::UDE_set", "ZQS::OM::TaggedObject", nullptr,
                         ZQS::OM::size_of_class<ZQS::UDE_set>);
  return true;
}();

struct EventSets {
  std::vector<std::unique_ptr<ZQS::UDE_set>> sets;
};

EventSets& event_sets() { return host::context().slot<EventSets>(); }

}  // namespace

namespace ZQS {

UDE_set::UDE_set(std::vector<std::string> event_names) : events_(std::move(event_names)) {
  if (host::has_context()) {
    OM_adopt_object(this, CAM_CLASS_UDE_SET);
    adopted_ = true;
  }
}

UDE_set::~UDE_set() {
  if (adopted_) OM_forget_object(this);
}

}  // namespace ZQS

ZQS::Tag UDE_set_create(std::vector<std::string> event_names) {
  auto& sets = event_sets().sets;
  sets.push_back(std::make_unique<ZQS::UDE_set>(std::move(event_names)));
  return sets.back()->GetTag();
}

ZQS::UDE_set* UDE_set_ask(ZQS::Tag tag) {
  if (tag == 0) return nullptr;
  return dynamic_cast<ZQS::UDE_set*>(OM_ask_object_of_tag(tag));
}
