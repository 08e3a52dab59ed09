/*
 * Saves a display layout into attributes of an object and brings it back from them. Saving reads
 * the layer state, then under one undo mark copies the views, saves the layout, writes the
 * attributes, deletes the views of the previous save and records the new ones. Restoring finds the
 * layout by name and opens it, then applies the work layer and the masks where they differ from
 * the current ones. The masks travel as arrays of LAYER_MASK_WORDS words between the layer calls
 * and the attributes.
 */
#include "operation/param_view_state.hpp"

#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "host/cam/name_iterator.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/layouts.hpp"
#include "host/geom/update.hpp"
#include "host/legacy/layers.hpp"
#include "platform/error.hpp"

namespace {

using ZQS::PARAM;
using Mask = std::vector<int>;

constexpr const char* kErrorSavingLayout = "Error Saving Layout";

tag_t find_named(int type, const std::string& name) {
  ZQS::Part::UserNameIterator it(type, name);
  return it.Next();
}

// "<object>_VIEW<n>" for the first n from `next` that no view of the part
// carries; `next` moves past it, since names are only added while saving.
std::string next_view_name(const std::string& object_name, int& next) {
  // With A_VIEW1 and A_VIEW3 taken and next at 1, the first call gives A_VIEW2 and leaves next at
  // 3; the second skips 3 and gives A_VIEW4.
  for (;; ++next) {
    std::string candidate = object_name + "_VIEW" + std::to_string(next);
    if (find_named(VIEW_OBJECT_TYPE, candidate) == NULL_TAG) {
      ++next;
      return candidate;
    }
  }
}

// A stored mask counts only when it has all its words.
bool stored_mask(const PARAM& object, int index, Mask* mask) {
  if (!object.has_attribute(index)) return false;
  *mask = object.ask_int_list(index);
  return mask->size() == LAYER_MASK_WORDS;
}

Mask current_mask(void (*ask)(int*)) {
  Mask mask(LAYER_MASK_WORDS);
  ask(mask.data());
  return mask;
}

void save_views(PARAM& object, std::vector<ZQS::Tag>& saved) {
  int next = 1;
  for (tag_t view : base_View_GetObjects(VIEW_LIST_CURRENT_LAYOUT)) {
    const std::string name = next_view_name(object.name(), next);
    DSS_VIEW_save_as(view, name.c_str(), 0, 0, 1);
    // Success is judged by looking the new name up, which also yields the tag to remember.
    const tag_t found = find_named(VIEW_OBJECT_TYPE, name);
    if (found == NULL_TAG) ERROR_raise(PARAM_kErrorSavingLayout, __FILE__, __LINE__, kErrorSavingLayout);
    saved.push_back(found);
  }
}

void save_layout(const char* name) {
  const tag_t current = DISPLAY_ask_current_layout();
  tag_t existing = NULL_TAG;
  ES_find_layout_from_name(name, &existing);
  tag_t target = NULL_TAG;
  // A name that belongs to the current layout makes it the target, so it is saved in place. A name
  // held by another layout is freed first by deleting that layout. A name nobody holds leaves the
  // target at NULL_TAG.
  if (existing == current) {
    target = current;
  } else if (existing != NULL_TAG) {
    // A predefined layout is never deleted to make room for the name.
    if (LAYOUT_is_canned(existing)) ERROR_raise(PARAM_kErrorSavingLayout, __FILE__, __LINE__, kErrorSavingLayout);
    UPDATE_log_entity_to_delete(existing);
    // The deletion is only logged above; the update has to run before the save so that the name is
    // free.
    UPDATE_do_update();
  }
  if (LAYOUT_save_layout(target, name) != 0)
    ERROR_raise(PARAM_kErrorSavingLayout, __FILE__, __LINE__, kErrorSavingLayout);
}

// The views saved for the object before that the part still holds and has
// not marked deleted go.
void delete_earlier_views(const PARAM& object) {
  const std::vector<tag_t> all = base_View_GetObjects(VIEW_LIST_PART);
  const std::set<tag_t> existing(all.begin(), all.end());
  for (ZQS::Tag view : object.ask_tag_list(PARAM_kViewSavedViews)) {
    // The remembered tags may name views that are gone by now, so a tag missing from the part's
    // present list is skipped before its delete status is asked.
    if (existing.count(view) == 0) continue;
    bool deleted = false;
    DSS_VIEW_ask_delete_status(view, &deleted);
    if (!deleted) DSS_VIEW_delete(view);
  }
}

}  // namespace

int PARAM_save_view_state(PARAM* object, char* name, int save_layers) {
  if (!object || !name || !*name) return 0;
  int work_layer = 0;
  Mask visible(LAYER_MASK_WORDS);
  Mask selectable(LAYER_MASK_WORDS);
  // The layer state is read before anything is saved, so the attributes hold the layers as they
  // were when the call began.
  dsp451(&work_layer);
  dsp454(visible.data());
  dsp456(selectable.data());
  std::vector<ZQS::Tag> saved;
  saved.reserve(static_cast<std::size_t>(LAYOUT_ask_num_views_in_layout(DISPLAY_ask_current_layout())));
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "Save View");
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    save_views(*object, saved);
    save_layout(name);
    object->set_string(PARAM_kViewLayoutName, name);
    if (save_layers) {
      object->set_int(PARAM_kViewWorkLayer, work_layer);
      object->set_int_list(PARAM_kViewVisibleMask, visible);
      object->set_int_list(PARAM_kViewSelectableMask, selectable);
    }
    // This reads the list of the previous save from the object, so it must run before the new list
    // is stored; the other way round it would delete the views just saved. As the old views still
    // exist during naming, an object holding A_VIEW1 gets A_VIEW2 on its next save.
    delete_earlier_views(*object);
    object->set_tag_list(PARAM_kViewSavedViews, saved);
  }, [&](const host::Error& error) {
    // Whatever went wrong, the views saved so far, a replaced layout and the
    // object's attributes go back, and no mark of this save stays behind.
    UNDO_ZQ_undo_to_mark(mark, nullptr);
    UNDO_ZQ_delete_mark(mark, nullptr);
    throw error;
  });
  UNDO_ZQ_delete_to_mark(mark, nullptr);
  return 1;
}

void PARAM_restore_view_state(PARAM* object) {
  if (!object) return;
  if (object->has_attribute(PARAM_kViewLayoutName)) {
    const tag_t layout = find_named(LAYOUT_OBJECT_TYPE, object->ask_string(PARAM_kViewLayoutName));
    if (layout != NULL_TAG) DSS_LYT_open_layout(layout, 1, 1.0, 1);
  }
  // Both masks are read after the layout is opened and before the work layer or a mask is set
  // below. The visible one is needed again at the end as the state to compare with.
  const Mask selectable = current_mask(LAYER_ask_global_selectable_mask);
  const Mask visible = current_mask(LAYER_ask_global_visible_mask);
  if (object->has_attribute(PARAM_kViewWorkLayer)) {
    int work = 0;
    LAYER_ask_global_work(&work);
    const int stored = object->ask_int(PARAM_kViewWorkLayer);
    // The work layer is set before the mask checks, so it is restored even when the function
    // returns early at the next test.
    if (stored != work) dsp461(&stored);
  }
  Mask stored_selectable;
  // A missing mask, one of the wrong length or one equal to the current mask ends the restore
  // here, without the display update below.
  if (!stored_mask(*object, PARAM_kViewSelectableMask, &stored_selectable) || stored_selectable == selectable) return;
  dsp466(stored_selectable.data());
  Mask stored_visible;
  if (stored_mask(*object, PARAM_kViewVisibleMask, &stored_visible) && stored_visible != visible) {
    dsp464(stored_visible.data());
    DSS_LAYER_update_global_mask();
  }
  DSS_update_ws_immediate();
  // The mask is asked for again because a stored visible mask may have been absent, incomplete or
  // equal, in which case none was applied; the call below gets the mask before and the one now in
  // force.
  const Mask now = current_mask(LAYER_ask_global_visible_mask);
  OCC_ChangeGlobalLayerVisMask(visible.data(), now.data());
}
