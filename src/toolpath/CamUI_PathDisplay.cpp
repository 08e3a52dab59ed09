/*
 * Keeps the shown part of a tool path as a linked list of PTHDSP ranges, each running from a first
 * to a last event. The list head is an attribute of the object, and a map from the t-value of a
 * range's first event to the range serves as a cache for finding the range near an event.
 * Inserting grows a neighbouring range or makes a new one; removing shrinks, splits or deletes
 * one. InitLink prepares the path before the first range is made, and DeleteLink undoes that after
 * the ranges are gone. Code that changes the list must keep the map in step.
 */
#include "toolpath/CamUI_PathDisplay.hpp"

#include <iterator>

#include "host/carr.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/subop_editor.hpp"
#include "toolpath/CamUI_ISubopTreeItem.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

namespace {

// The t-value a path gives an event whose t-values were never set.
constexpr double kPathDisplayTValueUnset = -1.0;

// Display marks are events of the path too, but Neighbour passes over them, so a mark between two
// events does not keep them from counting as adjacent.
bool path_display_is_mark(const ZQS::PATH_entity* path, const PATH_event_s* event) {
  const int kind = PATH_ENTITY_ask_event_kind(path, event);
  return kind == PATH_EVENT_DISPLAY_MARK_BEGIN || kind == PATH_EVENT_DISPLAY_MARK_END;
}

}  // namespace

ZQS::PTHDSP* PathDisplay::GetHeadIndex() const {
  return dynamic_cast<ZQS::PTHDSP*>(GetReferencedObject(m_pathIndexAttId));
}
ZQS::PATH_entity* PathDisplay::GetPath() const {
  return dynamic_cast<ZQS::PATH_entity*>(GetReferencedObject(m_toolPathAttId));
}
CamBuilder::ISubopRootContainer* PathDisplay::GetPathOwner() const {
  return dynamic_cast<CamBuilder::ISubopRootContainer*>(GetReferencedObject(m_pathOwnerAttId));
}

int PathDisplay::RangeCount() const {
  int count = 0;
  // Counts by walking the list itself, so the result does not depend on the state of the cache.
  for (ZQS::PTHDSP* r = GetHeadIndex(); r; r = PTHDSP_ask_next_index(r)) ++count;
  return count;
}

double PathDisplay::TValue(const PATH_event_s* event) const { return PATH_EVENT__ask_tvalue(GetPath(), event); }

// Goes forward for a positive step and backward otherwise, until it meets an event that is not a
// display mark. With the events A, mark, B, the neighbour of A for step 1 is B. The answer is null
// when the path ends first.
PATH_event_s* PathDisplay::Neighbour(const PATH_event_s* event, int step) const {
  ZQS::PATH_entity* path = GetPath();
  PATH_event_s* at = const_cast<PATH_event_s*>(event);
  do {
    at = step > 0 ? PATH_ENTITY_ask_next_event(path, at) : PATH_ENTITY_ask_previous_event(path, at);
  } while (at && path_display_is_mark(path, at));
  return at;
}

std::map<double, ZQS::PTHDSP*>& PathDisplay::RangesByTValue() {
  ZQS::PTHDSP* head = GetHeadIndex();
  // The map is rebuilt when the head differs from the remembered one, when its size differs from
  // the remembered count, or when only one of list and map is empty. A change further down the
  // list under the same head is not noticed here, which is why UpdateIndex, InsertIndex and
  // RemoveIndex correct the map themselves.
  if (head != ranges_head_ || static_cast<int>(ranges_by_tvalue_.size()) != ranges_count_ ||
      (head == nullptr) != ranges_by_tvalue_.empty()) {
    ranges_by_tvalue_.clear();
    for (ZQS::PTHDSP* r = head; r; r = PTHDSP_ask_next_index(r))
      ranges_by_tvalue_[TValue(PTHDSP_ask_first_event(r))] = r;
    ranges_head_ = head;
    ranges_count_ = static_cast<int>(ranges_by_tvalue_.size());
  }
  return ranges_by_tvalue_;
}

void PathDisplay::SetHeadIndex(PTHDSP* index) { ZQS::OM::SetReferencedObject(this, m_pathIndexAttId, index); }

void PathDisplay::SetPathOwner(CamBuilder::ISubopRootContainer* owner) {
  ZQS::OM::SetReferencedObject(this, m_pathOwnerAttId, ZQS::OM::ObjectOf(owner));
}

void PathDisplay::SetPath(PATH_entity* path) { ZQS::OM::SetReferencedObject(this, m_toolPathAttId, path); }

void PathDisplay::InitCreate(CamBuilder::ISubopRootContainer* owner, PATH_entity* path, int segments, bool mark_spikes,
                             bool mark_extendable, const double* spike_tolerances, bool highlight) {
  SetPathOwner(owner);
  SetPath(path);
  OM__log(this);
  SetInt(m_numSegsAttId, segments);
  SetLogical(m_markSpikesAttId, mark_spikes);
  SetLogical(m_markExtendableAttId, mark_extendable);
  SetLogical(m_highlightAttId, highlight);
  // Without tolerances from the caller both entries get the default; a caller's array must have
  // two values.
  SetRealAt(m_spikeTolAttId, 0, spike_tolerances ? spike_tolerances[0] : kDefaultSpikeTolerance);
  SetRealAt(m_spikeTolAttId, 1, spike_tolerances ? spike_tolerances[1] : kDefaultSpikeTolerance);
  // No link has been made by this object yet, so DeleteLink has nothing to take away until
  // InitLink sets this.
  SetLogical(m_createdInitLinkAttId, false);
  SetDisplayMode(kModeInitial);
}

void PathDisplay::SetDisplayMode(int mode) {
  OM__log(this);
  SetInt(m_modeAttId, mode);
}

int PathDisplay::GetDisplayMode() { return GetInt(m_modeAttId); }

void PathDisplay::EmptyDisplay() { EmptyDisplayWithUpdate(true); }

// `update` is passed on to the deletion of each range; the destructor path passes false. The cache
// is cleared even when there is no range, so it cannot keep pointers to deleted ones.
void PathDisplay::EmptyDisplayWithUpdate(bool update) {
  auto* range = static_cast<PTHDSP*>(GetReferencedObject(m_pathIndexAttId));
  ranges_by_tvalue_.clear();
  ranges_head_ = nullptr;
  ranges_count_ = 0;
  if (!range) return;
  while (range) {
    // The next range has to be read before this one is deleted, since the link to it is in the
    // deleted object.
    PTHDSP* next = PTHDSP_ask_next_index(range);
    PTHDSP_delete_index(range, update ? 1 : 0);
    range = next;
  }
  SetHeadIndex(nullptr);
}

void PathDisplay::InitLink() {
  ZQS::PATH_entity* path = GetPath();
  // Does nothing without a path or when this object has already made the link.
  if (!path || GetLogical(m_createdInitLinkAttId)) return;
  PATH_event_s* first = PATH_ENTITY_ask_first_event(path);
  // A first event with a t-value other than -1 shows that the path already has its t-values. They
  // are then used as they are, and the flag stays false so that DeleteLink will not remove what
  // this object did not make.
  if (!first || TValue(first) != kPathDisplayTValueUnset) return;
  const double tolerances[2] = {GetRealAt(m_spikeTolAttId, 0), GetRealAt(m_spikeTolAttId, 1)};
  int flag = 0;
  PATH__init_link_td(path, first, PATH_ENTITY_ask_last_event(path), GetLogical(m_markSpikesAttId),
                     GetLogical(m_markExtendableAttId), &flag, nullptr, tolerances, nullptr);
  OM__log(this);
  SetLogical(m_createdInitLinkAttId, true);
}

void PathDisplay::SetCurrentDisplayObjects(Cam::SubopList* subops) {
  OM__log(this);
  if (!subops) {
    SetArrayLength(m_currentSubopsAttId, 0);
    return;
  }
  // The array keeps the length of the list. An element that is no tree item leaves a null entry at
  // its index, and DisplayCurrentObjects passes over it.
  SetArrayLength(m_currentSubopsAttId, subops->Size());
  for (int i = 0; i < subops->Size(); ++i) {
    // Only an element that is both a core sub-operation and a tree item
    // names the sub-operation to show.
    Cam::ISubop* element = (*subops)[i];
    auto* item = dynamic_cast<ISubopTreeItem*>(element);
    Cam::ISubop* shown = item ? item->GetSubop() : nullptr;
    SetReferencedObjectAt(m_currentSubopsAttId, i, ZQS::OM::ObjectOf(shown));
  }
}

void PathDisplay::DisplayCurrentObjects() {
  for (int i = 0; i < GetArrayLength(m_currentSubopsAttId); ++i) {
    auto* subop = dynamic_cast<Cam::ISubop*>(GetReferencedObjectAt(m_currentSubopsAttId, i));
    if (!subop) continue;
    PATH_event_s* first = nullptr;
    PATH_event_s* last = nullptr;
    subop->AskEvents(&first, &last);
    // A sub-operation that lacks either event adds nothing; InsertEvents would otherwise treat the
    // one it has as a single event to show.
    if (first && last) InsertEvents(first, last);
  }
}

// Clears first and then fills according to the mode. In a mode other than the two tested here,
// such as the one set by InitCreate if it is neither of them, the display stays empty.
void PathDisplay::DoDisplay() {
  if (!GetPath()) return;
  EmptyDisplay();
  if (GetMode() == kModeAllEvents) InsertAllEvents();
  else if (GetMode() == kModeCurrentObjects) DisplayCurrentObjects();
}

void PathDisplay::ResetDisplay() {
  CamBuilder::ISubopRootContainer* owner = GetPathOwner();
  if (!owner) return;
  // The owner's path may have been replaced since the last display, so it is fetched again before
  // the ranges are made. ResetPath also empties the display, which is why there is no separate
  // call for it.
  ResetPath(owner->AskCurrentPath());
  if (!GetPath()) return;
  if (GetMode() == kModeAllEvents) InsertAllEvents();
  else if (GetMode() == kModeCurrentObjects) DisplayCurrentObjects();
}

void PathDisplay::ResetPath(ZQS::PATH_entity* path) {
  // The ranges go first, even when the path stays the same, because they refer to events of the
  // current path.
  EmptyDisplay();
  if (path == GetPath()) return;
  // DeleteLink works on the path stored in the attribute, so it must run before SetPath puts the
  // new one there.
  DeleteLink();
  SetPath(path);
}

bool PathDisplay::InsertAllEvents() {
  ZQS::PATH_entity* path = GetPath();
  // With the list empty, InsertEvents covers the path with one range instead of inserting event by
  // event.
  EmptyDisplay();
  return InsertEvents(PATH_ENTITY_ask_first_event(path), PATH_ENTITY_ask_last_event(path));
}

void PathDisplay::ShowAllRanges() {
  if (ZQS::PTHDSP* head = GetHeadIndex()) PTHDSP_display_perm_list(head);
}

bool PathDisplay::InsertEvents(PATH_event_s* a, PATH_event_s* b) {
  if (!a && !b) return false;
  // One missing end, or the same event twice, means a single event.
  if (!a || !b || a == b) return InsertSingleEvent(a ? a : b);
  // The walk below goes forward only, so the ends are put in path order first.
  if (TValue(b) < TValue(a)) std::swap(a, b);
  // With nothing shown yet, the whole span becomes one range without a look at the events between.
  if (!GetHeadIndex()) {
    InitLink();
    ZQS::PTHDSP* range = PTHDSP_create_index(a, b, GetPath(), IsHighlight() ? 1 : 0, nullptr);
    if (!range) return false;
    PTHDSP_display_range_perm(range, 0);
    SetHeadIndex(range);
    return true;
  }
  bool any = false;
  for (PATH_event_s* e = a; e; e = PATH_ENTITY_ask_next_event(GetPath(), e)) {
    // The insert stands on the left of the || so that it runs for every event of the walk; the
    // other way round it would stop being called after the first success.
    any = InternalInsertSingleEvent(e) || any;
    if (e == b) break;
  }
  ShowAllRanges();
  return any;
}

bool PathDisplay::InsertSingleEvent(PATH_event_s* event) {
  if (!event) return false;
  InternalInsertSingleEvent(event);
  return true;
}

bool PathDisplay::InsertEventArray(CARR_ptrarray_t_tag* events) {
  int length = 0;
  if (!events || CARR_ptrarray_ask_length(events, &length) != 0 || length < 1) return false;
  bool all = true;
  // The loop ends at the first event that cannot be inserted. Events inserted before it stay, and
  // the ranges are drawn in either case.
  for (int i = 0; i < length && all; ++i)
    all = InternalInsertSingleEvent(static_cast<PATH_event_s*>(CARR_ptrarray_ask_item(events, i)));
  ShowAllRanges();
  return all;
}

bool PathDisplay::RemoveEventArray(CARR_ptrarray_t_tag* events) {
  int length = 0;
  if (!events || CARR_ptrarray_ask_length(events, &length) != 0 || length < 1) return false;
  bool all = true;
  // Stops at the first event that is not shown, for instance one listed twice; the removals before
  // it stay in effect.
  for (int i = 0; i < length && all; ++i)
    all = InternalRemoveSingleEvent(static_cast<PATH_event_s*>(CARR_ptrarray_ask_item(events, i)));
  ShowAllRanges();
  return all;
}

bool PathDisplay::InternalInsertSingleEvent(PATH_event_s* event) {
  if (!event) return false;
  // The first range starts and ends at the event. InitLink comes before it, so that later inserts
  // have t-values to search by.
  if (!GetHeadIndex()) {
    InitLink();
    ZQS::PTHDSP* range = PTHDSP_create_index(event, event, GetPath(), IsHighlight() ? 1 : 0, nullptr);
    SetHeadIndex(range);
    return range != nullptr;
  }
  // The range whose first event comes at or before the event, and the one
  // after it: the only ranges the event can lie in or next to.
  std::map<double, ZQS::PTHDSP*>& ranges = RangesByTValue();
  const double t = TValue(event);
  // upper_bound finds the first range that starts after t, and the one before it starts at or
  // before t. With ranges 2 to 4 and 10 to 12 and t = 7, these are the second and the first; t = 1
  // has no range before it, and t = 11 has none after it.
  const auto after = ranges.upper_bound(t);
  ZQS::PTHDSP* before_range = after == ranges.begin() ? nullptr : std::prev(after)->second;
  ZQS::PTHDSP* after_range = after == ranges.end() ? nullptr : after->second;
  if (before_range) {
    PATH_event_s* last = PTHDSP_ask_last_event(before_range);
    // The event lies inside the range, so it is already shown and counts as a success. With a
    // range 2 to 4, t = 3 ends here.
    if (t <= TValue(last)) return true;
    // An event right behind the range extends it. One that fills the gap between two ranges is
    // added to the earlier one, and the two remain separate ranges.
    if (Neighbour(last, 1) == event) {
      UpdateIndex(before_range, nullptr, event, 1);
      return true;
    }
  }
  if (after_range) {
    if (Neighbour(PTHDSP_ask_first_event(after_range), -1) == event) {
      UpdateIndex(after_range, event, nullptr, 1);
      return true;
    }
    // The event touches neither range, so it gets one of its own in front of the later range,
    // which keeps the list in path order.
    InsertIndex(after_range, event, event, 0);
    return true;
  }
  // No range starts after the event, so the new one goes behind the last. before_range is not null
  // here, because the list has at least one range.
  InsertIndex(before_range, event, event, 1);
  return true;
}

bool PathDisplay::UpdateIndex(ZQS::PTHDSP* range, PATH_event_s* start, PATH_event_s* end, int mode) {
  // Exactly one end may be given per call: `start` moves the first event, `end` the last.
  if (!range || (start == nullptr) == (end == nullptr)) return false;
  if (mode != 0 && mode != 1) return false;
  std::map<double, ZQS::PTHDSP*>& ranges = RangesByTValue();
  // The old key can only be worked out while the range still has its old first event, so it is
  // erased before the update and the new key is entered after it. Moving the last event leaves the
  // key as it is.
  if (start) ranges.erase(TValue(PTHDSP_ask_first_event(range)));
  PTHDSP_index_update(range, start, end);
  if (start) ranges[TValue(start)] = range;
  // Mode 1 is used when a range grows and brings the new event into its box. Mode 0, used when it
  // shrinks, leaves the box alone.
  if (mode == 1) PTHDSP_update_box(range, start ? start : end);
  return true;
}

bool PathDisplay::InsertIndex(ZQS::PTHDSP* range, PATH_event_s* start, PATH_event_s* end, int mode) {
  ZQS::PTHDSP* made = nullptr;
  const int segments = GetInt(m_numSegsAttId);
  // Without a neighbour the new range becomes the head; otherwise mode 1 puts it behind the given
  // range and mode 0 in front of it.
  if (!range) {
    made = PTHDSP_create_index(start, end, GetPath(), IsHighlight() ? 1 : 0, nullptr);
    SetHeadIndex(made);
  } else if (mode == 1) {
    made = PTHDSP_insert_after(range, start, end, segments, IsHighlight());
  } else if (mode == 0) {
    // Asked before the insertion, because a range placed in front of the head has to become the
    // head itself, or the list would start one range too late.
    const bool at_head = range == GetHeadIndex();
    made = PTHDSP_insert_before(range, start, end, segments, IsHighlight());
    if (at_head && made) SetHeadIndex(made);
  } else {
    return false;
  }
  if (made) {
    // If the head has changed, this call rebuilds the map and the new range is already in it;
    // otherwise the next line adds it. Head and count are then stored, so that the next lookup
    // does not rebuild the map again.
    std::map<double, ZQS::PTHDSP*>& ranges = RangesByTValue();
    ranges[TValue(start)] = made;
    ranges_head_ = GetHeadIndex();
    ranges_count_ = static_cast<int>(ranges.size());
  }
  return made != nullptr;
}

void PathDisplay::RemoveIndex(ZQS::PTHDSP* range) {
  ZQS::PTHDSP* head = GetHeadIndex();
  if (!head || !range) return;
  // Removing the only range is the same as emptying the display, which also resets the head and
  // the cache.
  if (range == head && !PTHDSP_ask_next_index(range)) {
    EmptyDisplay();
    return;
  }
  std::map<double, ZQS::PTHDSP*>& ranges = RangesByTValue();
  // The key and the next range both come from the range, so the map entry and the head are dealt
  // with before it is deleted.
  ranges.erase(TValue(PTHDSP_ask_first_event(range)));
  if (range == head) SetHeadIndex(PTHDSP_ask_next_index(range));
  PTHDSP_delete_index(range, 1);
  ranges_head_ = GetHeadIndex();
  ranges_count_ = static_cast<int>(ranges.size());
}

bool PathDisplay::RemoveEvents(PATH_event_s* a, PATH_event_s* b) {
  ZQS::PTHDSP* head = GetHeadIndex();
  if (!head) return false;
  if (!a && !b) return false;
  if (!a || !b || a == b) return RemoveSingleEvent(a ? a : b);
  if (TValue(b) < TValue(a)) std::swap(a, b);
  // When the span is exactly what runs from the first range's start to the last range's end, the
  // display is emptied at once instead of event by event.
  if (a == PTHDSP_ask_first_event(head) && b == PTHDSP_ask_last_event(GetLastIndex(head))) {
    EmptyDisplay();
    return true;
  }
  for (PATH_event_s* e = a; e; e = PATH_ENTITY_ask_next_event(GetPath(), e)) {
    // The result is not needed: events of the span that are not shown are passed over, and so are
    // the rest once the list has become empty.
    InternalRemoveSingleEvent(e);
    if (e == b) break;
  }
  ShowAllRanges();
  return true;
}

bool PathDisplay::RemoveSingleEvent(PATH_event_s* event) {
  if (!GetHeadIndex() || !event) return false;
  const bool removed = InternalRemoveSingleEvent(event);
  if (removed) ShowAllRanges();
  return removed;
}

bool PathDisplay::InternalRemoveSingleEvent(PATH_event_s* event) {
  if (!GetHeadIndex() || !event) return false;
  std::map<double, ZQS::PTHDSP*>& ranges = RangesByTValue();
  const double t = TValue(event);
  const auto after = ranges.upper_bound(t);
  // The event comes before the first range, so it is not shown.
  if (after == ranges.begin()) return false;
  ZQS::PTHDSP* range = std::prev(after)->second;
  PATH_event_s* first = PTHDSP_ask_first_event(range);
  PATH_event_s* last = PTHDSP_ask_last_event(range);
  // The nearest range at or before the event ends before it, so the event lies in a gap.
  if (t > TValue(last)) return false;
  if (first == last) {
    RemoveIndex(range);
  } else if (event == first) {
    UpdateIndex(range, PATH_ENTITY_ask_next_event(GetPath(), event), nullptr, 0);
  } else if (event == last) {
    UpdateIndex(range, nullptr, PATH_ENTITY_ask_previous_event(GetPath(), event), 0);
  } else {
    // An event in the middle splits the range. Removing 5 from 3 to 9, with whole-number steps,
    // shrinks the range to 3 to 4 and inserts 6 to 9 behind it. `last` was read at the start
    // because the shrinking changes the range's own last event.
    UpdateIndex(range, nullptr, PATH_ENTITY_ask_previous_event(GetPath(), event), 0);
    InsertIndex(range, PATH_ENTITY_ask_next_event(GetPath(), event), last, 1);
  }
  return true;
}

void PathDisplay::SetHighlight(bool highlight) {
  if (highlight == IsHighlight()) return;
  OM__log(this);
  SetLogical(m_highlightAttId, highlight);
  for (ZQS::PTHDSP* r = GetHeadIndex(); r; r = PTHDSP_ask_next_index(r)) {
    // Ranges that already exist take the new state one by one and are redrawn; ranges made later
    // read the attribute when they are created.
    ES_set_highlit(r->GetTag(), highlight);
    PTHDSP_display_single_perm(r);
  }
}

bool PathDisplay::IsMemberOf(ZQS::PTHDSP* range) {
  for (ZQS::PTHDSP* r = GetHeadIndex(); r && range; r = PTHDSP_ask_next_index(r)) {
    if (r == range) return true;
  }
  return false;
}

bool PathDisplay::IsEventInList(PATH_event_s* event) const {
  ZQS::PTHDSP* head = GetHeadIndex();
  if (!head || !event) return false;
  return PTHDSP_is_event_in_index_list(event, head, GetLastIndex(head));
}

// The iterator starts at the given range, so the answer is null only when it yields nothing.
// Callers pass the head to get the end of the whole list.
ZQS::PTHDSP* PathDisplay::GetLastIndex(ZQS::PTHDSP* range) const {
  ZQS::PTHDSP_iterator walk = ZQS::PTHDSP_iteratorFactory::iterator(range);
  ZQS::PTHDSP* last = nullptr;
  for (ZQS::PTHDSP* r = walk.Next(); r; r = walk.Next()) last = r;
  return last;
}

void PathDisplay::DeleteLink() {
  // Only a link made by InitLink of this object is removed; t-values the path already had are left
  // in place.
  if (!GetLogical(m_createdInitLinkAttId)) return;
  auto* path = static_cast<PATH_entity*>(GetReferencedObject(m_toolPathAttId));
  if (path) PATH__delete_link_td(path, PATH_ENTITY_ask_first_event(path), PATH_ENTITY_ask_last_event(path));
  OM__log(this);
  SetLogical(m_createdInitLinkAttId, false);
}

void PathDisplay::implement_destroy() {
  // The ranges go before the link, in the same order as in ResetPath.
  EmptyDisplayWithUpdate(false);
  DeleteLink();
}

void PathDisplay::cascade_destroy() {
  // The own cleanup reads attributes of the object, so it comes before the base class takes the
  // object down.
  implement_destroy();
  ZQS::OM::MethodicObject::cascade_destroy();
}

PathDisplay* PathDisplayFactory::Create(CamBuilder::ISubopRootContainer* owner, PATH_entity* path, int segments,
                                        bool mark_spikes, bool mark_extendable, const double* spike_tolerances,
                                        bool highlight) {
  PathDisplay* display = CreateSchemaObject<PathDisplay>(PathDisplayClassId);
  display->InitCreate(owner, path, segments, mark_spikes, mark_extendable, spike_tolerances, highlight);
  return display;
}

}  // namespace ZQS::CamUI
