// The edit run's items that leave the list-level view: Remove / Append of
// the current item (kind 2), Edit / Information of its members (kind 16,
// the "Edit Member" run; kind 27, the wire-EDM member dialog), and the
// deletion of a list item that keeps a face's other loops consistent.
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// Runs the button rows for removing, appending, editing and listing information. Creation makes a
// record in the dialog's pool, building places the row and notes its index, and a press stores the
// button number in the record. Remove and Information act inside the press callback; Append and
// Edit end the event loop with the row's index, and the activate function then checks the stored
// number before it opens the nested dialog. Removal also moves the current item and updates the
// display, while UI_GM_delete_list_item adjusts the boundaries that share a face.
UI_GM_wedm_edit_fn g_wedm_edit = nullptr;

int edit_kind(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : -1; }

UI_GM_list_item_data_s* edit_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_GM_list_item_data_s*>(item->data) : nullptr;
}

// Compares addresses without reading through node, so it can be asked about a pointer whose item
// may have left the list. A null node gives false.
bool list_has_node(const RING_header_s* list, const RING_node_s* node) {
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (n == node) return true;
  return false;
}

// The removed item gets its own colour back.
void give_back_colour(const RING_node_s* node) {
  const GM_item_s* item = GM_ask_item(node);
  if (!item) return;
  switch (item->type) {
    case GM_ITEM_BOUNDARY: BND_reset_color_bnd_from_db(GM_ask_item_boundary(node)); break;
    case GM_ITEM_FOUR_AXIS_PAIR:
      // A pair without a sub-ring yields null and is left as it is; otherwise both the lookup and
      // the recolouring go through the pair's record.
      if (const auto* pair = item->sub_ring ? static_cast<const GM_four_axis_pair_s*>(item->sub_ring->record) : nullptr)
        for (const BND_boundary_s* b : pair->boundaries) BND_reset_color_bnd_from_db(b);
      break;
    default:
      if (item->entity != NULL_TAG) GM_display_item(node, ES_ask_entity_color(item->entity), 2);
      break;
  }
}

void remove_current_item(MT_dialog_s* dialog, UI_GM_s* gm) {
  RING_node_s* removed = gm->current;
  // The neighbour has to be found while the removed item is still linked. Removing the only item
  // leaves no current one.
  RING_node_s* next = RING_count(gm->list) == 1 ? nullptr : GM_ask_previous_item(gm->list, removed);
  // Must precede the deletion, since it reads the item's type and entity.
  give_back_colour(removed);
  UI_GM_delete_list_item(gm->list, removed);
  gm->current = next;
  if (next) {
    // The whole list is drawn first and the new current item after it; in the other order the list
    // colour would cover the highlight.
    GM_display_list(gm->list, gm->list_colour, 2);
    GM_display_item(next, BND_ask_system_color(), 2);
    UI_GM_select_list_item(dialog, gm, next);
  } else if (UI_GM_is_wire_edm(gm)) {
    UI_GM_delete_points_display();
  }
  UI_GM_update_all_sensitivities(dialog, gm);
  // Only a removal that empties the list gets here. The owner's callback is given the list's
  // index, and a nonzero result closes the dialog with the Back answer.
  if (gm->list_emptied && RING_count(gm->list) == 0) {
    const int index = UI_GM_geometry_index(gm, gm->list);
    if (index >= 0 && gm->list_emptied(gm->owner, index)) mtEndEventLoop(dialog, MT_ANSWER_BACK);
  }
}

// Kind 2: Remove (0) at once, Append (1) through the run's activate.
int edit_action_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  UI_GM_s* gm = d->gm;
  if (!gm->list) return 1;
  // A press without call data counts as button 0, here Remove.
  d->value = call ? call->int_value : 0;
  if (d->value == 1) {
    mtEndEventLoop(cb->dialog, d->first_index);
  } else if (RING_count(gm->list) > 0 && list_has_node(gm->list, gm->current)) {
    remove_current_item(cb->dialog, gm);
  }
  return 1;
}

// Kinds 16 and 27: Edit (0) through the run's activate, Information (1) at once.
int edit_info_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_list_item_data_s*>(client);
  d->value = call ? call->int_value : 0;
  // The index ends the loop, and the stored 0 is what the activate functions test to tell Edit
  // from Information.
  if (d->value == 0) mtEndEventLoop(cb->dialog, d->first_index);
  else if (d->gm->current) UI_GM_list_info(d->gm->list, d->gm->current, true);
  return 1;
}

// Unregisters the list redisplay for the time of a nested dialog.
class ListRedisplayPaused {
 public:
  explicit ListRedisplayPaused(UI_GM_s* gm) : gm_(gm) { UI_GM_unregister_redisplay(gm_); }
  // Runs after the nested dialog's result has been computed, on whichever return path is taken.
  // Copying is disabled so that one pause registers the redisplay once.
  ~ListRedisplayPaused() { UI_GM_register_list_redisplay(gm_); }
  ListRedisplayPaused(const ListRedisplayPaused&) = delete;
  ListRedisplayPaused& operator=(const ListRedisplayPaused&) = delete;

 private:
  UI_GM_s* gm_;
};

}  // namespace

// Keeps a single function; a later registration replaces the earlier one, and with none the
// wire-EDM edit returns 0.
void UI_GM_register_wedm_edit(UI_GM_wedm_edit_fn edit) { g_wedm_edit = edit; }

void* UI_GM__cre_edit_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = HOST_POOL_NEW(UI_GM_list_item_data_s, dialog->pool);
  if (!d) return nullptr;
  d->first_index = UI_CSTD_kNoIndex;
  // Matches neither button, so an activate before any press does nothing.
  d->value = -1;
  d->gm = UI_GM_of(dialog);
  return d;
}

int UI_GM__bld_edit_item(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_GM_list_item_data_s* d = edit_data(item);
  // Without a record no entry is used and the index goes back unchanged; otherwise the row takes
  // exactly one.
  if (!d) return index;
  d->first_index = index;
  MT_item_s& row = entries[index];
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  if (edit_kind(item) == UI_GM_EDIT_ACTION) {
    row.options = {"Remove", "Append"};
    MT_add_callback(&row, MT_REASON_ACTIVATED, edit_action_pressed, d);
  } else {
    row.options = {"Edit", "Information"};
    MT_add_callback(&row, MT_REASON_ACTIVATED, edit_info_pressed, d);
  }
  return index + 1;
}

int UI_GM__act_edit_action(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_GM_list_item_data_s* d = edit_data(item);
  if (!d || d->value != 1) return UI_GM_ANSWER_OK;
  UI_GM_s* gm = UI_GM_of(dialog);
  CAM_item_id_s* items = nullptr;
  const int count = UI_GM_build_append_items(dialog->pool, gm->member_items, gm->member_item_count, &items);
  // A local copy goes to the selection, so changes made through the pointer do not reach
  // gm->turning.
  UI_GM_turning_mode_t turning = *gm->turning;
  RING_node_s* before = gm->current;
  UI_GM_run_select(items, count, gm->filter_flags, gm->list, gm->list_colour, gm->default_data_custom,
                   gm->default_corner, &turning, gm->name, gm->default_data, gm->owner, before);
  // With no item current beforehand, the last one in the list becomes current. If the list is
  // still empty there are no settings to load.
  if (!before) {
    if (!gm->list->last) return UI_GM_ANSWER_OK;
    gm->current = gm->list->last;
  }
  UI_GM_load_list_settings(gm, gm->current);
  return UI_GM_ANSWER_OK;
}

int UI_GM__act_edit_info(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_GM_list_item_data_s* d = edit_data(item);
  if (!d || d->value != 0) return 0;
  UI_GM_s* gm = UI_GM_of(dialog);
  ListRedisplayPaused paused(gm);
  if (gm->turning && gm->turning->turning_list) {
    DSS_REFRSH_refresh_display();
    const GM_APP_machine_data_s& w = *gm->working_data;
    UI_GM_member_bnd_data_s& bnd = *gm->member_bnd_data;
    // The member dialog's offset record serves both sides: it takes the offset values on the
    // offset side and the stock values otherwise. The fine-finish flag is refreshed only for
    // stock.
    if (gm->turning->offset_side) {
      bnd.offset->on = w.offset_on;
      bnd.offset->value = w.offset;
    } else {
      bnd.offset->on = w.stock_on;
      bnd.offset->value = w.stock;
      bnd.ignore_fine_finish = w.ignore_fine_finish_offset;
    }
  }
  return UI_GM_run_member_dialog(gm);
}

int UI_GM__act_wedm_edit_info(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_GM_list_item_data_s* d = edit_data(item);
  if (!d || d->value != 0) return 0;
  UI_GM_s* gm = UI_GM_of(dialog);
  ListRedisplayPaused paused(gm);
  return g_wedm_edit ? g_wedm_edit(gm->owner, gm->current) : 0;
}

void UI_GM_delete_list_item(RING_header_s* list, RING_node_s* item) {
  if (!list || !list->first || !item) return;
  const BND_boundary_s* removed = GM_ask_item_boundary(item);
  if (removed && removed->from_face) {
    const tag_t face = removed->face;
    const int loop = removed->face_loop_type;
    for (RING_node_s* n = list->first; n; n = n->next) {
      BND_boundary_s* other = n == item ? nullptr : GM_ask_item_boundary(n);
      if (!other) continue;
      // Removing an island sets ignore_islands on the same face's peripheral boundary, and
      // removing a hole sets ignore_holes. Other boundaries are disassociated from the face
      // instead, with 0 passed for a peripheral loop.
      if (other->from_face && other->face == face && other->face_loop_type == BND_LOOP_PERIPHERAL) {
        if (loop == BND_LOOP_ISLAND) other->ignore_islands = 1;
        if (loop == BND_LOOP_HOLE) other->ignore_holes = 1;
      } else {
        BND_disassociate_bnd_from_entity(other, face, loop == BND_LOOP_PERIPHERAL ? 0 : loop);
      }
    }
  }
  // Comes last because the loop above still walks through the item's links.
  GM_delete_item(list, item);
}
