// The filter item (kind 0) of the boundary-list dialog: what the user
// selects, and every selection turned into list items at once (bodies,
// notes, a boundary per loop of a planar face) or into members of the
// boundary under construction (curves, edges, points), which is finished
// with Create Next Boundary, OK or a change of mode.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui_cam_bnd.hpp"
#include "geometry/ui_gm_4axis.hpp"
#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/tag_set.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/translate.hpp"

namespace {

// One row for each filter mode, indexed by the mode number, so the row order must follow the mode
// constants and the bit order of the filter flags, where bit 1 << mode offers the mode.
struct ModeRow {
  const char* label;
  const char* bitmap;
  const char* prompt;
};
constexpr ModeRow kModes[5] = {{"Body", "mill_geom", "Select a body"},
                               {"Face Boundary", "select_face_top", "Select a face"},
                               {"Curve Boundary", "select_curve", "Select a curve/edge"},
                               {"Point Boundary", "pointset", "Select a point"},
                               {"Text", "text_single_letter", "Select a drafting note/label"}};

// The selection calls get the length of these arrays as a literal (1 for bodies, 3 for notes), so
// a code added here needs its count raised there too.
constexpr int kBodyCodes[] = {SEL_CODE_BODY};
constexpr int kNoteCodes[] = {SEL_CODE_NOTE, SEL_CODE_LABEL, SEL_CODE_ANNOTATION};
constexpr int kPointMethods[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kClassScope = 3;
constexpr int kClassSelectionType = 32;
constexpr double kChainTolerance = 0.01;
// Counts a terminator as well, so a warning keeps at most 132 characters.
constexpr int kWarningSize = 133;

// Null both for a missing item and for an item without data; the item functions test the result
// before they touch the context.
UI_GM_filter_data_s* data_of(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_GM_filter_data_s*>(item->data) : nullptr;
}

// The dialog of the pass that is up: a run shows its dialog again after an
// item's activation (the plane dialog, a button that ended the loop), so a
// dialog remembered from an earlier pass is gone.
MT_dialog_s* live_dialog(const UI_GM_s* gm) { return gm->base.cb_data ? gm->base.cb_data->dialog : nullptr; }

// A mode outside 0 to 4 clears the status line and sets no new prompt.
void show_prompt(int mode) {
  UI_clear_status();
  if (mode >= 0 && mode < 5) UI_set_prompt(kModes[mode].prompt);
}

bool is_face(tag_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  return type == ENTITY_SOLID && subtype == SOLID_FACE;
}
bool is_body(tag_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  return type == ENTITY_SOLID && subtype == SOLID_BODY;
}
// Accepts every drafting subtype, unlike the selection filter, which names its subtypes.
bool is_note(tag_t tag) { return RM_ask_entity_type(tag) == ENTITY_DRAFTING; }

// The entity a list item stands for in a mode (0: none).
tag_t entity_for_mode(const RING_node_s* node, int mode) {
  const GM_item_s* item = GM_ask_item(node);
  if (!item) return NULL_TAG;
  // Body and note items answer in either of these two modes, so a caller in one mode also gets the
  // entities of the other kind.
  if (mode == UI_GM_MODE_BODY || mode == UI_GM_MODE_NOTE)
    return item->type == GM_ITEM_BODY || item->type == GM_ITEM_NOTE ? item->entity : NULL_TAG;
  // Only a boundary built from a face has a face to give; one built from curves or points falls
  // through to the null tag.
  if (mode == UI_GM_MODE_FACE && item->type == GM_ITEM_BOUNDARY && BND_is_from_face(item->sub_ring))
    return BND_ask_entity(item->sub_ring);
  return NULL_TAG;
}

// The face must not be the null tag: items without a face yield that value too and would compare
// equal. The selection callback skips null tags before it asks.
bool list_has_face_boundary(const RING_header_s* list, tag_t face) {
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (entity_for_mode(n, UI_GM_MODE_FACE) == face) return true;
  return false;
}

// The ignore value of a toggle kind: the toggle's own value when the dialog
// holds it (the context's flag follows only at the next store), else the
// context's; a dialog without the Ignore Chamfers toggle ignores chamfers.
int ignore_value(UI_GM_s* gm, int kind) {
  // The lookup finds the item of this kind in the dialog. It returns null when the dialog was
  // built without the toggle, and only then does the context decide.
  if (UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(&gm->base)(&gm->base, kind); item && item->data)
    return static_cast<const UI_GM_list_item_data_s*>(item->data)->value;
  switch (kind) {
    case UI_GM_IGNORE_HOLES: return gm->ignore_holes;
    case UI_GM_IGNORE_ISLANDS: return gm->ignore_islands;
    default: return 1;
  }
}

// Sets the display callback on the boundaries from the node behind `after` up to and including
// `last`. A null `after` means from the head of the list. `last` must lie behind `after`, or the
// walk runs on to the end of the list.
void tool_position_display(UI_GM_s* gm, RING_node_s* after, RING_node_s* last) {
  RING_node_s* n = after ? after->next : gm->list->first;
  for (; n; n = n->next) {
    if (BND_boundary_s* b = GM_ask_item_boundary(n)) UI_GM_set_member_display(b, gm->list->list_type);
    if (n == last) break;
  }
}

// Face boundaries of one face after `after`; the last item added, null when none.
RING_node_s* add_face(UI_GM_s* gm, RING_node_s* after, tag_t face) {
  // One face can give several boundaries, one per loop, so the caller gets the last of them to
  // continue from. The context counts the material side from 0 and the boundary from 1: side 0 is
  // passed as 1.
  RING_node_s* last =
      GM_add_face_bnd_to_list(gm->list, after, face, ignore_value(gm, UI_GM_IGNORE_HOLES),
                              ignore_value(gm, UI_GM_IGNORE_ISLANDS), ignore_value(gm, UI_GM_IGNORE_CHAMFERS),
                              gm->material_side + 1, UI_GM_ask_bnd_app_data_cb(gm), gm->working_data);
  if (last) tool_position_display(gm, after, last);
  return last;
}

void warn(std::initializer_list<std::string> lines) { mtWarningDialog("Boundary Warning", lines); }

// Creates the boundary on first use, with an empty plane. The real plane is given only in
// UI_GM_finish_boundary, so nothing before that may rely on it. The boundary type is read once,
// here.
BND_boundary_s* construction_of(UI_GM_s* gm) {
  if (!gm->construction) {
    gm->construction = BND_create(BND_plane_s{});
    gm->construction->type = gm->boundary_type;
  }
  return gm->construction;
}

// Drops the boundary under construction with its members' selection.
void drop_construction(UI_GM_s* gm) {
  BND_boundary_s* b = gm->construction;
  // An empty boundary is left in place, and the next pick fills it instead of creating another.
  if (!b || BND_ask_count_members(b) == 0) return;
  // The context's mode must still be the one the members were picked in, which is why
  // filter_changed calls this before it stores the new mode. Points are shown as a polygon and are
  // not on the selection list, so they take their own branch.
  if (gm->filter_mode == UI_GM_MODE_POINT) {
    BND_display_polygon(b, -1);
  } else {
    for (RING_node_s* m = b->members->first; m; m = m->next) {
      const tag_t entity = BND_ITEM_ask_entity(m);
      if (!SEL_remove_from_list(gm->selection, entity)) break;
      DISP_unhighlight(entity);
    }
  }
  // The ring goes only after the loop above has read the entities from it. Clearing the pointer
  // makes construction_of start a new boundary at the next pick.
  RING_recycle(b->members);
  gm->construction = nullptr;
}

void point_picked(tag_t point, void* client);

// Ends a running point selection before starting the next, so it can be called whether or not one
// is active. The filter data is the client that point_picked casts back, so it has to outlive the
// selection.
void start_point_selection(UI_GM_filter_data_s* data) {
  UI_SEL_deactivate(data->gm->point_frame);
  UI_SEL_activate(data->gm->point_frame, "Define point", point_picked, data);
}

// A point picked with "Define point": a member of the boundary under construction.
void point_picked(tag_t point, void* client) {
  auto* data = static_cast<UI_GM_filter_data_s*>(client);
  UI_GM_s* gm = data->gm;
  BND_boundary_s* b = construction_of(gm);
  if (point != NULL_TAG) {
    // The member fields of the dialog go into the context first, because the context is what the
    // member data callback receives for the new point.
    UI_GM_read_member_items(live_dialog(gm), gm);
    BND_add_point_member(b, point, UI_GM_ask_member_app_data_cb(gm), gm);
  }
  if (MT_dialog_s* dialog = live_dialog(gm)) UI_GM_update_all_sensitivities(dialog, gm);
}

// "Filter Type" changed.
int filter_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_GM_filter_data_s*>(client);
  UI_GM_s* gm = data->gm;
  // The option is a position among the offered modes, not the mode itself. With only Face and
  // Curve offered, option 0 is mode 1 and option 1 is mode 2. Without call data the value is read
  // from the dialog item.
  data->option = call ? call->int_value : mtAskItemInt(cb->dialog, data->first_index);
  data->dialog = cb->dialog;
  const int mode = UI_GM_mode_of_option(gm->filter_flags, data->option);
  // Choosing the current mode again must not drop the boundary under construction.
  if (mode == gm->filter_mode) return 1;
  show_prompt(mode);
  // Has to come before filter_mode changes, as the old mode decides how the members are taken off
  // the display.
  drop_construction(gm);
  const int old = gm->filter_mode;
  gm->filter_mode = mode;
  if (mode == UI_GM_MODE_POINT) {
    UI_POINT_set_base_mode_cb(gm->point_frame, -1);
    start_point_selection(data);
  } else {
    // Point picking runs through its own frame, so it is stopped here; otherwise it would stay
    // active beside the normal selection.
    if (old == UI_GM_MODE_POINT) UI_SEL_deactivate(gm->point_frame);
    UI_GM_setup_selection(data, mode);
  }
  UI_GM_update_all_sensitivities(cb->dialog, gm);
  return 1;
}

// "Point Method" chosen.
int point_menu(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_GM_filter_data_s*>(client);
  // The menu stays in the dialog in the other modes, where choosing a method must not start point
  // picking.
  if (data->gm->filter_mode != UI_GM_MODE_POINT) return 1;
  data->dialog = cb->dialog;
  UI_POINT_set_base_mode_cb(data->gm->point_frame, -1);
  UI_SEL_deactivate(data->gm->point_frame);
  // A nonzero answer means that the points do not come through the callback. The loop is then
  // ended, and UI_GM__act_filter constructs the members outside it. The member fields are read
  // first, while the dialog is still up.
  if (UI_SEL_activate(data->gm->point_frame, "Define point", point_picked, data) != 0) {
    UI_GM_read_member_items(cb->dialog, data->gm);
    mtEndEventLoop(cb->dialog, data->point_menu_index);
  }
  return 1;
}

// "Chaining" and "Class Selection": the run stores the items and activates kind 0.
int end_with_button(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_GM_filter_data_s*>(client);
  UI_GM_read_member_items(cb->dialog, data->gm);
  // The index that ends the loop comes back as the answer in UI_GM__act_filter, which compares it
  // with the stored button indices to tell the two buttons apart.
  mtEndEventLoop(cb->dialog, call ? call->index : data->class_index);
  return 1;
}

// Borrows the context's selection for a chain pick: the options, mode and callback are saved,
// replaced and put back, and the collectors are off in between.
void chaining(UI_GM_s* gm) {
  UI_SC_disable_collectors(&gm->sc_data);
  // Faces and bodies left selected from another mode would mix with the chain. With a boundary
  // under construction the selection already belongs to its members and is left alone.
  if (!gm->construction) UI_GM_unselect_matching(gm, [](tag_t t) { return is_face(t) || is_body(t); });
  ZQUI_selection_s* s = gm->selection;
  const unsigned options = s->options;
  const int mode = s->mode;
  const SEL_selection_cb_fn callback = s->callback;
  s->options = 0x1000000;
  s->mode = 4;
  // With the callback in place UI_GM_selection_cb would add the picked objects as well, and they
  // would be members twice.
  s->callback = nullptr;
  // construction_of is reached only when something was chained, so a cancelled pick does not
  // create an empty boundary.
  if (SEL_select_chaining(s, "Select Chaining", kChainTolerance) > 0)
    BND_add_selected_chain_items(static_cast<const ZQUI_selection_s*>(s), construction_of(gm),
                                 UI_GM_ask_member_app_data_cb(gm), gm);
  s->options = options;
  s->mode = mode;
  s->callback = callback;
  UI_SC_enable_collectors(&gm->sc_data);
  UI_SC_set_allowThreadCrvs(s, 1);
}

// Deletes this run's items whose entity is no longer selected, from the
// current item back to the first-new mark.
void drop_deselected(UI_GM_s* gm, int mode) {
  RING_node_s* n = gm->current;
  // The first-new node itself is never examined, so items from before this run stay. With a null
  // mark the walk goes back to the head of the list.
  while (n && n != gm->first_new) {
    // Taken before the deletion, after which the node can no longer be read.
    RING_node_s* previous = n->previous;
    const tag_t entity = entity_for_mode(n, mode);
    if (entity && !SEL_is_on_list(gm->selection, entity)) {
      // The current item is the insertion point for later additions, so it moves back before its
      // node is deleted.
      if (gm->current == n) gm->current = previous;
      GM_delete_item(gm->list, n);
    }
    n = previous;
  }
}

// Lets the user edit the selection as a whole and then brings the list in line with it: deselected
// items go and new objects are added. UI_GM__act_filter calls it for faces and notes only, which
// is why two predicates are enough.
void class_selection(UI_GM_s* gm, int mode) {
  ZQUI_selection_s* s = gm->selection;
  const int type = s->type;
  const SEL_filter_s filter = s->filter;
  const SEL_selection_cb_fn callback = s->callback;
  s->type = kClassSelectionType;
  // The result is handled below in one pass, so the per-pick callback must not add items
  // meanwhile.
  s->callback = nullptr;
  const int answer = SEL_select_class(s, nullptr, kClassScope);
  auto matches = mode == UI_GM_MODE_FACE ? is_face : is_note;
  // These two answers leave the list unchanged. The selection is emptied of matching objects and
  // filled again from the list, so it shows the list's content once more.
  if (answer == 1 || answer == 2) {
    UI_GM_unselect_matching(gm, matches);
    UI_GM_select_list_entities(gm, mode);
  } else {
    // The order matters: selecting the list's entities first would put the deselected ones back on
    // the selection, and none would be dropped.
    drop_deselected(gm, mode);
    UI_GM_select_list_entities(gm, mode);
    std::vector<tag_t> not_planar;
    std::vector<tag_t> selected;
    // Works on a copy of the tags, so the loop below does not depend on the selection list while
    // items are added.
    for (const SEL_selected_object_s& o : s->objects) selected.push_back(o.tag);
    // What the list holds already, looked up once (one flat array, no node per tag).
    host::TagSet held;
    for (const RING_node_s* n = gm->list->first; n; n = n->next) {
      // A face boundary is entered by its face and an item by its own entity, so both kinds of
      // later lookup find what the list holds.
      if (const tag_t face = entity_for_mode(n, UI_GM_MODE_FACE)) held.insert(face);
      if (const GM_item_s* item = GM_ask_item(n)) held.insert(item->entity);
    }
    for (tag_t tag : selected) {
      if (!matches(tag)) continue;
      if (mode == UI_GM_MODE_FACE) {
        // The insert fails for a tag already held, which skips faces of the list as well as a face
        // that occurs twice in the selection.
        if (!held.insert(tag)) continue;
        if (!PX_is_face_planar(tag)) {
          DISP_unhighlight(tag);
          // Collected and taken off the selection in one call after the loop; the number of
          // entries is also the count for the warning.
          not_planar.push_back(tag);
          continue;
        }
        // Each addition goes behind the previous one, so the list follows the selection order. A
        // face that gives no boundary leaves the insertion point where it was.
        if (RING_node_s* last = add_face(gm, gm->current, tag)) gm->current = last;
      } else if (held.insert(tag)) {
        if (RING_node_s* item = GM_add_note_to_list(gm->list, gm->current, tag)) gm->current = item;
      }
    }
    SEL_remove_from_list(s, not_planar);
    const int ignored = static_cast<int>(not_planar.size());
    UI_GM_redisplay_list(gm);
    if (ignored > 0) {
      // The library formats the count; the translation gives the words.
      std::string text = platform::translate_fill("Ignored %d non-planar faces in the selected geometry.",
                                              {std::to_string(ignored)});
      if (text.size() > kWarningSize - 1) text.resize(kWarningSize - 1);
      warn({text});
    }
  }
  // The filter and the type go back together with the callback, so that normal picking works again
  // as set up for this mode.
  s->type = type;
  s->filter = filter;
  s->callback = callback;
}

}  // namespace

// ---- options and selection set-up ---------------------------------------------------------------

void UI_GM_set_selection_filter(ZQUI_selection_s* selection, int mode, UI_SC_data_s* sc_data) {
  // Points are picked through the point frame and need no filter, so the old filter stays
  // untouched.
  if (!selection || mode == UI_GM_MODE_POINT) return;
  SEL_clear_filter(selection);
  switch (mode) {
    case UI_GM_MODE_BODY:
      selection->options = 0;
      SEL_enable_rm_subtypes(selection, 1, kBodyCodes);
      if (sc_data) UI_SC_disable_collectors(sc_data);
      return;  // the widest filter is not loaded for bodies
    case UI_GM_MODE_FACE:
      selection->options = 0x81000000u;
      SEL_enable_all_faces(selection);
      if (sc_data) UI_SC_disable_collectors(sc_data);
      break;
    case UI_GM_MODE_CURVE:
      selection->options = 0x1000100u;
      SEL_enable_wires_and_edges(selection);
      // The collectors serve curve picking alone. The other modes switch them off, and a caller
      // without collector data gets just the filter.
      if (sc_data) {
        UI_SC_init_sc_data(sc_data, selection, UI_SC_getAllWireMethodMask());
        sc_data->settings[0] = 1;
        sc_data->settings[1] = 1;
        sc_data->settings[2] = 5;
        sc_data->flags[0] = sc_data->flags[1] = true;
        UI_SC_enable_collectors(sc_data);
        UI_SC_set_allowThreadCrvs(selection, 1);
      }
      break;
    case UI_GM_MODE_NOTE:
      selection->options = 0x81000000u;
      SEL_enable_rm_subtypes(selection, 3, kNoteCodes);
      if (sc_data) UI_SC_disable_collectors(sc_data);
      break;
    default: return;
  }
  // Reached for faces, curves and notes, after their own filter has been enabled.
  SEL_load_maxFilter(selection);
}

void UI_GM_setup_selection(UI_GM_filter_data_s* data, int mode) {
  UI_GM_s* gm = data->gm;
  // A negative mode stands for no valid option, and point picking is started by
  // start_point_selection.
  if (mode == UI_GM_MODE_POINT || mode < 0) return;
  // Comes before the filter, which then sets the options this mode needs. The filter data is the
  // client of UI_GM_selection_cb and must live as long as the selection.
  SEL_set_defaults(gm->selection, 12, 0, nullptr, UI_GM_selection_cb, data);
  UI_GM_set_selection_filter(gm->selection, mode, &gm->sc_data);
  if (mode == UI_GM_MODE_FACE || mode == UI_GM_MODE_NOTE) UI_GM_select_list_entities(gm, mode);
  if (mode == UI_GM_MODE_CURVE) {
    const double distance = EQ_ask_length_tolerance();
    // The section is created once and only reset on later entries to curve mode. Its two distances
    // follow the length tolerance: a tolerance of 0.01 gives 0.0095 and 0.01.
    if (!gm->section)
      gm->section = ZQS::SC_sectionFactory::object(PART_ask_work_part(), 0.95 * distance, distance, 0.5, false);
    else
      SC_section_reset(gm->section);
    UI_SC_collector_enable_section(&gm->sc_data, gm->section);
  }
}

void UI_GM_reset_selection(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_GM_filter_data_s* data = data_of(item);
  if (!data) return;
  UI_GM_s* gm = data->gm;
  // The mode is taken from the option of the filter item, and the context's mode is then set to
  // match it.
  const int mode = UI_GM_mode_of_option(gm->filter_flags, data->option);
  gm->construction = nullptr;  // forgotten, not deleted
  // The old selection is freed before the set-up, which in face and note mode fills it again from
  // the list.
  SEL_free_list(gm->selection, 1);
  gm->filter_mode = mode;
  UI_GM_setup_selection(data, mode);
  UI_GM_update_all_sensitivities(dialog, gm);
  show_prompt(mode);
}

void UI_GM_select_list_entities(UI_GM_s* gm, int mode) {
  // The boundary of the item some places ahead is asked for while this one is read.
  constexpr std::size_t kAhead = 8;
  RING_walk_asking_ahead(gm->list, kAhead, GM_ask_item_ahead, [gm, mode](const RING_node_s* n) {
    const tag_t entity = entity_for_mode(n, mode);
    // A face with three loops has three items in the list but gets a single selection record,
    // because the second and third find it selected already.
    if (!entity || SEL_is_on_list(gm->selection, entity)) return;
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(entity, &type, &subtype);
    SEL_selected_object_s record;
    SEL_initialize_selected_object(&record, entity, type, subtype);
    SEL_add_to_list(gm->selection, record);
    DISP_highlight(entity);
  });
}

// Collects the matches first and removes them afterwards, since removal changes the list of
// objects being walked.
void UI_GM_unselect_matching(UI_GM_s* gm, bool (*predicate)(tag_t object)) {
  std::vector<tag_t> matching;
  for (const SEL_selected_object_s& o : gm->selection->objects)
    if (predicate(o.tag)) matching.push_back(o.tag);
  SEL_remove_from_list(gm->selection, matching);
  for (tag_t tag : matching) DISP_unhighlight(tag);
}

// Compares the item's own entity. A boundary is not matched here by the face it was built from;
// list_has_face_boundary does that.
bool UI_GM_list_has_entity(const RING_header_s* list, tag_t tag) {
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (const GM_item_s* item = GM_ask_item(n); item && item->entity == tag) return true;
  return false;
}

// Chooses the display callback by the kind of list the boundary is in. Other list types pass code
// 0 to the same lookup.
void UI_GM_set_member_display(BND_boundary_s* boundary, int list_type) {
  int code = 0;
  switch (list_type) {
    case GM_LIST_PART: code = 3003; break;
    case GM_LIST_BLANK: code = 3004; break;
    case GM_LIST_CHECK: code = 3005; break;
    case GM_LIST_TRIM: code = 3006; break;
    case GM_LIST_TYPE_6: code = 962; break;
    default: code = 0;
  }
  BND_set_item_display_cb(boundary, NCGEOM__get_bnd_display_tpos_func(code));
}

// ---- the item functions ---------------------------------------------------------------------------

void* UI_GM__cre_filter(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  UI_GM_s* gm = UI_GM_of(dialog);
  auto* data = HOST_POOL_NEW(UI_GM_filter_data_s, dialog->pool);
  if (!data) return nullptr;
  // A new dialog starts without a boundary under construction, whatever an earlier one left in the
  // context.
  gm->construction = nullptr;
  // The frame is kept in the context and created only once, so a second call finds the existing
  // one.
  if (!gm->point_frame) gm->point_frame = HOST_POOL_NEW(UI_POINT_frame_s, dialog->pool);
  data->first_index = UI_CSTD_kNoIndex;
  data->option = UI_GM_option_of_mode(gm->filter_flags, gm->filter_mode);
  // Has to be set before UI_GM_setup_selection below, which reaches the context through this data.
  data->gm = gm;
  data->dialog = nullptr;
  data->point_menu_index = data->chaining_index = data->class_index = -1;
  UI_GM_setup_selection(data, gm->filter_mode);
  return data;
}

// Fills entries from `index` on and returns the next free index; without data it adds nothing and
// returns `index` itself. Which entries follow the mode radio depends on the filter flags.
int UI_GM__bld_filter(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_GM_filter_data_s* data = data_of(item);
  if (!data) return index;
  UI_GM_s* gm = UI_GM_of(dialog);
  const int flags = gm->filter_flags;
  // In four-axis mode the entries are still built, so the indices stay valid, but they are not
  // shown.
  const bool shown = !gm->four_axis;
  MT_item_s& filter = entries[index];
  MT_initialize_item(&filter, MT_KIND_ICON_RADIO, "Filter Type");
  for (int mode = 0; mode < 5; ++mode)
    if (flags & (1 << mode)) {
      // Options are added in mode order and only for set bits, and UI_GM_mode_of_option must count
      // the same way. With Body and Curve offered, Curve is option 1.
      filter.options.push_back(kModes[mode].label);
      filter.option_bitmaps.push_back(kModes[mode].bitmap);
    }
  data->option = UI_GM_option_of_mode(flags, gm->filter_mode);
  // The toolkit item points into the filter data, so that data must outlive the dialog entries.
  filter.int_value = &data->option;
  filter.visible = shown;
  MT_add_callback(&filter, MT_REASON_VALUE_CHANGED, filter_changed, data);
  data->first_index = index;
  show_prompt(gm->filter_mode);
  int next = index + 1;
  // A build with other flags may leave out a button; -1 keeps an index of an earlier build from
  // matching an answer.
  data->point_menu_index = data->chaining_index = data->class_index = -1;
  if (flags & UI_GM_FILTER_POINT) {
    MT_initialize_item(&entries[next], MT_KIND_SEPARATOR, "");
    entries[next++].visible = shown;
    UI_POINT_options_s options;
    UI_POINT_init_options(&options);
    // Noted before the menu is added, because the call moves `next` past all entries of the menu
    // while the callback belongs to the first.
    data->point_menu_index = next;
    next = UI_POINT_add_menu(entries, next, "Point Method", kPointMethods, 8, &options, nullptr, nullptr,
                             gm->point_frame);
    entries[data->point_menu_index].visible = shown;
    MT_add_callback(&entries[data->point_menu_index], MT_REASON_VALUE_CHANGED, point_menu, data);
  }
  if (flags & UI_GM_FILTER_CURVE) {
    MT_initialize_item(&entries[next], MT_KIND_SEPARATOR, "");
    entries[next++].visible = shown;
    data->chaining_index = next;
    MT_initialize_item(&entries[next], MT_KIND_BUTTON, "Chaining");
    entries[next].visible = shown;
    MT_add_callback(&entries[next++], MT_REASON_ACTIVATED, end_with_button, data);
  }
  // Faces and notes share one button, and the mode at activation decides what is class selected.
  if (flags & (UI_GM_FILTER_FACE | UI_GM_FILTER_NOTE)) {
    data->class_index = next;
    MT_initialize_item(&entries[next], MT_KIND_BUTTON, "Class Selection");
    entries[next].visible = shown;
    MT_add_callback(&entries[next++], MT_REASON_ACTIVATED, end_with_button, data);
  }
  return next;
}

// Runs after the event loop has ended and does the work that needs its own interaction. The return
// value is the same for each answer.
int UI_GM__act_filter(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  UI_GM_filter_data_s* data = data_of(item);
  if (!data) return -2;
  UI_GM_s* gm = UI_GM_of(dialog);
  const int mode = UI_GM_mode_of_option(gm->filter_flags, data->option);
  if (mode == UI_GM_MODE_CURVE && answer == data->chaining_index) {
    chaining(gm);
  } else if (mode == UI_GM_MODE_POINT) {
    // The answer is not compared here: in point mode each activation constructs the point members.
    BND_construct_point_members(construction_of(gm), UI_GM_ask_member_app_data_cb(gm), gm);
  } else if ((mode == UI_GM_MODE_FACE || mode == UI_GM_MODE_NOTE) && answer == data->class_index) {
    class_selection(gm, mode);
  }
  return -2;
}

// ---- the selection callback --------------------------------------------------------------------

int UI_GM_selection_cb(ZQUI_selection_s* selection, void* client) {
  auto* data = static_cast<UI_GM_filter_data_s*>(client);
  UI_GM_s* gm = data->gm;
  const int mode = UI_GM_mode_of_option(gm->filter_flags, data->option);
  // Points arrive through point_picked instead.
  if (mode == UI_GM_MODE_POINT) return 0;
  std::vector<tag_t> tags;
  SEL_ask_selected_objects(selection, &tags);
  // Several curves picked at once have to form one connected run, so they are sorted into chains
  // and the first chain is kept. If no chain is found, the tags are used as picked.
  if (mode == UI_GM_MODE_CURVE && tags.size() > 1) {
    const std::vector<std::vector<tag_t>> chains = SC_sort_wireframes(tags, kChainTolerance);
    if (!chains.empty()) {
      // Picked objects outside the first chain are not added.
      for (tag_t t : tags)
        if (std::find(chains.front().begin(), chains.front().end(), t) == chains.front().end()) {
          SEL_remove_from_list(selection, t);
          DISP_unhighlight(t);
        }
      tags = chains.front();
    }
  }
  // Every addition uses this fixed start. For picks A, B, C the loop inserts C, then B, then A
  // directly behind it, which leaves start, A, B, C with A as the current item.
  RING_node_s* const start = gm->current;
  // Items go in after the start from the last object to the first, so the
  // list keeps the pick order; members are appended, so they go in chain order.
  if (mode != UI_GM_MODE_CURVE) std::reverse(tags.begin(), tags.end());
  for (const tag_t tag : tags) {
    if (tag == NULL_TAG) continue;
    RING_node_s* added = nullptr;
    switch (mode) {
      case UI_GM_MODE_BODY: added = GM_add_body_to_list(gm->list, start, tag); break;
      case UI_GM_MODE_NOTE: added = GM_add_note_to_list(gm->list, start, tag); break;
      case UI_GM_MODE_FACE:
        // Checked before the planar test. The face stays on the selection list here, since the
        // list's own faces are kept selected there.
        if (list_has_face_boundary(gm->list, tag)) {
          DISP_unhighlight(tag);
          warn({"The selected face has already been added to the geometry."});
        } else if (!PX_is_face_planar(tag)) {
          DISP_unhighlight(tag);
          SEL_remove_from_list(selection, tag);
          warn({"The selected face is not planar.", "It has not been added to the geometry."});
        } else {
          // The boundary fields of the dialog are read into the context before the face is added,
          // so that the new boundaries are made with what the user has just entered.
          UI_GM_read_bnd_items(live_dialog(gm), gm);
          added = add_face(gm, start, tag);
        }
        break;
      case UI_GM_MODE_CURVE: {
        BND_boundary_s* b = construction_of(gm);
        double position[3], matrix[9];
        // The pick is turned from view coordinates into a position and the view's matrix, which go
        // along with the curve when it is added as a member.
        UIPOS_in_view(selection->pick_view, selection->pick_position, position);
        DSS_VIEW_ask_3x3(DISPLAY_ask_tag_of_active_vseq(selection->pick_view), matrix);
        UI_GM_read_member_items(live_dialog(gm), gm);
        BND_add_item(b, tag, position, matrix, UI_GM_ask_member_app_data_cb(gm), gm);
        break;
      }
      default: break;
    }
    if (added) gm->current = added;  // after the loop: the item of the first object
  }
  UI_GM_redisplay_list(gm);
  if (MT_dialog_s* dialog = live_dialog(gm)) UI_GM_update_all_sensitivities(dialog, gm);
  SEL_empty_pick(selection);
  return 0;
}

// ---- finishing a boundary ----------------------------------------------------------------------

void UI_GM_finish_boundary(MT_dialog_s* dialog, UI_GM_s* gm) {
  const bool holds_filter = UI_CSTD_entry<49>(&gm->base)(&gm->base, UI_GM_FILTER) != nullptr;
  // Four-axis boundaries come from their own creator, so neither the filter item nor a boundary
  // under construction is needed.
  if (gm->four_axis) {
    UI_GM_4axis_create_boundaries(dialog, gm);
    if (dialog) UI_GM_update_all_sensitivities(dialog, gm);
    return;
  }
  // Makes a second call harmless: once a boundary is finished the pointer is null and nothing is
  // added again.
  if (!holds_filter || !gm->construction) return;
  BND_boundary_s* b = gm->construction;
  const int mode = gm->filter_mode;
  BND_plane_s plane;
  host::geom::Vec3::from(gm->plane_origin).to(plane.origin);
  // The orientation holds six values, the first three for the u axis and the next three for the v
  // axis.
  std::copy_n(gm->plane_orientation, 3, plane.axis_u);
  std::copy_n(gm->plane_orientation + 3, 3, plane.axis_v);
  if (mode == UI_GM_MODE_CURVE) {
    // Without members there is nothing to list, so the boundary is deleted.
    if (BND_ask_count_members(b) == 0) {
      BND_delete(b);
    } else {
      // An automatic plane is derived from the members, so no plane is passed; otherwise the
      // context's plane is used.
      BND_complete_adding_items(b, -1, gm->plane_automatic, gm->plane_automatic ? nullptr : &plane);
      b->material_side = gm->material_side + 1;
      UI_GM_set_member_display(b, gm->list->list_type);
      gm->current = GM_add_bnd_to_list(gm->list, gm->current, b);
      UI_GM_put_bnd_data(dialog, gm, b);
      UI_GM_redisplay_list(gm);
    }
  } else if (mode == UI_GM_MODE_POINT) {
    BND_display_polygon(b, -1);
    // A single point does not make a boundary, so at least two are needed; with fewer the boundary
    // is deleted.
    if (BND_ask_count_members(b) > 1) {
      BND_update_plane_and_items(b, gm->plane_automatic, gm->plane_automatic ? nullptr : &plane);
      b->material_side = gm->material_side + 1;
      BND_construct_from_points(b);
      gm->current = GM_add_bnd_to_list(gm->list, gm->current, b);
      UI_GM_put_bnd_data(dialog, gm, b);
      UI_GM_set_member_display(b, gm->list->list_type);
      UI_GM_redisplay_list(gm);
    } else {
      BND_delete(b);
    }
  }
  // By now the boundary is either in the list or deleted, so the context must let go of it. In the
  // other modes the pointer is left as it is.
  if (mode == UI_GM_MODE_CURVE || mode == UI_GM_MODE_POINT) {
    gm->construction = nullptr;
    SEL_free_list(gm->selection, 0);
  }
  if (dialog) UI_GM_update_all_sensitivities(dialog, gm);
}
