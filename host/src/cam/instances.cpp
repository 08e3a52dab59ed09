// Instances of operations. Each operation with other instances belongs to
// one set, kept by tag (an object made at the address of a destroyed one is
// another object); a set of one dissolves.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

using Tag = std::uint32_t;
using InstanceSet = std::vector<Tag>;

struct InstanceState {
  // Each member's tag leads to the same shared vector. An operation without an entry here stands
  // alone. Shared ownership lets the undo log hold on to a set that is no longer in use.
  std::map<Tag, std::shared_ptr<InstanceSet>> set_of;
  std::set<Tag> pending;
  std::map<Tag, int> unlinks;
  int generate_preference = 0;
  // A count and not a flag, so an update that starts within another does not lift the block when
  // it ends.
  int updating = 0;  // copies made by an update do not flag the instances they reach
};

InstanceState& instances_state() { return host::context().slot<InstanceState>(); }

Tag tag_of_param(const PARAM* object) { return object ? object->GetTag() : 0; }

// Null when the tag leads to no object or to one that is not a PARAM.
PARAM* param_of(Tag tag) { return dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag)); }

// Attributes each instance keeps for itself.
constexpr int kOwnAttributes[] = {PARAM_ATT_MACHINING_TIME, PARAM_ATT_PATH_LENGTH, PARAM_ATT_DIVIDED_OPERATIONS,
                                  PARAM_ATT_DIVIDE_PARENT, PARAM_ATT_START_EVENTS_MC,
                                  PARAM_ATT_END_EVENTS_MC, PARAM_ATT_START_EVENTS,
                                  PARAM_ATT_START_OF_PATH_EVENTS, PARAM_ATT_END_OF_PATH_EVENTS, PARAM_ATT_CUTTING_TIME,
                                  PARAM_ATT_CUTTING_LENGTH, PARAM_ATT_LOCK_USER, PARAM_ATT_LOCK_APPLICATION,
                                  PARAM_ATT_LOCK_DATE, PARAM_ATT_LOCK_AUTOMATIC, PARAM_ATT_FEED_OPTIMIZED,
                                  PARAM_ATT_TOOL};

// Puts the sets back as they were (undo of a link or an unlink).
void restore_sets(const std::map<Tag, std::shared_ptr<InstanceSet>>& before, const std::vector<Tag>& touched) {
  auto& set_of = instances_state().set_of;
  // Erasing comes first: a tag that had no set before is missing from `before` and must end up
  // without an entry.
  for (Tag t : touched) set_of.erase(t);
  for (const auto& [t, set] : before) set_of[t] = set;
}

// Replaces the sets of `members` (recorded): each gets `set`, or none when null.
void assign(const std::vector<Tag>& members, const std::shared_ptr<InstanceSet>& set, const void* owner) {
  auto& set_of = instances_state().set_of;
  std::map<Tag, std::shared_ptr<InstanceSet>> before;
  for (Tag t : members)
    if (auto it = set_of.find(t); it != set_of.end()) before[t] = it->second;
  // The log keeps pointers to the old sets. That works because link and unlink build new vectors
  // and do not edit one that is already shared.
  UNDO_log_action(owner, [before, members] { restore_sets(before, members); });
  for (Tag t : members) {
    if (set)
      set_of[t] = set;
    else
      set_of.erase(t);
  }
}

}  // namespace

// 0 for something that is not an operation, 1 for an operation that stands alone, otherwise the
// number of tags in its set.
int OPR_ask_instance_count(const PARAM* operation) {
  if (!OPR_is_operation(operation)) return 0;
  auto it = instances_state().set_of.find(tag_of_param(operation));
  return it == instances_state().set_of.end() ? 1 : static_cast<int>(it->second->size());
}

std::vector<PARAM*> OPR_ask_instances(const PARAM* operation) {
  if (!OPR_is_operation(operation)) return {};
  auto it = instances_state().set_of.find(tag_of_param(operation));
  // An operation outside any set is its own single instance, so callers need no special case for
  // it.
  if (it == instances_state().set_of.end()) return {const_cast<PARAM*>(operation)};
  std::vector<PARAM*> out;
  for (Tag t : *it->second)
    if (PARAM* p = param_of(t)) out.push_back(p);
  return out;
}

// Merges whole sets, not just the operations given. With a and b already linked, linking a and c
// gives a, b, c for all three.
void OPR_link_instances(const std::vector<PARAM*>& operations) {
  for (const PARAM* o : operations)
    if (!OPR_is_operation(o))
      ERROR_raise(CAM_kInstanceError, __FILE__, __LINE__,
                  "only operations can be instances, not " + (o ? "\"" + o->name() + "\"" : std::string("nothing")));
  // The new set: every instance the operations have, in order, once.
  auto set = std::make_shared<InstanceSet>();
  for (const PARAM* o : operations)
    for (const PARAM* instance : OPR_ask_instances(o))
      if (std::find(set->begin(), set->end(), tag_of_param(instance)) == set->end())
        set->push_back(tag_of_param(instance));
  // An empty list also ends here, before front() would be called on it.
  if (set->size() < 2) ERROR_raise(CAM_kInstanceError, __FILE__, __LINE__, "instances are linked two or more at a time");
  assign(*set, set, operations.front());
}

void OPR_unlink_instance(PARAM* operation) {
  if (!operation) return;
  // Counts the request even when the operation has no set to leave.
  ++instances_state().unlinks[tag_of_param(operation)];
  auto it = instances_state().set_of.find(tag_of_param(operation));
  if (it == instances_state().set_of.end()) return;
  auto rest = std::make_shared<InstanceSet>(*it->second);
  std::erase(*rest, tag_of_param(operation));
  // A copy, because assign erases the map entries through which `it` reaches this vector.
  std::vector<Tag> members = *it->second;
  if (rest->size() < 2) {
    assign(members, nullptr, operation);  // a set of one dissolves
    return;
  }
  // The operation leaves first and the others then get the shorter set. The two steps touch
  // different tags, so their undo entries restore the old set in either order.
  assign({tag_of_param(operation)}, nullptr, operation);
  assign(*rest, rest, operation);
}

int OPR_ask_unlink_count(const PARAM* operation) {
  auto it = instances_state().unlinks.find(tag_of_param(operation));
  return it == instances_state().unlinks.end() ? 0 : it->second;
}

bool OPR_ask_instance_update_pending(const PARAM* operation) {
  return instances_state().pending.contains(tag_of_param(operation));
}

// Setting the state it already has returns early, so each undo entry stands for a real change and
// can simply do the opposite.
void OPR_set_instance_update_pending(PARAM* operation, bool pending) {
  if (!operation || OPR_ask_instance_update_pending(operation) == pending) return;
  const Tag tag = tag_of_param(operation);
  // Writes to the set directly, since going through this function again would log another undo
  // step. The tag is captured and not the pointer, as the object's address may change hands.
  UNDO_log_action(operation, [tag, pending] {
    if (pending)
      instances_state().pending.erase(tag);
    else
      instances_state().pending.insert(tag);
  });
  if (pending)
    instances_state().pending.insert(tag);
  else
    instances_state().pending.erase(tag);
}

// An attribute is shared unless it is listed among those an instance keeps for itself.
bool OPR_is_shared_parameter(int index) {
  return std::find(std::begin(kOwnAttributes), std::end(kOwnAttributes), index) == std::end(kOwnAttributes);
}

// Flags the changed operation itself and not its siblings. Changes to an instance's own
// attributes, to lone operations and during an update are passed over.
void OPR_note_parameter_changed(PARAM* operation, int index) {
  if (instances_state().updating > 0 || !OPR_is_shared_parameter(index) || OPR_ask_instance_count(operation) < 2) return;
  OPR_set_instance_update_pending(operation, true);
}

// Copies the shared attributes of the given operation to its other instances and returns how many
// it reached, 0 when it stands alone.
int OPR_update_instances(PARAM* operation) {
  const std::vector<PARAM*> instances = OPR_ask_instances(operation);
  if (instances.size() < 2) return 0;
  ++instances_state().updating;
  // Lowers the count on leaving the function in whatever way, so an exception from a copy does not
  // leave change notes switched off.
  struct Done {
    ~Done() { --instances_state().updating; }
  } done;
  // Every attribute that any instance holds as its own is made alike.
  std::set<int> indexes;
  // Gathers over the instances and not just the source. An attribute that only a sibling holds is
  // thus brought into line with the source too.
  for (const PARAM* instance : instances)
    for (int index : instance->own_indexes())
      if (OPR_is_shared_parameter(index)) indexes.insert(index);
  int updated = 0;
  for (PARAM* instance : instances) {
    if (instance == operation) continue;
    for (int index : indexes) instance->copy_own_value(*operation, index);
    ++updated;
  }
  return updated;
}

// True when the clipboard holds a cut (mode 1 here) that takes in each of the operation's
// instances. One instance left outside makes it false.
bool SETUP_all_inst_cut(const PARAM* operation) {
  const SETUP* setup = CAM_ask_setup_of_object(operation);
  if (!setup || setup->clipboard_mode() != 1) return false;
  const PARAM* clipboard = setup->clipboard_root();
  const int view = setup->clipboard_source_view();
  // An object is cut when it, or a group above it in the view the cut came from, hangs directly
  // under the clipboard root. Cutting a group therefore covers the operations inside it.
  auto is_cut = [&](const PARAM* object) {
    for (const PARAM* p = object; p; p = setup->parent(p, view))
      if (setup->parent(p, CAM_VIEW_CLIPBOARD) == clipboard) return true;
    return false;
  };
  const std::vector<PARAM*> instances = OPR_ask_instances(operation);
  // all_of is true for an empty list, so something that is not an operation has to be ruled out
  // separately.
  return !instances.empty() && std::all_of(instances.begin(), instances.end(), is_cut);
}

int CP_ask_if_generate_instance() { return instances_state().generate_preference; }
void CP_set_if_generate_instance(int on) { instances_state().generate_preference = on; }
