/*
 * Makes, shows, saves and frees the object through which single events of a tool path are picked.
 * Creation copies the parameters into the object's pool and hooks the gesture and filter callbacks
 * of the host's selection; from then on picks arrive through those. The displayed path must be set
 * up before it can be shown, and the same step sets up the link data that deleting the path takes
 * down. Undo works through two process-wide slots shared by all objects, and a restore ends by
 * rebuilding the lookup of the selected ranges.
 */
#include "toolpath/ui_path_sel.hpp"

#include <cmath>
#include <cstdint>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/dialog.hpp"
#include "toolpath/ui_path_sel_internal.hpp"

using ZQS::PTHDSP;

namespace {

constexpr const char* kPoolName = "UI_PATH_SEL - Path Selection Pool";
constexpr double kDefaultSpikeTol = 0.001;
// The selection's gesture masks (single picks and the preselection; with
// the extended gestures, picks and unpicks of many), its options and the
// entity type of the path-display ranges.
constexpr unsigned kGestureMask = 0x4000484;
constexpr unsigned kExtendedGestureMask = 0x40004B4;
constexpr unsigned kOptionsMask = 0x1004000;

// The two process-wide undo slots. Each holds the id of a list of range
// tags saved by UI_PATH_SEL_save_undo_data (0: nothing saved); the undo
// step records the slots' bytes, and restoring resolves the tags again, so
// that a range deleted since is dropped instead of coming back as a
// dangling pointer.
struct PathSelUndoSlots {
  std::uint64_t path = 0;
  std::uint64_t selected = 0;
};
PathSelUndoSlots g_path_sel_slots;
// Counted up before use, so the first id is 1 and 0 never names a list.
std::uint64_t g_path_sel_next_id = 0;
std::unordered_map<std::uint64_t, std::vector<tag_t>>& path_sel_saved_lists() {
  static std::unordered_map<std::uint64_t, std::vector<tag_t>> lists;
  return lists;
}

// Drops the saves of every object, not of one. The id counter keeps running, so an id that an
// older undo step puts back cannot name a list saved later.
void clear_undo_slots() {
  g_path_sel_slots = PathSelUndoSlots{};
  path_sel_saved_lists().clear();
}

// An empty list gets an id and an empty entry as well, so restoring it empties the list, while an
// unsaved slot restores nothing. Earlier lists stay until clear_undo_slots, so ids from older undo
// steps still resolve.
std::uint64_t save_list(const PTHDSP* head) {
  std::vector<tag_t> tags;
  for (const PTHDSP* range = head; range; range = range->next) tags.push_back(range->GetTag());
  const std::uint64_t id = ++g_path_sel_next_id;
  path_sel_saved_lists()[id] = std::move(tags);
  return id;
}

// The ranges of a list that a saved list names and that still exist; the
// others leave the list (taken off the picked list and deleted when
// `registered`). Answers the new head. Ranges are never reordered, so the
// survivors keep their order.
PTHDSP* restore_list(UI_PATH_SEL_s* sel, PTHDSP* head, const std::vector<tag_t>& saved, bool registered) {
  // With 10 and 11 saved and 10 and 12 in the list, 12 is deleted, 10 stays, and 11 comes back
  // behind 10 if its object exists.
  const std::unordered_set<tag_t> wanted(saved.begin(), saved.end());
  std::vector<PTHDSP*> keep;
  // Ranges named by the save that still exist, of this object's path.
  for (tag_t tag : saved) {
    auto* range = dynamic_cast<PTHDSP*>(OM_ask_object_of_tag(tag));
    // The slots are shared, so a tag may belong to a list saved for another object; ranges of a
    // different path are passed over.
    if (range && range->path == sel->parms->path) keep.push_back(range);
  }
  // Gathered first and deleted afterwards, because deleting a range while walking would lose the
  // way to the next one.
  std::vector<PTHDSP*> drop;
  for (PTHDSP* range = head; range; range = range->next)
    if (!wanted.count(range->GetTag())) drop.push_back(range);
  for (PTHDSP* range : drop) {
    if (registered) SEL_remove_from_list(sel->parms->selection, range->GetTag());
    PTHDSP_delete_index(range, 0);
  }
  // Relink the survivors in their saved order.
  PTHDSP* previous = nullptr;
  for (PTHDSP* range : keep) {
    range->previous = previous;
    range->next = nullptr;
    if (previous) previous->next = range;
    previous = range;
    // A range that came back with the undo may be missing from the picked list; the test keeps one
    // already there from being added twice.
    if (registered && !SEL_is_on_list(sel->parms->selection, range->GetTag())) {
      SEL_selected_object_s record;
      SEL_initialize_selected_object(&record, range->GetTag(), ENTITY_PATH_DISPLAY, 0);
      SEL_add_to_list(sel->parms->selection, record);
      ES_set_highlit(range->GetTag(), true);
    }
  }
  return keep.empty() ? nullptr : keep.front();
}

// Null until the debug dialog first opens; an object made before that has no hook until it is
// handed to the dialog.
UI_PATH_SEL_debug_s* g_path_sel_debug = nullptr;

void set_up_selection(UI_PATH_SEL_s* sel) {
  ZQUI_selection_s* selection = sel->parms->selection;
  if (!selection) return;
  // The object goes in as the callback context, and the filter procedure finds it there too, so it
  // must be unhooked before the object is freed.
  SEL_register_gesture_cb(selection, sel->parms->extended_gestures ? kExtendedGestureMask : kGestureMask,
                          UI_PATH_SEL__gesture_cb, sel);
  SEL_set_options_mask(selection, kOptionsMask);
  SEL_set_preselection_highlight(selection, true);
  selection->filter_cb = UI_PATH_SEL__filter_proc;
  if (!sel->parms->confirm) SEL_set_confirm(selection, false);
  SEL_clear_filter(selection);
  const int types[] = {ENTITY_PATH_DISPLAY};
  SEL_enable_types(selection, 1, types);
}

void free_object(UI_PATH_SEL_s* sel) {
  // Read first, because the object itself lies in this pool; deleting an own pool takes the
  // parameters, the range lists and the object with it.
  CMEM_pool_s* pool = sel->pool;
  if (sel->own_pool) {
    CMEM_private_delete_pool(pool);
    return;
  }
  CMEM_private_free_in_pool(pool, sel->parms);
  CMEM_private_free_in_pool(pool, sel->ranges);
  CMEM_private_free_in_pool(pool, sel);
}

}  // namespace

void UI_PATH_SEL_init_create_params(UI_PATH_SEL_parms_s* parms, bool extended_gestures, bool confirm, int num_segs,
                                    bool mark_spikes, bool mark_extendable, const double* spike_tol, OPR* opr,
                                    ZQS::PATH_entity* path, ZQUI_selection_s* selection, void* client_data,
                                    UI_PATH_SEL_filter_cb_t filter_cb, UI_PATH_SEL_selection_cb_t selection_cb) {
  if (!parms) return;
  *parms = UI_PATH_SEL_parms_s{};
  parms->extended_gestures = extended_gestures;
  parms->confirm = confirm;
  parms->num_segs = num_segs;
  parms->mark_spikes = mark_spikes;
  parms->mark_extendable = mark_extendable;
  parms->spike_tol[0] = spike_tol ? spike_tol[0] : kDefaultSpikeTol;
  parms->spike_tol[1] = spike_tol ? spike_tol[1] : kDefaultSpikeTol;
  parms->opr = opr;
  parms->path = path;
  parms->selection = selection;
  parms->client_data = client_data;
  parms->filter_cb = filter_cb;
  parms->selection_cb = selection_cb;
}

UI_PATH_SEL_s* UI_PATH_SEL_create(CMEM_pool_s* pool, const UI_PATH_SEL_parms_s* parms) {
  if (!parms) return nullptr;
  const bool own_pool = pool == nullptr;
  if (own_pool) pool = CMEM_private_create_pool(kPoolName, 1024);
  UI_PATH_SEL_s* sel = nullptr;
  try {
    if (!pool) ERROR_internal("ui_path_sel", __LINE__, "no pool for the path selection");
    sel = HOST_POOL_NEW(UI_PATH_SEL_s, pool);
    if (!sel) ERROR_internal("ui_path_sel", __LINE__, "no memory for the path selection");
    sel->pool = pool;
    sel->own_pool = own_pool;
    // A copy, so the caller's record may go once this returns; what its pointers lead to must stay
    // valid while the object uses it.
    sel->parms = HOST_POOL_NEW(UI_PATH_SEL_parms_s, pool, *parms);
    sel->ranges = HOST_POOL_NEW(UI_PATH_SEL_ranges_s, pool);
    if (!sel->parms || !sel->ranges) ERROR_internal("ui_path_sel", __LINE__, "no memory for the path selection");
    set_up_selection(sel);
    sel->debug = g_path_sel_debug;
    return sel;
  } catch (...) {
    ERROR_note_traceback("ui_path_sel", __LINE__, "UI_PATH_SEL_create");
    // The selection must not keep a half-made object as its context, so it is unhooked before the
    // memory goes. Without an object only an own pool is left to delete.
    if (sel) {
      if (sel->parms && sel->parms->selection) SEL_register_gesture_cb(sel->parms->selection, 0, nullptr, nullptr);
      free_object(sel);
    } else if (own_pool && pool) {
      CMEM_private_delete_pool(pool);
    }
    throw;
  }
}

bool UI_PATH_SEL_append_to_path(UI_PATH_SEL_s* sel, PATH_event_s* from, PATH_event_s* to) {
  if (!sel) return false;
  UI_PATH_SEL_parms_s* p = sel->parms;
  if (!sel->ranges->path) {
    ZQS::PATH_entity* path = p->path;
    if (!path) return false;
    PATH_event_s* first = PATH_ENTITY_ask_first_event(path);
    PATH_event_s* last = PATH_ENTITY_ask_last_event(path);
    if (!from) from = first;
    if (!to) to = last;
    double tolerances[2] = {kDefaultSpikeTol, kDefaultSpikeTol};
    // The given tolerances count only with mark_extendable and when at least one exceeds the
    // length tolerance; then both are taken. With a length tolerance of 0.0005, {0, 0.01} is used
    // as it stands, while {0, 0.0001} leaves both at 0.001.
    if (p->mark_extendable) {
      const double length_tol = EQ_ask_length_tolerance();
      if (std::fabs(p->spike_tol[0]) > length_tol || std::fabs(p->spike_tol[1]) > length_tol) {
        tolerances[0] = p->spike_tol[0];
        tolerances[1] = p->spike_tol[1];
      }
    }
    try {
      int flag = 0;
      // The link data cover the whole path, first to last, even when only from..to is displayed.
      PATH__init_link_td(path, first, last, p->mark_spikes, p->mark_extendable, &flag, nullptr, tolerances, nullptr);
      sel->ranges->path = PTHDSP_create_index_list(nullptr, from, to, path, p->num_segs, false, p->opr);
    } catch (...) {
      ERROR_note_traceback("ui_path_sel_internal", __LINE__, "UI_PATH_SEL_append_to_path");
      throw;
    }
    return true;
  }
  if (!from || !to) return false;
  // Neither event may be displayed already.
  if (PTHDSP_list_has_event(sel->ranges->path, from) || PTHDSP_list_has_event(sel->ranges->path, to)) return false;
  return PTHDSP_append_index_list(sel->ranges->path, from, to, p->num_segs, false);
}

bool UI_PATH_SEL_display_path(UI_PATH_SEL_s* sel) {
  if (!sel) return false;
  PTHDSP_display_perm_list(sel->ranges->path);
  return true;
}

void UI_PATH_SEL_delete_path(UI_PATH_SEL_s* sel) {
  if (!sel) return;
  UI_PATH_SEL__empty(sel);
  PTHDSP* path = sel->ranges->path;
  if (!path) return;
  PTHDSP_delete_index_list(path, 0);
  DSS_REFRSH_refresh_display();
  sel->ranges->path = nullptr;
  ZQS::PATH_entity* entity = sel->parms->path;
  PATH__delete_link_td(entity, PATH_ENTITY_ask_first_event(entity), PATH_ENTITY_ask_last_event(entity));
}

bool UI_PATH_SEL_update_event_selection(UI_PATH_SEL_s* sel, PATH_event_s* event, bool select) {
  if (!sel || !event) return false;
  // Neither the filter nor the owner's callback is asked here; those belong to gestures.
  return select ? UI_PATH_SEL__add_event(sel, event) : UI_PATH_SEL__remove_event(sel, event);
}

CARR_ptrarray_t_tag* UI_PATH_SEL_ask_selected_events(UI_PATH_SEL_s* sel) {
  if (!sel || !sel->ranges->selected) return nullptr;
  CARR_ptrarray_t_tag* array = UI_PATH_SEL__new_array(sel);
  if (!array) return nullptr;
  ZQS::PATH_entity* path = sel->parms->path;
  for (const PTHDSP* range = sel->ranges->selected; range; range = range->next) {
    // Ranges 3..5 and 8..8 give events 3, 4, 5 and 8; the last event of a range belongs to it, so
    // the test comes after the append.
    for (PATH_event_s* e = range->first; e; e = PATH_ENTITY_ask_next_event(path, e)) {
      UI_PATH_SEL__append(array, e);
      if (e == range->last) break;
    }
  }
  return array;
}

void UI_PATH_SEL_highlight_selected_events(UI_PATH_SEL_s* sel) {
  if (!sel) return;
  for (PTHDSP* range = sel->ranges->selected; range; range = range->next) PTHDSP_display_range_perm(range, 1);
}

bool UI_PATH_SEL_save_undo_data(UI_PATH_SEL_s* sel) {
  if (!sel) return false;
  g_path_sel_slots.path = save_list(sel->ranges->path);
  g_path_sel_slots.selected = save_list(sel->ranges->selected);
  UNDO_save_bytes(&g_path_sel_slots.path, sizeof g_path_sel_slots.path);
  UNDO_save_bytes(&g_path_sel_slots.selected, sizeof g_path_sel_slots.selected);
  return true;
}

bool UI_PATH_SEL_restore_undo_data(UI_PATH_SEL_s* sel) {
  if (!sel) return false;
  auto& lists = path_sel_saved_lists();
  const auto path = lists.find(g_path_sel_slots.path);
  const auto selected = lists.find(g_path_sel_slots.selected);
  // Slots cleared since (a selection object was deleted): nothing to restore.
  if (path == lists.end() || selected == lists.end()) return false;
  sel->ranges->path = restore_list(sel, sel->ranges->path, path->second, false);
  sel->ranges->selected = restore_list(sel, sel->ranges->selected, selected->second, true);
  // Ranges were dropped or relinked without the lookup, so its entries could point at deleted
  // ranges until it is rebuilt.
  UI_PATH_SEL__rebuild_lookup(sel);
  return true;
}

void UI_PATH_SEL_delete(UI_PATH_SEL_s* sel) {
  if (!sel) return;
  try {
    // The parts that still need the object come first: the selected and displayed ranges, then its
    // hooks in the selection, then the memory.
    UI_PATH_SEL_delete_path(sel);
    clear_undo_slots();
    ZQUI_selection_s* selection = sel->parms->selection;
    // Another object may have registered itself on the selection since; its gesture callback is
    // left alone.
    if (selection && selection->gestures.context == sel) SEL_register_gesture_cb(selection, 0, nullptr, nullptr);
    if (selection && selection->filter_cb == UI_PATH_SEL__filter_proc) selection->filter_cb = nullptr;
    free_object(sel);
  } catch (...) {
    ERROR_note_traceback("ui_path_sel", __LINE__, "UI_PATH_SEL_delete");
    if (sel->own_pool) CMEM_private_delete_pool(sel->pool);
    throw;
  }
}

int UI_PATH_SEL_debug_dialog(UI_PATH_SEL_s* sel) {
  if (!g_path_sel_debug) {
    static UI_PATH_SEL_debug_s record;
    record.hook = UI_PATH_SEL__debug_dump;
    g_path_sel_debug = &record;
  }
  if (sel) sel->debug = g_path_sel_debug;
  UI_PATH_SEL_debug_s* debug = g_path_sel_debug;
  static const char* const kToggles[UI_PATH_SEL_DEBUG_POINTS] = {
      "Before Gesture", "After Gesture", "Before Add", "After Add",
      "Before Remove", "After Remove", "Before Empty", "After Empty",
  };
  // One label, eight toggles at 1 to 8, a separator, a label and two toggles make 13. The places 9
  // to 12 are fixed, so another dump point needs them and the count moved.
  MT_item_s items[13];
  MT_initialize_item(&items[0], MT_KIND_LABEL, "Dump At");
  for (int k = 0; k < UI_PATH_SEL_DEBUG_POINTS; ++k) {
    MT_initialize_item(&items[1 + k], MT_KIND_TOGGLE, kToggles[k]);
    items[1 + k].int_value = &debug->flags[k];
  }
  MT_initialize_item(&items[9], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[10], MT_KIND_LABEL, "Dump Options");
  MT_initialize_item(&items[11], MT_KIND_TOGGLE, "Path Selection");
  items[11].int_value = &debug->dump_selection;
  MT_initialize_item(&items[12], MT_KIND_TOGGLE, "Path Display");
  items[12].int_value = &debug->dump_display;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  int answer = 0;
  do {
    answer = mtDialogExtended("Select Debugging Options", "UI_PATH_SEL Debugging", 13, items, &attrs);
  } while (answer != MT_ANSWER_OK && answer != MT_ANSWER_BACK && answer != MT_ANSWER_CANCEL);
  return UI_CAM_answer_of_toolkit(answer);
}
