#include "host/cam/events.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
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
  std::vector<std::pair<ZQS::Tag, ZQS::Tag>> outside_references;  // (object, set), attribute index 0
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
  ZQS::UDE_set* made = sets.back().get();
  UNDO_log_action(made, [made] {
    auto& all = event_sets().sets;
    all.erase(std::remove_if(all.begin(), all.end(), [made](const auto& set) { return set.get() == made; }), all.end());
  });
  return made->GetTag();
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
int event_set_count() { return static_cast<int>(event_sets().sets.size()); }

void set_active_post(std::vector<ZAD_POST_ude_s> events) {
  event_sets().post_active = true;
  event_sets().post_events = std::move(events);
}
}  // namespace host::cam

// ---- references to event sets -----------------------------------------------------------------

namespace {

// The two keys of pair 941: an object's references, a set's referrers.
constexpr int kObjectReferences = 9411;
constexpr int kSetReferrers = 9412;

struct Reference {
  ZQS::Tag object;
  ZQS::Tag set;
  int attribute;  // 0: kept outside the attributes
};

// Every reference of the current setup's objects, by object in setup order,
// then by attribute index, then those kept outside.
std::vector<Reference> all_references() {
  std::vector<Reference> out;
  if (SETUP* setup = SETUP_ask_current_setup())
    for (const ZQS::PARAM* object : setup->objects())
      for (int index : object->own_indexes())
        if (object->ask_att_type(index) == ZQS::PARAM_ATT_TAG)
          if (const ZQS::Tag set = object->ask_tag(index); UDE_set_ask(set))
            out.push_back({object->GetTag(), set, index});
  for (const auto& [object, set] : event_sets().outside_references)
    if (UDE_set_ask(set) && OM_ask_object_of_tag(object)) out.push_back({object, set, 0});
  return out;
}

// The records of a list: an object's references or a set's referrers.
std::vector<Reference> records(ZQS::Tag tag, int key) {
  std::vector<Reference> out;
  if (key != kObjectReferences && key != kSetReferrers) return out;
  for (const Reference& r : all_references())
    if ((key == kObjectReferences ? r.object : r.set) == tag) out.push_back(r);
  return out;
}

const Reference* record_at(const std::vector<Reference>& list, const int* index) {
  if (!index || *index < 1 || *index > static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(*index - 1)];
}

}  // namespace

void RM__record_type_codes(int pair, int codes[2]) {
  if (!codes) return;
  const bool known = pair == RM_EVENT_SET_REFERENCES;
  codes[0] = known ? kObjectReferences : 0;
  codes[1] = known ? kSetReferrers : 0;
}

int RM_event_reference_count(ZQS::Tag object, int key) { return static_cast<int>(records(object, key).size()); }

unsigned rm424(const unsigned* object, const int* key, const int* index) {
  if (!object || !key) return 0;
  const std::vector<Reference> list = records(*object, *key);
  const Reference* r = record_at(list, index);
  if (!r) return 0;
  return *key == kObjectReferences ? r->set : r->object;
}

void rm422(const unsigned* object, const int* key, const int* index, const int* first, const int* count, int* values) {
  if (!object || !key || !first || !count || !values) return;
  const std::vector<Reference> list = records(*object, *key);
  const Reference* r = record_at(list, index);
  // The record's integers from field 2 on: the attribute index only.
  for (int k = 0; k < *count; ++k) values[k] = r && *first + k == 2 ? r->attribute : 0;
}

namespace host::cam {
void add_event_set_reference(const ZQS::PARAM* object, ZQS::Tag set) {
  if (object) event_sets().outside_references.emplace_back(object->GetTag(), set);
}
}  // namespace host::cam

void PARAM_set_att_state(ZQS::PARAM* object, int index, int state) {
  if (object && object->defines(index)) object->notify_change(state, index);
}
