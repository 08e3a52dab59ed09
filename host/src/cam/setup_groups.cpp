// Services of the setup beside its structure: group kinds, covered objects
// of a list, moving an object between groups in two steps (release, move
// into), and the 2D turning in-process workpiece's entities.
#include <map>
#include <string>
#include <vector>

#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"

namespace {

// Indexed directly by the group kind, so the order of the entries is the mapping: kind 0 gives the
// method view, 1 program, 2 geometry and 3 machine.
constexpr int kViewOfGroupKind[] = {CAM_VIEW_METHOD, CAM_VIEW_PROGRAM, CAM_VIEW_GEOMETRY, CAM_VIEW_MACHINE};

// kWhereReleased counts only for an object going back to the very group it was released from; in
// other cases it ends up last, like kLast.
enum Placement : int { kFirst = 0, kWhereReleased = 1, kLast = 2 };

// Where a released object came from, by its tag.
struct Release {
  PARAM* group = nullptr;
  int view = -1;
  int position = -1;
};
// Kept per context and keyed by tag; an entry stands from the release until the object is moved
// into a group or put back.
struct ReleaseState {
  std::map<std::uint32_t, Release> released;
};
ReleaseState& releases() { return host::context().slot<ReleaseState>(); }

// Stores the release, or erases the entry when `release` is null. The former state is captured by
// value and logged before the map changes, so undo restores an overwritten entry or removes one
// that was not there.
void set_release(const PARAM* object, const Release* release) {
  auto& released = releases().released;
  const std::uint32_t tag = object->GetTag();
  auto it = released.find(tag);
  const bool had = it != released.end();
  const Release before = had ? it->second : Release{};
  UNDO_log_action(object, [tag, had, before] {
    if (had)
      releases().released[tag] = before;
    else
      releases().released.erase(tag);
  });
  if (release)
    released[tag] = *release;
  else
    released.erase(tag);
}

// The result points into the map: it is dead once set_release erases the entry, so copy what must
// outlive that.
const Release* release_of(const PARAM* object) {
  auto it = releases().released.find(object ? object->GetTag() : 0);
  return it == releases().released.end() ? nullptr : &it->second;
}

// The object's place in the setup while it is not in `view` (an object is
// released from one view only).
bool may_go(const SETUP& setup, const PARAM* object, const PARAM* group, int view) {
  if (SETUP::home_view(group) != view) return false;
  const int home = SETUP::home_view(object);
  // An object with a home view of its own may go only into groups of that view; one without (home
  // below 0) may go into any of the group views.
  if (home >= 0 ? home != view : view >= CAM_GROUP_VIEW_COUNT) return false;
  // Putting a group into itself or into something below it would close a loop in the tree.
  if (group == object || setup.is_below(group, object, view)) return false;
  return setup.accepts(group, object);
}

}  // namespace

int CAM_ask_view_of_group_kind(int group_kind) {
  return group_kind >= 0 && group_kind < 4 ? kViewOfGroupKind[group_kind] : -1;
}

PARAM* PARAM_ask_parent_group(const PARAM* object, int group_kind) {
  const int view = CAM_ask_view_of_group_kind(group_kind);
  return view < 0 ? nullptr : CAM_ask_parent_in_view(object, view);
}

// True when the object lies below another object of the list in at least one view, so that
// handling the other covers it too. With a group G holding operation A, the list {G, A} gives true
// for A and false for G. Null entries and the object itself are passed over.
bool SETUP_is_processed_already(const PARAM* object, PARAM* const objects[], int count) {
  const SETUP* setup = CAM_ask_setup_of_object(object);
  if (!setup || !objects) return false;
  for (int i = 0; i < count; ++i) {
    const PARAM* other = objects[i];
    if (!other || other == object) continue;
    for (int view = 0; view < CAM_GROUP_VIEW_COUNT; ++view)
      if (setup->is_below(object, other, view)) return true;
  }
  return false;
}

bool NCGRP_release(PARAM* group, PARAM* object) {
  SETUP* setup = CAM_ask_setup_of_object(group);
  if (!setup || !setup->holds(object) || !NCGRP_is_group(group)) return false;
  if (setup->is_system(object)) return false;
  const int view = SETUP::home_view(group);
  if (view < 0 || view >= CAM_GROUP_VIEW_COUNT || setup->parent(object, view) != group) return false;
  // The position has to be read before take_out, while the object still has its place in the
  // group.
  const Release release{group, view, setup->position(object, view)};
  setup->take_out(object, view);
  set_release(object, &release);
  return true;
}

// Second step after NCGRP_release, but it also moves an object that was never released. A released
// object that does not fit goes back to its old group and position, so a refusal at that point
// does not leave it without a parent.
bool PARAM_move_into(PARAM* object, PARAM* group, int placement, bool notify) {
  SETUP* setup = CAM_ask_setup_of_object(group);
  if (!setup || !setup->holds(object) || !setup->holds(group)) return false;
  if (placement < kFirst || placement > kLast) return false;
  const int view = SETUP::home_view(group);
  const Release* released = release_of(object);
  // A release record counts only while the object has no parent in that view; one that has been
  // placed again by other means is treated as an ordinary member.
  const bool from_release = released && !setup->parent(object, released->view);
  // A released object goes into a group of the view it was released from.
  const bool fits = (!from_release || released->view == view) && may_go(*setup, object, group, view);
  if (!fits) {
    if (from_release) {
      const Release back = *released;
      setup->insert(object, back.view, back.group, back.position);
      set_release(object, nullptr);
    }
    return false;
  }
  int position = CAM_kLast;
  if (placement == kFirst) position = 0;
  if (placement == kWhereReleased && from_release && released->group == group) position = released->position;
  // An object still in the view is moved within it; a released one has no place there and must be
  // inserted.
  if (setup->parent(object, view))
    setup->move(object, view, group, position);
  else
    setup->insert(object, view, group, position);
  if (released) set_release(object, nullptr);
  if (notify) UPDATE_log_object_changed(object->GetTag(), 1);
  return true;
}

PARAM* CAM_ask_released_from(const PARAM* object) {
  const Release* release = release_of(object);
  return release ? release->group : nullptr;
}

// Logs a change for everything below the group, not for the group itself, and returns how many
// were logged. The list grows while it is walked, hence the index: push_back may reallocate and
// would invalidate an iterator.
int SETUP_process_members(PARAM* group) {
  const SETUP* setup = CAM_ask_setup_of_object(group);
  if (!setup || !setup->holds(group)) return 0;
  int logged = 0;
  std::vector<const PARAM*> pending(setup->members(group).begin(), setup->members(group).end());
  for (std::size_t i = 0; i < pending.size(); ++i) {
    UPDATE_log_object_changed(pending[i]->GetTag(), 1);
    ++logged;
    for (const PARAM* member : setup->members(pending[i])) pending.push_back(member);
  }
  return logged;
}

// The pointer handed out is into the setup's own list, so it holds only until that list changes.
// It is null when the list is empty.
int SETUP_ask_2d_turn_ipw(const SETUP* setup, const std::uint32_t** entities) {
  if (entities) *entities = nullptr;
  if (!setup) return 0;
  const auto& list = setup->turn_2d_ipw_entities();
  if (entities && !list.empty()) *entities = list.data();
  return static_cast<int>(list.size());
}

void SETUP_set_2d_turn_ipw_count(SETUP* setup, int count) {
  if (!setup) return;
  if (count != 0)
    ERROR_raise(CAM_kSetupError, __FILE__, __LINE__,
                "the 2D turning workpiece's count can only be reset to 0, not set to " + std::to_string(count));
  setup->forget_turn_2d_ipw_entities();
}

namespace {

bool move_next_to(PARAM* group, PARAM* object, PARAM* reference, bool after) {
  SETUP* setup = CAM_ask_setup_of_object(group);
  if (!setup || !setup->holds(group) || object == reference) return false;
  const int view = SETUP::home_view(group);
  if (view < 0 || view >= CAM_GROUP_VIEW_COUNT) return false;
  if (setup->parent(object, view) != group || setup->parent(reference, view) != group) return false;
  const int from = setup->position(object, view);
  int at = setup->position(reference, view);
  // With members A B C D, moving A before D has from 0 and at 3, lowered to 2, which gives B C A
  // D; moving it after D uses 3 and gives B C D A. Moving D after A needs no correction: at stays
  // 0, and position 1 gives A D B C.
  if (at > from) --at;  // counted among the members once the object is out
  setup->move(object, view, group, after ? at + 1 : at);
  return true;
}

}  // namespace

bool NCGRP_move_before(PARAM* group, PARAM* object, PARAM* reference) {
  return move_next_to(group, object, reference, false);
}

bool NCGRP_move_after(PARAM* group, PARAM* object, PARAM* reference) {
  return move_next_to(group, object, reference, true);
}
