/*
 * Turns the gestures of the host's selection into changes of the selected events. The gesture
 * callback takes the picked events out of the event data that the selection's objects carry, asks
 * the owner's filter, adds or removes the accepted ones, redraws and hands the whole selection to
 * the owner. Each selected range is kept in three places that must change together: the linked
 * list under ranges->selected, the selection's picked list and the by_last lookup, whose keys are
 * places in the path. The debug hook is called around gestures, adds, removes and empties.
 */
#include "toolpath/ui_path_sel_internal.hpp"

#include <cstddef>
#include <string>

#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/layouts.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/listing.hpp"

using ZQS::PTHDSP;

namespace {

constexpr int kArrayStep = 25;

ZQS::PATH_entity* sel_path(const UI_PATH_SEL_s* sel) { return sel->parms->path; }

double tval_of(const UI_PATH_SEL_s* sel, const PATH_event_s* event) {
  return PATH_EVENT__ask_tvalue(sel_path(sel), event);
}

// The event's key in the lookup: its place in the path, which its address
// gives (the event is not read). The event must be the path's.
double key_of(const UI_PATH_SEL_s* sel, const PATH_event_s* event) {
  return static_cast<double>(sel_path(sel)->place(event));
}

bool is_select_gesture(int gesture) { return gesture == SEL_GESTURE_PICK || gesture == SEL_GESTURE_PICK_MANY; }
bool is_deselect_gesture(int gesture) { return gesture == SEL_GESTURE_UNPICK || gesture == SEL_GESTURE_UNPICK_MANY; }

// Registers a range in the selection's picked list under its object tag.
void register_range(UI_PATH_SEL_s* sel, PTHDSP* range) {
  SEL_selected_object_s record;
  SEL_initialize_selected_object(&record, range->GetTag(), ENTITY_PATH_DISPLAY, 0);
  SEL_add_to_list(sel->parms->selection, record);
}

// A changed range leaves the picked list, is updated, highlighted and registered again.
void reregister_range(UI_PATH_SEL_s* sel, PTHDSP* range, PATH_event_s* start, PATH_event_s* end) {
  // Callers pass one end and null for the other, which then stays as it is. The lookup entry is
  // not touched here; the caller updates it afterwards.
  SEL_remove_from_list(sel->parms->selection, range->GetTag());
  PTHDSP_index_update(range, start, end);
  ES_set_highlit(range->GetTag(), true);
  register_range(sel, range);
}

// Extends the range of an entry of the lookup at its start (to `start`,
// whose key is `key`) or at its end (to `end`, likewise), keeping the
// entry in step; the range keeps its place among the others.
void extend_range(UI_PATH_SEL_s* sel, UI_PATH_SEL_lookup_s::Place entry, PATH_event_s* start, PATH_event_s* end,
                  double key) {
  UI_PATH_SEL_lookup_s::Entry& ends = sel->by_last[entry];
  PTHDSP_index_update(ends.range, start, end);
  PTHDSP_update_box(ends.range, start ? start : end);
  if (start) {
    // Only last_key orders the lookup, so a new start can be written in place.
    ends.first_key = key;
    ends.first = start;
    return;
  }
  ends.last = end;
  // The end is the ordering key and goes through rekey. It grows by one place and stays below the
  // next range's last_key, so the order holds.
  sel->by_last.rekey(entry, key);
}

// A new range over first..last (keys first_key..last_key) beside `at`;
// its entry goes to `place` in the lookup, the lower bound of last_key.
PTHDSP* insert_range(UI_PATH_SEL_s* sel, PTHDSP* at, PATH_event_s* first, PATH_event_s* last, bool after,
                     double first_key, double last_key, UI_PATH_SEL_lookup_s::Place place) {
  const int segs = sel->parms->num_segs;
  PTHDSP* made = after ? PTHDSP_insert_after(at, first, last, segs, true) : PTHDSP_insert_before(at, first, last, segs, true);
  register_range(sel, made);
  sel->by_last.insert(place, {last_key, first_key, made, first, last});
  return made;
}

// The ranges whose tags a list names, with the event data each object
// carries: the accepted events of each object go into one new array, the
// data are freed, and objects none of whose events was accepted leave the
// list. Objects without event data (the ranges the object registered) are
// passed over. Null when no event was accepted.
CARR_ptrarray_t_tag* events_of_objects(UI_PATH_SEL_s* sel, bool deselect_list) {
  ZQUI_selection_s* selection = sel->parms->selection;
  // The tags are copied because the loop takes objects off the very lists they come from.
  std::vector<tag_t> tags;
  if (deselect_list) {
    tags = selection->deselected;
  } else {
    for (const SEL_selected_object_s& o : selection->objects) tags.push_back(o.tag);
  }
  CARR_ptrarray_t_tag* array = nullptr;
  for (tag_t tag : tags) {
    const std::vector<PATH_event_s*>* data = SEL_ask_event_data(selection, tag);
    if (!data) continue;
    // One accepted event keeps an object on the list: of A with events 1 (accepted) and 2
    // (refused) and B with event 3 (refused), the array gets 1, A stays and B leaves.
    bool accepted = false;
    for (PATH_event_s* event : *data) {
      if (!UI_PATH_SEL__accepts(sel, event)) continue;
      if (!array) array = UI_PATH_SEL__new_array(sel);
      if (array) UI_PATH_SEL__append(array, event);
      accepted = true;
    }
    SEL_free_event_data(selection, tag);
    if (accepted) continue;
    if (deselect_list)
      std::erase(selection->deselected, tag);
    else
      SEL_remove_from_list(selection, tag);
  }
  return array;
}

// The first event of the last object of a list, its event data freed; null
// when it carries none. `object` receives the object's tag.
PATH_event_s* take_single_event(ZQUI_selection_s* selection, bool deselect_list, tag_t* object) {
  *object = NULL_TAG;
  if (deselect_list) {
    if (selection->deselected.empty()) return nullptr;
    *object = selection->deselected.back();
  } else {
    if (selection->objects.empty()) return nullptr;
    *object = selection->objects.back().tag;
  }
  const std::vector<PATH_event_s*>* data = SEL_ask_event_data(selection, *object);
  if (!data) return nullptr;
  // Read before the data are freed, since the pointer leads into them.
  PATH_event_s* event = data->empty() ? nullptr : data->front();
  SEL_free_event_data(selection, *object);
  return event;
}

// Runs at the start of every gesture and whenever the selection is emptied, so at most one
// preselected range exists.
void drop_preselected(UI_PATH_SEL_s* sel) {
  PTHDSP* range = sel->ranges->preselected;
  if (!range) return;
  ES_set_highlit(range->GetTag(), false);
  PTHDSP_delete_index(range, 0);
  sel->ranges->preselected = nullptr;
}

const char* const kPointLabels[UI_PATH_SEL_DEBUG_POINTS] = {
    "Before Gesture", "After Gesture", "Before Add - tval", "After Add - tval",
    "Before Remove - tval", "After Remove - tval", "Before Empty", "After Empty",
};

void dump_events(const UI_PATH_SEL_s* sel, const PATH_event_s* first, const PATH_event_s* last) {
  for (const PATH_event_s* e = first; e; e = PATH_ENTITY_ask_next_event(sel_path(sel), e)) {
    base_ListWin_OutputReal("Event tval", tval_of(sel, e));
    if (e == last) break;
  }
}

void dump_objects(UI_PATH_SEL_s* sel, const char* title, const std::vector<tag_t>& tags, bool single) {
  base_ListWin_OutputLine(title);
  base_ListWin_OutputInteger("Num Objects", static_cast<int>(tags.size()));
  for (tag_t tag : tags) {
    base_ListWin_OutputInteger("Select Obj Tag", static_cast<int>(tag));
    const std::vector<PATH_event_s*>* data = SEL_ask_event_data(sel->parms->selection, tag);
    if (!data) continue;
    for (const PATH_event_s* e : *data) {
      base_ListWin_OutputReal("Event tval", tval_of(sel, e));
      if (single) break;
    }
  }
}

void dump_ranges(const UI_PATH_SEL_s* sel, const char* title, const PTHDSP* head) {
  base_ListWin_OutputLine(title);
  for (const PTHDSP* range = head; range; range = range->next) {
    base_ListWin_OutputInteger("Path Index Tag", static_cast<int>(range->GetTag()));
    dump_events(sel, range->first, range->last);
  }
}

}  // namespace

bool UI_PATH_SEL__accepts(const UI_PATH_SEL_s* sel, PATH_event_s* event) {
  const UI_PATH_SEL_parms_s* p = sel->parms;
  return !p->filter_cb || p->filter_cb(p->path, event, p->client_data) != 0;
}

CARR_ptrarray_t_tag* UI_PATH_SEL__new_array(UI_PATH_SEL_s* sel) {
  CARR_ptrarray_t_tag* array = HOST_POOL_NEW(CARR_ptrarray_t_tag, sel->pool);
  if (array) array->items.reserve(kArrayStep);
  return array;
}

void UI_PATH_SEL__append(CARR_ptrarray_t_tag* array, void* item) {
  if (array->items.size() == array->items.capacity()) array->items.reserve(array->items.size() + kArrayStep);
  array->items.push_back(item);
}

void UI_PATH_SEL__rebuild_lookup(UI_PATH_SEL_s* sel) {
  // For use after the list was changed without the lookup, as UI_PATH_SEL_restore_undo_data does;
  // list order and key order are the same.
  sel->by_last.clear();
  for (PTHDSP* range = sel->ranges->selected; range; range = range->next)
    sel->by_last.insert({key_of(sel, range->last), key_of(sel, range->first), range, range->first, range->last});
}

void UI_PATH_SEL__debug(UI_PATH_SEL_s* sel, int point, PATH_event_s* event) {
  if (sel && sel->debug && sel->debug->hook) sel->debug->hook(sel, point, event);
}

void UI_PATH_SEL__debug_dump(UI_PATH_SEL_s* sel, int point, PATH_event_s* event) {
  const UI_PATH_SEL_debug_s* debug = sel->debug;
  // sel->gesture is 0 outside a gesture, so picks and unpicks made through
  // UI_PATH_SEL_update_event_selection are not dumped.
  if (!is_select_gesture(sel->gesture) && !is_deselect_gesture(sel->gesture)) return;
  if (point < 0 || point >= UI_PATH_SEL_DEBUG_POINTS || !debug->flags[point]) return;
  BASE_LISTWIN_open_device();
  // Relies on the order of the enum: the add and remove points, 2 to 5, have an event, the others
  // none.
  if (point >= UI_PATH_SEL_BEFORE_ADD && point <= UI_PATH_SEL_AFTER_REMOVE)
    base_ListWin_OutputReal(kPointLabels[point], event ? tval_of(sel, event) : 0.0);
  else
    base_ListWin_OutputLine(kPointLabels[point]);
  base_ListWin_OutputSeparator();
  if (debug->dump_selection) {
    const bool single = sel->gesture == SEL_GESTURE_PICK || sel->gesture == SEL_GESTURE_UNPICK;
    std::vector<tag_t> picked;
    for (const SEL_selected_object_s& o : sel->parms->selection->objects) picked.push_back(o.tag);
    dump_objects(sel, "Dialog Selection List", picked, single);
    dump_objects(sel, "Dialog DeSelection List", sel->parms->selection->deselected, single);
    dump_ranges(sel, "Path Selection Index List", sel->ranges->selected);
  }
  if (debug->dump_display) dump_ranges(sel, "Path Display Index List", sel->ranges->path);
  BASE_LISTWIN_close_device();
}

// Answers false for a null event, one that is not the path's and one already selected. With ranges
// 3..5 and 8..9 selected, and each pick taken alone, 10 makes the second 8..10, 12 starts a range
// behind it, 6 makes the first 3..6, 7 makes the second 7..9, 4 changes nothing and 1 becomes a
// new head.
bool UI_PATH_SEL__add_event(UI_PATH_SEL_s* sel, PATH_event_s* event) {
  UI_PATH_SEL__debug(sel, UI_PATH_SEL_BEFORE_ADD, event);
  bool added = false;
  ZQS::PATH_entity* path = sel_path(sel);
  const std::size_t place = event && path ? path->place(event) : ZQS::PATH_entity::kNoPlace;
  if (place != ZQS::PATH_entity::kNoPlace) {
    // The ranges are ordered by the places of their events in the path,
    // which the events' addresses give, and an event follows or precedes a
    // range's end when its place is one more or one less: a pick reads the
    // lookup, not the picked event, its t-value, the ranges' records nor
    // the events at their ends.
    const double key = static_cast<double>(place);
    UI_PATH_SEL_ranges_s* r = sel->ranges;
    if (!r->selected) {
      PTHDSP* range = PTHDSP_create_index(event, event, path, 1, sel->parms->opr);
      ES_set_highlit(range->GetTag(), true);
      register_range(sel, range);
      r->selected = range;
      sel->by_last.insert({key, key, range, event, event});
      added = true;
    } else if (const auto tail = sel->by_last.last(); key > sel->by_last[tail].last_key) {
      // Past the last selected event no search is needed: the next place extends the last range, a
      // later one starts a new range at the end.
      const UI_PATH_SEL_lookup_s::Entry& ends = sel->by_last[tail];
      if (ends.last_key + 1 == key)
        extend_range(sel, tail, nullptr, event, key);
      else
        insert_range(sel, ends.range, event, event, true, key, key, sel->by_last.end());
      added = true;
    } else {
      // The first range ending at or after the event, and the one before it.
      const auto at = sel->by_last.lower_bound(key);
      const UI_PATH_SEL_lookup_s::Entry& ends = sel->by_last[at];
      PTHDSP* range = ends.range;
      const UI_PATH_SEL_lookup_s::Entry* before =
          sel->by_last.is_first(at) ? nullptr : &sel->by_last[sel->by_last.previous(at)];
      // A new range goes in between these two, linked to both: their
      // records (anywhere among the object model's) are asked for now, so
      // that they arrive while the new range is made.
      PTHDSP_ask_ahead(range);
      if (before) PTHDSP_ask_ahead(before->range);
      if (before && before->last_key + 1 == key) {
        // Right after the range before: extended, unless the next range begins with it.
        if (ends.first_key != key) {
          // Ranges that come to touch stay separate: with 3..6 and 8..9, picking 7 gives 3..7 and
          // 8..9, and a later pick of 8 is then refused because the second range begins with it.
          extend_range(sel, sel->by_last.previous(at), nullptr, event, key);
          added = true;
        }
      } else if (key >= ends.first_key) {
        added = false;  // selected already
      } else if (key + 1 == ends.first_key) {
        extend_range(sel, at, event, nullptr, key);
        added = true;
      } else {
        PTHDSP* made = insert_range(sel, range, event, event, false, key, key, at);
        // A range made before the head becomes the head; the other branches add behind it or
        // lengthen one.
        if (range == r->selected) r->selected = made;
        added = true;
      }
    }
  }
  UI_PATH_SEL__debug(sel, UI_PATH_SEL_AFTER_ADD, event);
  return added;
}

bool UI_PATH_SEL__remove_event(UI_PATH_SEL_s* sel, PATH_event_s* event) {
  UI_PATH_SEL__debug(sel, UI_PATH_SEL_BEFORE_REMOVE, event);
  ZQS::PATH_entity* path = sel_path(sel);
  if (!event || !path || !path->holds(event) || !sel->ranges->selected) return false;
  const double key = key_of(sel, event);
  const auto at = sel->by_last.lower_bound(key);
  // The first range ending at or after the event holds it only if it also starts at or before it;
  // with 3..5 and 8..9, place 7 finds 8..9 and is refused.
  if (sel->by_last.is_end(at) || key < sel->by_last[at].first_key) return false;
  PTHDSP* range = sel->by_last[at].range;
  UI_PATH_SEL_ranges_s* r = sel->ranges;
  if (range->first == range->last) {
    // The last selected event goes through UI_PATH_SEL__empty, which also clears whatever else is
    // on the picked list.
    if (sel->by_last.size() == 1) {
      UI_PATH_SEL__empty(sel);
    } else {
      // The tag and the next pointer are read while the range still exists, so the deletion comes
      // last.
      SEL_remove_from_list(sel->parms->selection, range->GetTag());
      if (range == r->selected) r->selected = range->next;
      sel->by_last.erase(at);
      PTHDSP_delete_index(range, 0);
    }
  } else if (event == range->first) {
    // The range has at least two events here, so the next one lies inside it. The start is not the
    // ordering key and needs no rekey.
    PATH_event_s* next = PATH_ENTITY_ask_next_event(path, event);
    reregister_range(sel, range, next, nullptr);
    sel->by_last[at].first_key = key_of(sel, next);
    sel->by_last[at].first = range->first;
  } else if (event == range->last) {
    // Shorter at its end, the range keeps its place among the others.
    reregister_range(sel, range, nullptr, PATH_ENTITY_ask_previous_event(path, event));
    sel->by_last[at].last = range->last;
    sel->by_last.rekey(at, key_of(sel, range->last));
  } else {
    // An event inside splits the range: 3..9 without 5 shrinks to 3..4 and gets a new range 6..9
    // behind it. The old end is kept first because the update overwrites it.
    PATH_event_s* old_last = range->last;
    const double old_last_key = sel->by_last[at].last_key;
    reregister_range(sel, range, nullptr, PATH_ENTITY_ask_previous_event(path, event));
    sel->by_last[at].last = range->last;
    // Done before the search for old_last_key below: still filed under 9, the shrunken range would
    // be found itself, and the new one would go in before it.
    sel->by_last.rekey(at, key_of(sel, range->last));
    PATH_event_s* next = PATH_ENTITY_ask_next_event(path, event);
    insert_range(sel, range, next, old_last, true, key_of(sel, next), old_last_key,
                 sel->by_last.lower_bound(old_last_key));
  }
  UI_PATH_SEL__debug(sel, UI_PATH_SEL_AFTER_REMOVE, event);
  return true;
}

void UI_PATH_SEL__empty(UI_PATH_SEL_s* sel) {
  UI_PATH_SEL__debug(sel, UI_PATH_SEL_BEFORE_EMPTY, nullptr);
  ZQUI_selection_s* selection = sel->parms->selection;
  // Copied, because the removal changes the list being read. The ranges are deleted only after
  // their tags have left the picked list.
  std::vector<tag_t> picked;
  for (const SEL_selected_object_s& o : selection->objects) picked.push_back(o.tag);
  SEL_remove_from_list(selection, picked);
  PTHDSP_delete_index_list(sel->ranges->selected, 0);
  sel->ranges->selected = nullptr;
  sel->by_last.clear();
  drop_preselected(sel);
  DSS_update_ws_immediate();
  UI_PATH_SEL__debug(sel, UI_PATH_SEL_AFTER_EMPTY, nullptr);
  SEL_free_list(selection, 0);
}

bool UI_PATH_SEL__select_many(UI_PATH_SEL_s* sel, const CARR_ptrarray_t_tag* events) {
  // Replaces the selection, so null leaves it empty. An event that cannot be added ends the run
  // with false; those added before it stay selected.
  UI_PATH_SEL__empty(sel);
  if (!events) return true;
  for (void* item : events->items)
    if (!UI_PATH_SEL__add_event(sel, static_cast<PATH_event_s*>(item))) return false;
  return true;
}

bool UI_PATH_SEL__deselect_many(UI_PATH_SEL_s* sel, const CARR_ptrarray_t_tag* events) {
  // Unlike UI_PATH_SEL__select_many this changes the selection as it stands, and the first event
  // that is not selected ends it with false.
  if (!events) return true;
  for (void* item : events->items)
    if (!UI_PATH_SEL__remove_event(sel, static_cast<PATH_event_s*>(item))) return false;
  return true;
}

int UI_PATH_SEL__filter_proc(ZQUI_selection_s* selection, tag_t object, void*) {
  // The object is found as the context it registered for gestures; anything that is not a
  // path-display range is refused.
  auto* sel = static_cast<UI_PATH_SEL_s*>(selection->gestures.context);
  auto* range = dynamic_cast<PTHDSP*>(OM_ask_object_of_tag(object));
  if (!sel || !range) return 0;
  bool selected = false;
  if (range->path == sel_path(sel) && range->last) {
    // The range pointer is compared as well, because a displayed range can end with the same event
    // as a selected one.
    const UI_PATH_SEL_lookup_s::Entry* at = sel->by_last.find(key_of(sel, range->last));
    selected = at && at->range == range;
  }
  // An unpick may take only selected ranges, every other gesture only unselected ones. The
  // selection's last_gesture decides, as sel->gesture is 0 outside the callback.
  return is_deselect_gesture(selection->gestures.last_gesture) ? selected : !selected;
}

int UI_PATH_SEL__gesture_cb(ZQUI_selection_s* selection, int gesture, void* context) {
  auto* sel = static_cast<UI_PATH_SEL_s*>(context);
  if (!sel) return 0;
  sel->gesture = gesture;
  // Resets the gesture on every way out, the early return for unknown gestures and exceptions
  // included.
  struct GestureEnd {
    UI_PATH_SEL_s* sel;
    ~GestureEnd() { sel->gesture = 0; }
  } end{sel};
  UI_PATH_SEL__debug(sel, UI_PATH_SEL_BEFORE_GESTURE, nullptr);
  drop_preselected(sel);
  const tag_t preselected = SEL_ask_preselected(selection);
  switch (gesture) {
    case SEL_GESTURE_PICK:
    case SEL_GESTURE_UNPICK: {
      const bool unpick = gesture == SEL_GESTURE_UNPICK;
      tag_t object = NULL_TAG;
      PATH_event_s* event = take_single_event(selection, unpick, &object);
      if (event && UI_PATH_SEL__accepts(sel, event)) {
        if (unpick) {
          UI_PATH_SEL__remove_event(sel, event);
        } else {
          // Emptied only after the filter accepted the event, so a refused pick leaves the old
          // selection as it was.
          UI_PATH_SEL__empty(sel);
          UI_PATH_SEL__add_event(sel, event);
        }
      } else if (event) {
        if (unpick)
          std::erase(selection->deselected, object);
        else
          SEL_remove_from_list(selection, object);
      }
      break;
    }
    case SEL_GESTURE_PICK_MANY:
    case SEL_GESTURE_UNPICK_MANY: {
      const bool unpick = gesture == SEL_GESTURE_UNPICK_MANY;
      CARR_ptrarray_t_tag* events = events_of_objects(sel, unpick);
      // Without accepted events nothing is done: handing null to UI_PATH_SEL__select_many would
      // empty the selection.
      if (events) {
        if (unpick)
          UI_PATH_SEL__deselect_many(sel, events);
        else
          UI_PATH_SEL__select_many(sel, events);
        CMEM_private_delete_object(events);
      }
      break;
    }
    case SEL_GESTURE_PRESELECT: {
      const std::vector<PATH_event_s*>* data = SEL_ask_event_data(selection, preselected);
      if (data && !data->empty()) {
        PATH_event_s* event = data->front();
        // The one event's own range takes the place of the whole object as the preselected one;
        // preselected still holds the old tag, whose event data are freed at the end.
        ES_set_highlit(preselected, false);
        PTHDSP* range = PTHDSP_create_index(event, event, sel_path(sel), 0, sel->parms->opr);
        PTHDSP_display_single_perm(range);
        sel->ranges->preselected = range;
        SEL_set_preselected(selection, range->GetTag());
        SEL_highlight_strong(selection, range->GetTag());
        SEL_free_event_data(selection, preselected);
      }
      break;
    }
    case SEL_GESTURE_PRESELECT_END:
    case SEL_GESTURE_PRESELECT_LEAVE:
      SEL_free_event_data(selection, preselected);
      break;
    case SEL_GESTURE_PRESELECT_CLEAR:
      ES_set_highlit(preselected, false);
      SEL_free_event_data(selection, preselected);
      break;
    default:
      // Other gestures get no redraw, no call to the owner and no dump after the gesture.
      return 0;
  }
  if (gesture != SEL_GESTURE_PRESELECT) UI_PATH_SEL_highlight_selected_events(sel);
  if (is_deselect_gesture(gesture))
    DSS_REFRSH_refresh_display();
  else
    DSS_update_ws_immediate();
  if (sel->parms->selection_cb && (is_select_gesture(gesture) || is_deselect_gesture(gesture))) {
    // The owner is told even when the event was refused. The array is null when nothing is
    // selected, and it is freed right after the call, so the owner must copy what it wants to
    // keep.
    CARR_ptrarray_t_tag* events = UI_PATH_SEL_ask_selected_events(sel);
    sel->parms->selection_cb(events, sel->parms->client_data);
    CMEM_private_delete_object(events);
  }
  UI_PATH_SEL__debug(sel, UI_PATH_SEL_AFTER_GESTURE, nullptr);
  return 0;
}
