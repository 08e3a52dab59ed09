#include "host/cam/events.hpp"

#include <map>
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
  std::map<std::pair<ZQS::Tag, int>, int> statuses;  // (operation, 114 or 115) -> status
  bool post_active = false;
  std::vector<ZAD_POST_ude_s> post_events;
};

EventSets& event_sets() { return host::context().slot<EventSets>(); }

ZQS::Tag set_of(const ZQS::PARAM* operation, int attribute) {
  return operation && operation->defines(attribute) ? operation->ask_tag(attribute) : 0;
}

int status_of(const ZQS::PARAM* operation, int attribute) {
  if (set_of(operation, attribute) == 0) return 0;
  const auto& statuses = event_sets().statuses;
  auto it = statuses.find({operation->GetTag(), attribute});
  return it == statuses.end() ? 0 : it->second;
}

void set_path_events(ZQS::PARAM* operation, int attribute, ZQS::Tag set, int status) {
  if (!operation || !operation->defines(attribute)) return;
  if (operation->ask_tag(attribute) != set) operation->set_tag(attribute, set);
  event_sets().statuses[{operation->GetTag(), attribute}] = set != 0 && status != 0 ? 1 : 0;
}

}  // namespace

namespace ZQS {

UDE_set::UDE_set(std::vector<std::string> event_names)
    : events_(std::move(event_names)), udes_(events_.size()) {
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

ZQS::Tag UDE_set_dup(ZQS::Tag tag) {
  const ZQS::UDE_set* set = UDE_set_ask(tag);
  if (!set) return 0;
  const ZQS::Tag copy = UDE_set_create({});
  ZQS::UDE_set* made = UDE_set_ask(copy);
  for (int k = 0; k < set->count(); ++k) {
    if (const ZQS::PATH_ude* ude = set->ude(k))
      made->add_ude(std::make_shared<ZQS::PATH_ude>(*ude));
    else
      made->add_event(set->events()[static_cast<std::size_t>(k)]);
  }
  return copy;
}

ZQS::Tag OPR_ask_start_of_path(const ZQS::PARAM* operation) { return set_of(operation, PARAM_ATT_START_EVENTS_MC); }
ZQS::Tag OPR_ask_end_of_path(const ZQS::PARAM* operation) { return set_of(operation, PARAM_ATT_END_EVENTS_MC); }
int OPR_ask_status_of_start(const ZQS::PARAM* operation) { return status_of(operation, PARAM_ATT_START_EVENTS_MC); }
int OPR_ask_status_of_end(const ZQS::PARAM* operation) { return status_of(operation, PARAM_ATT_END_EVENTS_MC); }
void OPR_set_start_of_path(ZQS::PARAM* operation, ZQS::Tag set, int status) {
  set_path_events(operation, PARAM_ATT_START_EVENTS_MC, set, status);
}
void OPR_set_end_of_path(ZQS::PARAM* operation, ZQS::Tag set, int status) {
  set_path_events(operation, PARAM_ATT_END_EVENTS_MC, set, status);
}

bool ZAD_POST_is_active() { return event_sets().post_active; }
const std::vector<ZAD_POST_ude_s>& ZAD_POST_ask_udes() { return event_sets().post_events; }

namespace host::cam {
void set_active_post(std::vector<ZAD_POST_ude_s> events) {
  event_sets().post_active = true;
  event_sets().post_events = std::move(events);
}
}  // namespace host::cam
