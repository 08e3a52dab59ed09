// "Current Geometry" and "Current Member": stepping through the list's items
// and the current boundary's members with Previous/Next or a pick, writing
// the dialog's values into the piece left and loading those of the piece
// reached; the member run's OK procedure; the member's end labels.
#include "geometry/ui_gm_cycle.hpp"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "framework/ui_cam_bnd.hpp"
#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "geometry/ui_gm_turn_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "platform/vector.hpp"

namespace {

// Starting value of the nearest search in pick_list_at. The comparison there is strict, so a
// boundary at this distance or beyond is not chosen and the pick changes nothing.
constexpr double kFarthestPick = 10000000.0;
constexpr int kOnePickScope = 1;
// Holding one of these four kinds is what makes UI_GM_cycle_to_item erase the temporary display
// and reload the point items after a step.
constexpr int kWedmPointKinds[] = {UI_GM_WEDM_THREAD_HOLE, UI_GM_WEDM_LEAD_IN, UI_GM_WEDM_LEAD_OUT,
                                   UI_GM_WEDM_RETRACT};

// Item data of kinds 1 and 15: the arrow buttons' toolkit index, their value and the context.
struct CycleItemData {
  // -1 until build_cycle has placed the arrows, then their position in the entries array.
  int arrows_index;
  // The arrow box keeps a pointer to this field, so the record must live as long as the dialog's
  // items; it is taken from the dialog's pool for that reason.
  int value;
  UI_GM_s* gm;
};

// 0 means that no pair has been drawn yet. Otherwise it is the label under which the last pair was
// drawn and by which the next drawing deletes it.
int g_end_labels = 0;  // the end labels "1" and "2", one pair for the whole library

// Null while the dialog has no callback data; the pick functions treat a null dialog as nothing to
// do.
MT_dialog_s* cycle_dialog(const UI_GM_s* gm) { return gm->base.cb_data ? gm->base.cb_data->dialog : nullptr; }

bool holds_any_of(UI_GM_s* gm, std::initializer_list<int> kinds) {
  for (int kind : kinds)
    if (UI_GM_holds(gm, kind)) return true;
  return false;
}

bool holds_wedm_points(UI_GM_s* gm) {
  for (int kind : kWedmPointKinds)
    if (UI_GM_holds(gm, kind)) return true;
  return false;
}

// Doubles as a test: null for an item of another type or a pair without a sub ring, so callers can
// branch on the result. The pair is the record of the sub ring itself, not of its first node.
const GM_four_axis_pair_s* pair_of(const RING_node_s* node) {
  const GM_item_s* item = GM_ask_item(node);
  if (!item || item->type != GM_ITEM_FOUR_AXIS_PAIR || !item->sub_ring) return nullptr;
  return static_cast<const GM_four_axis_pair_s*>(item->sub_ring->record);
}

// Compares addresses and does not look inside the node asked about, so it can be called with a
// node that may already have left the list.
bool list_holds(const RING_header_s* list, const RING_node_s* node) {
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (n == node) return true;
  return false;
}

// A pick position (absolute) in the plane of the view it was made in.
void pick_in_view(int view, const double absolute[3], double point[2]) {
  // The third coordinate is dropped, so the distances in the nearest searches are measured in the
  // view plane and depth plays no part.
  double in_view[3];
  UIPOS_in_view(view, absolute, in_view);
  point[0] = in_view[0];
  point[1] = in_view[1];
}

// A cycling pick selects nothing: what it picked is taken off again.
void forget_pick(ZQUI_selection_s* selection) {
  // An object loses its highlight only when the selection really gave it up. The loop has to run
  // before the pick is emptied, since it walks that same pick.
  for (const SEL_selected_object_s& o : selection->pick)
    if (o.tag != NULL_TAG && SEL_remove_from_list(selection, o.tag)) DISP_unhighlight(o.tag);
  SEL_empty_pick(selection);
}

int step_list(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<CycleItemData*>(client);
  UI_GM_s* gm = d->gm;
  // The values on show are checked before the step, because cycling writes them into the item
  // being left. On a refusal the current item stays, and the callback still answers 1.
  if (!UI_GM_check_list_data(cb->dialog, gm)) return 1;
  // 1 is the second arrow, Next, by the order of the options in build_cycle. Any other value, or a
  // missing call record, steps backwards.
  const bool next = call && call->int_value == 1;
  RING_node_s* to = next ? GM_ask_next_item(gm->list, gm->current) : GM_ask_previous_item(gm->list, gm->current);
  // A step that ends on the item it started from does nothing, so a list with a single item is
  // neither written nor redrawn.
  if (to && to != gm->current) UI_GM_cycle_to_item(cb->dialog, gm, to);
  return 1;
}

// The boundary nearest to a pick (boundaries only: a four-axis pair is
// reached with the arrows); the first of equal candidates wins.
void pick_list_at(MT_dialog_s* dialog, UI_GM_s* gm, int view, const double absolute[3]) {
  if (!dialog || !UI_GM_check_list_data(dialog, gm)) return;
  double point[2];
  pick_in_view(view, absolute, point);
  RING_node_s* best = nullptr;
  double best_distance = kFarthestPick;
  for (RING_node_s* n = gm->list ? gm->list->first : nullptr; n; n = n->next) {
    const BND_boundary_s* b = GM_ask_item_boundary(n);
    if (!b) continue;
    double distance = 0.0;
    // With distances 4.0, 2.5 and 2.5 the second boundary is kept, as the third is not strictly
    // nearer. A boundary for which no nearest member is found is passed over.
    if (BND_ask_nearest_member(b, 0, point, &distance) && distance < best_distance) {
      best_distance = distance;
      best = n;
    }
  }
  if (best && best != gm->current) UI_GM_cycle_to_item(dialog, gm, best);
}

int pick_list(ZQUI_selection_s* selection, void* client) {
  auto* gm = static_cast<UI_GM_s*>(client);
  // The pick's view and position are used first, and the pick is then forgotten even if the check
  // refused the move, so that the next pick starts from an empty selection.
  pick_list_at(cycle_dialog(gm), gm, selection->pick_view, selection->pick_position);
  forget_pick(selection);
  return 1;
}

void pick_list_position(MT_dialog_s* dialog, void* client, const double cursor[3]) {
  // A cursor position brings no view of its own, so the work view is used to project it.
  pick_list_at(dialog, static_cast<UI_GM_s*>(client), DSS_VIEW_ask_work_vseq(), cursor);
}

BND_boundary_s* current_boundary(const UI_GM_s* gm) { return GM_ask_item_boundary(gm->current); }

int step_member(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<CycleItemData*>(client);
  UI_GM_s* gm = d->gm;
  // Same contract as in step_list: refused values keep the current member, and the arrows'
  // callback answers 1 all the same.
  if (!UI_GM_check_member_data(cb->dialog, gm)) return 1;
  BND_boundary_s* b = current_boundary(gm);
  if (!b) return 1;  // a four-axis pair has no member to step to
  const bool next = call && call->int_value == 1;
  RING_node_s* to = next ? UI_GM_member_after(b, gm->current_member) : UI_GM_member_before(b, gm->current_member);
  if (to && to != gm->current_member) UI_GM_cycle_to_member(cb->dialog, gm, b, to);
  return 1;
}

// Searches the current boundary alone and sets no distance limit, so a pick far from it still
// reaches its nearest member. With a four-axis pair current there is no boundary and the pick has
// no effect.
void pick_member_at(MT_dialog_s* dialog, UI_GM_s* gm, int view, const double absolute[3]) {
  BND_boundary_s* b = current_boundary(gm);
  if (!dialog || !b || !UI_GM_check_member_data(dialog, gm)) return;
  double point[2], distance = 0.0;
  pick_in_view(view, absolute, point);
  RING_node_s* nearest = BND_ask_nearest_member(b, 0, point, &distance);
  if (nearest && nearest != gm->current_member) UI_GM_cycle_to_member(dialog, gm, b, nearest);
}

int pick_member(ZQUI_selection_s* selection, void* client) {
  auto* gm = static_cast<UI_GM_s*>(client);
  pick_member_at(cycle_dialog(gm), gm, selection->pick_view, selection->pick_position);
  forget_pick(selection);
  return 1;
}

void pick_member_position(MT_dialog_s* dialog, void* client, const double cursor[3]) {
  pick_member_at(dialog, static_cast<UI_GM_s*>(client), DSS_VIEW_ask_work_vseq(), cursor);
}

// The member run's OK: every item stored and checked, then the current member keeps the values.
int member_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<CycleItemData*>(client);
  UI_GM_s* gm = d->gm;
  MT_update_dialog_data(cb->dialog);
  // Unlike the arrow callbacks, this one answers 0 on a refusal, both from the dialog's own entry
  // and from the member checks, and commits nothing in that case.
  if (UI_CSTD_entry<57>(&gm->base)(&gm->base) == 0) return 0;
  if (!UI_GM_check_member_data(cb->dialog, gm)) return 0;
  // For a four-axis pair current_boundary is null and the commit returns at once, so OK still
  // succeeds without writing member data.
  if (gm->current) UI_GM_commit_member_data(cb->dialog, gm, current_boundary(gm), gm->current_member);
  return 1;
}

CycleItemData* new_cycle_data(UI_CSTD_s* dialog) {
  auto* d = HOST_POOL_NEW(CycleItemData, dialog->pool);
  // Without a record the build functions add no entries and hand back the index they were given.
  if (!d) return nullptr;
  d->arrows_index = -1;
  d->value = 1;
  d->gm = UI_GM_of(dialog);
  return d;
}

struct CycleLabels {
  const char* label;
  const char* previous;
  const char* next;
};

// A pick of an object goes through the selection record, a pick of a place to the position callback.
struct CyclePicks {
  SEL_selection_cb_fn object;
  MT_pick_fn position;
};

// The selection, the row anchor, the label and the arrows; answers the next index.
int build_cycle(UI_CSTD_s* dialog, MT_item_s* entries, CycleItemData* d, int index, const CyclePicks& picks,
                const CycleLabels& labels, MT_callback_fn step) {
  // Fills four consecutive entries, for which the caller must have room. With index 10 the
  // selection is at 10, the empty label at 11, the heading at 12 and the arrows at 13, and 14 is
  // returned.
  UI_GM_s* gm = UI_GM_of(dialog);
  SEL_set_defaults(gm->selection, kOnePickScope, 0, nullptr, picks.object, gm);
  SEL_enable_wires_and_edges(gm->selection);
  SEL_bind_selection_item(&entries[index], gm->selection);
  entries[index].pick_fn = picks.position;
  entries[index].pick_client = gm;
  MT_initialize_item(&entries[index + 1], MT_KIND_LABEL, "");
  MT_initialize_item(&entries[index + 2], MT_KIND_LABEL, labels.label);
  MT_item_s& arrows = entries[index + 3];
  MT_initialize_item(&arrows, MT_KIND_BUTTON_BOX, "");
  // The order matters: the step callbacks read 0 as Previous and 1 as Next. The bitmaps below must
  // stay in the same order.
  arrows.options = {labels.previous, labels.next};
  arrows.option_bitmaps = {"arrowup_notail", "arrowdown_notail"};
  arrows.int_value = &d->value;
  MT_add_callback(&arrows, MT_REASON_ACTIVATED, step, d);
  d->arrows_index = index + 3;
  return index + 4;
}

}  // namespace

// ---- item functions ---------------------------------------------------------------------------

void* UI_GM__cre_cycle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return new_cycle_data(dialog); }
void* UI_GM__cre_cycle_bnd_member(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return new_cycle_data(dialog); }

int UI_GM__bld_cycle(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<CycleItemData*>(item->data);
  if (!d) return index;
  return build_cycle(dialog, entries, d, index, {pick_list, pick_list_position}, {"Current Geometry", "##26Previous", "##30Next"},
                     step_list);
}

int UI_GM__bld_cycle_bnd_member(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<CycleItemData*>(item->data);
  if (!d) return index;
  UI_set_prompt("Edit member parameters");
  const int next = build_cycle(dialog, entries, d, index, {pick_member, pick_member_position},
                               {"Current Member", "##25Previous", "##29Next"}, step_member);
  // The member run takes one entry more than the list run. Started at index 10, its hook sits at
  // 14 and 15 is returned.
  MT_initialize_item(&entries[next], MT_KIND_OK_HOOK, "");
  entries[next].dialog_fn = member_ok;
  entries[next].dialog_client = d;
  return next + 1;
}

// ---- list items -------------------------------------------------------------------------------

void UI_GM_invalid_parameters(const char* line) { mtErrorDialog(platform::translate("Invalid Parameters"), {line}); }

// Answers 1 when the values may be written and 0 after showing a message. A dialog without the
// boundary feed item has nothing to refuse.
int UI_GM_check_list_data(MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!gm || !UI_GM_holds(gm, UI_GM_BOUNDARY_FEED)) return 1;
  int on = 0, unit = 0;
  double rate = 0.0;
  UI_GM_ask_cut_feedrate_value(dialog, gm, UI_GM_BOUNDARY_FEED, &on, &rate, &unit);
  // The rate counts only while its switch is on. With the switch on, 0.0 is refused; with it off,
  // the same 0.0 passes.
  if (on == 1 && rate < EQ_ask_number_tolerance()) {
    UI_GM_invalid_parameters("Cut Feed Rate must be positive.");
    return 0;
  }
  return 1;
}

void UI_GM_commit_bnd_settings(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary) {
  if (!gm || !boundary) return;
  // The dialog counts the sides from 0 and the boundary from 1, so option 0 is stored as 1 and
  // option 1 as 2. UI_GM_material_on_left relies on the stored numbering.
  boundary->material_side = gm->material_side + 1;
  // With an automatic plane the boundary keeps the plane it has.
  if (!gm->plane_automatic) {
    double origin[3], orientation[9];
    UI_GM_ask_plane(gm, origin, orientation);
    BND_plane_s plane;
    // The first three orientation values are the u axis and the next three the v axis; the last
    // three are not passed on.
    for (int k = 0; k < 3; ++k) {
      plane.origin[k] = origin[k];
      plane.axis_u[k] = orientation[k];
      plane.axis_v[k] = orientation[3 + k];
    }
    BND_update_plane_and_items(boundary, 0, &plane);
  }
  boundary->type = gm->boundary_type;
  UI_GM_put_bnd_data(dialog, gm, boundary);
}

void UI_GM_commit_4axis_settings(MT_dialog_s* dialog, UI_GM_s* gm, RING_node_s* node) {
  const GM_four_axis_pair_s* pair = pair_of(node);
  if (!gm || !pair) return;
  // Both sides of the pair receive the same material side, while the boundary type goes to the
  // lower one alone. A side that is missing is skipped.
  for (BND_boundary_s* b : pair->boundaries)
    if (b) b->material_side = gm->material_side + 1;
  if (BND_boundary_s* lower = pair->boundaries[1]) {
    lower->type = gm->boundary_type;
    // The pair's list-level custom data goes on its lower boundary.
    UI_GM_put_bnd_data(dialog, gm, lower);
  }
}

void UI_GM_commit_current_item(MT_dialog_s* dialog, UI_GM_s* gm) {
  // The current node may have been taken out of the list in the meantime. The membership test
  // comes before anything reads the node.
  if (!gm || !gm->current || !list_holds(gm->list, gm->current)) return;
  if (BND_boundary_s* b = GM_ask_item_boundary(gm->current)) UI_GM_commit_bnd_settings(dialog, gm, b);
  else if (pair_of(gm->current)) UI_GM_commit_4axis_settings(dialog, gm, gm->current);
}

// Writes the dialog into the item left, then moves. It does not check the values itself: step_list
// and pick_list_at call UI_GM_check_list_data first, and a new caller must do likewise.
void UI_GM_cycle_to_item(MT_dialog_s* dialog, UI_GM_s* gm, RING_node_s* node) {
  if (!gm || !node) return;
  // This must happen while gm->current is still the old item. After the assignment below, the old
  // values would be written into the item just reached.
  if (BND_boundary_s* b = GM_ask_item_boundary(gm->current)) {
    BND_reset_color_bnd_from_db(b);
    UI_GM_commit_bnd_settings(dialog, gm, b);
  } else if (const GM_four_axis_pair_s* pair = pair_of(gm->current)) {
    for (const BND_boundary_s* side : pair->boundaries) BND_reset_color_bnd_from_db(side);
    UI_GM_commit_4axis_settings(dialog, gm, gm->current);
  }
  const bool points = holds_wedm_points(gm);
  if (points) DSS_TEMP_erase_temp_display();
  gm->current = node;
  // The whole list is drawn in its own colour first and the item reached on top in the system
  // colour. In the reverse order the list would paint over the highlight.
  GM_display_list(gm->list, gm->list_colour, 2);
  GM_display_item(node, BND_ask_system_color(), 2);
  UI_GM_select_list_item(dialog, gm, node);
  if (points)
    for (int kind : {UI_GM_WEDM_THREAD_HOLE, UI_GM_WEDM_LEAD_IN, UI_GM_WEDM_LEAD_OUT, UI_GM_WEDM_RETRACT,
                     UI_GM_WEDM_TAB_POINTS})
      UI_GM_reload_item(gm, kind);
  // Comes last, so that the sensitivities are worked out from the state of the item reached.
  UI_GM_update_all_sensitivities(dialog, gm);
}

void UI_GM_reload_item(UI_GM_s* gm, int kind) {
  if (!gm) return;
  // A kind the dialog does not hold gives no item and is passed over, so callers may name kinds
  // without testing for them.
  if (UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(&gm->base)(&gm->base, kind))
    UI_CSTD_entry<83>(&gm->base)(&gm->base, item);
}

// ---- members ----------------------------------------------------------------------------------

namespace {

// The member ring walked as a circle; in an open boundary built from points
// the last member is left out of the circle.
struct MemberCircle {
  RING_node_s* first;
  RING_node_s* last;
};

// For members A, B, C, D in a type 1 boundary built from points, the circle runs from A to C. In
// other boundaries it runs from A to D. A lone member stays in the circle, since it has no
// predecessor to take its place.
MemberCircle circle_of(const BND_boundary_s* boundary) {
  RING_node_s* first = boundary->members->first;
  RING_node_s* last = boundary->members->last;
  if (boundary->type == 1 && BND_is_created_from_points(boundary->members) && last && last->previous)
    last = last->previous;
  return {first, last};
}

}  // namespace

RING_node_s* UI_GM_member_before(const BND_boundary_s* boundary, RING_node_s* member) {
  if (!boundary || !boundary->members->first) return nullptr;
  // With no current member yet, a step in either direction starts at the first one.
  if (!member) return boundary->members->first;
  const MemberCircle circle = circle_of(boundary);
  // Stepping back from the first member wraps to the end of the circle: in the A to D example
  // without D, the one before A is C.
  return member == circle.first ? circle.last : member->previous;
}

RING_node_s* UI_GM_member_after(const BND_boundary_s* boundary, RING_node_s* member) {
  if (!boundary || !boundary->members->first) return nullptr;
  if (!member) return boundary->members->first;
  const MemberCircle circle = circle_of(boundary);
  // The counterpart of the wrap in UI_GM_member_before. Both use the same circle, so Next followed
  // by Previous returns to the starting member.
  return member == circle.last ? circle.first : member->next;
}

int UI_GM_check_member_data(MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!gm) return 1;
  // In order, stopping at the first refusal; each shows its own message.
  return UI_GM_check_cut_feedrate(dialog, gm) && UI_GM_check_corners(dialog, gm) && UI_GM_check_finefinish(dialog, gm) &&
                 UI_GM_check_finefinish_corners(dialog, gm)
             ? 1
             : 0;
}

void UI_GM_commit_member_data(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary, RING_node_s* member) {
  if (!gm || !boundary) return;
  // The items must be read into the working records first, because the comparison below looks at
  // those records and not at the widgets.
  UI_GM_read_member_items(dialog, gm);
  // A member whose values are still those loaded keeps its records as they are.
  if (member && member == gm->loaded_member && *gm->working_data == *gm->loaded_data &&
      *gm->working_corner == *gm->loaded_corner)
    return;
  // The callback is called once, at the first item of a member-data kind, and not once per item. A
  // dialog without such an item writes nothing.
  for (int k = 0; k < gm->base.item_count; ++k)
    if (gm->base.items[k].id && UI_GM_is_member_data_kind(gm->base.items[k].id->id)) {
      // A null member skips the comparison above and is handed to the callback as null.
      if (BND_member_cb_fn callback = UI_GM_ask_member_app_data_cb(gm)) callback(boundary, member, gm);
      return;
    }
}

// Fills the working records for one member: each value comes from the member if it has one and
// otherwise from the dialog's defaults. The result is then copied as the state that
// UI_GM_commit_member_data compares with.
void UI_GM_load_member_data(UI_GM_s* gm, BND_boundary_s* b, RING_node_s* m) {
  if (!gm || !b || !m || !gm->working_data || !gm->default_data_custom) return;
  GM_APP_machine_data_s& w = *gm->working_data;
  const GM_APP_machine_data_s& d = *gm->default_data_custom;
  GM_APP_prev_machine_corner_data_s& p = *gm->working_corner;
  const GM_APP_prev_machine_corner_data_s& dp = *gm->default_corner;
  RING_header_s* ring = b->members;
  // Either neighbour may be null. Without a predecessor the start corner takes the defaults, and
  // without a successor the end corner does.
  RING_node_s* previous = UI_GM_previous_member(b, m);
  RING_node_s* next = UI_GM_next_member(b, m);
  double value = 0.0;
  int unit = 0, on = 0;
  std::uint32_t set = 0;

  // A stored value also turns its switch on: a member with stock 0.5 loads as on with 0.5. Without
  // one, switch and value both come from the default, so they cannot be mixed.
  if (GM_APP_ask_stock_on_item(ring, m, &value)) w.stock_on = 1, w.stock = value;
  else w.stock_on = d.stock_on, w.stock = d.stock;
  if (GM_APP_ask_cut_feedrate_on_item(ring, m, &value, &unit)) w.cut_feed_on = 1, w.cut_feed_rate = value, w.cut_feed_unit = unit;
  else w.cut_feed_on = d.cut_feed_on, w.cut_feed_rate = d.cut_feed_rate, w.cut_feed_unit = d.cut_feed_unit;
  if (GM_APP_ask_offset_on_item(ring, m, &value)) w.offset_on = 1, w.offset = value;
  else w.offset_on = d.offset_on, w.offset = d.offset;
  if (int position = 0; GM_APP_ask_tool_position_on_item(ring, m, &position)) w.tool_position = position;
  else w.tool_position = d.tool_position;
  // Here the switch is part of the stored record, so a member can carry an explicit off that
  // overrides a default of on.
  if (GM_APP_ask_start_post_on_item(ring, m, &on, &set)) w.start_on = on, w.start_set = set;
  else w.start_on = d.start_on, w.start_set = d.start_set;
  if (GM_APP_ask_end_post_on_item(ring, m, &on, &set)) w.end_on = on, w.end_set = set;
  else w.end_on = d.end_on, w.end_set = d.end_set;

  // A record of the member's own, else the default's.
  auto own = [](auto ask, auto& target, const auto& fallback, const RING_node_s* node) {
    // A null node goes straight to the fallback without asking. The end corners below use this
    // when no member follows.
    if (!node || !ask(node, &target)) target = fallback;
  };
  own(GM_APP_ask_stock_data_on_item, w.stock_data, d.stock_data, m);
  // Must follow the load of stock_data, whose variable part it is given; the offset data below is
  // handled in the same order.
  GM_APP_machine_set_variable_stock(&w, &w.stock_data.variable);
  own(GM_APP_ask_fine_finish_stock_data_on_item, w.fine_finish_stock, d.fine_finish_stock, m);
  // The corner at the start is the predecessor's end corner, seen from this member.
  auto from_previous = [previous](auto ask, auto& target, const auto& fallback) {
    // The question is asked into a separate copy, so a failed call leaves the default in place
    // whatever it wrote. The default is used as it stands, without the flip below.
    target = fallback;
    auto corner = fallback;
    if (previous && ask(previous, &corner)) {
      // The two members see their shared corner from opposite sides. A predecessor's corner with
      // at_next_segment 1 is loaded here with 0, and one with 0 becomes 1.
      corner.at_next_segment = corner.at_next_segment ? 0 : 1;
      target = corner;
    }
  };
  from_previous(GM_APP_ask_stock_corner_data_on_item, p.stock_corner, dp.stock_corner);
  from_previous(GM_APP_ask_fine_finish_stock_corner_data_on_item, p.fine_finish_stock_corner,
                dp.fine_finish_stock_corner);
  // The end corner is the member's own record, but it is asked for only if a member follows.
  own(GM_APP_ask_stock_corner_data_on_item, w.stock_corner, d.stock_corner, next ? m : nullptr);
  own(GM_APP_ask_fine_finish_stock_corner_data_on_item, w.fine_finish_stock_corner, d.fine_finish_stock_corner,
      next ? m : nullptr);
  own(GM_APP_ask_ignore_fine_finish_offset_on_item, w.ignore_fine_finish_offset, d.ignore_fine_finish_offset, m);
  own(GM_APP_ask_ignore_member_per_oper_on_item, w.ignore_member_per_oper, d.ignore_member_per_oper, m);
  own(GM_APP_ask_offset_data_on_item, w.offset_data, d.offset_data, m);
  GM_APP_machine_set_variable_offset(&w, &w.offset_data.variable);
  own(GM_APP_ask_fine_finish_offset_data_on_item, w.fine_finish_offset, d.fine_finish_offset, m);
  from_previous(GM_APP_ask_offset_corner_data_on_item, p.offset_corner, dp.offset_corner);
  from_previous(GM_APP_ask_fine_finish_offset_corner_data_on_item, p.fine_finish_offset_corner,
                dp.fine_finish_offset_corner);
  own(GM_APP_ask_offset_corner_data_on_item, w.offset_corner, d.offset_corner, next ? m : nullptr);
  own(GM_APP_ask_fine_finish_offset_corner_data_on_item, w.fine_finish_offset_corner, d.fine_finish_offset_corner,
      next ? m : nullptr);
  own(GM_APP_ask_ignore_member_per_geom_group_on_item, w.ignore_member_per_geom_group,
      d.ignore_member_per_geom_group, m);
  if (gm->loaded_data && gm->loaded_corner) {
    *gm->loaded_data = w;
    *gm->loaded_corner = p;
    // Set only together with both copies. UI_GM_commit_member_data looks into the copies once this
    // equals its member, so the three must change together.
    gm->loaded_member = m;
  }
}

void UI_GM_show_member_data(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary, RING_node_s* member) {
  if (!dialog || !gm || !boundary || !member) return;
  // The member-data kinds in the order they are shown.
  static constexpr int kShown[] = {20, 18, 14, 21, 22, 23, 31, 36, 33, 37, 34, 38,
                                   42, 32, 30, 35, 52, 54, 53, 55, 56};
  // Kinds the dialog does not hold are skipped, which lets one fixed order serve dialogs with
  // different items.
  for (int kind : kShown)
    if (UI_GM_holds(gm, kind)) UI_GM_show_member_kind(dialog, gm, kind);
}

// As with list items, the values are not checked here; the callers run UI_GM_check_member_data
// before moving.
void UI_GM_cycle_to_member(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary, RING_node_s* member) {
  if (!gm || !boundary || !member) return;
  BND_reset_color_bnd_from_db(boundary);
  // Uses the member being left, so it must come before the assignment below and before the load,
  // which overwrites the working records.
  UI_GM_commit_member_data(dialog, gm, boundary, gm->current_member);
  // Must precede the highlighting: the end labels are placed at gm->current_member, not at the
  // member passed in, and would otherwise mark the old one.
  gm->current_member = member;
  // Redraws the whole item in the list colour, which takes the highlight off the old member,
  // before the new one is drawn on top.
  GM_display_item(gm->current, gm->list_colour, 2);
  UI_GM_highlight_member(gm, boundary, member, BND_ask_system_color(), 2);
  UI_GM_load_member_data(gm, boundary, member);
  UI_GM_show_member_data(dialog, gm, boundary, member);
  UI_GM_update_all_sensitivities(dialog, gm);
  // The refresh is tied to the two corner kinds, the same condition under which
  // UI_GM_highlight_member draws the end labels.
  if (holds_any_of(gm, {UI_GM_CORNER_1, UI_GM_OFFSET_CORNER_1})) DSS_REFRSH_refresh_display();
}

void UI_GM_highlight_member(UI_GM_s* gm, BND_boundary_s* boundary, RING_node_s* member, int colour, int mode) {
  // Mode 3 leaves both the member's display and the end labels as they are.
  if (!gm || !boundary || !member || mode == 3) return;
  // Colour 0 stands for the session's current colour and is replaced before drawing.
  BND_ITEM_display(boundary, member, colour == 0 ? acom().current_color : colour);
  if (holds_any_of(gm, {UI_GM_CORNER_1, UI_GM_OFFSET_CORNER_1})) UI_GM_show_member_end_labels(gm, boundary);
}

// Returns 0 as long as no pair of labels has been drawn.
int UI_GM_end_labels_label() { return g_end_labels; }

// ---- end labels -------------------------------------------------------------------------------

namespace {

using host::geom::Vec3;

// A member's start and end as it runs (its parameters swapped when it runs backwards).
void member_ends(const BND_boundary_s* boundary, const RING_node_s* member, Vec3* start, Vec3* end) {
  BND_curve_data_s data;
  BND_ask_curve_data(boundary, member, &data);
  *start = Vec3::from(data.start);
  *end = Vec3::from(data.end);
  // With parameters 1.0 to 0.0 the ends are swapped, with 0.0 to 1.0 they are not. A difference
  // within the tolerance counts as running forwards.
  if (BND_ITEM_ask_start_parameter(member) - BND_ITEM_ask_end_parameter(member) > EQ_ask_number_tolerance())
    std::swap(*start, *end);
}

// This is the direction of the chord from start to end, not a tangent, so an arc counts as its
// chord. If the ends coincide, as on a full circle, the zero vector comes back.
Vec3 unit_direction(const BND_boundary_s* boundary, const RING_node_s* member) {
  Vec3 start, end;
  member_ends(boundary, member, &start, &end);
  const Vec3 d = end - start;
  const double length = platform::length(d);
  return length > EQ_ask_length_tolerance() ? d * (1.0 / length) : Vec3{};
}

Vec3 unitised(const Vec3& v) {
  const double length = platform::length(v);
  // A zero vector is returned unchanged, which avoids a division by zero when two opposite
  // directions cancel out in a sum.
  return length > 0.0 ? v * (1.0 / length) : v;
}

}  // namespace

bool UI_GM_material_on_left(UI_GM_s*, const BND_boundary_s* boundary) {
  // For a type other than 0 the stored side gives the answer directly and nothing is sampled.
  if (boundary->type != 0) return boundary->material_side == 1;
  // The sampled points go with the answer: kept in the dialog's pool, every
  // preview of a large boundary would leave as many there, in fresh memory.
  platform::PoolGuard pool("material side", 1024);
  RING_header_s* sampled = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  // A boundary that cannot be sampled is answered as not on the left.
  if (!BND_sample(boundary, sampled)) return false;
  const int direction = CHAIN_direction_of_chain(sampled);
  // For type 0 the side has to be combined with the sense of the chain: direction 1 with side 1
  // and direction -1 with side 2 mean left. Direction -1 with side 1 gives false, as does a
  // direction that is neither 1 nor -1.
  return (direction == 1 && boundary->material_side == 1) || (direction == -1 && boundary->material_side == 2);
}

void UI_GM_show_member_end_labels(UI_GM_s* gm, BND_boundary_s* boundary) {
  RING_node_s* member = gm ? gm->current_member : nullptr;
  if (!boundary || !member) return;
  BND_plane_s plane;
  BND_ask_plane(boundary, &plane);
  const bool left = UI_GM_material_on_left(gm, boundary);
  Vec3 start, end;
  member_ends(boundary, member, &start, &end);
  const Vec3 own = unit_direction(boundary, member);
  RING_node_s* previous = UI_GM_previous_member(boundary, member);
  RING_node_s* next = UI_GM_next_member(boundary, member);
  // At a corner the unit directions of both members are added, which gives their bisector. For (1,
  // 0) and (0, 1) the sum is (1, 1), later scaled to about (0.707, 0.707) times the length. At a
  // free end the member's own direction is used.
  Vec3 at_start = previous ? unit_direction(boundary, previous) + own : own;
  Vec3 at_end = next ? unit_direction(boundary, next) + own : own;
  // One length serves as the distance from the member's end, as the size passed with the text and
  // as the basis of the half shift in place.
  const double length = ds3052(0.125);
  at_start = unitised(at_start) * length;
  at_end = unitised(at_end) * length;
  // The quarter turn in place leads to the left of the running direction. Reversing the vectors
  // when the material is on the left puts the labels on the side away from it.
  if (left) at_start = at_start * -1.0, at_end = at_end * -1.0;
  const Vec3 u = Vec3::from(plane.axis_u), v = Vec3::from(plane.axis_v);
  // Turns the direction by a quarter in x and y, so (0.707, 0.707) becomes (-0.707, 0.707), and
  // steps that far from the point. It then moves back half a length along each plane axis to allow
  // for the text's own extent.
  auto place = [&](const Vec3& point, const Vec3& d) {
    return point + Vec3{-d.y, d.x, d.z} - u * (length / 2) - v * (length / 2);
  };
  const Vec3 first = place(start, at_start), second = place(end, at_end);
  // The previous pair is removed from all views before its label is overwritten; afterwards it
  // could no longer be addressed.
  if (g_end_labels != 0) DSS_TEMP_delete_by_label(DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_ALL), g_end_labels, false);
  // Both texts are drawn between this call and DSS_TEMP_end_label, so they share one label and are
  // later deleted together.
  g_end_labels = DSS_TEMP_new_label();
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  double at[3];
  first.to(at);
  DSS_TEMP_display_text(attrib, at, "1", length);
  second.to(at);
  DSS_TEMP_display_text(attrib, at, "2", length);
  DSS_TEMP_end_label();
}
