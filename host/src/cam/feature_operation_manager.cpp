/*
 * Turns the operations of a setup into a tree of operation and feature entries, and holds the
 * managers that own such trees. MPInstanceManager lists rows of instance, operation and feature;
 * Rebuild makes a leaf entry of each row, Regroup hangs the leaves under groups by property value,
 * and rehide marks the leaves that the filter in force drops. Entries and groups taken out of use
 * wait in a retired list until DeleteRetired. Managers, instance names and display copies live in
 * one state object of the host context, and replacing a manager logs an undo action.
 */
#include "host/cam/feature_operation_manager.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/geom/occurrence.hpp"

namespace {

using ZQS::Cam::FeatureOperationEntry;
using ZQS::Cam::FeatureOperationManager;
using ZQS::Cam::MPInstanceManager;
using ZQS::NavUtils::GroupEntry;

// The constant exists for its initializer: the lambda runs with the program's static
// initialization, so both class ids are registered without a call from elsewhere.
const bool kFeatureOperationClassesRegistered = [] {
  using ZQS::OM::create_in_place;
  using ZQS::OM::size_of_class;
  OM_register_host_class(OM_CLASS_NAVUTILS_GROUP_ENTRY, "ZQS::NavUtils::GroupEntry", "ZQS::OM::TaggedObject",
                         create_in_place<GroupEntry>, size_of_class<GroupEntry>);
  OM_register_host_class(OM_CLASS_CAM_FEATURE_OPERATION_ENTRY, "ZQS::Cam::FeatureOperationEntry",
                         "ZQS::OM::TaggedObject", create_in_place<FeatureOperationEntry>,
                         size_of_class<FeatureOperationEntry>);
  return true;
}();

// The managers of each setup (by the setup's tag), instance names, and the
// display copies with the instance each was made for.
struct FeatureOperationManagerState {
  // The managers set on each setup now; every manager ever set is owned
  // here, so that undo can bring back one that was replaced.
  std::map<std::uint32_t, FeatureOperationManager*> managers;
  std::map<std::uint32_t, MPInstanceManager*> instance_managers;
  std::vector<std::unique_ptr<FeatureOperationManager>> owned_managers;
  std::vector<std::unique_ptr<MPInstanceManager>> owned_instance_managers;
  // Names given by set_mp_instance_name; an instance without one here is named after its prototype
  // part.
  std::map<std::uint32_t, std::string> instance_names;
  std::map<const ZQS::PARAM*, std::uint32_t> display_copies;
};
FeatureOperationManagerState& feature_operation_manager_state() {
  return host::context().slot<FeatureOperationManagerState>();
}

// The cast is unchecked, so class_id must be the id that T was registered under.
template <class T>
T* foman_make_entry(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

// The step through unsigned char matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII text.
char foman_fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The MCS above an operation in the geometry view; null for none.
const ZQS::PARAM* foman_mcs_of(const ZQS::PARAM* operation) {
  // The walk starts at the parent, so the operation itself is not tested, and the nearest orient
  // group wins over those further up.
  for (const ZQS::PARAM* p = CAM_ask_parent_in_view(operation, CAM_VIEW_GEOMETRY); p;
       p = CAM_ask_parent_in_view(p, CAM_VIEW_GEOMETRY))
    if (CAM_is_of_class(p, CAM_CLASS_MILL_ORIENT)) return p;
  return nullptr;
}

std::string foman_name_or_empty(const ZQS::PARAM* object) { return object ? object->name() : std::string(); }

}  // namespace

namespace ZQS::NavUtils {

// Compares without regard to case, and the pattern must cover the whole text. With "A*C" and
// "ABBC", A matches, the star is noted with resume 1, C fails on both Bs and moves resume to 2 and
// then 3, where C matches and both strings end together.
bool WildcardMatch(const std::string& pattern, const std::string& text) {
  // Greedy match with one back-up point (the last '*'): each character of
  // the text is passed at most once per pattern position.
  std::size_t p = 0, t = 0, star = std::string::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || foman_fold(pattern[p]) == foman_fold(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for no characters at all; resume remembers where the text after it
      // begins.
      star = p++;
      resume = t;
    } else if (star != std::string::npos) {
      // A mismatch after a star lets that star take one more character, and the pattern is tried
      // again from just behind it.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up here, so only trailing stars, which may stand for nothing, can be left
  // over in a match.
  return p == pattern.size();
}

// A group has no hidden flag of its own in this test: it is hidden once all its children are,
// nested groups included. A null child counts as hidden, while a group without children stays
// visible.
bool GroupEntry::IsHidden() const {
  if (children_.empty()) return false;
  return std::all_of(children_.begin(), children_.end(), [](const IEntry* e) { return !e || e->IsHidden(); });
}

IEntry* GroupEntry::GetChild(int index) const {
  return index >= 0 && index < GetChildCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

std::unique_ptr<IFilterCriterion> StringFilterCriterionFactory::Create(int property, int op, const std::string& text) {
  return std::make_unique<StringFilterCriterion>(property, op, text);
}

IFilterCriterion* Filter::Get(int position) const {
  return position >= 0 && position < GetCount() ? criteria_[static_cast<std::size_t>(position)].get() : nullptr;
}

// Hands the criterion to the caller and closes the gap, so later positions drop by one. To move
// the first of A, B, C to the end, Take(0) leaves B, C and Insert(2) then gives B, C, A.
std::unique_ptr<IFilterCriterion> Filter::Take(int position) {
  if (position < 0 || position >= GetCount()) return nullptr;
  std::unique_ptr<IFilterCriterion> taken = std::move(criteria_[static_cast<std::size_t>(position)]);
  criteria_.erase(criteria_.begin() + position);
  return taken;
}

void Filter::Insert(int position, std::unique_ptr<IFilterCriterion> criterion) {
  if (!criterion) return;
  // An out-of-range position is pulled to the nearest end instead of being refused; GetCount()
  // itself is valid and appends.
  position = std::clamp(position, 0, GetCount());
  criteria_.insert(criteria_.begin() + position, std::move(criterion));
}

void Filter::Remove(int position) {
  if (position >= 0 && position < GetCount()) criteria_.erase(criteria_.begin() + position);
}

void Filter::Add(std::unique_ptr<IFilterCriterion> criterion) {
  if (criterion) criteria_.push_back(std::move(criterion));
}

// Includes are joined by "or" and any matching exclude vetoes. With includes "HOLE*" and "SLOT*"
// and the exclude "*_OLD", HOLE_1 is kept, HOLE_OLD is dropped although an include matches, and
// POCKET_1 is dropped because no include does.
bool Filter::Keeps(const std::vector<std::string>& properties) const {
  bool any_include = false, included = false;
  for (const auto& c : criteria_) {
    // A criterion whose index lies outside the properties is matched against empty text rather
    // than skipped.
    const int index = c->GetPropertyIndex();
    const std::string text =
        index >= 0 && static_cast<std::size_t>(index) < properties.size() ? properties[static_cast<std::size_t>(index)]
                                                                         : std::string();
    const bool match = WildcardMatch(c->GetFilterString(), text);
    if (c->GetOperator() == kInclude) {
      any_include = true;
      // Any operator other than kInclude is treated as an exclude.
      included = included || match;
    } else if (match) {
      return false;
    }
  }
  // With no include criterion, everything that no exclude caught is kept.
  return !any_include || included;
}

// Carries over the name and each criterion's property, operator and text. The copy shares nothing
// with the original, which the undo snapshot relies on; criteria always come back as string
// criteria.
std::unique_ptr<IFilter> Filter::Clone() const {
  auto copy = std::make_unique<Filter>(name_);
  for (const auto& c : criteria_)
    copy->Add(StringFilterCriterionFactory::Create(c->GetPropertyIndex(), c->GetOperator(), c->GetFilterString()));
  return copy;
}

std::unique_ptr<IFilter> FilterFactory::Create(const std::string& name) { return std::make_unique<Filter>(name); }

}  // namespace ZQS::NavUtils

namespace ZQS::Cam {

std::string FeatureOperationEntry::GetProperty(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < properties_.size() ? properties_[static_cast<std::size_t>(index)]
                                                                            : std::string();
}

void FeatureOperationEntry::Fill(std::string name, std::vector<std::string> properties, std::uint32_t operation,
                                 std::uint32_t instance) {
  name_ = std::move(name);
  properties_ = std::move(properties);
  // Pads or cuts the list so that each entry has one slot per property index.
  properties_.resize(NavUtils::kPropertyCount);
  operation_ = operation;
  instance_ = instance;
}

FeatureOperationManager::FeatureOperationManager(SETUP* setup) : setup_(setup) {
  root_ = foman_make_entry<GroupEntry>(OM_CLASS_NAVUTILS_GROUP_ENTRY);
  root_->SetName("ROOT");
}

// The entries are objects of the context's object world, which frees them
// with the context.
FeatureOperationManager::~FeatureOperationManager() = default;

// Takes ownership of the filter. A new filter hides entries only while filter_in_force_ is set;
// null hides nothing.
void FeatureOperationManager::SetActiveFilter(std::unique_ptr<NavUtils::IFilter> filter) {
  filter_ = std::move(filter);
  rehide();
}

void FeatureOperationManager::ApplyFilter() {
  ++applies_;
  filter_in_force_ = true;
  rehide();
}

// Only the flag is cleared; filter_ is kept, so a later ApplyFilter puts the same filter back in
// force.
void FeatureOperationManager::RemoveFilter() {
  ++removals_;
  filter_in_force_ = false;
  rehide();
}

void FeatureOperationManager::rehide() {
  // Every entry is written, not just the ones to hide, so entries hidden by an earlier filter show
  // up again. Groups need no update, as they derive their state from their children.
  for (FeatureOperationEntry* e : entries_)
    e->SetHidden(filter_in_force_ && filter_ && !filter_->Keeps(e->GetProperties()));
}

// Stores the nesting order, outermost first, and drops invalid indexes: {2, -1, 0} becomes {2, 0}.
// The tree keeps its old shape until Regroup runs.
void FeatureOperationManager::SetGrouping(const std::vector<int>& grouping) {
  grouping_.clear();
  for (int index : grouping)
    if (index >= 0 && index < NavUtils::kPropertyCount) grouping_.push_back(index);
}

void FeatureOperationManager::ClearGroups() {
  // The root is kept and only emptied. The groups below it are retired, not deleted, so pointers
  // to them hold until DeleteRetired.
  root_->ClearChildren();
  retired_.insert(retired_.end(), groups_.begin(), groups_.end());
  groups_.clear();
}

// Rebuilds the tree from the entries already present. With grouping {0, 2}, an entry whose
// property 0 is "A" and property 2 is "HOLE" ends up under ROOT, A, HOLE. With no grouping, all
// entries hang directly under the root.
void FeatureOperationManager::Regroup() {
  ++regroups_;
  ClearGroups();
  for (FeatureOperationEntry* e : entries_) {
    GroupEntry* parent = root_;
    for (int property : grouping_) {
      const std::string value = e->GetProperty(property);
      GroupEntry* found = nullptr;
      // Only groups under the current parent are searched, so the same value may name separate
      // groups in different branches.
      for (NavUtils::IEntry* child : parent->Children())
        if (auto* g = dynamic_cast<GroupEntry*>(child); g && g->GetName() == value) found = g;
      if (!found) {
        found = foman_make_entry<GroupEntry>(OM_CLASS_NAVUTILS_GROUP_ENTRY);
        found->SetName(value);
        groups_.push_back(found);
        parent->AddChild(found);
      }
      parent = found;
    }
    parent->AddChild(e);
  }
}

// Call this before a change, since it is the state at the time of the call that undo brings back.
// The set of entries is not saved: undo sets the allocated flag only on entries that still exist
// under the same tag.
void FeatureOperationManager::LogForUndo() {
  struct Snapshot {
    std::unique_ptr<NavUtils::IFilter> filter;
    std::vector<int> grouping;
    bool applied;
    bool in_force;
    // By tag: an entry replaced since is deleted, and its memory may hold
    // another entry by then.
    std::vector<std::pair<std::uint32_t, bool>> allocated;
  };
  // Shared ownership keeps the action below copyable although the snapshot holds a unique_ptr.
  auto saved = std::make_shared<Snapshot>();
  saved->filter = filter_ ? filter_->Clone() : nullptr;
  saved->grouping = grouping_;
  saved->applied = filter_applied_;
  saved->in_force = filter_in_force_;
  for (FeatureOperationEntry* e : entries_) saved->allocated.emplace_back(e->GetTag(), e->IsAllocated());
  UNDO_log_action(this, [this, saved] {
    // Cloned again rather than moved out, so the snapshot stays whole after the action has run.
    filter_ = saved->filter ? saved->filter->Clone() : nullptr;
    grouping_ = saved->grouping;
    filter_applied_ = saved->applied;
    filter_in_force_ = saved->in_force;
    for (auto& [tag, allocated] : saved->allocated)
      for (FeatureOperationEntry* e : entries_)
        if (e->GetTag() == tag) e->SetAllocated(allocated);
    // The tree and the hidden flags are derived from the grouping and filter just restored, so
    // both are worked out anew.
    Regroup();
    rehide();
  });
}

void FeatureOperationManager::Allocate(NavUtils::IEntry* entry, void*, void*, void*, void*) {
  if (!entry) return;
  // Counts nested calls too: allocating a group with two leaves adds three.
  ++allocations_;
  if (auto* leaf = dynamic_cast<FeatureOperationEntry*>(entry)) {
    leaf->SetAllocated(true);
    return;
  }
  // Descends through nested groups to every leaf, hidden ones included.
  if (auto* group = dynamic_cast<NavUtils::IGroupEntry*>(entry))
    for (int i = 0; i < group->GetChildCount(); ++i) Allocate(group->GetChild(i), nullptr, nullptr, nullptr, nullptr);
}

// Replaces all entries by one per row. Old entries are retired first, after ClearGroups has
// emptied the root that pointed to them.
void FeatureOperationManager::Rebuild(const std::vector<MPInstanceObject>& objects) {
  ClearGroups();
  retired_.insert(retired_.end(), entries_.begin(), entries_.end());
  entries_.clear();
  for (const MPInstanceObject& o : objects) {
    auto* entry = foman_make_entry<FeatureOperationEntry>(OM_CLASS_CAM_FEATURE_OPERATION_ENTRY);
    const ZQS::NCFEAT* feature = MFM_ask_feature(o.feature);
    const std::string feature_name = feature ? feature->GetName() : std::string();
    const std::string operation_name = foman_name_or_empty(o.operation);
    // The label reads like "DRILL_1 - HOLE_3". The order of the list is the property index that
    // grouping and filter criteria refer to: instance, MCS, feature, operation, program. A missing
    // feature or operation gives an empty name, and a missing operation gives tag 0.
    entry->Fill(operation_name + " - " + feature_name,
                {MP_ask_instance_name(o.instance), foman_name_or_empty(foman_mcs_of(o.operation)), feature_name, operation_name,
                 foman_name_or_empty(CAM_ask_parent_in_view(o.operation, CAM_VIEW_PROGRAM))},
                o.operation ? o.operation->GetTag() : 0u, o.instance);
    entries_.push_back(entry);
  }
  Regroup();
  rehide();
}

void FeatureOperationManager::DeleteRetired() {
  std::vector<OM::Object*> retired;
  // Swapped out first, so the member list is already empty during the deletions, and anything
  // retired meanwhile waits for the next call.
  retired.swap(retired_);
  for (OM::Object* object : retired) OM_delete_object(object);
}

// Appends to the list without clearing it. An object contributes one row per feature in its
// geometry data, so one with three features adds three rows, each stamped with the given instance.
void MPInstanceManager::AppendInstanceObjects(std::uint32_t instance, std::vector<MPInstanceObject>& list) const {
  if (!setup_ || instance == 0) return;
  for (PARAM* object : setup_->objects()) {
    if (SETUP::home_view(object) != -1) continue;
    const FBM_geom_data* data = FBM_ask_geom_data(object);
    if (!data) continue;
    for (unsigned int feature : data->ask_features(object)) list.push_back({instance, object, feature});
  }
}

// The caller holds a bare pointer until SETUP_set_feature_operation_manager takes it into the
// owned list.
FeatureOperationManager* FeatureOperationManagerFactory::Create(SETUP* setup) {
  return new FeatureOperationManager(setup);
}
MPInstanceManager* MPInstanceManagerFactory::Create(SETUP* setup) { return new MPInstanceManager(setup); }

}  // namespace ZQS::Cam

namespace {
template <class Manager>
Manager* foman_ask(const std::map<std::uint32_t, Manager*>& all, const SETUP* setup) {
  if (!setup) return nullptr;
  // Looked up with find, so asking about a setup without a manager adds no empty slot.
  auto it = all.find(setup->tag());
  return it == all.end() ? nullptr : it->second;
}
template <class Manager>
void foman_set(std::map<std::uint32_t, Manager*> FeatureOperationManagerState::*all,
               std::vector<std::unique_ptr<Manager>> FeatureOperationManagerState::*owned, SETUP* setup,
               Manager* manager) {
  if (!setup) return;
  FeatureOperationManagerState& state = feature_operation_manager_state();
  auto& kept = state.*owned;
  // A manager set a second time must not be added again, or two unique_ptrs would delete the same
  // object.
  if (manager && std::none_of(kept.begin(), kept.end(), [manager](const auto& m) { return m.get() == manager; }))
    kept.emplace_back(manager);
  const std::uint32_t tag = setup->tag();
  Manager*& slot = (state.*all)[tag];
  Manager* old = slot;
  slot = manager;
  // The action keeps the tag and the member pointer and looks the state up when it runs. The old
  // manager is still alive then, because the owned list never lets go of one.
  UNDO_log_action(setup, [all, tag, old] { (feature_operation_manager_state().*all)[tag] = old; });
}
}  // namespace

ZQS::Cam::FeatureOperationManager* SETUP_ask_feature_operation_manager(const SETUP* setup) {
  return foman_ask(feature_operation_manager_state().managers, setup);
}
void SETUP_set_feature_operation_manager(SETUP* setup, ZQS::Cam::FeatureOperationManager* manager) {
  foman_set(&FeatureOperationManagerState::managers, &FeatureOperationManagerState::owned_managers, setup, manager);
}
ZQS::Cam::MPInstanceManager* SETUP_ask_mp_instance_manager(const SETUP* setup) {
  return foman_ask(feature_operation_manager_state().instance_managers, setup);
}
void SETUP_set_mp_instance_manager(SETUP* setup, ZQS::Cam::MPInstanceManager* manager) {
  foman_set(&FeatureOperationManagerState::instance_managers, &FeatureOperationManagerState::owned_instance_managers,
            setup, manager);
}

std::string MP_ask_instance_name(std::uint32_t instance) {
  const auto& names = feature_operation_manager_state().instance_names;
  if (auto it = names.find(instance); it != names.end()) return it->second;
  return PART_ask_name_of_occ_part(PART_DISPLAY_FILE_NAME, OCC_ask_prototype_of_occ_p(instance));
}

namespace host::cam {
void set_mp_instance_name(std::uint32_t instance, const std::string& name) {
  feature_operation_manager_state().instance_names[instance] = name;
}
}  // namespace host::cam

ZQS::PARAM* OPR_create_display_copy(ZQS::PARAM* operation, const char* name, std::uint32_t instance) {
  SETUP* setup = operation ? operation->setup() : nullptr;
  if (!setup) return nullptr;
  // The setup owns the copy; the returned pointer is only borrowed.
  ZQS::PARAM* copy = setup->adopt(std::make_unique<ZQS::PARAM>(name ? name : "", operation->class_id(), operation));
  for (int index : operation->own_indexes()) copy->copy_own_value(*operation, index);
  // The tool path is duplicated, so the copy and the operation each own theirs.
  if (const CAM_tool_path* path = OPR_ask_tool_path(operation))
    OPR_set_tool_path(copy, std::make_unique<CAM_tool_path>(*path));
  feature_operation_manager_state().display_copies[copy] = instance;
  return copy;
}

// Returns 0 for an object that is not a display copy, which looks the same as a copy made for
// instance 0.
std::uint32_t OPR_ask_display_copy_instance(const ZQS::PARAM* copy) {
  const auto& all = feature_operation_manager_state().display_copies;
  auto it = all.find(copy);
  return it == all.end() ? 0u : it->second;
}
