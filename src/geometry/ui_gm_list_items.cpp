// The list-level items of the boundary-list dialog: axis type, boundary
// type, material side, plane (with the plane dialog), the ignore toggles of
// face boundaries and the buttons Create Next Boundary, Custom Boundary
// Data, Remove Last, Reselect All and Information; the list-level settings
// of a list item loaded into the context and shown; the geometry index.
#include "geometry/ui_gm_list_items.hpp"

#include <algorithm>
#include <initializer_list>

#include "framework/ui_cam_bnd.hpp"
#include "framework/ui_cam_util.hpp"
#include "geometry/ui_gm_4axis.hpp"
#include "geometry/ui_gm_class.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/plane.hpp"
#include "host/geom/update.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "platform/translate.hpp"

namespace {

constexpr int kRadioAttribute = 15;  // carried by the radio boxes with the value 1

// The record is the one UI_GM__cre_list_item returns, which is null when the pool gives no memory,
// so callers test the result before using it.
UI_GM_list_item_data_s* data_of(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_GM_list_item_data_s*>(item->data) : nullptr;
}
int kind_of(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : -1; }

// Finds the dialog's item of one kind through entry 49 of the dialog's function table. Callers
// also use it as a test: a null result means that the dialog has no such item, or that there is no
// context.
UI_CSTD_custom_item_s* held(UI_GM_s* gm, int kind) {
  return gm ? UI_CSTD_entry<49>(&gm->base)(&gm->base, kind) : nullptr;
}
// An item can belong to the dialog without having dialog entries yet. Its index is then the
// no-index value, which must not reach the toolkit calls that address entries by number.
bool built(const UI_CSTD_custom_item_s* item) { return item && item->first_index != UI_CSTD_kNoIndex; }

// The owner is asked for its cut type only after the wire-EDM test has passed, so the order of the
// two conditions matters. Cut type 3 is the one that turns the side labels into Left and Right.
bool wire_edm_open_cut(const UI_GM_s* gm) { return UI_GM_is_wire_edm(gm) && WEOP__ask_cut_type(gm->owner) == 3; }

// The context's value of a list-level kind (what its item starts from).
int context_value(const UI_GM_s* gm, int kind) {
  switch (kind) {
    case UI_GM_AXIS_TYPE: return gm->four_axis;
    case UI_GM_BOUNDARY_TYPE: return gm->boundary_type;
    case UI_GM_MATERIAL_SIDE: return gm->material_side;
    case UI_GM_PLANE: return gm->plane_automatic;
    case UI_GM_IGNORE_HOLES: return gm->ignore_holes;
    case UI_GM_IGNORE_ISLANDS: return gm->ignore_islands;
    case UI_GM_IGNORE_CHAMFERS: return gm->ignore_chamfers;
    // The button kinds have no setting in the context, so their records start with 0.
    default: return 0;
  }
}

// One item may cover several dialog entries, so the whole range is switched, both ends included.
// With entries 4 to 6, three entries change. Kinds that are absent or not built are skipped
// silently.
void set_kind_visible(MT_dialog_s* dialog, UI_GM_s* gm, int kind, bool visible) {
  const UI_CSTD_custom_item_s* item = held(gm, kind);
  if (!built(item)) return;
  for (int k = item->first_index; k <= item->last_index; ++k) mtChangeItemVisibility(dialog, k, visible);
}

// ---- value-changed and button callbacks ---------------------------------------------------------

int axis_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  UI_GM_s* gm = d->gm;
  // The value comes from the call data when there is some, otherwise from the dialog entry itself.
  // The other value callbacks here read it in the same way.
  d->value = call ? call->int_value : mtAskItemInt(cb->dialog, d->first_index);
  const bool four_axis = d->value == 1;
  // The two filter items exclude each other: value 1 shows the four-axis filter and hides the
  // normal one, any other value does the reverse.
  set_kind_visible(cb->dialog, gm, UI_GM_FILTER, !four_axis);
  set_kind_visible(cb->dialog, gm, UI_GM_FOUR_AXIS_FILTER, four_axis);
  gm->four_axis = four_axis ? 1 : 0;
  // Just the filter that becomes visible has its selection reset, and each filter kind has its own
  // reset function. The new axis type is already in the context at this point.
  if (!four_axis) {
    if (UI_CSTD_custom_item_s* filter = held(gm, UI_GM_FILTER)) UI_GM_reset_selection(cb->dialog, filter);
  } else if (UI_CSTD_custom_item_s* filter = held(gm, UI_GM_FOUR_AXIS_FILTER)) {
    UI_GM_4axis_reset_selection(cb->dialog, filter);
  }
  UI_GM_update_all_sensitivities(cb->dialog, gm);
  return 1;
}

int boundary_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  d->value = call ? call->int_value : mtAskItemInt(cb->dialog, d->first_index);
  // The context must hold the new type before the labels are updated, because
  // UI_GM_update_material_side_labels reads it from there to choose between Left/Right and
  // Inside/Outside.
  d->gm->boundary_type = d->value;
  UI_GM_update_material_side_labels(cb->dialog, d->gm);
  return 1;
}

int material_side_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  d->value = call ? call->int_value : mtAskItemInt(cb->dialog, d->first_index);
  d->gm->material_side = d->value;
  return 1;
}

// "Automatic" takes effect at once; "Manual" ends the loop so that the run
// stores the items and opens the plane dialog.
int plane_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  const int value = call ? call->int_value : mtAskItemInt(cb->dialog, d->first_index);
  if (value == 1) {
    d->value = 1;
    d->gm->plane_automatic = 1;
  } else {
    // This branch writes neither the record nor the context itself. UI_GM__mfr_list_item stores
    // the mode later and keeps the old one, which UI_GM__act_plane needs when the plane dialog is
    // not confirmed.
    mtEndEventLoop(cb->dialog, d->first_index);
  }
  return 1;
}

int list_toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  // Unlike the type and side callbacks, this one leaves the context alone. The toggle reaches it
  // when UI_GM__mfr_list_item runs.
  d->value = call ? call->int_value : mtAskItemInt(cb->dialog, d->first_index);
  return 1;
}

int create_next_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  // The box is built with a single button, so value 0 means that button. A call without data
  // counts as a press too.
  if (!call || call->int_value == 0) UI_GM_finish_boundary(cb->dialog, d->gm);
  return 1;
}

int custom_boundary_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  // Both requests are recorded before the loop ends, so the code that regains control finds them
  // set.
  d->gm->base.rebuild_dialog = 1;
  d->gm->custom_boundary_requested = 1;
  mtEndEventLoop(cb->dialog, d->first_index);
  return 1;
}

int information_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  if (d->gm->current) UI_GM_list_info(d->gm->list, d->gm->current, true);
  return 1;
}

// The current item goes; the previous one becomes current (none when it was the only one).
void delete_current(UI_GM_s* gm) {
  RING_node_s* item = gm->current;
  // The link has to be read before the node is deleted. The caller must make sure that there is a
  // current item, since it is dereferenced without a test.
  gm->current = item->previous;
  GM_delete_item(gm->list, item);
}

void unselect(UI_GM_s* gm, tag_t entity) {
  // Items without an entity have nothing to deselect or unhighlight.
  if (entity == NULL_TAG) return;
  SEL_remove_from_list(gm->selection, entity);
  DISP_unhighlight(entity);
}

void remove_last_of_construction(UI_GM_s* gm) {
  BND_boundary_s* b = gm->construction;
  // The four-axis modes' members are deselected by the four-axis kinds.
  if (gm->filter_mode == UI_GM_MODE_4AXIS_TOP || gm->filter_mode == UI_GM_MODE_4AXIS_SIDES) return;
  // An empty construction has no first or last member, and both are dereferenced below.
  if (BND_ask_count_members(b) == 0) return;
  RING_node_s* last = b->members->last;
  // The first member decides for the whole boundary whether it was made from points or from
  // selected geometry. Points have no entity to take off the selection list, so they are handled
  // by display and node alone.
  if (BND_is_member_from_point(b->members->first)) {
    // The display call comes before the node is recycled, because it needs the link to the
    // previous member. When the last member is the only one, it is passed itself.
    BND_display_polygon_member(b, last->previous ? last->previous : last, -1);
    RING_recycle_node(b->members, last);
  } else {
    // The entity is read from the last node first, because the next call takes that member off the
    // boundary.
    SEL_remove_from_list(gm->selection, BND_ITEM_ask_entity(last));
    BND_deselect_last_item(b);
  }
}

void remove_last_item(UI_GM_s* gm) {
  const GM_item_s* item = GM_ask_item(gm->current);
  if (!item) return;
  if (item->type == GM_ITEM_BODY || item->type == GM_ITEM_NOTE) {
    unselect(gm, item->entity);
    // The entity's own colour is put back while gm->current still refers to this item;
    // delete_current moves it on.
    GM_display_item(gm->current, ES_ask_entity_color(item->entity), 2);
    delete_current(gm);
  } else if (item->type == GM_ITEM_BOUNDARY && BND_is_from_face(item->sub_ring)) {
    // Every boundary of the face picked last: they follow each other in the list.
    const tag_t face = item->entity;
    unselect(gm, face);
    // The face tag was copied beforehand because the item it came from is deleted in the first
    // pass. With a list A, F1, F2 where F1 and F2 come from face F, pressing on F2 deletes F2 and
    // then F1, and stops at A. The loop also stops at gm->first_new, and it tests gm->current
    // before asking for its item, as the list may run out.
    do {
      BND_reset_color_bnd_from_db(GM_ask_item_boundary(gm->current));
      delete_current(gm);
    } while (gm->current && gm->current != gm->first_new && GM_ask_item(gm->current)->type == GM_ITEM_BOUNDARY &&
             BND_is_from_face(GM_ask_item(gm->current)->sub_ring) && GM_ask_item(gm->current)->entity == face);
  } else if (item->type == GM_ITEM_FOUR_AXIS_PAIR) {
    // A pair without a sub-ring has no colours or faces to restore, but its list item is still
    // deleted below.
    if (const auto* pair = item->sub_ring ? static_cast<const GM_four_axis_pair_s*>(item->sub_ring->record) : nullptr) {
      for (const BND_boundary_s* b : pair->boundaries) BND_reset_color_bnd_from_db(b);
      // Its side faces are deselected with it.
      for (tag_t face : pair->faces) unselect(gm, face);
    }
    delete_current(gm);
  } else {
    if (BND_boundary_s* b = GM_ask_item_boundary(gm->current)) {
      BND_reset_color_bnd_from_db(b);
      // The entities are looked up through the member nodes, so this loop has to run before
      // BND_deselect_all_items works on the same members.
      for (RING_node_s* m = b->members->first; m; m = m->next)
        SEL_remove_from_list(gm->selection, BND_ITEM_ask_entity(m));
      BND_deselect_all_items(b);
    }
    delete_current(gm);
  }
}

int remove_last_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  UI_GM_s* gm = d->gm;
  const bool four_axis_faces = gm->filter_mode == UI_GM_MODE_4AXIS_TOP || gm->filter_mode == UI_GM_MODE_4AXIS_SIDES;
  // Unfinished work goes first: faces picked for a four-axis construction, then members of an open
  // construction, and after that a finished item of the list. The last case leaves gm->first_new
  // in place, so the button does not go back past that node.
  if (four_axis_faces && gm->face_construction && FBND_ask_count_items(gm->face_construction) > 0 &&
      (held(gm, UI_GM_FILTER) || held(gm, UI_GM_FOUR_AXIS_FILTER))) {
    // The last face is read before FBND_deselect_last_item takes it off the construction.
    SEL_remove_from_list(gm->selection, gm->face_construction->faces.back());
    FBND_deselect_last_item(gm->face_construction);
  } else if (held(gm, UI_GM_FILTER) && gm->construction)
    remove_last_of_construction(gm);
  else if (gm->current && gm->current != gm->first_new && gm->list && RING_count(gm->list) > 0)
    remove_last_item(gm);
  UI_GM_redisplay_list(gm);
  UI_GM_update_all_sensitivities(cb->dialog, gm);
  return 1;
}

// Ends the dialog with Back when the list is empty and the creator's callback says so.
void ask_list_emptied(MT_dialog_s* dialog, UI_GM_s* gm) {
  // Nothing is asked without a callback. A missing list counts as empty here, but
  // UI_GM_geometry_index then returns -1 and the dialog stays open.
  if (!gm->list_emptied || (gm->list && RING_count(gm->list) > 0)) return;
  // The index tells the callback which geometry ran empty. It is -1 when the filter offers both
  // bodies and boundaries or neither, and the callback is then skipped.
  const int index = UI_GM_geometry_index(gm, gm->list);
  if (index >= 0 && gm->list_emptied(gm->owner, index)) mtEndEventLoop(dialog, MT_ANSWER_BACK);
}

int reselect_all_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  UI_GM_s* gm = d->gm;
  // A warning box the user confirms (OK) or declines (Cancel).
  if (MT_message_dialog(host::MessageKind::Warning, platform::translate("Reselect All"),
                        {"All selected geometry will be removed.\nDo you want to continue?"}, {"OK", "Cancel"}) !=
      MT_ANSWER_OK)
    return 1;
  while (gm->list && gm->list->first) GM_delete_item(gm->list, gm->list->first);
  // Every node of the list has just been deleted, so the pointer to the current one must be
  // cleared before the sensitivities are worked out from the context. Unlike Remove Last, this
  // does not stop at gm->first_new.
  gm->current = nullptr;
  UI_GM_update_all_sensitivities(cb->dialog, gm);
  if (UI_GM_is_wire_edm(gm)) UI_GM_delete_points_display();
  DSS_REFRSH_refresh_display();
  // This comes last because it may end the dialog loop; the list, the context and the display are
  // up to date by then.
  ask_list_emptied(cb->dialog, gm);
  return 1;
}

// ---- building -----------------------------------------------------------------------------------

int build_radio(MT_item_s& entry, const char* label, std::initializer_list<const char*> choices,
                UI_GM_list_item_data_s* d, MT_callback_fn changed) {
  MT_initialize_item(&entry, MT_KIND_RADIO, label);
  entry.options.assign(choices.begin(), choices.end());
  // The entry works directly on the value in the item's record, so the record must live as long as
  // the dialog entry. It does so by coming from the dialog's pool.
  entry.int_value = &d->value;
  mtVaAddExtendedAttributes(&entry, {{kRadioAttribute, {1}}});
  MT_add_callback(&entry, MT_REASON_VALUE_CHANGED, changed, d);
  // The result is the number of entries used, which UI_GM__bld_list_item adds to its index.
  return 1;
}

int build_button_box(MT_item_s& entry, const char* label, UI_GM_list_item_data_s* d, MT_callback_fn pressed) {
  MT_initialize_item(&entry, MT_KIND_BUTTON_BOX, "");
  // The caption belongs to the button inside the box; the box itself has an empty label.
  entry.options = {label};
  MT_add_callback(&entry, MT_REASON_ACTIVATED, pressed, d);
  return 1;
}

}  // namespace

// ---- item functions -----------------------------------------------------------------------------

void* UI_GM__cre_list_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_GM_s* gm = UI_GM_of(dialog);
  auto* d = HOST_POOL_NEW(UI_GM_list_item_data_s, dialog->pool);
  if (!d) return nullptr;
  const int kind = kind_of(item);
  // No entry exists until UI_GM__bld_list_item stores the real index here. The callbacks use it to
  // read the value and to end the loop.
  d->first_index = UI_CSTD_kNoIndex;
  d->value = context_value(gm, kind);
  d->gm = gm;
  if (kind == UI_GM_AXIS_TYPE) gm->construction = nullptr;  // a fresh start for either axis type
  return d;
}

// Copies context to item, the opposite direction of UI_GM__mfr_list_item. Changes made to the
// context elsewhere reach the record this way.
int UI_GM__mto_list_item(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  UI_GM_list_item_data_s* d = data_of(item);
  if (d) d->value = context_value(d->gm, kind_of(item));
  return 1;
}

// Copies item to context. The axis type has no case because axis_type_changed has already stored
// it, and the buttons have no value to store.
int UI_GM__mfr_list_item(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  UI_GM_list_item_data_s* d = data_of(item);
  if (!d) return 1;
  UI_GM_s* gm = d->gm;
  switch (kind_of(item)) {
    case UI_GM_BOUNDARY_TYPE: gm->boundary_type = d->value; break;
    case UI_GM_MATERIAL_SIDE:
      gm->material_side = d->value;
      // The operation counts sides from 1 and the dialog from 0, so Inside or Left (0) is stored
      // as 1 and Outside or Right (1) as 2.
      if (UI_GM_is_wire_edm(gm)) WEOP__set_material_side(gm->owner, d->value + 1);
      break;
    case UI_GM_PLANE:
      // The old mode must be saved before it is overwritten. Going from Automatic (1) to Manual
      // (0) leaves 1 here, and UI_GM__act_plane puts it back when the plane dialog is not
      // confirmed.
      gm->previous_plane_mode = gm->plane_automatic;
      gm->plane_automatic = d->value;
      break;
    case UI_GM_IGNORE_HOLES: gm->ignore_holes = d->value; break;
    case UI_GM_IGNORE_ISLANDS: gm->ignore_islands = d->value; break;
    case UI_GM_IGNORE_CHAMFERS: gm->ignore_chamfers = d->value; break;
    default: break;
  }
  return 1;
}

// Fills the entry at the given index and returns the next free one. An item without a record, or
// of a kind not listed here, uses no entry and returns the index unchanged.
int UI_GM__bld_list_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_GM_list_item_data_s* d = data_of(item);
  if (!d) return index;
  UI_GM_s* gm = UI_GM_of(dialog);
  MT_item_s& entry = entries[index];
  d->first_index = index;
  int built_items = 0;
  switch (kind_of(item)) {
    case UI_GM_AXIS_TYPE:
      // The axis type may have changed since the record was created, so it is taken from the
      // context again.
      d->value = gm->four_axis;
      UI_set_prompt("Select a curve/edge");
      MT_initialize_item(&entry, MT_KIND_ICON_RADIO, "Axis Type");
      entry.options = {"2-Axis", "4-Axis"};
      entry.option_bitmaps = {"wedm_two_axis", "wedm_four_axis"};
      entry.int_value = &d->value;
      MT_add_callback(&entry, MT_REASON_VALUE_CHANGED, axis_type_changed, d);
      built_items = 1;
      break;
    case UI_GM_BOUNDARY_TYPE:
      built_items = build_radio(entry, "##439Type", {"Closed", "##67Open"}, d, boundary_type_changed);
      break;
    case UI_GM_MATERIAL_SIDE: {
      const bool left_right =
          (gm->filter_mode == UI_GM_MODE_CURVE && gm->boundary_type == 1) || wire_edm_open_cut(gm);
      const char* label = gm->list && gm->list->list_type == GM_LIST_TRIM ? "Trim Side" : "Material Side";
      // Both pairs use the same positions, 0 for Inside or Left and 1 for Outside or Right, so the
      // stored side keeps its value when just the wording differs.
      built_items = left_right ? build_radio(entry, label, {"##49Left", "##47Right"}, d, material_side_changed)
                               : build_radio(entry, label, {"Inside", "Outside"}, d, material_side_changed);
      break;
    }
    // The order of the choices fixes the values: Manual is 0 and Automatic is 1, as plane_changed
    // and UI_GM_load_plane_of_boundary expect.
    case UI_GM_PLANE: built_items = build_radio(entry, "Plane", {"Manual", "Automatic"}, d, plane_changed); break;
    case UI_GM_IGNORE_HOLES:
    case UI_GM_IGNORE_ISLANDS:
    case UI_GM_IGNORE_CHAMFERS: {
      static const char* const kLabels[] = {"Ignore Holes", "Ignore Islands", "Ignore Chamfers"};
      // The label is found by the distance from UI_GM_IGNORE_HOLES, so the three kinds must stay
      // consecutive and in the order of the labels. Ignore Chamfers has distance 2 and gets the
      // third label.
      MT_initialize_item(&entry, MT_KIND_TOGGLE, kLabels[kind_of(item) - UI_GM_IGNORE_HOLES]);
      entry.int_value = &d->value;
      MT_add_callback(&entry, MT_REASON_VALUE_CHANGED, list_toggle_changed, d);
      built_items = 1;
      break;
    }
    case UI_GM_CREATE_NEXT:
      built_items = build_button_box(entry, "Create Next Boundary", d, create_next_pressed);
      break;
    case UI_GM_CUSTOM_BOUNDARY:
      built_items = build_button_box(entry, "Custom Boundary Data", d, custom_boundary_pressed);
      break;
    case UI_GM_REMOVE_LAST: built_items = build_button_box(entry, "Remove Last", d, remove_last_pressed); break;
    case UI_GM_INFORMATION: built_items = build_button_box(entry, "Information", d, information_pressed); break;
    case UI_GM_RESELECT_ALL:
      MT_initialize_item(&entry, MT_KIND_BUTTON, "Reselect All");
      MT_add_callback(&entry, MT_REASON_ACTIVATED, reselect_all_pressed, d);
      built_items = 1;
      break;
    default: break;
  }
  return index + built_items;
}

// Runs the plane dialog on copies of the context's plane. With OK the copies are stored and the
// result is 3; any other answer leaves the plane as it was, restores the previous mode and gives
// 2.
int UI_GM__act_plane(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  UI_GM_s* gm = UI_GM_of(dialog);
  double origin[3], orientation[9];
  UI_GM_ask_plane(gm, origin, orientation);
  // The orientation comes before the origin here, the reverse of UI_GM_ask_plane and
  // UI_GM_set_plane. Both are double arrays, so the compiler does not notice a swap.
  if (UI_GM_plane_dialog(orientation, origin) == UI_GM_ANSWER_OK) {
    UI_GM_set_plane(gm, origin, orientation);
    return 3;
  }
  gm->plane_automatic = gm->previous_plane_mode;
  return 2;
}

// ---- plane ----------------------------------------------------------------------------------------

bool UI_GM_ask_plane(const UI_GM_s* gm, double origin[3], double orientation[9]) {
  // Without a context the caller's arrays stay untouched, so they must not be used after a false
  // result.
  if (!gm) return false;
  std::copy_n(gm->plane_origin, 3, origin);
  std::copy_n(gm->plane_orientation, 9, orientation);
  return true;
}

void UI_GM_set_plane(UI_GM_s* gm, const double origin[3], const double orientation[9]) {
  if (!gm) return;
  std::copy_n(origin, 3, gm->plane_origin);
  std::copy_n(orientation, 9, gm->plane_orientation);
}

int UI_GM_plane_dialog(double orientation[9], double origin[3]) {
  // A temporary plane serves as the dialog's subject. Elements 6 to 8 of a valid matrix give its
  // direction, (0, 0, 1) for the identity. A matrix that is not orthonormal, such as one of zeros,
  // gives no usable direction, so the plane is created without one.
  const tag_t plane = MTX3_is_ortho_normal(orientation)
                          ? CAM_GEOMETRY_TYPE_create_plane_from_point_and_direction(origin, orientation + 6)
                          : CAM_GEOMETRY_TYPE_create_plane();
  const int answer = UI_CAM_run_plane_dialog(plane);
  if (answer == UIFW_ANSWER_OK) {
    PLANE_ask_origin_and_matrix(plane, origin, orientation);
  } else {
    // Any answer other than OK clears both arrays, including what the caller passed in, so they
    // hold no plane afterwards.
    std::fill_n(origin, 3, 0.0);
    std::fill_n(orientation, 9, 0.0);
  }
  // The temporary plane is deleted whatever the answer was. This has to follow
  // PLANE_ask_origin_and_matrix, which still reads from it.
  UPDATE_log_entity_to_delete(plane);
  UPDATE_do_delete_no_update();
  return answer == UIFW_ANSWER_OK ? UI_GM_ANSWER_OK : answer;
}

void UI_GM_load_plane_of_boundary(RING_header_s* boundary, UI_GM_s* gm) {
  if (!gm || !boundary) return;
  gm->plane_automatic = BND_ask_plane_type(boundary);
  // Mode 0 is Manual, and only then is a plane read from the boundary. For an automatic plane the
  // context keeps its earlier origin and orientation.
  if (gm->plane_automatic == 0) BND_ask_plane(boundary, gm->plane_origin, gm->plane_orientation);
}

// ---- list-level settings ------------------------------------------------------------------------------

namespace {

int mode_of(const GM_item_s& item) {
  switch (item.type) {
    case GM_ITEM_BODY: return UI_GM_MODE_BODY;
    case GM_ITEM_NOTE: return UI_GM_MODE_NOTE;
    case GM_ITEM_FOUR_AXIS_PAIR: return UI_GM_MODE_4AXIS_SIDES;
    default:
      // The face test comes first, then the test for points; a boundary that passes neither counts
      // as made from curves.
      if (BND_is_from_face(item.sub_ring)) return UI_GM_MODE_FACE;
      return BND_is_created_from_points(item.sub_ring) ? UI_GM_MODE_POINT : UI_GM_MODE_CURVE;
  }
}

void load_custom_data(UI_GM_s* gm, RING_header_s* ring) {
  GM_APP_machine_data_s& w = *gm->working_data;
  // These locals are shared by several queries, so a result counts only if its own query
  // succeeded. If a stock of 0.5 is found and no feed rate, the 0.5 may still be in value, but the
  // rate becomes 0.0. The defaults also keep settings of the item loaded before from staying in
  // the working data.
  double value = 0.0, intol = 0.0, outtol = 0.0;
  int unit = 0;
  unsigned char flag = 0;
  w.stock_on = GM_APP_ask_stock_on_list(ring, &value) ? 1 : 0;
  w.stock = w.stock_on ? value : 0.0;
  w.ignore_fine_finish_offset = GM_APP_ask_ignore_fine_finish_offset_on_list(ring, &flag) ? flag : 0;
  w.cut_feed_on = GM_APP_ask_cut_feedrate_on_list(ring, &value, &unit) ? 1 : 0;
  w.cut_feed_rate = w.cut_feed_on ? value : 0.0;
  w.cut_feed_unit = w.cut_feed_on ? unit : 0;
  w.offset_on = GM_APP_ask_offset_on_list(ring, &value) ? 1 : 0;
  w.offset = w.offset_on ? value : 0.0;
  w.tolerances_on = GM_APP_ask_tolerances_on_list(ring, &intol, &outtol) ? 1 : 0;
  // Without tolerances of its own, a boundary shows 0.01 for both, not 0.
  w.intol = w.tolerances_on ? intol : 0.01;
  w.outtol = w.tolerances_on ? outtol : 0.01;
}

// The wire-EDM settings of a boundary of a wire-EDM operation.
void load_wire_edm(UI_GM_s* gm, RING_header_s* ring) {
  BND_boundary_s* b = BND_ask_boundary_of_ring(ring);
  if (!b) return;
  const int axis = WEOP__ask_axis_type(gm->owner);
  const int side = WEOP__ask_material_side(gm->owner);
  // The wire-EDM data must exist on the boundary before its tolerances, stock and points are asked
  // for below.
  if (!WE_BND_ask_app_data(b)) WE_BND_init_app_data(gm->owner, b);
  // Turns the operation's side into the dialog's 0 or 1 for an open cut. Side 1 gives 0 (Left) and
  // side 2 gives 1 (Right); 0 and values above 2 are treated as 2 and also give 1.
  if (WEOP__ask_cut_type(gm->owner) == 3) gm->material_side = (side == 0 || side > 2 ? 2 : side) - 1;
  UI_GM_load_plane_of_boundary(ring, gm);
  if (axis < 4 && b->members->first) {
    // The plane through the start of the first member, normal along the tool axis.
    const auto* first = static_cast<const BND_member_s*>(b->members->first->app_data);
    // This replaces the origin that UI_GM_load_plane_of_boundary may just have stored, so it has
    // to come after that call.
    std::copy_n(first->start, 3, gm->plane_origin);
    const double z[3] = {0.0, 0.0, 1.0};
    double axis_vector[3];
    WEOP__map_tool_axis(gm->owner, z, axis_vector);
    h099(axis_vector, gm->plane_orientation);
  }
  GM_APP_machine_data_s& w = *gm->working_data;
  // Tolerances and stock go into the same fields that load_custom_data fills, so the wire-EDM
  // values must be read after it.
  WE_BND_ask_tolerances(b, &w.tolerances_on, &w.intol, &w.outtol);
  WE_BND_ask_stock(b, &w.stock_on, &w.stock);
  // The points are needed when the dialog has at least one of these four items. A boundary without
  // points data gets freshly initialised ones in the operation's parameters.
  if (held(gm, UI_GM_WEDM_THREAD_HOLE) || held(gm, UI_GM_WEDM_LEAD_IN) || held(gm, UI_GM_WEDM_LEAD_OUT) ||
      held(gm, UI_GM_WEDM_RETRACT)) {
    if (WE_BND_ask_points_data(b, &w))
      WE__put_points_to_param(gm->owner, static_cast<const WE_BND_points_s*>(w.wedm_points));
    else
      WE__init_points_in_param(gm->owner);
  }
  UI_GM_show_wedm_points(gm);
}

}  // namespace

// Copies the settings of one list item into the context without touching the dialog. The filter
// mode follows the item for every type, bodies and notes included; plane, side, type and custom
// data are read for boundaries alone.
void UI_GM_load_list_settings(UI_GM_s* gm, RING_node_s* node) {
  const GM_item_s* item = gm ? GM_ask_item(node) : nullptr;
  if (!item) return;
  const int mode = mode_of(*item);
  gm->filter_mode = mode;
  const bool boundary = mode == UI_GM_MODE_FACE || mode == UI_GM_MODE_CURVE || mode == UI_GM_MODE_POINT ||
                        (mode >= UI_GM_MODE_4AXIS_TOP && mode <= UI_GM_MODE_4AXIS_WIRES);
  if (boundary && item->type == GM_ITEM_BOUNDARY && item->sub_ring) {
    RING_header_s* ring = item->sub_ring;
    UI_GM_load_plane_of_boundary(ring, gm);
    // The boundary counts its sides from 1 and the dialog from 0, so 1 becomes 0 and 2 becomes 1.
    gm->material_side = BND_ask_boundary_of_ring(ring)->material_side - 1;
    gm->boundary_type = BND_ask_type(ring);
    load_custom_data(gm, ring);
  }
  // This runs last because it may replace the side, plane, tolerances and stock loaded above. It
  // depends on the sub-ring, not on the item type, so a four-axis pair can get here too.
  if (UI_GM_is_wire_edm(gm) && item->sub_ring) load_wire_edm(gm, item->sub_ring);
}

// Writes the context's values into the dialog entries. It reads nothing from the node's boundary,
// so UI_GM_load_list_settings must have run for the same node.
void UI_GM_show_list_settings(MT_dialog_s* dialog, UI_GM_s* gm, RING_node_s* node) {
  const GM_item_s* item = gm ? GM_ask_item(node) : nullptr;
  if (!dialog || !item || (item->type != GM_ITEM_BOUNDARY && item->type != GM_ITEM_FOUR_AXIS_PAIR)) return;
  bool in_list = false;
  // The node is searched by address, and one that is not in the context's list changes nothing in
  // the dialog.
  for (const RING_node_s* n = gm->list ? gm->list->first : nullptr; n && !in_list; n = n->next) in_list = n == node;
  if (!in_list) return;
  const GM_APP_machine_data_s& w = *gm->working_data;
  // The position counts from the item's first entry. Kinds that are absent or not built, and
  // positions past the last entry, are skipped, so the calls below need no tests of their own.
  auto set_int = [&](int kind, int position, int value) {
    if (const UI_CSTD_custom_item_s* i = held(gm, kind); built(i) && i->first_index + position <= i->last_index)
      mtSetItemInt(dialog, i->first_index + position, value);
  };
  auto set_real = [&](int kind, int position, double value) {
    if (const UI_CSTD_custom_item_s* i = held(gm, kind); built(i) && i->first_index + position <= i->last_index)
      mtSetItemReal(dialog, i->first_index + position, value);
  };
  // Gives the position of an item's last entry, not its dialog index: entries 12 to 14 give 2, and
  // the setters add 12 again. An item that is not built gives 0, which the setters then ignore.
  auto last = [&](int kind) {
    const UI_CSTD_custom_item_s* i = held(gm, kind);
    return built(i) ? i->last_index - i->first_index : 0;
  };
  set_int(UI_GM_PLANE, 0, gm->plane_automatic);
  if (held(gm, UI_GM_MATERIAL_SIDE)) {
    set_int(UI_GM_MATERIAL_SIDE, 0, gm->material_side);
    // Type and mode of the newly loaded item may call for the other pair of labels, so they are
    // renewed along with the value.
    UI_GM_update_material_side_labels(dialog, gm);
  }
  set_int(UI_GM_BOUNDARY_TYPE, 0, gm->boundary_type);
  set_real(UI_GM_BOUNDARY_STOCK, last(UI_GM_BOUNDARY_STOCK), w.stock);
  set_int(UI_GM_BOUNDARY_STOCK, 0, w.stock_on);
  set_int(UI_GM_BOUNDARY_IGNORE_FINE_FINISH, 0, w.ignore_fine_finish_offset ? 1 : 0);
  // The feed item has its switch first, the rate in the second entry and the unit in the last.
  set_int(UI_GM_BOUNDARY_FEED, 0, w.cut_feed_on);
  set_real(UI_GM_BOUNDARY_FEED, 1, w.cut_feed_rate);
  set_int(UI_GM_BOUNDARY_FEED, last(UI_GM_BOUNDARY_FEED), w.cut_feed_unit);
  set_real(UI_GM_BOUNDARY_OFFSET, last(UI_GM_BOUNDARY_OFFSET), w.offset);
  set_int(UI_GM_BOUNDARY_OFFSET, 0, w.offset_on);
  set_int(UI_GM_BOUNDARY_TOLERANCES, 0, w.tolerances_on);
  set_real(UI_GM_BOUNDARY_TOLERANCES, 1, w.intol);
  set_real(UI_GM_BOUNDARY_TOLERANCES, last(UI_GM_BOUNDARY_TOLERANCES), w.outtol);
}

void UI_GM_select_list_item(MT_dialog_s* dialog, UI_GM_s* gm, RING_node_s* item) {
  // Loading comes first, since the second call shows what the first has put into the context.
  UI_GM_load_list_settings(gm, item);
  UI_GM_show_list_settings(dialog, gm, item);
}

void UI_GM_update_material_side_labels(MT_dialog_s* dialog, UI_GM_s* gm) {
  const UI_CSTD_custom_item_s* item = held(gm, UI_GM_MATERIAL_SIDE);
  if (!dialog || !built(item)) return;
  const bool left_right = ((gm->filter_mode == UI_GM_MODE_CURVE || gm->filter_mode == UI_GM_MODE_POINT) &&
                           gm->boundary_type == 1) ||
                          wire_edm_open_cut(gm);
  // Just the captions of positions 0 and 1 change; the selected position stays, so the stored side
  // keeps its value.
  MT_change_label_within_item(dialog, item->first_index, 0, left_right ? "##50Left" : "Inside");
  MT_change_label_within_item(dialog, item->first_index, 1, left_right ? "##48Right" : "Outside");
}

// ---- geometry index -------------------------------------------------------------------------------------

int UI_GM_geometry_index(const UI_GM_s* gm, const RING_header_s* list) {
  if (!gm || !list) return -1;
  // The flags are reduced to true or false, so several boundary bits count as one and the two
  // results can be compared directly.
  const bool bodies = gm->filter_flags & UI_GM_FILTER_BODY;
  const bool boundaries = gm->filter_flags & (UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE | UI_GM_FILTER_POINT);
  if (bodies == boundaries) return -1;  // both offered, or neither
  // By list type: the index for bodies only, then for boundaries only.
  struct Row {
    int bodies, boundaries;
  };
  // The row is the list type and the column is bodies or boundaries. Type 2 gives 3001 for bodies
  // and 3004 for boundaries; type 4 has no index for bodies and gives -1. Row 0 is a filler, as
  // the types start at 1.
  static const Row kRows[] = {{-1, -1}, {3000, 3003}, {3001, 3004}, {3002, 3005}, {-1, 3006}, {3008, -1}};
  const int type = list->list_type;
  // Keeps the type within the rows of the table. A new list type needs a row there and a higher
  // limit here.
  if (type < 1 || type > 5) return -1;
  return bodies ? kRows[type].bodies : kRows[type].boundaries;
}
