// Edit Radial Boundary: the radial boundaries a radial-cut drive method
// already has, one at a time (Previous, Next or a pick near a member), with
// their type, plane, stepover and tolerances; the current plane propagated
// to chosen boundaries; members edited, boundaries appended, reselected or
// removed. Values reach a boundary when the user navigates, picks another
// boundary, presses OK, or (the type) at once.
#include <algorithm>
#include <vector>

#include "boundary/cui_bndml_items.hpp"
#include "boundary/ui_rcbnd.hpp"
#include "boundary/ui_rcbnd_items.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_bnd.hpp"
#include "framework/ui_cam_items.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_record.hpp"
#include "platform/translate.hpp"

namespace {

// Runs a dialog over the radial boundaries of a drive method, with one UI_RCBND_edit_data_s record
// holding the current node, its boundary and the values being edited. Values go from boundary to
// record in rce_load, on to the fields and items in rce_show, and back through rce_validate and
// then rce_apply. Work that needs another dialog ends the event loop with an item index; the loop
// in ui_rcbnd_edit_boundaries acts on that index and then builds the items afresh. A pending plane
// propagation is a mode of the record that changes what a pick, Back, Previous, Next and OK do.
constexpr double kRceFarthest = 1e19;
constexpr int kRceScope = 3;
constexpr const char* kRceCue = "Select/Modify Boundary";

// Positions in run.items, filled by rce_build. Callbacks compare them with cb->index and the outer
// loop compares them with the dialog's answer, so they hold only for the items of the same build.
struct RceIndexes {
  int type = 0, plane = 0, select = 0, complete = 0, edit_members = 0, append = 0, reselect = 0, remove = 0,
      previous = 0, next = 0;
  UI_RCBND_rows_s rows;
};

// State shared by the callbacks, which get its address as their client. The items also point into
// its fields and selection, so it must stay at one address while a dialog is up.
struct RceRun {
  UI_RCBND_edit_data_s* d = nullptr;
  ZQUI_selection_s selection;
  // Set by rce_shown and cleared once the dialog returns. The helpers test it because they may run
  // with no dialog up.
  MT_dialog_s* dialog = nullptr;
  std::vector<MT_item_s> items;
  RceIndexes idx;
  UI_RCBND_fields_s fields;
  // Passed to UI_RCBND_display once per round of the outer loop and then cleared; it starts at 1
  // and rce_reselect raises it again.
  int refresh = 1;
};

RceRun* rce_of(void* client) { return static_cast<RceRun*>(client); }

// The current boundary's values into the record.
void rce_load(UI_RCBND_edit_data_s& d) {
  RCBND_s* b = d.rcbnd;
  d.type = RCBND_ask_type(b);
  d.plane_type = RCBND_ask_plane_type(b);
  RCBND_ask_plane(b, d.plane);
  UI_RCBND_values_s& v = d.values;
  // Only an answer of 1 counts as on; whatever else the boundary answers becomes 0, so the record
  // holds plain 0 or 1.
  v.tolerance_flag = RCBND_ask_tolerance_flag(b) == 1 ? 1 : 0;
  v.right = RCBND_ask_right_tolerance(b);
  v.left = RCBND_ask_left_tolerance(b);
  v.stepover_flag = RCBND_ask_stepover_flag(b) == 1 ? 1 : 0;
  // The record holds the menu's index, not the stepover type itself; rce_apply converts it back
  // with UI_RCBND_type_of_index.
  v.stepover_index = UI_RCBND_index_of_type(RCBND_ask_stepover_type(b));
  v.stepover_value = RCBND_ask_stepover_value(b);
}

void rce_sensitivities(RceRun& run) {
  if (!run.dialog) return;
  // Remove needs a second boundary to move to, so it goes grey when one is left.
  mtChangeItemSensitivity(run.dialog, run.idx.remove, DPMRC_ask_number_rcnodes(run.d->dpm) > 1);
  mtChangeItemSensitivity(run.dialog, run.idx.complete, run.d->propagating != 0);
  UI_RCBND_row_sensitivities(run.dialog, run.idx.rows, run.fields);
}

// The items show the record's values again.
void rce_show(RceRun& run) {
  // The fields are loaded before the dialog is tested, so they match the record even when nothing
  // is on screen.
  run.fields.load(run.d->values);
  if (!run.dialog) return;
  mtUpdateItemValues(run.dialog);
  UI_RCBND_show_value(run.dialog, run.idx.rows, run.fields, &run.d->value_label);
  rce_sensitivities(run);
}

// Ends a pending plane propagation.
void rce_end_propagation(RceRun& run) {
  UI_RCBND_edit_data_s& d = *run.d;
  if (!d.propagating) return;
  // Each boundary was drawn by RCBND_display as it joined the set, so a redraw is needed only if
  // the set still holds some. This must come before the clear.
  if (!d.propagation.empty()) UI_RCBND_display(d.dpm, d.rcbnd, 0);
  d.propagation.clear();
  d.propagating = 0;
  if (run.dialog) {
    mtChangeItemSensitivity(run.dialog, run.idx.complete, false);
    mtPromptArea(platform::translate(kRceCue));
  }
}

// The shown values checked into the record: false (the failure shown) when one is invalid.
bool rce_validate(RceRun& run) {
  // The check reads run.fields, so the items' current contents have to be fetched first.
  if (run.dialog) MT_update_dialog_data(run.dialog);
  const int code = UI_RCBND_check_values(run.fields.typed(), &run.d->values);
  if (code != 0) UI_RCBND_show_message(code);
  return code == 0;
}

// Compares the planes as four triples of coordinates and reports a move when one of them shifts by
// more than the length tolerance. Squares are compared to avoid a root: with a tolerance of 0.001,
// a shift of (0.0006, 0, 0.0009) gives 0.00000117, above 0.000001, so the plane has moved. A shift
// equal to the tolerance does not count.
bool rce_plane_moved(const double before[12], const double after[12]) {
  const double tolerance = EQ_ask_length_tolerance();
  for (int k = 0; k < 4; ++k) {
    double squared = 0.0;
    for (int i = 0; i < 3; ++i) squared += (after[3 * k + i] - before[3 * k + i]) * (after[3 * k + i] - before[3 * k + i]);
    if (squared > tolerance * tolerance) return true;
  }
  return false;
}

// The record's values applied to the current boundary: whether its plane changed.
bool rce_apply(UI_RCBND_edit_data_s& d) {
  RCBND_s* b = d.rcbnd;
  RCBND_set_type(b, d.type);
  double before[12], after[12];
  // The plane is asked from the boundary both before and after the set, so the comparison is
  // between what the boundary reports, not between it and the record.
  RCBND_ask_plane(b, before);
  RCBND_set_plane(b, d.plane_type, d.plane);
  RCBND_ask_plane(b, after);
  const UI_RCBND_values_s& v = d.values;
  RCBND_set_tolerance_flag(b, v.tolerance_flag ? 1 : 0);
  // Numbers are written only with their flag on. With the flag off, just the flag is cleared and
  // the numbers in the record are not passed on.
  if (v.tolerance_flag) RCBND_set_tolerances(b, v.right, v.left);
  RCBND_set_stepover_flag(b, v.stepover_flag ? 1 : 0);
  if (v.stepover_flag) RCBND_set_stepover(b, UI_RCBND_type_of_index(v.stepover_index), v.stepover_value);
  return rce_plane_moved(before, after);
}

// "##16Complete": the current plane to every boundary of the propagation set.
void rce_propagate(RceRun& run) {
  UI_RCBND_edit_data_s& d = *run.d;
  if (run.dialog) MT_update_dialog_data(run.dialog);
  const int plane_type = d.plane_type;
  // The current boundary takes the plane with its own plane type, while those in the set get type
  // 0, User-Defined, even if the current one is Automatic. With an empty set only the current
  // boundary is written.
  RCBND_set_plane(d.rcbnd, plane_type, d.plane);
  for (RCBND_s* other : d.propagation) {
    double plane[12];
    // Each call gets its own copy of the twelve numbers, so d.plane stays the same for the next
    // boundary whatever the call does with its argument.
    std::copy(d.plane, d.plane + 12, plane);
    RCBND_set_plane(other, 0, plane);
  }
  d.plane_type = plane_type;
  rce_end_propagation(run);
}

// Makes the node current and shows it.
void rce_go_to(RceRun& run, DPMRC_node_s* node, bool plane_changed) {
  UI_RCBND_edit_data_s& d = *run.d;
  // Without a node nothing changes: the record, the items and the display stay with the current
  // boundary.
  if (!node) return;
  d.node = node;
  d.rcbnd = DPMRC_ask_rcbnd(node);
  rce_load(d);
  rce_show(run);
  UI_RCBND_display(d.dpm, d.rcbnd, plane_changed ? 1 : 0);
}

// Previous (-1), Next (1) or OK (0): false when the values are refused.
bool rce_navigate(RceRun& run, int direction) {
  UI_RCBND_edit_data_s& d = *run.d;
  bool changed = false;
  // A pending propagation is completed in place of the usual check and apply, and `changed` then
  // stays false for the display.
  if (d.propagating) {
    rce_propagate(run);
  } else {
    if (!rce_validate(run)) return false;
    changed = rce_apply(d);
  }
  // OK passes 0, so it applies the values but stays on the node.
  if (direction != 0)
    rce_go_to(run, direction > 0 ? DPMRC_ask_next_rcnode(d.dpm, d.node) : DPMRC_ask_prev_rcnode(d.dpm, d.node),
              changed);
  return true;
}

int rce_selection_cb(ZQUI_selection_s* selection, void* client) {
  RceRun& run = *rce_of(client);
  UI_RCBND_edit_data_s& d = *run.d;
  if (selection->state != SEL_STATE_SELECTED) return 0;
  double in_view[3], point[2];
  // The pick is turned into view coordinates, of which only the first two are used to measure
  // distance to the members.
  UIPOS_in_view(selection->pick_view, selection->pick_position, in_view);
  point[0] = in_view[0];
  point[1] = in_view[1];
  // A pick selects no object: it only chooses a boundary.
  for (const SEL_selected_object_s& o : selection->pick)
    if (o.tag != NULL_TAG && SEL_remove_from_list(selection, o.tag)) DISP_unhighlight(o.tag);
  DPMRC_node_s* best = nullptr;
  double best_distance = kRceFarthest;
  DPMRC_node_s* n = DPMRC_ask_next_rcnode(d.dpm, nullptr);
  // The count bounds the walk, so it ends even if asking for the next node leads round to the
  // first again.
  for (int i = 0, count = DPMRC_ask_number_rcnodes(d.dpm); n && i < count; ++i, n = DPMRC_ask_next_rcnode(d.dpm, n)) {
    const BND_boundary_s* b = BND_ask_boundary_of_ring(RCBND_ask_member_ring(DPMRC_ask_rcbnd(n)));
    double distance = 0.0;
    // The strict comparison keeps the earlier boundary on a tie: distances 4.0, 2.5 and 2.5 choose
    // the second.
    if (b && BND_ask_nearest_member(b, 0, point, &distance) && distance < best_distance) {
      best_distance = distance;
      best = n;
    }
  }
  if (!best) return 0;
  RCBND_s* picked = DPMRC_ask_rcbnd(best);
  if (d.propagating) {
    // The current boundary and those already in the set are ignored. With A current and B in the
    // set, picking A or B changes nothing, and picking C makes the set B, C.
    if (picked != d.rcbnd && std::find(d.propagation.begin(), d.propagation.end(), picked) == d.propagation.end()) {
      d.propagation.push_back(picked);
      RCBND_display(picked, 0, 0);
    }
    return 0;
  }
  if (!rce_validate(run)) return 0;
  // rce_apply runs as an argument, before the body of rce_go_to, so the values reach the old
  // boundary while d.rcbnd still points to it.
  rce_go_to(run, best, rce_apply(d));
  return 0;
}

int rce_end_with(DLG_cb_data_s* cb, int answer) {
  mtEndEventLoop(cb->dialog, answer);
  return 0;
}

// Writes the type alone; the other values wait for rce_apply.
int rce_type_activated(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  rce_end_propagation(run);
  MT_update_dialog_data(cb->dialog);
  RCBND_set_type(run.d->rcbnd, run.d->type);
  return 0;
}

int rce_plane_activated(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  rce_end_propagation(run);
  MT_update_dialog_data(cb->dialog);
  // Only User-Defined (0) leaves the dialog, so that the outer loop can ask for the plane.
  // Automatic just stays in the record until it is applied.
  if (run.d->plane_type == 0) return rce_end_with(cb, run.idx.plane);
  return 0;
}

int rce_select_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  // Ending any earlier propagation first redraws its boundaries, so pressing Select twice starts
  // again with an empty set.
  rce_end_propagation(run);
  run.d->propagating = 1;
  run.d->propagation.clear();
  mtChangeItemSensitivity(cb->dialog, run.idx.complete, true);
  mtPromptArea(platform::translate("Select Boundaries"));
  return 0;
}

int rce_complete_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  if (run.d->propagating) rce_propagate(run);
  return 0;
}

int rce_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  rce_end_propagation(run);
  // The sensitivities are worked out from the toggles in run.fields, so these are fetched first.
  MT_update_dialog_data(cb->dialog);
  rce_sensitivities(run);
  return 0;
}

// The remembered values sit in the record, which the member dialog also uses, so both dialogs work
// on the same set.
int rce_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  rce_end_propagation(run);
  MT_update_dialog_data(cb->dialog);
  UI_RCBND_type_changed(cb->dialog, run.idx.rows, run.fields, run.d->remembered, &run.d->value_label,
                        run.fields.stepover_flag == 0, nullptr);
  return 0;
}

// Serves Edit Members, Append and Reselect alike: the index of the pressed button becomes the
// answer that the outer loop tells apart.
int rce_button_answer(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  rce_end_propagation(*rce_of(client));
  return rce_end_with(cb, cb->index);
}

int rce_remove_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  UI_RCBND_edit_data_s& d = *run.d;
  rce_end_propagation(run);
  if (DPMRC_ask_number_rcnodes(d.dpm) < 2) return 0;
  // The neighbour is fetched before the delete, while d.node is still in the list. If there is
  // none, or it is the node itself, nothing is deleted.
  DPMRC_node_s* next = DPMRC_ask_next_rcnode(d.dpm, d.node);
  if (!next || next == d.node) return 0;
  DPMRC_delete_rcnode(d.dpm, d.node);
  // Going to the neighbour also runs rce_sensitivities, so Remove goes grey when the count drops
  // from 2 to 1. The deleted boundary's edits are neither checked nor applied.
  rce_go_to(run, next, true);
  return 0;
}

int rce_step_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  rce_navigate(run, cb->index == run.idx.next ? 1 : -1);
  return 0;
}

// Like the Back hook, it answers 1 to let the dialog end and 0 to keep it open, here when a value
// is refused.
int rce_ok(DLG_cb_data_s*, void* client, MT_call_data_s*) { return rce_navigate(*rce_of(client), 0) ? 1 : 0; }

// This is where the dialog pointer first becomes known, so the value label and sensitivities are
// set here, not in rce_build.
int rce_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  run.dialog = cb->dialog;
  UI_RCBND_show_value(cb->dialog, run.idx.rows, run.fields, &run.d->value_label);
  rce_sensitivities(run);
  return 0;
}

// Back while propagating takes the last boundary out of the set (and ends
// the propagation with the set empty); the dialog stays. Otherwise Back ends it.
int rce_back(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  RceRun& run = *rce_of(client);
  UI_RCBND_edit_data_s& d = *run.d;
  if (!d.propagating) return 1;
  // With B and C picked, the first Back drops C, the second drops B and ends the propagation, and
  // the third closes the dialog.
  if (!d.propagation.empty()) {
    RCBND_s* last = d.propagation.back();
    d.propagation.pop_back();
    RCBND_display(last, 0, DPM_ask_default_dr_geom_color(d.dpm));
  }
  // Also covers Back pressed before any pick: the propagation ends but the dialog stays.
  if (d.propagation.empty()) rce_end_propagation(run);
  return 0;
}

void rce_build(RceRun& run) {
  UI_RCBND_edit_data_s& d = *run.d;
  run.idx = RceIndexes{};
  std::vector<MT_item_s>& items = run.items;
  items.clear();
  // Room for every item added below: 8 before the custom data rows, the 6 rows, 10 from the
  // separator to Next, the selection item and 3 hooks. Raise it when adding items, so that the
  // vector does not reallocate during the build.
  items.reserve(28);
  const auto add = [&](MT_item_s item) {
    items.push_back(std::move(item));
    return static_cast<int>(items.size()) - 1;
  };
  const auto add_button = [&](const char* label, MT_callback_fn fn, bool sensitive) {
    MT_item_s item = UI_RCBND_item(MT_KIND_BUTTON, label);
    item.sensitive = sensitive;
    MT_add_callback(&item, MT_REASON_ACTIVATED, fn, &run);
    return add(item);
  };
  MT_item_s type = UI_RCBND_item(MT_KIND_OPTION_MENU, "##464Type");
  type.options = {"Closed", "##71Open"};
  // This menu and the plane menu are bound to the record itself, not to run.fields, so fetching
  // the dialog's data changes d.type and d.plane_type directly.
  type.int_value = &d.type;
  MT_add_callback(&type, MT_REASON_VALUE_CHANGED, rce_type_activated, &run);
  run.idx.type = add(type);
  MT_item_s plane = UI_RCBND_item(MT_KIND_OPTION_MENU, "Plane");
  // The order matters: rce_plane_activated and rce_propagate take 0 as User-Defined.
  plane.options = {"User-Defined", "Automatic"};
  plane.int_value = &d.plane_type;
  MT_add_callback(&plane, MT_REASON_VALUE_CHANGED, rce_plane_activated, &run);
  run.idx.plane = add(plane);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  add(UI_RCBND_item(MT_KIND_LABEL, "Propagate Boundary Plane"));
  run.idx.select = add_button("Select", rce_select_pressed, true);
  run.idx.complete = add_button("##16Complete", rce_complete_pressed, d.propagating != 0);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  add(UI_RCBND_item(MT_KIND_LABEL, "Custom Boundary Data"));
  UI_RCBND_add_rows(items, &run, run.fields, run.idx.rows, rce_toggled, rce_type_changed);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  run.idx.edit_members = add_button("Edit Members", rce_button_answer, true);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  add(UI_RCBND_item(MT_KIND_LABEL, "Boundary Options"));
  run.idx.append = add_button("Append", rce_button_answer, true);
  run.idx.reselect = add_button("Reselect", rce_button_answer, true);
  run.idx.remove = add_button("Remove Boundary", rce_remove_pressed, DPMRC_ask_number_rcnodes(d.dpm) > 1);
  add(UI_RCBND_item(MT_KIND_SEPARATOR, ""));
  run.idx.previous = add_button("##36Previous", rce_step_pressed, true);
  items[run.idx.previous].pixmap = UI_CAM_kLeftArrow;
  run.idx.next = add_button("##40Next", rce_step_pressed, true);
  items[run.idx.next].pixmap = UI_CAM_kRightArrow;
  MT_item_s selection = UI_RCBND_item(MT_KIND_SELECTION, "");
  SEL_bind_selection_item(&selection, &run.selection);
  add(selection);
  const auto add_hook = [&](int kind, MT_callback_fn fn) {
    MT_item_s hook = UI_RCBND_item(kind, "");
    hook.dialog_fn = fn;
    hook.dialog_client = &run;
    return add(hook);
  };
  add_hook(MT_KIND_OK_HOOK, rce_ok);
  add_hook(MT_KIND_SHOW_HOOK, rce_shown);
  add_hook(MT_KIND_BACK_HOOK, rce_back);
}

// "Reselect": one boundary selected or created in place of the current one.
void rce_reselect(RceRun& run) {
  UI_RCBND_edit_data_s& d = *run.d;
  DSS_REFRSH_refresh_display();
  const int before = DPMRC_ask_number_rcnodes(d.dpm);
  // Reselect goes on only with the answer -2 and a count that has grown; otherwise the current
  // boundary is kept as it was.
  if (UI_RCBND_get_bnds(d.dpm, UI_RCBND_kReselect, d.pool) != -2 || DPMRC_ask_number_rcnodes(d.dpm) <= before) return;
  DPMRC_node_s* last = DPMRC_ask_prev_rcnode(d.dpm, nullptr);
  // The swap gives the new boundary the place of the old one. With A, B, C and B current, a new D
  // makes A, B, C, D; the swap makes A, D, C, B; deleting the last node leaves A, D, C.
  DPMRC_swap_rcbnds(d.dpm, d.node, last);
  DPMRC_delete_rcnode(d.dpm, last);
  // d.node is still valid but d.rcbnd points to the boundary just deleted, so it is asked again
  // before rce_load reads from it.
  d.rcbnd = DPMRC_ask_rcbnd(d.node);
  rce_load(d);
  run.refresh = 1;
}

}  // namespace

// Returns -2, Cancel or Back; with no drive method or no boundaries it answers Cancel at once, so
// the code below can count on a first node.
int ui_rcbnd_edit_boundaries(ZQS::DPMRC* dpm, CMEM_pool_s* pool) {
  if (!dpm || DPMRC_ask_number_rcnodes(dpm) == 0) return UI_CAM_kAnswerCancel;
  UI_RCBND_edit_data_s d;
  d.dpm = dpm;
  d.pool = pool;
  UI_RCBND_remembered_values(dpm, d.remembered);
  DPMRC_node_s* n = DPMRC_ask_next_rcnode(dpm, nullptr);
  for (int i = 0, count = DPMRC_ask_number_rcnodes(dpm); n && i < count; ++i, n = DPMRC_ask_next_rcnode(dpm, n))
    RCBND_prepare(DPMRC_ask_rcbnd(n));
  d.node = DPMRC_ask_next_rcnode(dpm, nullptr);
  d.rcbnd = DPMRC_ask_rcbnd(d.node);
  rce_load(d);
  RceRun run;
  run.d = &d;
  SEL_set_defaults(&run.selection, kRceScope, 0, nullptr, rce_selection_cb, &run);
  run.selection.mode = 1;
  run.selection.options = 0;
  SEL_clear_filter(&run.selection);
  SEL_enable_wires_and_edges(&run.selection);
  // Frees the selection list on every return. It is declared after `run`, so it is destroyed
  // first, while the selection still exists.
  struct Ending {
    RceRun& run;
    ~Ending() { SEL_free_list(&run.selection, 1); }
  } ending{run};
  for (;;) {
    run.fields.load(d.values);
    rce_build(run);
    UI_RCBND_display(dpm, d.rcbnd, run.refresh);
    run.refresh = 0;
    mtClearStatusArea();
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int toolkit_answer = mtDialogExtended(platform::translate(kRceCue).c_str(), "Edit Radial Boundary",
                                                static_cast<int>(run.items.size()), run.items.data(), &attrs);
    rce_end_propagation(run);
    run.dialog = nullptr;
    const int answer = UI_CAM_answer_of_toolkit(toolkit_answer);
    if (answer == -2 || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) {
      d.propagation.clear();
      DPMRC_display(dpm);
      return answer;
    }
    if (answer == run.idx.plane) {
      // The menu has already put 0 in d.plane_type, so when no plane is given the type is taken
      // back from the boundary. A plane that is given stays in the record until rce_apply or
      // rce_propagate writes it.
      if (!cui_bndml_ask_user_plane(&d.plane_type, d.plane, d.plane + 3)) d.plane_type = RCBND_ask_plane_type(d.rcbnd);
    } else if (answer == run.idx.edit_members) {
      // The member dialog's answer is not used: however it ends, the boundary dialog comes up
      // again.
      ui_rcbnd_edit_members(&d);
    } else if (answer == run.idx.reselect) {
      rce_reselect(run);
    } else if (answer == run.idx.append) {
      UI_RCBND_get_bnds(dpm, UI_RCBND_kAppend, pool);
    }
  }
}
