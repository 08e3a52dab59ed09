// Selection and list editing in the milling geometry dialog: picks append
// or remove items, the current item is stepped through, removed and flipped,
// and the dialog's accept and Back callbacks.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/ui_geom_internal.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/cam/facets.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/text.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/geom/tag_set.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "geometry/ui_geom_auto_block.hpp"
#include "geometry/ui_geom_loops.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/counted_text.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

// The value of option that stands for features; UI_GEOM_accept_cb turns down typed names while it
// is set.
constexpr int kFeatureOption = 1;

UI_GEOM_s* geom_of(void* client) { return static_cast<UI_GEOM_s*>(client); }

// Errors with codes from 900 to 5900, both ends included, go on to the caller once the half-made
// item is gone; other codes end at the callback boundary. Code 1000 is thrown again, code 600 is
// not.
bool rethrown_code(int code) { return code >= 900 && code <= 5900; }

// An object whose item could not be set up goes again.
void release_object(UI_GEOM_s* g, std::uint32_t tag) {
  char text[80];
  std::snprintf(text, sizeof text, "->Object (eid = %u) can not be initialized.\n", tag);
  ERROR_note(__FILE__, __LINE__, text);
  // An error passed on by ui_geom_store_current reaches ui_geom_append_object, which calls this a
  // second time. The current item is null by then, so the second call logs the note again but does
  // not lower the count twice.
  if (!g->current) return;
  // The highlight comes off while the item still exists; after the deletion there is nothing left
  // to reach it through.
  CAMGEOM_highlight_item(g->current, false);
  CAMGEOM_delete_item(g->list, g->current);
  SEL_remove_from_list(&g->selection, tag);
  // Takes back the increment ui_geom_append_object made before the set-up.
  --g->count;
  g->current = nullptr;
}

void appending_failed() {
  mtErrorDialog("Appending Objects", {"Failed to initialize the object.", "The object will not be appended."});
}

// Counts from 1, so the third node answers 3; 0 means the item is not in the list, or there is no
// list.
int position_of(const UI_GEOM_s* g, const RING_node_s* item) {
  int at = 1;
  for (const RING_node_s* n = g->list ? g->list->first : nullptr; n; n = n->next, ++at)
    if (n == item) return at;
  return 0;
}

// Walks the list and answers the first item with the tag, or null. The cost grows with the list,
// so append_new uses a set of tags instead when many objects are offered.
RING_node_s* item_of_tag(const UI_GEOM_s* g, std::uint32_t tag) {
  for (RING_node_s* n = g->list ? g->list->first : nullptr; n; n = n->next)
    if (CAMGEOM_ask_item_tag(n) == tag) return n;
  return nullptr;
}

// Steps to another item: the values read and stored first.
int step_to(DLG_cb_data_s* cb, UI_GEOM_s* g, bool next) {
  if (!g->current) return 1;
  // The dialog is read before anything changes: a value that fails its check leaves the current
  // item, its highlight and its data as they were.
  if (!ui_geom_read_values(cb->dialog, g)) {
    UI_GEOM_show_check_failure();
    return 1;
  }
  ui_geom_highlight_current(g, false);
  CAMGEOM_change_list_color(g->list, 2, g->colour);
  // This has to come before ui_geom_make_current, which loads the new item's values over the ones
  // just read from the dialog.
  ui_geom_store_current(g);
  // Stepping wraps round: Next on the last item goes to the first, Previous on the first goes to
  // the last. In a list of one item both lead back to that item.
  RING_node_s* to = next ? (g->current->next ? g->current->next : g->list->first)
                         : (g->current->previous ? g->current->previous : g->list->last);
  ui_geom_make_current(g, to);
  ui_geom_show_values(cb->dialog, g);
  UI_GEOM_prompt_and_status(g);
  return 1;
}

}  // namespace

// Classifies an item by its object: 2 for a face, 4 for a body whose detail is 0, and 0 for
// anything else, including a tag that names nothing.
int UI_GEOM_item_type(const RING_node_s* item) {
  const std::uint32_t tag = CAMGEOM_ask_item_tag(item);
  int type = 0, subtype = 0;
  if (!host::geom::find_kind(tag, &type, &subtype) || type != ENTITY_SOLID) return 0;
  if (subtype == SOLID_FACE) return 2;
  // A body, not a feature record of one (only these read the entity itself).
  return subtype == SOLID_BODY && host::geom::find(tag)->detail == 0 ? 4 : 0;
}

// The object's own entity type, not the 2 or 4 of UI_GEOM_item_type; 0 when the tag names no
// entity.
int UI_GEOM_entity_type(const RING_node_s* item) {
  const host::geom::Entity* e = host::geom::find(CAMGEOM_ask_item_tag(item));
  return e ? e->type : 0;
}

// ---- hole loops of the current face item ---------------------------------------------------

void UI_GEOM_holes_empty(UI_GEOM_s* g) {
  if (!g->holes) return;
  while (g->holes->first) RING_disconnect_node(g->holes, g->holes->first);
  // The record names the item the loops were copied from. Clearing it keeps UI_GEOM_holes_to_item
  // from writing the statuses of one face into another.
  g->holes->record = nullptr;
}

// Fills g->holes with copies of the item's loops. Statuses changed in the dialog stay in the
// copies until UI_GEOM_holes_to_item carries them back.
void UI_GEOM_holes_from_item(UI_GEOM_s* g, RING_node_s* item) {
  if (!g->holes) return;
  UI_GEOM_holes_empty(g);
  const RING_header_s* own = CAMGEOM_ask_solid_hole(item);
  if (!own || !own->first) return;
  // The owner is set only when the item has loops; for an item without them it stays null and
  // nothing is written back later.
  g->holes->record = item;
  for (const RING_node_s* n = own->first; n; n = n->next) {
    const CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(n);
    if (!loop) continue;
    auto* copy = HOST_POOL_NEW(CAMGEOM_hole_loop_s, g->pool, *loop);
    RING_append(g->holes, CAMGEOM_HOLE_LOOP_KIND, copy);
  }
}

void UI_GEOM_holes_to_item(UI_GEOM_s* g, RING_node_s* item) {
  // Loops copied from a different item are not written into this one.
  if (!g->holes || g->holes->record != item) return;
  RING_header_s* own = CAMGEOM_ask_solid_hole(item);
  for (RING_node_s* n = own ? own->first : nullptr; n; n = n->next) {
    CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(n);
    if (!loop) continue;
    // Loops are matched by their entity, not by their place in the list. A negative status means
    // the copy does not know the loop, and the item's own status is kept.
    const int status = CAMGEOM_ask_solid_hole_status(g->holes, loop->entity);
    if (status >= 0) loop->status = status;
  }
}

bool UI_GEOM_holes_have_loops(const UI_GEOM_s* g) { return g->holes && g->holes->first; }

// Gives every loop of the current face the same status. The drawing is switched off while the old
// statuses still hold and on again under the new ones.
void UI_GEOM_holes_set_all(UI_GEOM_s* g, int status) {
  if (!UI_GEOM_holes_have_loops(g)) return;
  UI_GEOM_loops_display(g->holes, false);
  for (RING_node_s* n = g->holes->first; n; n = n->next)
    if (CAMGEOM_hole_loop_s* loop = CAMGEOM_ask_hole_loop(n)) loop->status = status;
  UI_GEOM_loops_display(g->holes, true);
}

void UI_GEOM_no_loops_message() {
  mtWarningDialog("Invalid Parameters", {UI_GEOM_check_message(UI_GEOM_kErrorBase + 17),
                                         UI_GEOM_check_message(UI_GEOM_kErrorBase + 18)});
}

// ---- display refresh -----------------------------------------------------------------------

namespace {
// After a refresh of the whole display: the list in the kind colour, the current item highlighted.
void milling_geom_redisplay(void* client) {
  UI_GEOM_s* g = geom_of(client);
  // The whole list is coloured before the current item; the other way round the list's colour
  // would cover the current item's.
  CAMGEOM_change_list_color(g->list, 2, g->colour);
  if (!g->current) return;
  CAMGEOM_change_item_color(g->current, 2, 0);
  ui_geom_highlight_current(g, true);
}
}  // namespace

// The callback keeps g as its client, so it must be removed while g still lives. The flag lets
// repeated calls register it once and pairs each registration with one removal.
void UI_GEOM_register_refresh(UI_GEOM_s* g) {
  if (g->refresh_registered) return;
  DSS_REFRSH_register_callback(milling_geom_redisplay, g);
  g->refresh_registered = 1;
}

void UI_GEOM_remove_refresh(UI_GEOM_s* g) {
  if (!g->refresh_registered) return;
  DSS_REFRSH_unregister_callback(milling_geom_redisplay, g);
  g->refresh_registered = 0;
}

// ---- the list ------------------------------------------------------------------------------

void ui_geom_load_list(UI_GEOM_s* g, RING_header_s* list) {
  g->list = list;
  // count_at_append is the mark for Back, which removes only items beyond it, so the items loaded
  // here are out of its reach.
  g->count = g->count_at_append = RING_count(list);
  // An empty list goes back to type 0; ui_geom_default_option reads type 2 as features and expects
  // type 1 otherwise.
  if (g->count == 0) CAMGEOM_set_list_type(list, 0);
  g->position = 0;
  g->current = nullptr;
  g->custom_shown = 0;
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) {
    const CUTAPP_data_s* c = CAMGEOM_ask_item_cutapp(n);
    // One item with a setting of its own is enough to show the custom data, so the search stops at
    // the first.
    if (c && (c->tolerances_on || c->scallop_on || c->offset_on || c->stock_on || c->custom_feed_on || c->loops_on ||
              c->gouge_on || c->engret_on[0] || c->engret_on[1] || c->engret_on[2])) {
      g->custom_shown = 1;
      break;
    }
  }
}

// The list is loaded again after its deletion to reset what depended on its items: the count, the
// Back mark, the position, the current item and the custom-data flag.
void ui_geom_clear_list(UI_GEOM_s* g) {
  CAMGEOM_delete_list(g->list);
  ui_geom_load_list(g, g->list);
}

// Makes an item current and brings its values into the context. It does not store the item being
// left: step_to and UI_GEOM_selection_cb call ui_geom_store_current first, or edits to that item
// would be lost.
void ui_geom_make_current(UI_GEOM_s* g, RING_node_s* item) {
  if (!item) return;
  // Set before the calls below, since the highlight works on g->current rather than on an
  // argument; hook 6 runs last, when position and values already belong to the new item.
  g->current = item;
  g->position = position_of(g, item);
  ui_geom_load_item_values(g);
  ui_geom_highlight_current(g, true);
  UI_GEOM_run_hook(g, 6);
}

void ui_geom_highlight_current(UI_GEOM_s* g, bool on) {
  if (!g->current) return;
  const bool loops = UI_GEOM_holes_have_loops(g);
  // The loops' own drawing comes off before the item's highlight changes, and the ignored loops
  // are drawn afterwards in the attention colour, so the item's highlight does not cover them.
  if (loops) UI_GEOM_loops_display(g->holes, false);
  CAMGEOM_highlight_item(g->current, on);
  if (loops) UI_GEOM_loops_draw_ignored(g->holes, DISPLAY_ask_attention_color());
}

// Writes the dialog's values into the current item. An item being edited or already set up is just
// updated; a new one is first set up from g->current_tag. Answers 1 when stored or when there is
// no current item, and 0 when the set-up failed and the item has been removed.
int ui_geom_store_current(UI_GEOM_s* g) {
  RING_node_s* item = g->current;
  if (!item) return 1;
  // An item carries geometry data once it has been set up with its object's kind.
  const CAMGEOM_item_s* record = CAMGEOM_ask_item(item);
  const bool initialised = record && record->kind != 0;
  const bool face = UI_GEOM_item_type(item) == 2;
  if (g->editing || initialised) {
    CAMGEOM_item_s* r = CAMGEOM_ask_item(item);
    if (r && g->holes && g->has_faces) {
      // Loop settings apply where the list keeps hole lists and the item is a face; the statuses
      // marked in the working copies go into the item before the copies are emptied below.
      r->hole_status = g->values.loops_choice;
      if (UI_GEOM_holes_have_loops(g)) UI_GEOM_holes_to_item(g, item);
    }
    if (r) r->material_side = g->material_side;
    ui_geom_store_item_data(g, 1);
    UI_GEOM_holes_empty(g);
  } else {
    const std::uint32_t tag = g->current_tag;
    // False when the item could not be made: the object goes and the user
    // is told; an error of the kinds passed on goes on once the object went.
    const bool appended = platform::callback_boundary(__FILE__, __LINE__, [&] {
      // The item is set up with the mean of the two tolerances: an intol of 0.03 and an outtol of
      // 0.01 give 0.02.
      if (!CAMGEOM_init_item(g->list, item, tag, (g->values.intol + g->values.outtol) / 2, g->values.loops_choice,
                             g->material_side)) {
        release_object(g, tag);
        return false;
      }
      // Any working loops still belong to the item before this one and must go before the new
      // face's loops are copied below.
      UI_GEOM_holes_empty(g);
      g->has_faces = face ? 1 : 0;
      ui_geom_store_item_data(g, 1);
      return true;
    }, [&](const host::Error& error) {
      // The clean-up comes before the throw, so a caller that receives the error finds no
      // half-made item in the list.
      release_object(g, tag);
      if (rethrown_code(error.code())) throw error;
      return false;
    });
    if (!appended) {
      appending_failed();
      return 0;
    }
    // The loops are copied after the set-up has succeeded, for they are read from the item itself.
    // A face without loops cannot keep the choice 2 (Some), since there is nothing to mark, so its
    // status becomes 0 (None).
    if (g->holes && face) {
      UI_GEOM_holes_from_item(g, item);
      if (!UI_GEOM_holes_have_loops(g) && g->values.loops_choice == 2)
        if (CAMGEOM_item_s* r = CAMGEOM_ask_item(item)) r->hole_status = 0;
    }
  }
  // Runs after both paths. In the drive dialog this is UI_GEOM_drive_surface_check, which may
  // delete the item and clear g->current, so callers must look at g->current again even after an
  // answer of 1.
  UI_GEOM_run_hook(g, 13);
  return 1;
}

// Deletes the current item and leaves a neighbour current, or none when the list is empty. The
// neighbour's values are not loaded; a caller that goes on editing calls ui_geom_make_current.
void ui_geom_delete_current(UI_GEOM_s* g) {
  RING_node_s* item = g->current;
  if (!item) return;
  // The neighbours and the tag are read now, while the item still exists.
  RING_node_s* next = item->next;
  RING_node_s* previous = item->previous;
  const std::uint32_t tag = CAMGEOM_ask_item_tag(item);
  CAMGEOM_delete_item(g->list, item);
  SEL_remove_from_list(&g->selection, tag);
  UI_GEOM_holes_empty(g);
  g->current = nullptr;
  // It was the only item: clearing the list resets the count itself, so the decrement below must
  // not run as well.
  if (!next && !previous) {
    ui_geom_clear_list(g);
    return;
  }
  --g->count;
  // The following item takes over; at the end of the list the one before it does. Deleting the
  // second of three leaves the third current, deleting the third leaves the second.
  g->current = next ? next : previous;
}

// Brings the list, selection and dialog in line with g->editing, which the caller has already set
// to the mode wanted.
void ui_geom_switch_mode(host::DialogSession* d, UI_GEOM_s* g) {
  // There is nothing to edit in an empty list, so the dialog falls back to appending.
  if (g->count == 0) g->editing = 0;
  if (g->editing) {
    CAMGEOM_highlight_list(g->list, false);
    CAMGEOM_change_list_color(g->list, 2, g->colour);
    UI_GEOM_run_hook(g, 4);
    if (!g->current) g->current = g->list->first;
    ui_geom_make_current(g, g->current);
    // The callback that recolours after a refresh belongs to editing; the other branch removes it,
    // as appending shows the list in another state.
    UI_GEOM_register_refresh(g);
  } else {
    ui_geom_highlight_current(g, false);
    CAMGEOM_change_list_color(g->list, 3, g->colour);
    // The item edited last is stored before the append values are loaded below; otherwise they
    // would overwrite the user's last changes.
    if (ui_geom_read_values(d, g)) {
      g->editing = 0;
      ui_geom_store_current(g);
    } else {
      g->editing = 0;
      UI_GEOM_show_check_failure();
    }
    UI_GEOM_run_hook(g, 5);
    ui_geom_init_append_values(g);
    CAMGEOM_highlight_list(g->list, true);
    UI_GEOM_remove_refresh(g);
  }
  DSS_REFRSH_refresh_display();
  // The filter method is chosen first because ui_geom_setup_selection builds the selection from
  // it.
  ui_geom_default_filter(g);
  ui_geom_setup_selection(g);
  ui_geom_show_values(d, g);
  UI_GEOM_prompt_and_status(g);
}

// ---- buttons -------------------------------------------------------------------------------

int UI_GEOM_action_mode_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_GEOM_s* g = geom_of(client);
  // 1 asks for editing and any other value for appending.
  const int editing = call->int_value == 1 ? 1 : 0;
  if (editing == g->editing) return 1;
  // An unfinished drive grid cannot be edited: the toggle is put back to 0 and the mode stays as
  // it was.
  if (editing && g->kind == UI_GEOM_KIND_DRIVE && !UI_GEOM_grid_check(g)) {
    mtSetItemInt(cb->dialog, cb->index, 0);
    return 1;
  }
  // The items present on the way back to appending become the new mark below which Back does not
  // remove.
  if (!editing) g->count_at_append = RING_count(g->list);
  g->editing = editing;
  ui_geom_switch_mode(cb->dialog, g);
  return 1;
}

int UI_GEOM_previous_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  return step_to(cb, geom_of(client), false);
}

int UI_GEOM_next_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) { return step_to(cb, geom_of(client), true); }

int UI_GEOM_remove_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_GEOM_s* g = geom_of(client);
  if (!g->current) return 1;
  ui_geom_highlight_current(g, false);
  CAMGEOM_change_list_color(g->list, 3, g->colour);
  ui_geom_delete_current(g);
  // Nothing is left to edit, so the dialog ends as with OK.
  if (!g->current) {
    mtEndEventLoop(cb->dialog, MT_ANSWER_OK);
    return 1;
  }
  // ui_geom_delete_current has only chosen the neighbour; its values, position and highlight are
  // brought in here.
  ui_geom_make_current(g, g->current);
  ui_geom_show_values(cb->dialog, g);
  UI_GEOM_prompt_and_status(g);
  UI_GEOM_run_hook(g, 2);
  return 1;
}

int UI_GEOM_flip_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  UI_GEOM_s* g = geom_of(client);
  // Swaps the two sides: 3 - 1 is 2 and 3 - 2 is 1.
  g->material_side = 3 - g->material_side;
  CAMGEOM_item_s* item = CAMGEOM_ask_item(g->current);
  if (!item) return 1;
  const int old = item->material_side;
  // The item carries the flipped side just while hook 12 runs, then gets its old one back. The
  // flip stays in g->material_side and reaches the item for good through ui_geom_store_current.
  item->material_side = g->material_side;
  UI_GEOM_run_hook(g, 12);
  item->material_side = old;
  return 1;
}

// A typed name that differs from the one shown is taken as a pick by name, and the answer is 0.
// Without one, the answer is 1 when the checks pass, and 0 after a failed check.
int UI_GEOM_accept_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_GEOM_s* g = geom_of(client);
  const std::string typed = mtAskItemText(cb->dialog, g->index[UI_GEOM_SLOT_NAME]);
  if (!typed.empty() && typed != g->name) {
    if (g->option == kFeatureOption) {
      mtInformationDialog("Feature Name", {"Name keyin for features is currently not supported."});
      if (g->editing) {
        // Shows the current item's name again in place of the one typed; while appending there is
        // no item to show, so the field is emptied.
        ui_geom_show_values(cb->dialog, g);
      } else {
        g->name[0] = '\0';
        mtSetItemText(cb->dialog, g->index[UI_GEOM_SLOT_NAME], "");
      }
    } else {
      tag_t object = NULL_TAG;
      // The whole name goes to the name selection; what it finds must be
      // what the selection takes now.
      const std::vector<int> types = {SEL_TYPE_FACE, ENTITY_SOLID, ENTITY_LINE, ENTITY_ARC, ENTITY_CONIC, ENTITY_SPLINE};
      if (SEL_process_name_selection(typed.c_str(), types, &object) && object != NULL_TAG &&
          SEL_filter_takes(&g->selection, object)) {
        // The object found is put into the selection as if it had been picked on the screen, so
        // that UI_GEOM_selection_cb handles names and picks alike, duplicates and failures
        // included.
        g->selection.pick.clear();
        SEL_selected_object_s record;
        const host::geom::Entity* entity = host::geom::find(object);
        SEL_initialize_selected_object(&record, object, entity->type, entity->subtype);
        g->selection.pick.push_back(record);
        // While appending, the object also joins the selected list, which is meant to hold one
        // entry per item; while editing it is on the list already.
        if (!g->editing) SEL_add_to_list(&g->selection, record);
        // Any state but 2 counts as a pick; 2 would make the callback remove the deselected
        // objects.
        g->selection.state = 1;
        g->selection.deselected.clear();
        UI_GEOM_selection_cb(&g->selection, g);
        ui_geom_show_values(cb->dialog, g);
      } else {
        mtWarningDialog("Selection by Name", {"Invalid name entered"});
      }
    }
    UI_GEOM_run_hook(g, 8);
    return 0;
  }
  // Appended items were stored as they were picked, so here only a drive grid has to be checked.
  // In the editing branch the current item may hold unsaved changes and is read and stored first.
  if (!g->editing) {
    if (g->kind == UI_GEOM_KIND_DRIVE && !UI_GEOM_grid_check(g)) return 0;
  } else {
    if (!ui_geom_read_values(cb->dialog, g)) {
      UI_GEOM_show_check_failure();
      return 0;
    }
    ui_geom_highlight_current(g, false);
    ui_geom_store_current(g);
  }
  UI_GEOM_run_hook(g, 8);
  return 1;
}

// Takes back the last object appended and answers 0, or answers 1 when editing or when nothing has
// been appended since the mark.
int UI_GEOM_back_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  UI_GEOM_s* g = geom_of(client);
  if (!g->selection.objects.empty() && g->list && g->list->last) {
    g->appended_bit = true;
    SEL_remove_from_list(&g->selection, CAMGEOM_ask_item_tag(g->list->last));
  }
  g->count = RING_count(g->list);
  if (g->editing) {
    UI_GEOM_run_hook(g, 9);
    return 1;
  }
  // With a mark of 3 and 5 items, two calls remove the fifth and the fourth; the third finds 3
  // items, not more than the mark, and answers 1.
  if (g->count == 0 || g->count <= g->count_at_append) return 1;
  g->current = g->list->last;
  ui_geom_highlight_current(g, false);
  CAMGEOM_change_list_color(g->list, 3, g->colour);
  if (g->kind == UI_GEOM_KIND_DRIVE) {
    // The drive grid keeps a row and a slot for the next surface, which have to step back together
    // with the item.
    UI_GEOM_grid_remove_last(g);
  } else if (g->kind != UI_GEOM_KIND_TRIM) {
    ui_geom_delete_current(g);
    // The deletion made a neighbour current, but while appending no earlier item should be left
    // open to changes.
    g->current = nullptr;
  }
  g->count = RING_count(g->list);
  UI_GEOM_prompt_and_status(g);
  UI_GEOM_run_hook(g, 9);
  return 0;
}

namespace {

// The tags of the list, for membership tests of many objects at once: in one
// flat array (no node per tag), so that offering thousands of objects reads
// a short run of slots per object, not a bucket and a node far apart. Its
// room is made at once, not doubled step by step as the tags go in.
host::TagSet list_tags(const UI_GEOM_s* g) {
  host::TagSet tags;
  if (const int count = RING_count(g->list); count > 0) tags.reserve(static_cast<std::size_t>(count));
  for (const RING_node_s* n = g->list ? g->list->first : nullptr; n; n = n->next) tags.insert(CAMGEOM_ask_item_tag(n));
  return tags;
}

// Appends the objects the list does not hold yet; answers how many. Each
// object is named once (a selection's list, the walls found), so only the
// list's own tags are looked up: the objects appended go in no set of their
// own, which for thousands of them would be a table written at a random
// place per object.
int append_new(UI_GEOM_s* g, const std::vector<std::uint32_t>& objects) {
  // The tags are gathered once, before the loop adds to the list.
  const host::TagSet held = list_tags(g);
  int appended = 0;
  for (std::uint32_t tag : objects) {
    if (tag == NULL_TAG || held.contains(tag)) continue;
    ui_geom_append_object(g, tag);
    ++appended;
  }
  return appended;
}

}  // namespace

int UI_GEOM_select_all_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_GEOM_s* g = geom_of(client);
  {
    const host::TagSet held = list_tags(g);
    g->held_index = &held;
    // Clears the pointer on every way out of this block, an exception included, because held ends
    // here too. It is declared after held and so destroyed before it; the pointer cannot outlive
    // the set.
    struct DropIndex {
      UI_GEOM_s* g;
      ~DropIndex() { g->held_index = nullptr; }
    } drop{g};
    GIT_select_all(&g->selection);
  }
  if (!ui_geom_read_values(cb->dialog, g)) {
    UI_GEOM_show_check_failure();
    return 1;
  }
  mtPromptArea("");
  // The tags are copied out first, since a failed append removes its object from
  // g->selection.objects, the very vector that would be walked.
  std::vector<std::uint32_t> selected;
  selected.reserve(g->selection.objects.size());
  for (const SEL_selected_object_s& o : g->selection.objects) selected.push_back(o.tag);
  g->appended_bit = true;
  append_new(g, selected);
  g->count = RING_count(g->list);
  ui_geom_show_values(cb->dialog, g);
  UI_GEOM_prompt_and_status(g);
  return 1;
}

// Computes the walls from the part and the cut area and appends those not in the list yet.
// wall_lists holds the part list first and the cut-area list second; a missing list is treated
// like an empty one.
int UI_GEOM_preselect_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_GEOM_s* g = geom_of(client);
  RING_header_s* part = g->wall_lists ? g->wall_lists[0] : nullptr;
  RING_header_s* cut_area = g->wall_lists ? g->wall_lists[1] : nullptr;
  const bool has_part = part && RING_count(part) > 0;
  const bool has_cut_area = cut_area && RING_count(cut_area) > 0;
  constexpr const char* kTitle = "Insufficient Geometry for Wall Pre-Selection";
  if (!has_part) {
    mtWarningDialog(kTitle, {has_cut_area ? "No Part Geometry selected. \nSelect Part Geometry to Pre-Select Wall "
                                            "Geometry."
                                          : "No Part Geometry or Cut Area selected. \nSelect Part Geometry and Cut "
                                            "Area to Pre-Select Wall Geometry."});
    return 1;
  }
  if (!has_cut_area) {
    mtWarningDialog(kTitle, {"No Cut Area selected. \nSelect Cut Area to Pre-Select Wall Geometry."});
    return 1;
  }
  // The computed wall list lives in a pool of its own that goes when this function returns; only
  // the tags are carried over into the dialog's list.
  platform::PoolGuard pool("UI GEOM Pre-Select Wall");
  RING_header_s* walls = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  CAMGEOM_init_list_custom(walls, false, 0);
  // Without topology settings both the distance and the angle are 0. The angle is multiplied by
  // UI_GEOM_kRadians, as the computation takes radians.
  const double distance = g->topology ? g->topology->distance : 0.0;
  const double angle = g->topology ? g->topology->angle * UI_GEOM_kRadians : 0.0;
  WGEOM_compute_wall(part, cut_area, distance, angle, walls);
  // The tags must be read before the list that holds them is deleted below.
  std::vector<std::uint32_t> computed;
  for (const RING_node_s* n = walls->first; n; n = n->next) computed.push_back(CAMGEOM_ask_item_tag(n));
  CAMGEOM_delete_list(walls);
  g->appended_bit = true;
  if (append_new(g, computed) == 0) return 1;
  g->count = RING_count(g->list);
  // These objects did not come through the selection, so its selected list has to be built again
  // to match the items.
  ui_geom_rebuild_selection_list(g, g->list);
  CAMGEOM_highlight_list(g->list, true);
  ui_geom_show_values(cb->dialog, g);
  UI_GEOM_prompt_and_status(g);
  return 1;
}

// ---- selection ----------------------------------------------------------------------------

void ui_geom_rebuild_selection_list(UI_GEOM_s* g, const RING_header_s* list) {
  // Drops the old entries and makes one for each item. held_in_list relies on this match: it looks
  // in the selected list when both have the same size.
  SEL_free_list(&g->selection, 0);
  // Room for every item at once: the set of tags is not rebuilt at each doubling.
  if (const int count = RING_count(list); count > 0) g->selection.on_list.reserve(static_cast<std::size_t>(count));
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) {
    const std::uint32_t tag = CAMGEOM_ask_item_tag(n);
    int type = 0, subtype = 0;
    host::geom::find_kind(tag, &type, &subtype);  // zeros for a tag that names nothing
    SEL_selected_object_s record;
    SEL_initialize_selected_object(&record, tag, type, subtype);
    SEL_add_to_list(&g->selection, record);
  }
}

void ui_geom_default_option(UI_GEOM_s* g) {
  if (g->option == 3) UI_GEOM_show_auto_block(g);
  // Blank options 3 (Auto Block) and 4 (Offset from Part) are not derived from a list or a
  // preferred type, so the option set by the user stands.
  if (g->values.blank_option == 3 || g->values.blank_option == 4) return;
  if (g->editing) {
    // While editing, the list itself decides: type 2 means features, anything else geometry, with
    // a note in the log when the type is not 1 either.
    const int type = CAMGEOM_ask_list_type(g->list);
    if (type == 2) {
      g->option = 1;
    } else {
      if (type != 1) ERROR_note(__FILE__, __LINE__, "Invalid geometry list type");
      g->option = 0;
    }
    int on = 0, action = 0;
    CAMGEOM_ask_list_body_gck(g->list, &on, &action);
    g->check_body_on = on;
    // The list counts the action one higher than the dialog does, so 2 in the list shows as 1.
    // With the check off the list has no action to show and the default is taken.
    g->check_body_action = on ? action - 1 : g->defaults->check_body_action;
    return;
  }
  // Appending: by the geometry type the CAM core prefers for the kind.
  const int k = g->kind;
  int option = 0;
  if (UI_GEOM_is_part_kind(k)) {
    const int type = CP_ask_part_geom_type();
    // Preferred part types 12 and 5 lead to Features, 8 and 9 to Facets, and the others to
    // Geometry. The branches below do the same with the numbers of their own kinds.
    option = type == 12 || type == 5 ? 1 : type == 8 || type == 9 ? 2 : 0;
  } else if (k == UI_GEOM_KIND_BLANK) {
    const int type = CP_ask_blank_geom_type();
    option = type == 4 || type == 6 ? 1 : type == 5 ? 2 : 0;
  } else if (k == UI_GEOM_KIND_CUT_AREA || k == UI_GEOM_KIND_DRIVE_AREA || k == UI_GEOM_KIND_FLOOR) {
    option = CP_ask_cutArea_geom_type() == 3 ? 1 : 0;
  } else if (k == UI_GEOM_KIND_WALL) {
    option = CP_ask_wall_geom_type() == 3 ? 1 : 0;
  } else if (k == UI_GEOM_KIND_AUX_FLOOR) {
    option = CP_ask_aux_floor_geom_type() == 3 ? 1 : 0;
  }
  // An option the kind does not offer is not chosen.
  const int offered = UI_GEOM_option_count(g);
  // Options count from 0: with two offered, 0 and 1 are valid and a preferred 2 falls back to 0.
  g->option = option < offered ? option : 0;
  g->check_body_on = g->defaults->check_body_on;
  g->check_body_action = g->defaults->check_body_action;
}

// Chooses the filter method that ui_geom_setup_selection turns into object types: 0 features, 1
// bodies, 2 facet models, 3 faces, 4 faces with wires and edges, 5 wires and edges alone, 7
// feature records. The option comes first, then the kind of the current item, then the preferred
// type.
void ui_geom_default_filter(UI_GEOM_s* g) {
  const int k = g->kind;
  const bool body = g->current && UI_GEOM_item_type(g->current) == 4;
  const bool facet = g->current && UI_GEOM_entity_type(g->current) == 139;
  int& method = g->filter_method;
  if (k == UI_GEOM_KIND_DRIVE || k == UI_GEOM_KIND_TRIM) {
    method = 3;
    return;
  }
  const bool area = k == 5 || k == 6 || k == 7 || k == 10 || k == 11;
  // The preferred type of an area kind, for the wall, auxiliary floor and the rest.
  const int area_type = k == 7 ? CP_ask_wall_geom_type() : k == 10 ? CP_ask_aux_floor_geom_type()
                                                          : CP_ask_cutArea_geom_type();
  if (g->editing) {
    if (area) {
      // Only kinds 5, 7 and 10 follow their preferred type here; for 6 and 11 the fixed 2 leads to
      // faces. A face item of kind 7 with preferred type 1 gets method 1, while the same item of
      // kind 6 gets method 3.
      const int preferred = k == 7 || k == 10 || k == 5 ? area_type : 2;
      method = g->option == 1 ? 0 : g->option == 2 ? 2 : body ? 1 : facet ? 2 : preferred == 1 ? 1 : 3;
    } else {
      method = g->option == 1 ? 0 : g->option == 2 ? 2 : body ? 1 : 4;
    }
    return;
  }
  // While appending, a current item outweighs the preferred type, so further picks are of the same
  // sort as the last one. The preferred type counts for the first pick alone.
  if (area) {
    if (g->option == 1) method = 0;
    else if (g->option == 2) method = 2;
    else if (body) method = 1;
    else if (facet) method = 2;
    else if (g->current) method = 3;
    else method = area_type == 2 ? 3 : 1;
    return;
  }
  const bool part = UI_GEOM_is_part_kind(k);
  const int type = part ? CP_ask_part_geom_type() : k == UI_GEOM_KIND_BLANK ? CP_ask_blank_geom_type()
                                                                           : CP_ask_check_geom_type();
  if (g->option == 1) {
    // The hidden method 7 takes every feature record.
    method = g->current ? 0 : type == (part ? 5 : 6) ? 7 : 0;
  } else if (g->option == 2) {
    method = 2;
  } else if (g->current) {
    method = body ? 1 : facet ? 2 : 4;
  } else if (part) {
    // For the first part pick, types 1 to 3 offer wires and edges, 4 offers faces and the others
    // bodies.
    method = type >= 1 && type <= 3 ? 5 : type == 4 ? 3 : 1;
  } else {
    // Blank and check types are numbered differently from part types: here 2 offers faces and 3
    // wires and edges.
    method = type == 2 ? 3 : type == 3 ? 5 : 1;
  }
}

void ui_geom_setup_selection(UI_GEOM_s* g) {
  ZQUI_selection_s* s = &g->selection;
  // The automatic block is shaped by dragging its handles, so gestures are registered and no
  // object selection is set up.
  if (g->option == 3) {
    UI_GEOM_auto_block_register_gestures(g);
    return;
  }
  if (g->option == 4) {
    // The offset is typed: the interactive context alone, no selection.
    if (!g->selection_context) g->selection_context = GIT_init_context();
    return;
  }
  const bool area = g->kind == 5 || g->kind == 6 || g->kind == 7 || g->kind == 10 || g->kind == 11;
  // Editing adds 0x100 to the flags; picking bodies for an area kind adds 0x40000 in both modes.
  int flags = g->editing ? 0x1000100 : 0x1000000;
  if (g->filter_method == 1 && area) flags = g->editing ? 0x1040100 : 0x1040000;
  s->type = 4;
  // Type 32 also brings in groups at the end of this function. It is not used with loops choice 2
  // (Some), for kind 1, for features or while editing.
  if (!g->editing) s->type = g->option == 1 ? 140 : (g->values.loops_choice != 2 && g->kind != 1 ? 32 : 4);
  SEL_set_defaults(s, 3, flags, UI_GEOM_selection_filter, UI_GEOM_selection_cb, g);
  g->appended_bit = false;
  // The filter starts empty, and the cases below add just the types of the chosen method. Clearing
  // it any later would drop them.
  SEL_clear_filter(s);
  UI_SC_init_sc_data(&g->collectors, s);
  UI_SC_data_s& c = g->collectors;
  const int body_code[] = {SEL_CODE_BODY};
  const bool wire_kind = g->kind >= 0 && g->kind <= 4;
  // A method outside 0 to 7 becomes 4, faces with wires and edges.
  if (g->filter_method < 0 || g->filter_method > 7) g->filter_method = 4;
  switch (g->filter_method) {
    case 0: {
      const int features[] = {SEL_CODE_SOLID_FEATURE};
      SEL_enable_rm_subtypes(s, 1, features);
      UI_SC_disable_collectors(&c);
      break;
    }
    case 1:
      SEL_enable_rm_subtypes(s, 1, body_code);
      UI_SC_disable_collectors(&c);
      break;
    case 2: {
      const int facets[] = {ENTITY_FACET_MODEL};
      SEL_enable_types(s, 1, facets);
      UI_SC_disable_collectors(&c);
      break;
    }
    case 3:
      SEL_enable_all_faces(s);
      c.settings[0] = 16;
      UI_SC_enable_collectors(&c);
      break;
    case 4:
      SEL_enable_all_faces(s);
      SEL_enable_wires_and_edges(s);
      // 16 stands for the faces of case 3 and 4 for the wires and edges of case 5; both together
      // make 20.
      c.settings[0] = 20;
      c.wire_methods = UI_SC_getAllWireMethodMask();
      UI_SC_set_allowThreadCrvs(s, 1);
      UI_SC_enable_collectors(&c);
      break;
    case 5:
      SEL_enable_wires_and_edges(s);
      c.settings[0] = 4;
      c.wire_methods = UI_SC_getAllWireMethodMask();
      UI_SC_set_allowThreadCrvs(s, 1);
      UI_SC_enable_collectors(&c);
      break;
    case 6:
      // The collectors start disabled and come back only when faces are offered; for the two body
      // kinds they stay off even if wires and edges are added below.
      UI_SC_disable_collectors(&c);
      if (g->kind != UI_GEOM_KIND_PART_BODIES && g->kind != UI_GEOM_KIND_CHECK_BODIES) {
        SEL_enable_all_faces(s);
        c.settings[0] = 16;
        UI_SC_enable_collectors(&c);
      }
      if (wire_kind) {
        SEL_enable_wires_and_edges(s);
        // Added with an or, so that the 16 set for faces above is kept.
        c.settings[0] |= 4;
        UI_SC_set_allowThreadCrvs(s, 1);
        if (!(g->mask & UI_GEOM_OPTION_FLIP)) {
          const int planes[] = {ENTITY_PLANE};
          SEL_enable_types(s, 1, planes);
        }
      }
      if (!g->editing && g->kind != UI_GEOM_KIND_DRIVE) SEL_enable_rm_subtypes(s, 1, body_code);
      break;
    case 7: {
      const int records[] = {SEL_CODE_FEATURE_RECORD};
      SEL_enable_rm_subtypes(s, 1, records);
      UI_SC_disable_collectors(&c);
      break;
    }
  }
  if (s->type == 32) {
    const int groups[] = {ENTITY_GROUP};
    SEL_enable_types(s, 1, groups);
  }
  // Comes after every type has been enabled, since it loads the filter as it stands at that
  // moment.
  SEL_load_maxFilter(s);
}

namespace {
// Whether the list holds the object: through the selected-object list while
// it mirrors the list (one entry per item), else along the list.
bool held_in_list(const UI_GEOM_s* g, std::uint32_t object) {
  if (g->held_index) return g->held_index->contains(object);
  if (static_cast<int>(g->selection.objects.size()) == RING_count(g->list)) return SEL_is_on_list(&g->selection, object);
  return CAMGEOM_is_eid_in_list(g->list, object, nullptr);
}
}  // namespace

// Answers 1 for an object the user may pick and 0 for one he may not. The rule turns round with
// the mode: editing takes objects in the list, appending takes those not in it.
int UI_GEOM_selection_filter(ZQUI_selection_s*, std::uint32_t object, void* client) {
  UI_GEOM_s* g = geom_of(client);
  const host::geom::Entity* e = host::geom::find(object);
  // The current item is refused as well, because picking it would lead nowhere.
  if (g->editing) return object != g->current_tag && held_in_list(g, object) ? 1 : 0;
  // Objects that are not solids pass without a look at the list; UI_GEOM_selection_cb leaves out
  // the ones already there.
  if (!e || e->type != ENTITY_SOLID) return 1;
  if (e->subtype == SOLID_FACE || (e->subtype == SOLID_BODY && e->detail == 0))
    return held_in_list(g, object) ? 0 : 1;
  if (e->subtype != SOLID_BODY || e->detail < 40) return 1;
  // A feature that can be suppressed is taken only while it is not.
  return SUP_ask_suppress_frec(object) ? 0 : 1;
}

// Creates the item and sets it up through ui_geom_store_current with the values in the context.
// Callers make sure that the object is not in the list yet.
void ui_geom_append_object(UI_GEOM_s* g, std::uint32_t tag) {
  RING_node_s* item = CAMGEOM_create_item(g->list, tag);
  if (!item) {
    appending_failed();
    return;
  }
  // The current item, count and tag must be in place before the set-up: ui_geom_store_current
  // reads them, and release_object undoes them on failure.
  g->current = item;
  ++g->count;
  g->current_tag = tag;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    // The answer is not needed: after a failure the item has already been removed and g->current
    // is null, which the test below notices.
    ui_geom_store_current(g);
  }, [&](const host::Error& error) {
    release_object(g, tag);
    if (rethrown_code(error.code())) throw error;
  });
  UI_GEOM_run_hook(g, 3);
  // A drive surface that did not fit the grid stays current for the mismatch question.
  if (g->kind == UI_GEOM_KIND_DRIVE ? g->list->first != nullptr : g->list->last == g->current && g->list->first)
    return;
  // Reached when the new item did not stay at the end of the list, as after a failed set-up. The
  // last item left becomes current, or none in an empty list, and the count is taken from the list
  // again.
  g->current = g->list->last;
  g->count = RING_count(g->list);
}

// Removes the object's item and, if it was current, hands over to a neighbour. The selected list
// is left alone here; UI_GEOM_selection_cb rebuilds it when the sizes differ.
void ui_geom_remove_object(UI_GEOM_s* g, std::uint32_t tag) {
  RING_node_s* item = item_of_tag(g, tag);
  if (!item) return;
  RING_node_s* next = item->next;
  RING_node_s* previous = item->previous;
  CAMGEOM_highlight_item(item, false);
  // The working loops belong to the current item, so they stay when a different one is removed.
  if (g->current == item) UI_GEOM_holes_empty(g);
  CAMGEOM_delete_item(g->list, item);
  if (g->current == item) g->current = next ? next : previous;
  --g->count;
  if (!next && !previous) ui_geom_clear_list(g);
}

int UI_GEOM_selection_cb(ZQUI_selection_s* s, void* client) {
  UI_GEOM_s* g = geom_of(client);
  // The values are read before the pick is handled, because a new item takes them over and an
  // edited one is stored with them. Without a dialog the values in the context are used as they
  // are.
  const bool checked = !g->dialog || ui_geom_read_values(g->dialog, g);
  if (!checked) UI_GEOM_show_check_failure();
  if (!checked) {
    // The pick is not taken: nothing appended or moved to.
  } else if (!g->editing) {
    const int count_before = g->count;
    mtPromptArea("");
    if (s->state == 2) {
      g->appended_bit = false;
      for (std::uint32_t tag : s->deselected) ui_geom_remove_object(g, tag);
    } else {
      g->appended_bit = true;
      // The tags are copied first, as appending works on the same selection record these picks are
      // read from.
      std::vector<std::uint32_t> picked;
      for (const SEL_selected_object_s& o : s->pick) picked.push_back(o.tag);
      for (std::uint32_t tag : picked) {
        const host::geom::Entity* e = host::geom::find(tag);
        if (tag == NULL_TAG || (e && e->type == ENTITY_GROUP)) continue;  // groups are not geometry
        if (!CAMGEOM_is_eid_in_list(g->list, tag, nullptr)) ui_geom_append_object(g, tag);
      }
    }
    // The sizes differ when, for instance, three objects were selected but one could not be set
    // up, or when a group was picked, which is not an item.
    if (static_cast<int>(s->objects.size()) != RING_count(g->list)) ui_geom_rebuild_selection_list(g, g->list);
    if (g->kind == UI_GEOM_KIND_DRIVE && g->current && s->state != 2) {
      // A surface that fitted is still at the end of the list and takes its slot in the grid. One
      // that did not fit has been moved away from the end.
      if (g->list->last == g->current)
        UI_GEOM_grid_advance(g);
      else if (g->dialog)
        mtEndEventLoop(g->dialog, g->index[UI_GEOM_SLOT_PICKS]);  // the mismatch question
    }
    // A face appended with "Some": its loops are marked in the loops-in-face dialog.
    if (g->count != count_before && g->holes && g->current && g->list->last == g->current &&
        g->values.loops_choice == 2 && g->has_faces) {
      // The choice of loops needs at least one loop; otherwise a message says so and the selection
      // goes on.
      if (!UI_GEOM_holes_have_loops(g))
        UI_GEOM_no_loops_message();
      else if (g->dialog)
        mtEndEventLoop(g->dialog, g->index[UI_GEOM_SLOT_PICKS]);
    }
  } else if (!s->pick.empty()) {
    // Only the last object picked counts, since a single item can be current.
    const std::uint32_t tag = s->pick.back().tag;
    RING_node_s* item = item_of_tag(g, tag);
    if (item) {
      ui_geom_highlight_current(g, false);
      CAMGEOM_change_list_color(g->list, 2, g->colour);
      // The item being left is stored first, in the same order as in step_to.
      ui_geom_store_current(g);
      ui_geom_make_current(g, item);
    }
  }
  if (g->dialog) ui_geom_show_values(g->dialog, g);
  UI_GEOM_prompt_and_status(g);
  return 1;
}

// Tells whether the grid may be left or a new row begun. grid[0] and grid[1] are the row and slot
// the next surface will take, so 1 and 1 mean that nothing has been picked.
bool UI_GEOM_grid_check(UI_GEOM_s* g) {
  if (g->grid[0] == 1 && g->grid[1] == 1) {
    mtWarningDialog("Invalid Parameters", {"No surfaces selected"});
    return false;
  }
  // The first row may have any length, and slot 1 means that the row before is full. Row 2 at slot
  // 3 holds two surfaces and is still open, so it is refused.
  if (g->grid[0] < 2 || g->grid[1] < 2) return true;
  mtWarningDialog("Invalid Parameters", {UI_GEOM_check_message(UI_GEOM_kErrorBase + 15)});
  return false;
}

// ---- the drive surface grid ---------------------------------------------------------------

void UI_GEOM_grid_advance(UI_GEOM_s* g) {
  int& row = g->grid[0];
  int& surface = g->grid[1];
  int& rows = g->grid[2];
  int& per_row = g->grid[3];
  // The first row sets the length of the others. After three surfaces the next slot is row 1, slot
  // 4, with three per row; Next Row leads to row 2, slot 1, and three more surfaces wrap to row 3,
  // slot 1 by themselves.
  if (row == 1) {
    ++per_row;
    if (surface == 1) ++rows;
    ++surface;
  } else if (surface == per_row) {
    surface = 1;
    ++row;
  } else {
    ++surface;
  }
}

// Back while selecting drive surfaces: the last surface leaves the grid.
void UI_GEOM_grid_remove_last(UI_GEOM_s* g) {
  int& row = g->grid[0];
  int& surface = g->grid[1];
  int& per_row = g->grid[3];
  // The first row was closed but the second not begun: only the closing is taken back and no
  // surface is deleted. With three per row the next slot becomes row 1, slot 4 again.
  if (row == 2 && surface == 1) {
    row = 1;
    surface = per_row + 1;
    return;
  }
  g->current = g->list ? g->list->last : nullptr;
  if (!g->current) return;
  ui_geom_highlight_current(g, false);
  // The tag is read from the item, so this must precede its deletion.
  SEL_remove_from_list(&g->selection, CAMGEOM_ask_item_tag(g->current));
  SGRID_drive_list_delete_item(g->list, g->current);
  g->count = RING_count(g->list);
  g->current = nullptr;
  // The first row gets shorter: from slot 4 with three per row it goes to slot 3 with two per row.
  if (row == 1) --per_row;
  // At the start of a row the surface removed was the last of the row before: row 3, slot 1 goes
  // back to row 2, slot 3 with three per row.
  if (surface < 2) {
    surface = per_row;
    --row;
  } else {
    --surface;
  }
}

int UI_GEOM_next_row_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_GEOM_s* g = geom_of(client);
  if (!UI_GEOM_grid_check(g)) return 1;
  // From row 2 on, a grid that passed the check already stands at slot 1, because
  // UI_GEOM_grid_advance begins those rows itself. Only the first row is closed here.
  if (!(g->grid[0] >= 2 && g->grid[1] == 1)) {
    g->grid[1] = 1;
    ++g->grid[0];
  }
  mtChangeItemSensitivity(cb->dialog, cb->index, false);
  UI_GEOM_prompt_and_status(g);
  return 1;
}

// Hook 13 of the drive dialog: a drive object must be a surface.
void UI_GEOM_drive_surface_check(UI_GEOM_s* g, void*) {
  // While editing, the surface is in the grid already and must not be fitted a second time.
  if (g->editing || !g->current) return;
  const host::geom::Entity* e = host::geom::find(g->current_tag);
  if (e && (e->type == ENTITY_SOLID || e->subtype == SOLID_FACE)) {
    // A surface: into the grid. One that does not fit leaves the list's end
    // and the selection; it stays current for the mismatch question.
    DPMSA_build_grid(g->list, g->current, acom().chaining_tolerance);
    if (g->list->last != g->current) {
      CAMGEOM_highlight_item(g->current, false);
      SEL_remove_from_list(&g->selection, g->current_tag);
    }
    return;
  }
  // Not a surface: the user is told, and what ui_geom_append_object did is undone. The null
  // current item tells the callers that the object is gone.
  mtMessage(UI_GEOM_check_message(UI_GEOM_kErrorBase + 16));
  mtWarningDialog("Invalid Parameters", {UI_GEOM_check_message(UI_GEOM_kErrorBase + 16)});
  ui_geom_highlight_current(g, false);
  SEL_remove_from_list(&g->selection, g->current_tag);
  CAMGEOM_delete_item(g->list, g->current);
  --g->count;
  g->current = nullptr;
  g->current_tag = 0;
}

// A drive surface that does not fit the grid: asked again until it fits (a
// larger chaining tolerance) or the user gives it up, which deletes it.
void UI_GEOM_drive_mismatch(UI_GEOM_s* g) {
  while (g->current && g->list->last != g->current) {
    // Kept from before the question to see afterwards whether the chaining tolerance was raised.
    const double tolerance = acom().chaining_tolerance;
    const C_MSG_PTR title = platform::counted("MISMATCHED SURFACES*TRY AGAIN ?");
    const C_LIST choices = platform::list_of("Yes*No*");
    const int default_entry = 0, flags = 0;
    int answer = 0;
    gt101(&title, &choices, &default_entry, &flags, &answer);
    // Answers 3 to 5 lead to another try; any other answer gives the surface up.
    if (answer < 3 || answer > 5) {
      CAMGEOM_highlight_item(g->current, false);
      SEL_remove_from_list(&g->selection, CAMGEOM_ask_item_tag(g->current));
      SGRID_drive_list_delete_item(g->list, g->current);
      g->count = RING_count(g->list);
      g->current = nullptr;
      g->current_tag = 0;
      break;
    }
    // The tolerance must have grown by more than the length tolerance. With the same value the
    // surface would fail to fit again, so the question is put once more.
    if (acom().chaining_tolerance - tolerance <= EQ_ask_length_tolerance()) {
      mtInformationDialog("Drive Geometry", {"Please change chaining tolerance"});
      continue;
    }
    RING_move_before(g->list, g->current, nullptr);  // back to the end, fitted again
    // Storing runs hook 13, and UI_GEOM_drive_surface_check tries the fit again. If the surface
    // stays at the end of the list this time, the loop ends.
    ui_geom_store_current(g);
  }
  // The surface fits at last: it takes the slot it was not given when picked, and the selected
  // list is rebuilt because the failed fit had removed its tag.
  if (g->current && g->list->last == g->current) {
    UI_GEOM_grid_advance(g);
    ui_geom_rebuild_selection_list(g, g->list);
  }
  UI_GEOM_prompt_and_status(g);
}

// ---- Expand Item and Reselect All ------------------------------------------------------------

int UI_GEOM_expand_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_GEOM_s* g = geom_of(client);
  if (!g->current || !CAMGEOM_is_item_valid_for_exp(g->current)) return 1;
  if (MT_message_dialog(host::MessageKind::Warning, platform::display_label("##15Expand"),
                        {"Expanded items will no longer be associative to the selected item. Continue?"},
                        {"OK", "Cancel"}) != MT_ANSWER_OK)
    return 1;
  const int made = CAMGEOM_expand_item(g->list, g->current);
  // Nothing came out of the expansion, so the item itself is kept.
  if (made <= 0) return 1;
  // The new items are counted before the expanded one is deleted, which lowers the count by one: 4
  // items and 3 made give 7, then 6.
  g->count += made;
  ui_geom_highlight_current(g, false);
  CAMGEOM_change_list_color(g->list, 3, g->colour);
  ui_geom_delete_current(g);
  ui_geom_rebuild_selection_list(g, g->list);
  if (!g->current) {
    mtEndEventLoop(cb->dialog, MT_ANSWER_OK);
    return 1;
  }
  ui_geom_make_current(g, g->current);
  ui_geom_show_values(cb->dialog, g);
  DSS_REFRSH_refresh_display();
  UI_GEOM_prompt_and_status(g);
  UI_GEOM_run_hook(g, 15);
  return 1;
}

int UI_GEOM_reselect_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_GEOM_s* g = geom_of(client);
  if (MT_message_dialog(host::MessageKind::Warning, "Reselect", {"All selected objects will be removed"},
                        {"OK", "Cancel"}) != MT_ANSWER_OK)
    return 1;
  SEL_free_list(&g->selection, 0);
  g->selection.deselected.clear();
  const int option = mtAskItemInt(cb->dialog, g->index[UI_GEOM_SLOT_OPTION]);
  // The option also goes into the defaults, so it outlasts the values of the current item.
  g->defaults->blank_option = g->values.blank_option = g->option = option;
  if (g->editing) {
    ui_geom_highlight_current(g, false);
    CAMGEOM_change_list_color(g->list, 3, g->colour);
    if (option == 3) {
      // The old display goes before UI_GEOM_show_auto_block is called, with the side offsets set
      // to 0 in both the values and the defaults.
      UI_GEOM_auto_block_delete_display(g);
      std::fill(g->values.block_sides, g->values.block_sides + 6, 0.0);
      std::fill(g->defaults->block_sides, g->defaults->block_sides + 6, 0.0);
      UI_GEOM_show_auto_block(g);
    } else if (option == 4) {
      g->values.block_offset = g->defaults->block_offset = 0.0;
    }
  } else {
    CAMGEOM_highlight_list(g->list, false);
  }
  // Removed before the refresh below, or the callback would colour the list and highlight the
  // current item once more.
  UI_GEOM_remove_refresh(g);
  DSS_REFRSH_refresh_display();
  // Ends the loop with this button's own index, which sets this way out apart from the OK that
  // UI_GEOM_remove_cb gives.
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}
