/*
 * Keeps the views and layouts of the display, together with the layer settings, in one state
 * record per host context. Objects live in a map by tag and are also indexed by name, and the
 * helpers at the top change both together. Saving, opening and deleting go through helpers that
 * log an undo action holding the old value, while the host::geom functions that add objects log
 * none. What is on the screen is kept apart from each layout's saved arrangement: opening a layout
 * copies the arrangement to the screen, and saving copies it back.
 */
#include "host/geom/layouts.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <utility>

#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/geom/update.hpp"

namespace {

struct DisplayObject {
  int type = 0;
  std::string name;
  bool canned = false;
  std::vector<tag_t> views;  // layouts: the views in their places
};

using Mask = std::array<int, LAYER_MASK_WORDS>;

struct LayoutState {
  std::map<tag_t, DisplayObject> objects;  // by tag: the order made
  // Views and layouts have separate name spaces, so a view and a layout may share a name.
  std::unordered_map<std::string, tag_t> names[2];  // views, layouts
  std::map<tag_t, bool> deleted_marks;
  tag_t current = NULL_TAG;
  std::vector<tag_t> shown;  // the views on the screen, in their places
  // A negative value means no failure is due. With 2, two view saves succeed while the count falls
  // to 0, the third fails, and the value returns to -1.
  int fail_view_save_after = -1;
  bool fail_layout_save = false;
  int work_layer = 1;
  Mask selectable{};
  Mask visible{};
  host::geom::LayerCalls calls;
  LayoutState();
};

LayoutState& layouts_state() { return host::context().slot<LayoutState>(); }

// Any type other than the layout type gets the view index, so callers check the type first.
std::unordered_map<std::string, tag_t>& names_of(LayoutState& s, int type) {
  return s.names[type == LAYOUT_OBJECT_TYPE ? 1 : 0];
}

// A tag of the other type counts as not found. The pointer stays good while other objects come and
// go, since map nodes don't move, but not past the erasing of this object.
DisplayObject* find_object(tag_t tag, int type) {
  auto& objects = layouts_state().objects;
  auto it = objects.find(tag);
  return it == objects.end() || it->second.type != type ? nullptr : &it->second;
}

// Puts an object in (again): under its tag and in the name index.
void insert(tag_t tag, DisplayObject object) {
  LayoutState& s = layouts_state();
  // The name is read here, before the next line moves the object away.
  names_of(s, object.type)[object.name] = tag;
  s.objects[tag] = std::move(object);
}

void erase(tag_t tag) {
  LayoutState& s = layouts_state();
  auto it = s.objects.find(tag);
  if (it == s.objects.end()) return;
  // The name index must be cleared while the object still holds its name. The deletion mark goes
  // too, so an undone deletion brings the object back unmarked.
  names_of(s, it->second.type).erase(it->second.name);
  s.deleted_marks.erase(tag);
  s.objects.erase(it);
}

// The name must be free within its type, because insert would point an existing name at the new
// tag. The callers check this beforehand.
tag_t create(int type, const std::string& name, std::vector<tag_t> views, bool canned, bool recorded) {
  const tag_t tag = host::new_tag();
  insert(tag, DisplayObject{type, name, canned, std::move(views)});
  if (recorded) UNDO_log_action(&layouts_state(), [tag] { erase(tag); });
  return tag;
}

// Deletes an object, recorded so that an undo brings it back under its tag.
void remove(tag_t tag) {
  LayoutState& s = layouts_state();
  auto it = s.objects.find(tag);
  if (it == s.objects.end()) return;
  // The action holds a full copy, taken before the erase. Coming back under the same tag keeps the
  // layouts that list this view correct.
  UNDO_log_action(&s, [tag, object = it->second] { insert(tag, object); });
  erase(tag);
}

// The current layout shows its saved arrangement.
void set_current(tag_t layout) {
  LayoutState& s = layouts_state();
  // Opening replaces both the current layout and the views on the screen, so one action restores
  // both.
  UNDO_log_action(&s, [old = s.current, shown = s.shown] {
    layouts_state().current = old;
    layouts_state().shown = shown;
  });
  s.current = layout;
  // This is a copy: later changes on the screen leave the layout's saved arrangement alone until
  // it is saved.
  s.shown = host::geom::layout_views(layout);
}

void set_shown(std::vector<tag_t> views) {
  LayoutState& s = layouts_state();
  UNDO_log_action(&s, [old = s.shown] { layouts_state().shown = old; });
  s.shown = std::move(views);
}

void set_layout_views(tag_t layout, std::vector<tag_t> views) {
  DisplayObject* object = find_object(layout, LAYOUT_OBJECT_TYPE);
  if (!object) return;
  // The undo looks the layout up again by tag instead of keeping the pointer, which would dangle
  // if the layout had been deleted meanwhile.
  UNDO_log_action(&layouts_state(), [layout, old = object->views] {
    if (DisplayObject* o = find_object(layout, LAYOUT_OBJECT_TYPE)) o->views = old;
  });
  object->views = std::move(views);
}

// An update deletes the views and layouts logged for deletion.
void delete_logged(tag_t tag) { remove(tag); }

// Fills the members directly, because create and insert reach the state through layouts_state(),
// which is the object still being built here.
LayoutState::LayoutState() {
  host::geom::add_delete_handler(delete_logged);
  std::vector<tag_t> views;
  for (const char* name : {"TOP", "FRONT", "RIGHT", "TFR-ISO"}) {
    const tag_t tag = host::new_tag();
    names[0][name] = tag;
    objects[tag] = DisplayObject{VIEW_OBJECT_TYPE, name, true, {}};
    views.push_back(tag);
  }
  const tag_t layout = host::new_tag();
  names[1]["L1"] = layout;
  // The screen list must be copied before the next line moves the views into the layout.
  shown = views;
  objects[layout] = DisplayObject{LAYOUT_OBJECT_TYPE, "L1", true, std::move(views)};
  current = layout;
  // -1 sets every bit of each word, so all layers start selectable and visible.
  selectable.fill(-1);
  visible.fill(-1);
}

}  // namespace

tag_t DISPLAY_ask_current_layout() { return layouts_state().current; }

// Counts the saved arrangement, not what is on the screen. An unknown tag gives 0.
int LAYOUT_ask_num_views_in_layout(tag_t layout) {
  const DisplayObject* object = find_object(layout, LAYOUT_OBJECT_TYPE);
  return object ? static_cast<int>(object->views.size()) : 0;
}

// The current layout's list is in screen order; the part's list is in tag order and includes views
// that no layout shows. Any other kind gives an empty list.
std::vector<tag_t> base_View_GetObjects(int kind) {
  LayoutState& s = layouts_state();
  if (kind == VIEW_LIST_CURRENT_LAYOUT) return s.shown;
  std::vector<tag_t> views;
  if (kind != VIEW_LIST_PART) return views;
  for (const auto& [tag, object] : s.objects)
    if (object.type == VIEW_OBJECT_TYPE) views.push_back(tag);
  return views;
}

int DSS_VIEW_save_as(tag_t view, const char* name, int, int, int) {
  LayoutState& s = layouts_state();
  if (!find_object(view, VIEW_OBJECT_TYPE) || !name || !*name) return 1;
  if (names_of(s, VIEW_OBJECT_TYPE).count(name) != 0) return 1;
  // The planned failure is silent: the result is still 0 but no view is made, so a caller finds
  // out only by looking the name up.
  if (s.fail_view_save_after == 0) {
    s.fail_view_save_after = -1;
    return 0;
  }
  if (s.fail_view_save_after > 0) --s.fail_view_save_after;
  const tag_t saved = create(VIEW_OBJECT_TYPE, name, {}, false, true);
  std::vector<tag_t> views = s.shown;
  // The new view takes the old one's place on the screen: saving 11 as 20 turns {10, 11, 12} into
  // {10, 20, 12}. The layout's saved arrangement keeps 11 until the layout is saved.
  std::replace(views.begin(), views.end(), view, saved);
  set_shown(std::move(views));
  return 0;
}

// Reports only the mark set by mark_view_deleted. A view that has really been removed has lost its
// mark and gives false.
void DSS_VIEW_ask_delete_status(tag_t view, bool* deleted) {
  if (!deleted) return;
  const auto& marks = layouts_state().deleted_marks;
  *deleted = marks.count(view) != 0;
}

int DSS_VIEW_delete(tag_t view) {
  if (!find_object(view, VIEW_OBJECT_TYPE)) return 1;
  const std::vector<tag_t>& shown = layouts_state().shown;
  // A view on the screen can't be deleted, so the list of shown views keeps no tag of a view
  // deleted here.
  if (std::find(shown.begin(), shown.end(), view) != shown.end()) return 1;
  remove(view);
  return 0;
}

int ES_find_layout_from_name(const char* name, tag_t* layout) {
  const tag_t found = name ? host::geom::find_display_object(LAYOUT_OBJECT_TYPE, name) : NULL_TAG;
  if (layout) *layout = found;
  return found == NULL_TAG ? 1 : 0;
}

// With NULL_TAG this makes a new layout from the screen and opens it; with a layout it overwrites
// that layout's arrangement. It returns 1 without changing anything when the save is refused.
int LAYOUT_save_layout(tag_t layout, const char* name) {
  LayoutState& s = layouts_state();
  if (s.fail_layout_save || !name || !*name) return 1;
  const std::vector<tag_t> views = s.shown;
  const tag_t holder = host::geom::find_display_object(LAYOUT_OBJECT_TYPE, name);
  if (layout != NULL_TAG) {
    const DisplayObject* object = find_object(layout, LAYOUT_OBJECT_TYPE);
    // An existing layout is saved only under its own name, and a canned one is never overwritten.
    if (!object || object->canned || holder != layout) return 1;
    set_layout_views(layout, views);
    return 0;
  }
  if (holder != NULL_TAG) return 1;
  set_current(create(LAYOUT_OBJECT_TYPE, name, views, false, true));
  return 0;
}

bool LAYOUT_is_canned(tag_t layout) {
  const DisplayObject* object = find_object(layout, LAYOUT_OBJECT_TYPE);
  return object && object->canned;
}

int DSS_LYT_open_layout(tag_t layout, int, double, int) {
  if (!find_object(layout, LAYOUT_OBJECT_TYPE)) return 1;
  set_current(layout);
  return 0;
}

int DISP_ask_work_layer() { return layouts_state().work_layer; }
void host::geom::set_work_layer(int layer) { layouts_state().work_layer = layer; }

void LAYER_ask_global_work(int* layer) {
  if (layer) *layer = DISP_ask_work_layer();
}
void LAYER_ask_global_selectable_mask(int mask[LAYER_MASK_WORDS]) {
  if (mask) std::copy(layouts_state().selectable.begin(), layouts_state().selectable.end(), mask);
}
void LAYER_ask_global_visible_mask(int mask[LAYER_MASK_WORDS]) {
  if (mask) std::copy(layouts_state().visible.begin(), layouts_state().visible.end(), mask);
}
void DSS_LAYER_update_global_mask() { ++layouts_state().calls.mask_updates; }
void DSS_update_ws_immediate() { ++layouts_state().calls.work_space_updates; }
// Records the new mask for layer_calls() and ignores the old one; the visible mask kept here
// doesn't change.
void OCC_ChangeGlobalLayerVisMask(const int[LAYER_MASK_WORDS], const int new_mask[LAYER_MASK_WORDS]) {
  if (new_mask) layouts_state().calls.occurrence_changes.emplace_back(new_mask, new_mask + LAYER_MASK_WORDS);
}

namespace host::geom {

tag_t add_view(const std::string& name) {
  if (name.empty() || find_display_object(VIEW_OBJECT_TYPE, name) != NULL_TAG) return NULL_TAG;
  return create(VIEW_OBJECT_TYPE, name, {}, false, false);
}

tag_t add_layout(const std::string& name, const std::vector<tag_t>& views, bool canned) {
  if (name.empty() || find_display_object(LAYOUT_OBJECT_TYPE, name) != NULL_TAG) return NULL_TAG;
  return create(LAYOUT_OBJECT_TYPE, name, views, canned, false);
}

tag_t find_display_object(int type, const std::string& name) {
  // Without this check names_of would search the views for any unknown type.
  if (type != VIEW_OBJECT_TYPE && type != LAYOUT_OBJECT_TYPE) return NULL_TAG;
  auto& names = names_of(layouts_state(), type);
  auto it = names.find(name);
  return it == names.end() ? NULL_TAG : it->second;
}

std::string display_object_name(tag_t object) {
  const auto& objects = layouts_state().objects;
  auto it = objects.find(object);
  return it == objects.end() ? std::string() : it->second.name;
}

bool display_object_exists(tag_t object) { return layouts_state().objects.count(object) != 0; }

std::vector<tag_t> layout_views(tag_t layout) {
  const DisplayObject* object = find_object(layout, LAYOUT_OBJECT_TYPE);
  return object ? object->views : std::vector<tag_t>{};
}

// Only sets the mark; the view stays in both maps and can still be found by name.
void mark_view_deleted(tag_t view) {
  if (find_object(view, VIEW_OBJECT_TYPE)) layouts_state().deleted_marks[view] = true;
}

int display_object_count(int type) {
  if (type != VIEW_OBJECT_TYPE && type != LAYOUT_OBJECT_TYPE) return 0;
  // Counting names equals counting objects, since a name is used once within its type.
  return static_cast<int>(names_of(layouts_state(), type).size());
}

void fail_view_save(int after) { layouts_state().fail_view_save_after = after; }
void fail_layout_save(bool fail) { layouts_state().fail_layout_save = fail; }

void set_selectable_mask(const int mask[LAYER_MASK_WORDS]) {
  if (mask) std::copy(mask, mask + LAYER_MASK_WORDS, layouts_state().selectable.begin());
}
void set_visible_mask(const int mask[LAYER_MASK_WORDS]) {
  if (mask) std::copy(mask, mask + LAYER_MASK_WORDS, layouts_state().visible.begin());
}
// Either mask may be null, which leaves that one as it was.
void set_layer_masks(const int selectable[LAYER_MASK_WORDS], const int visible[LAYER_MASK_WORDS]) {
  set_selectable_mask(selectable);
  set_visible_mask(visible);
}
const LayerCalls& layer_calls() { return layouts_state().calls; }

}  // namespace host::geom
