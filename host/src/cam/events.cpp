#include "host/cam/events.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "host/ask_ahead.hpp"
#include "host/cam/trackpoint.hpp"
#include "host/cam/cycles.hpp"
#include "host/cam/entity_types.hpp"
#include "host/om/object_model.hpp"

#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"

namespace {

const bool kEventsRegistered = [] {
  OM_register_host_class(CAM_CLASS_UDE_SET, "ZQS::UDE_set", "ZQS::OM::TaggedObject", nullptr,
                         ZQS::OM::size_of_class<ZQS::UDE_set>);
  return true;
}();

struct EventSets {
  std::vector<std::unique_ptr<ZQS::UDE_set>> sets;
  // The sets by tag: readers of every object's tag attributes ask whether a
  // tag names a set, and most name tools or groups; a miss here answers them
  // without finding (and reading) the object the tag names.
  std::unordered_map<ZQS::Tag, ZQS::UDE_set*> by_tag;
  std::map<std::pair<ZQS::Tag, int>, int> statuses;  // (operation, 114 or 115) -> status
  bool post_active = false;
  std::vector<ZAD_POST_ude_s> post_events;
  std::vector<std::pair<ZQS::Tag, ZQS::Tag>> outside_references;  // (object, set), attribute index 0
  struct PassRecord {
    ZQS::Tag data;
    ZQS::Tag set;
    int values[3];
  };
  std::vector<PassRecord> pass_records;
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

bool UDE_object_log(PATH_event_object* object) {
  if (!object) return false;
  const int step = OM_undo_ask_step();
  if (object->logged_step_ == step) return false;
  object->logged_step_ = step;
  ++object->log_count_;
  UNDO_log_action(object, [object, before = object->event_] { object->event_ = before; });
  return true;
}

void UDE_object_set_event(PATH_event_object* object, const PATH_ude* event) {
  if (object) object->event_ = event;
}

PATH_event_ptr PATH_ude::marker(std::string name, std::string label) {
  auto made = std::make_shared<PATH_ude>(std::move(name), std::vector<PATH_ude_param_s>{});
  made->marker_ = true;
  made->label_ = std::move(label);
  return made;
}

namespace {
constexpr std::size_t kTextLength = 132;

std::string ude_param_text(const PATH_ude_param_s& p) {
  std::ostringstream out;
  switch (p.type) {
    case 'b': return p.int_value ? "on" : "off";
    case 'i': return std::to_string(p.int_value);
    case 'd': out << p.real_value; return out.str();
    case 's':
    case 'o': return p.text;
    case 'p':
    case 'v': return p.object ? "#" + std::to_string(p.object) : "none";
    default: return {};
  }
}
}  // namespace

std::string PATH_ude::text() const {
  std::string out = label();
  bool first = true;
  for (const PATH_ude_param_s& p : params_) {
    if (out.size() >= kTextLength) break;
    if (p.optional && !p.status) continue;
    const std::string value = ude_param_text(p);
    if (value.empty() && p.type != 's' && p.type != 'o') continue;
    out += first ? ": " : ", ";
    first = false;
    out += p.label + " " + value;
  }
  if (out.size() > kTextLength) out.resize(kTextLength);
  return out;
}

void PATH_ude::delete_event() {
  if (deleted_) return;
  if (std::weak_ptr<PATH_ude> self = weak_from_this(); !self.expired())
    UNDO_log_action(this, [self] {
      if (auto event = self.lock()) event->deleted_ = false;
    });
  deleted_ = true;
}

void PATH_ude::log_param(int index) {
  std::weak_ptr<PATH_ude> self = weak_from_this();
  if (self.expired()) return;
  UNDO_log_action(this, [self, index, before = params_[static_cast<std::size_t>(index)]] {
    if (auto event = self.lock()) event->params_[static_cast<std::size_t>(index)] = before;
  });
}

UDE_set::UDE_set(std::vector<std::string> event_names, int kind) : kind_(kind) {
  for (std::string& name : event_names) {
    udes_.push_back(PATH_markerFactory::object(nullptr, name));
    events_.push_back(std::move(name));
  }
  if (host::has_context()) {
    host::cam::register_object_types();
    OM_adopt_object(this, CAM_CLASS_UDE_SET);
    adopted_ = true;
  }
}

UDE_set::~UDE_set() {
  if (adopted_) OM_forget_object(this);
}

void UDE_set::log_contents() {
  UNDO_log_action(this, [this, names = events_, udes = udes_, active = active_, deleted = deleted_] {
    events_ = names;
    udes_ = udes;
    active_ = active;
    deleted_ = deleted;
  });
}

void UDE_set::sync_names() {
  events_.clear();
  for (const PATH_event_ptr& e : udes_) events_.push_back(e->name());
}

void UDE_set::set_active(bool on) {
  if (active_ == on) return;
  log_contents();
  active_ = on;
}

void UDE_set::delete_set() {
  for (const PATH_event_ptr& event : udes_) event->delete_event();
  log_contents();
  deleted_ = true;
  udes_.clear();
  events_.clear();
}

void UDE_set::add_event(std::string name) { append(PATH_markerFactory::object(this, name)); }

int UDE_set::index_of(const PATH_ude* event) const {
  for (std::size_t k = 0; k < udes_.size(); ++k)
    if (udes_[k].get() == event) return static_cast<int>(k);
  return -1;
}

void UDE_set::append(PATH_event_ptr event) {
  if (!event) return;
  insert(count(), {std::move(event)});
}

void UDE_set::insert(int position, std::vector<PATH_event_ptr> events) {
  if (position < 0 || position > count()) return;
  std::erase(events, nullptr);
  if (events.empty()) return;
  log_contents();
  udes_.insert(udes_.begin() + position, events.begin(), events.end());
  sync_names();
}

std::vector<PATH_event_ptr> UDE_set::unlink(int first, int n) {
  if (first < 0 || n <= 0 || first >= count()) return {};
  const int last = std::min(count(), first + n);
  log_contents();
  std::vector<PATH_event_ptr> out(udes_.begin() + first, udes_.begin() + last);
  udes_.erase(udes_.begin() + first, udes_.begin() + last);
  sync_names();
  return out;
}

void UDE_set::remove(int first, int n) {
  for (const PATH_event_ptr& event : unlink(first, n)) event->delete_event();
}

PATH_event_ptr PATH_udeFactory::from_def_file(UDE_set*, const ZAD_POST*, const std::string& name) {
  for (const ZAD_POST_ude_s& def : ZAD_POST_ask_udes()) {
    if (def.name != name) continue;
    auto made = std::make_shared<PATH_ude>(def.name, def.params);
    made->set_label(def.label);
    return made;
  }
  return std::make_shared<PATH_ude>(name, std::vector<PATH_ude_param_s>{});
}

PATH_event_ptr PATH_markerFactory::object(UDE_set*, const std::string& name) {
  return PATH_ude::marker(name, PATH_ude_system_event_label(name));
}

}  // namespace ZQS

ZQS::Tag UDE_set_create(std::vector<std::string> event_names, int kind) {
  auto& sets = event_sets().sets;
  sets.push_back(std::make_unique<ZQS::UDE_set>(std::move(event_names), kind));
  ZQS::UDE_set* made = sets.back().get();
  const ZQS::Tag tag = made->GetTag();
  event_sets().by_tag[tag] = made;
  UNDO_log_action(made, [made, tag] {
    EventSets& all = event_sets();
    all.by_tag.erase(tag);
    all.sets.erase(std::remove_if(all.sets.begin(), all.sets.end(), [made](const auto& set) { return set.get() == made; }),
                   all.sets.end());
  });
  return tag;
}

void UDE_set_delete(ZQS::Tag tag) {
  if (ZQS::UDE_set* set = UDE_set_ask(tag)) set->delete_set();
}

ZQS::UDE_set* UDE_set_ask(ZQS::Tag tag) {
  if (tag == 0) return nullptr;
  const auto& by_tag = event_sets().by_tag;
  const auto found = by_tag.find(tag);
  return found != by_tag.end() && !found->second->deleted() ? found->second : nullptr;
}

ZQS::Tag UDE_set_dup(ZQS::Tag tag, int kind) {
  const ZQS::UDE_set* set = UDE_set_ask(tag);
  if (!set) return 0;
  const ZQS::Tag copy = UDE_set_create({}, kind != 0 ? kind : set->kind());
  ZQS::UDE_set* made = UDE_set_ask(copy);
  std::vector<ZQS::PATH_event_ptr> events;
  for (int k = 0; k < set->count(); ++k) events.push_back(std::make_shared<ZQS::PATH_ude>(*set->event(k)));
  made->insert(0, std::move(events));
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

std::string ZAD_POST__ask_event_ui_label(const ZQS::ZAD_POST*, const std::string& name) {
  for (const ZAD_POST_ude_s& event : ZAD_POST_ask_udes())
    if (event.name == name) return event.label.empty() ? event.name : event.label;
  return {};
}

namespace {
struct SystemEvent {
  int kind;
  const char* name;
  const char* label;
};
constexpr SystemEvent kSystemEvents[] = {
    {1, "Tool_Change_Marker", "Tool Change Marker"}, {1, "Spindle_Marker", "Spindle Marker"},
    {1, "From_Marker", "From Marker"},               {1, "Start_Marker", "Start Marker"},
    {1, "Approach_Marker", "Approach Marker"},       {2, "Return_Marker", "Return Marker"},
    {2, "GoHome_Marker", "GoHome Marker"},
};
}  // namespace

int PATH_ude_system_event_names(int kind, std::vector<std::string>* names) {
  if (!names) return 0;
  for (const SystemEvent& e : kSystemEvents)
    if (e.kind == kind) names->push_back(e.name);
  return static_cast<int>(names->size());
}

std::string PATH_ude_system_event_label(const std::string& name) {
  for (const SystemEvent& e : kSystemEvents)
    if (name == e.name) return e.label;
  return {};
}

void PATH_ude_system_event_labels(const std::vector<std::string>& names, std::vector<std::string>* labels) {
  if (!labels) return;
  labels->resize(names.size());
  for (std::size_t k = 0; k < names.size(); ++k)
    if (std::string label = PATH_ude_system_event_label(names[k]); !label.empty()) (*labels)[k] = label;
}

namespace host::cam {
int event_set_count() {
  const auto& sets = event_sets().sets;
  return static_cast<int>(std::count_if(sets.begin(), sets.end(), [](const auto& set) { return !set->deleted(); }));
}

void set_active_post(std::vector<ZAD_POST_ude_s> events) {
  event_sets().post_active = true;
  event_sets().post_events = std::move(events);
}

void clear_active_post() {
  event_sets().post_active = false;
  event_sets().post_events.clear();
}
}  // namespace host::cam

// ---- references to event sets -----------------------------------------------------------------

namespace {

// The two keys of pair 941: an object's references, a set's referrers; the
// first key of pair 815: a data object's per-pass sets.
constexpr int kObjectReferences = 9411;
constexpr int kSetReferrers = 9412;
constexpr int kPassSets = 8151;
constexpr int kPassSetsBack = 8152;

std::vector<const EventSets::PassRecord*> pass_records(ZQS::Tag data) {
  std::vector<const EventSets::PassRecord*> out;
  for (const auto& r : event_sets().pass_records)
    if (r.data == data) out.push_back(&r);
  return out;
}

const EventSets::PassRecord* pass_record_at(const unsigned* object, const int* index) {
  if (!object || !index) return nullptr;
  const auto list = pass_records(*object);
  if (*index < 1 || *index > static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(*index - 1)];
}

struct Reference {
  ZQS::Tag object;
  ZQS::Tag set;
  int attribute;  // 0: kept outside the attributes
};

// The references of one object: its own tag attributes that name a set,
// then those kept outside its attributes.
std::vector<Reference> references_of(ZQS::Tag tag) {
  std::vector<Reference> out;
  const auto* object = dynamic_cast<const ZQS::PARAM*>(OM_ask_object_of_tag(tag));
  SETUP* setup = object ? CAM_ask_setup_of_object(object) : nullptr;
  if (object && setup && setup == SETUP_ask_current_setup())
    object->for_each_own_tag([&out, tag](int index, ZQS::Tag set) {
      if (UDE_set_ask(set)) out.push_back({tag, set, index});
    });
  for (const auto& [owner, set] : event_sets().outside_references)
    if (owner == tag && UDE_set_ask(set) && object) out.push_back({owner, set, 0});
  return out;
}

// The references to one set: the current setup's objects whose own tag
// attributes name it, by object in setup order, then by attribute index,
// then those kept outside the attributes; none for a tag that names no set.
// The whole list is read when it is counted (rm503). A walk over it (rm424
// from index 1 on) reads the setup only as far as the record asked for: its
// caller reads each referrer just after the walk met it, while the object's
// lines are still at hand, where a reading of the whole setup first would
// have thousands of objects fetched from memory twice. The objects to walk
// are listed when the walk starts (a setup destroys its objects only with
// itself); a setup that is no longer the current one is not read on. The
// setup is known by its tag as well as its address: one closed during the
// walk and another made in its place is another setup, whose address may be
// the same.
struct ReferrerReading {
  // How far ahead a walk asks for an object's lines: as far as
  // SETUP_ask_ahead asks for its first two, then half as far for what those
  // lines lead to.
  static constexpr std::size_t kObjectsAhead = 8;
  static constexpr std::size_t kNearAhead = 4;
  ZQS::Tag set = 0;
  std::vector<Reference> list;  // the records met so far
  const SETUP* setup = nullptr;
  std::uint32_t setup_tag = 0;
  std::vector<ZQS::PARAM*> objects;  // the setup's objects, while the walk goes on
  std::size_t next = 0;              // the next of them to read
  bool complete = true;

  void start(ZQS::Tag walked) {
    set = walked;
    list.clear();
    objects.clear();
    next = 0;
    setup = nullptr;
    setup_tag = 0;
    complete = !UDE_set_ask(set);
    if (complete) return;
    if (SETUP* current = SETUP_ask_current_setup()) {
      setup = current;
      setup_tag = current->tag();
      objects = current->objects();
    }
  }

  // Reads on until `count` records are met or the list is complete. Only
  // the set's tag is compared: each object's tags are read, nothing is
  // looked up for them.
  void read_up_to(std::size_t count) {
    if (const SETUP* current = SETUP_ask_current_setup(); setup && (current != setup || current->tag() != setup_tag))
      objects.clear();
    while (!complete && list.size() < count) {
      if (next < objects.size()) {
        // Thousands of objects lie a record apart: each one's lines are
        // asked for a few objects ahead (its tags and the notice its
        // caller may give it too).
        SETUP_ask_ahead(objects.data(), objects.size(), next);
        if (next + kObjectsAhead < objects.size()) host::ask_line_ahead_for_write(objects[next + kObjectsAhead]->notices_line());
        if (next + kNearAhead < objects.size()) {
          const ZQS::PARAM* ahead = objects[next + kNearAhead];
          host::ask_line_ahead(ahead->own_tags_block());
          host::ask_line_ahead_for_write(ahead->next_notice_place());
        }
        const ZQS::PARAM* object = objects[next++];
        object->for_each_own_tag([this, object](int index, ZQS::Tag named) {
          if (named == set) list.push_back({object->GetTag(), set, index});
        });
        continue;
      }
      for (const auto& [object, named] : event_sets().outside_references)
        if (named == set && OM_ask_object_of_tag(object)) list.push_back({object, set, 0});
      objects = {};
      setup = nullptr;
      complete = true;
    }
  }
};

ReferrerReading& referrer_reading() { return host::context().slot<ReferrerReading>(); }

// The set's whole list, read afresh.
const std::vector<Reference>& all_referrers(ZQS::Tag set) {
  ReferrerReading& reading = referrer_reading();
  reading.start(set);
  reading.read_up_to(std::numeric_limits<std::size_t>::max());
  return reading.list;
}

// The record at a 1-based position of the set's list; null outside it. The
// first record starts a walk afresh; a later one continues the walk of the
// same set.
const Reference* referrer_at(ZQS::Tag set, int index) {
  if (index < 1) return nullptr;
  ReferrerReading& reading = referrer_reading();
  if (index == 1 || reading.set != set) reading.start(set);
  const auto wanted = static_cast<std::size_t>(index);
  reading.read_up_to(wanted);
  return wanted <= reading.list.size() ? &reading.list[wanted - 1] : nullptr;
}

// The records of a list: an object's references or a set's referrers.
std::vector<Reference> records(ZQS::Tag tag, int key) {
  if (key == kObjectReferences) return references_of(tag);
  if (key == kSetReferrers) return all_referrers(tag);
  return {};
}

const Reference* record_at(const std::vector<Reference>& list, const int* index) {
  if (!index || *index < 1 || *index > static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(*index - 1)];
}

}  // namespace

void RM__record_type_codes(int pair, int codes[2]) {
  if (!codes) return;
  codes[0] = pair == RM_EVENT_SET_REFERENCES ? kObjectReferences : pair == RM_PASS_EVENT_SETS ? kPassSets : 0;
  codes[1] = pair == RM_EVENT_SET_REFERENCES ? kSetReferrers : pair == RM_PASS_EVENT_SETS ? kPassSetsBack : 0;
}

int RM_event_reference_count(ZQS::Tag object, int key) {
  if (key == kPassSets) return static_cast<int>(pass_records(object).size());
  return static_cast<int>(records(object, key).size());
}

ZQS::Tag OPR_ask_data(const ZQS::PARAM* operation) { return operation ? operation->GetTag() : 0; }

unsigned rm407(const unsigned* object, const int* key, const int* index, const int* selector) {
  if (object && key && *key == RM_TRACKPOINT_REFERRERS && index && selector && *selector == 1) {
    const std::vector<std::uint32_t> referrers = TRACKPOINT_ask_referrers(*object);
    return *index >= 1 && *index <= static_cast<int>(referrers.size()) ? referrers[static_cast<std::size_t>(*index - 1)]
                                                                        : 0;
  }
  if (!key || *key != kPassSets || !selector || *selector != 1) return 0;
  const EventSets::PassRecord* r = pass_record_at(object, index);
  return r ? r->set : 0;
}

namespace host::cam {
void add_pass_event_set(const ZQS::PARAM* operation, ZQS::Tag set, int selector, int value, int pass) {
  if (operation) event_sets().pass_records.push_back({operation->GetTag(), set, {selector, value, pass}});
}

std::vector<PassEventSet> pass_event_sets(ZQS::Tag data) {
  std::vector<PassEventSet> out;
  for (const EventSets::PassRecord* r : pass_records(data)) out.push_back({r->set, r->values[0], r->values[1], r->values[2]});
  return out;
}

void set_pass_event_sets(ZQS::Tag data, std::vector<PassEventSet> records) {
  auto& all = event_sets().pass_records;
  std::vector<EventSets::PassRecord> before = all;
  all.erase(std::remove_if(all.begin(), all.end(), [data](const EventSets::PassRecord& r) { return r.data == data; }),
            all.end());
  for (const PassEventSet& r : records) all.push_back({data, r.set, {r.selector, r.value, r.pass}});
  UNDO_log_action(&all, [before = std::move(before)] { event_sets().pass_records = before; });
}
}  // namespace host::cam

unsigned rm424(const unsigned* object, const int* key, const int* index) {
  if (!object || !key) return 0;
  if (*key == kSetReferrers) {
    const Reference* r = index ? referrer_at(*object, *index) : nullptr;
    return r ? r->object : 0;
  }
  if (*key != kObjectReferences) return 0;
  const std::vector<Reference> own = references_of(*object);
  const Reference* r = record_at(own, index);
  return r ? r->set : 0;
}

void rm422(const unsigned* object, const int* key, const int* index, const int* first, const int* count, int* values) {
  if (!object || !key || !first || !count || !values) return;
  if (*key == kPassSets) {
    // The per-pass record's integers from field 6 on: selector, value, pass.
    const EventSets::PassRecord* r = pass_record_at(object, index);
    for (int k = 0; k < *count; ++k) {
      const int field = *first + k - 6;
      values[k] = r && field >= 0 && field < 3 ? r->values[field] : 0;
    }
    return;
  }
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
