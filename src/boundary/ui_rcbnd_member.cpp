// Edit Radial Member: the tolerance and stepover overrides of the members of
// the current radial boundary of Edit Radial Boundary, member by member or
// over a chained range. Values reach the members as the user navigates,
// picks or presses OK; Cancel does not undo what was applied.
#include <vector>

#include "boundary/ui_rcbnd.hpp"
#include "boundary/ui_rcbnd_items.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_bnd.hpp"
#include "framework/ui_cam_member_stepper.hpp"
#include "host/geom/display.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_record.hpp"
#include "platform/translate.hpp"

namespace {

// Runs a dialog over the members of one boundary, working on the record it shares with the
// boundary dialog. rcm_load fills member_values, rcm_show puts them on screen, and rcm_validate
// followed by rcm_apply takes them back to one member or to a chained range. The member_method of
// the record steers the picks: 0 picks a single member, 1 waits for the start of a chain and 2 for
// its end. The member stepper drives Previous, Next, OK and the method menu through the callbacks
// given to it in rcm_build.
constexpr int kRcmScope = 3;
constexpr const char* kRcmCue = "Select member near its mid-point";
constexpr const char* kRcmChainStart = "Chain Start - Select member near its mid-point";
constexpr const char* kRcmChainEnd = "Chain End - Select member near its mid-point";

struct RcmIndexes {
  UI_RCBND_rows_s rows;
};

// Client of the callbacks, with items pointing into its fields, selection and method_index, so it
// must not move while the dialog is up. The record `d` belongs to the caller.
struct RcmRun {
  UI_RCBND_edit_data_s* d = nullptr;
  ZQUI_selection_s selection;
  MT_dialog_s* dialog = nullptr;
  std::vector<MT_item_s> items;
  RcmIndexes idx;
  UI_CAM_member_stepper stepper;  // Selection Method, Previous, Next and OK
  UI_RCBND_fields_s fields;
  // Not the same as member_method, whose states 1 and 2 both show as Chaining.
  int method_index = 0;  // the menu: 0 Single, 1 Chaining
};

RcmRun* rcm_of(void* client) { return static_cast<RcmRun*>(client); }

// The current member's values: its own where its flags answer 1, else the boundary's.
void rcm_load(UI_RCBND_edit_data_s& d) {
  const RCBND_s* b = d.rcbnd;
  const RING_node_s* m = d.member;
  UI_RCBND_values_s& v = d.member_values;
  v.tolerance_flag = RCBND_ask_member_tolerance_flag(b, m) == 1 ? 1 : 0;
  // With the flag off the boundary's numbers are only shown: rcm_apply_to then writes the flag 0
  // and no numbers, so inherited values are not copied onto the member.
  v.right = v.tolerance_flag ? RCBND_ask_member_right_tolerance(b, m) : RCBND_ask_right_tolerance(b);
  v.left = v.tolerance_flag ? RCBND_ask_member_left_tolerance(b, m) : RCBND_ask_left_tolerance(b);
  v.stepover_flag = RCBND_ask_member_stepover_flag(b, m) == 1 ? 1 : 0;
  v.stepover_index =
      UI_RCBND_index_of_type(v.stepover_flag ? RCBND_ask_member_stepover_type(b, m) : RCBND_ask_stepover_type(b));
  v.stepover_value = v.stepover_flag ? RCBND_ask_member_stepover_value(b, m) : RCBND_ask_stepover_value(b);
}

void rcm_prompt(RcmRun& run, const char* text) {
  if (run.dialog) mtPromptArea(platform::translate(text));
}

void rcm_draw(const RcmRun& run) {
  const UI_RCBND_edit_data_s& d = *run.d;
  const int colour = DPM_ask_default_dr_geom_color(d.dpm);
  // Between the two picks of a chain the end is still null, and the range is drawn from the start
  // alone.
  if (d.chain_start)
    RCBND_display_range(d.rcbnd, 0, colour, d.chain_start, d.chain_end);
  else
    RCBND_display_range(d.rcbnd, 0, colour, d.member, nullptr);
}

void rcm_show(RcmRun& run) {
  run.fields.load(run.d->member_values);
  run.method_index = run.d->member_method == 0 ? 0 : 1;
  if (!run.dialog) return;
  mtUpdateItemValues(run.dialog);
  UI_RCBND_show_value(run.dialog, run.idx.rows, run.fields, &run.d->value_label);
  UI_RCBND_row_sensitivities(run.dialog, run.idx.rows, run.fields);
}

bool rcm_validate(RcmRun& run) {
  if (run.dialog) MT_update_dialog_data(run.dialog);
  // The values go to the record only, not to a member; callers stop on false, before rcm_apply.
  const int code = UI_RCBND_check_values(run.fields.typed(), &run.d->member_values);
  if (code != 0) UI_RCBND_show_message(code);
  return code == 0;
}

void rcm_apply_to(UI_RCBND_edit_data_s& d, const RING_node_s* member) {
  const UI_RCBND_values_s& v = d.member_values;
  RCBND_set_member_tolerance_flag(d.rcbnd, member, v.tolerance_flag ? 1 : 0);
  if (v.tolerance_flag) RCBND_set_member_tolerances(d.rcbnd, member, v.right, v.left);
  RCBND_set_member_stepover_flag(d.rcbnd, member, v.stepover_flag ? 1 : 0);
  if (v.stepover_flag)
    RCBND_set_member_stepover(d.rcbnd, member, UI_RCBND_type_of_index(v.stepover_index), v.stepover_value);
}

// The member values to the chained range (start to end in member order; the
// same member as start and end: every member, starting there) or the current member.
void rcm_apply(UI_RCBND_edit_data_s& d) {
  // Both ends are needed. With only the start picked, the values go to the current member, which
  // rcm_selection_cb has made the same as the start.
  if (d.chain_start && d.chain_end) {
    const int count = RCBND_ask_number_members(d.rcbnd);
    RING_node_s* m = d.chain_start;
    for (int i = 0; m && i < count; ++i) {
      rcm_apply_to(d, m);
      // Of five members, a chain from 4 to 2 visits 4, 5, 1, 2 and stops here. A chain from 3 to 3
      // never stops here, and the count ends it after 3, 4, 5, 1, 2.
      if (m == d.chain_end && d.chain_start != d.chain_end) break;
      m = RCBND_ask_next_member(d.rcbnd, m);
    }
    // The end of the chain becomes current, and the range is forgotten so that the next apply
    // touches one member only.
    d.member = d.chain_end;
    d.chain_start = d.chain_end = nullptr;
    return;
  }
  rcm_apply_to(d, d.member);
}

void rcm_go_to(RcmRun& run, RING_node_s* member) {
  UI_RCBND_edit_data_s& d = *run.d;
  // With no member to go to, the record and the screen stay as they are.
  if (!member) return;
  d.member = member;
  rcm_load(d);
  rcm_show(run);
  rcm_draw(run);
}

// Previous (-1), Next (1) and OK (0) leave the member once its values are
// checked and applied; OK shows them again as they were taken.
bool rcm_leave(void* client, int direction) {
  RcmRun& run = *rcm_of(client);
  UI_RCBND_edit_data_s& d = *run.d;
  if (!rcm_validate(run)) return false;
  rcm_apply(d);
  // Leaving also gives up a chain that was begun but not finished, so the next pick is a single
  // one.
  d.member_method = 0;
  rcm_prompt(run, kRcmCue);
  // Only OK needs this, since a step shows its new member through rcm_go_to.
  if (direction == 0) rcm_show(run);
  return true;
}

int rcm_step_to(DLG_cb_data_s*, void* client, bool forward) {
  RcmRun& run = *rcm_of(client);
  UI_RCBND_edit_data_s& d = *run.d;
  // Steps start from d.member, which rcm_apply has moved to the end of a chain: after a chain from
  // 2 to 4, Next goes to 5 and Previous to 3.
  rcm_go_to(run, forward ? RCBND_ask_next_member(d.rcbnd, d.member) : RCBND_ask_prev_member(d.rcbnd, d.member));
  return 0;
}

int rcm_selection_cb(ZQUI_selection_s* selection, void* client) {
  RcmRun& run = *rcm_of(client);
  UI_RCBND_edit_data_s& d = *run.d;
  if (selection->state != SEL_STATE_SELECTED) return 0;
  double in_view[3], point[2], distance = 0.0;
  UIPOS_in_view(selection->pick_view, selection->pick_position, in_view);
  point[0] = in_view[0];
  point[1] = in_view[1];
  for (const SEL_selected_object_s& o : selection->pick)
    if (o.tag != NULL_TAG && SEL_remove_from_list(selection, o.tag)) DISP_unhighlight(o.tag);
  const BND_boundary_s* b = BND_ask_boundary_of_ring(RCBND_ask_member_ring(d.rcbnd));
  RING_node_s* picked = b ? BND_ask_nearest_member(b, 0, point, &distance) : nullptr;
  // A pick that finds no member leaves the method as it is, so a chain goes on waiting for its
  // start or end.
  if (!picked) return 0;
  switch (d.member_method) {
    case 1:
      // The member being left takes its values before the chain begins. If they are refused, the
      // method stays 1 and the next pick is again tried as the start.
      if (!rcm_validate(run)) return 0;
      rcm_apply(d);
      d.chain_start = picked;
      d.chain_end = nullptr;
      d.member_method = 2;
      rcm_prompt(run, kRcmChainEnd);
      rcm_go_to(run, picked);
      break;
    case 2:
      // Nothing is applied yet. The start's values are shown for editing, and the next rcm_apply,
      // from a step, a pick or OK, writes them to the whole range.
      d.chain_end = picked;
      d.member_method = 0;
      rcm_prompt(run, kRcmCue);
      rcm_go_to(run, d.chain_start);
      break;
    default:
      if (!rcm_validate(run)) return 0;
      // This may write a whole range, if a chain was completed since the last apply; the picked
      // member becomes current only afterwards.
      rcm_apply(d);
      rcm_go_to(run, picked);
      break;
  }
  return 0;
}

void rcm_method_changed(DLG_cb_data_s* cb, void* client, bool chaining) {
  RcmRun& run = *rcm_of(client);
  UI_RCBND_edit_data_s& d = *run.d;
  MT_update_dialog_data(cb->dialog);
  // A change of method in either direction drops the range, even a complete one not yet applied.
  // Clearing it before rcm_draw makes that draw the current member alone.
  d.chain_start = d.chain_end = nullptr;
  d.member_method = chaining ? 1 : 0;
  rcm_prompt(run, chaining ? kRcmChainStart : kRcmCue);
  rcm_draw(run);
}

int rcm_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RcmRun& run = *rcm_of(client);
  MT_update_dialog_data(cb->dialog);
  UI_RCBND_row_sensitivities(cb->dialog, run.idx.rows, run.fields);
  return 0;
}

int rcm_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RcmRun& run = *rcm_of(client);
  UI_RCBND_edit_data_s& d = *run.d;
  MT_update_dialog_data(cb->dialog);
  const double boundary_value = RCBND_ask_stepover_value(d.rcbnd);
  const bool boundary_has = RCBND_ask_stepover_flag(d.rcbnd) == 1;
  UI_RCBND_type_changed(cb->dialog, run.idx.rows, run.fields, d.remembered, &d.value_label,
                        run.fields.stepover_flag == 0, boundary_has ? &boundary_value : nullptr);
  return 0;
}

int rcm_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  RcmRun& run = *rcm_of(client);
  run.dialog = cb->dialog;
  UI_RCBND_show_value(cb->dialog, run.idx.rows, run.fields, &run.d->value_label);
  UI_RCBND_row_sensitivities(cb->dialog, run.idx.rows, run.fields);
  return 0;
}

void rcm_build(RcmRun& run) {
  run.idx = RcmIndexes{};
  run.items.clear();
  run.items.reserve(16);
  UI_CAM_item_builder items(run.items);
  items.add(MT_KIND_LABEL, "Custom Member Data");
  // The rows are appended straight to run.items, the vector the builder also fills, so the order
  // of these calls is the order of the items.
  UI_RCBND_add_rows(run.items, &run, run.fields, run.idx.rows, rcm_toggled, rcm_type_changed);
  items.separator();
  items.add(MT_KIND_LABEL, "Selection Method");
  // Made anew with each build, and it gets the address of `run` as the client that the rcm_
  // callbacks cast back.
  run.stepper = UI_CAM_member_stepper({&run, rcm_leave, rcm_step_to, rcm_method_changed});
  run.stepper.add_method(items, "", "Chaining", &run.method_index);
  items.separator();
  run.stepper.add_arrows(items, "##37Previous", "##41Next");
  SEL_bind_selection_item(&items.add(MT_KIND_SELECTION), &run.selection);
  items.hook(MT_KIND_SHOW_HOOK, rcm_shown, &run);
  run.stepper.add_ok(items);
}

}  // namespace

// Returns -2, Cancel or Back, and Cancel at once when there is no record, boundary or member to
// edit. The caller's record is changed in place, so member_values and the current member outlast
// the dialog.
int ui_rcbnd_edit_members(UI_RCBND_edit_data_s* data) {
  if (!data || !data->rcbnd || RCBND_ask_number_members(data->rcbnd) == 0) return UI_CAM_kAnswerCancel;
  UI_RCBND_edit_data_s& d = *data;
  d.member_method = 0;
  // The record may still hold chain ends from an earlier run, perhaps on another boundary, so they
  // are cleared before rcm_draw or rcm_apply can use them.
  d.chain_start = d.chain_end = nullptr;
  d.member = RCBND_ask_first_member(d.rcbnd);
  rcm_load(d);
  RcmRun run;
  run.d = data;
  SEL_set_defaults(&run.selection, kRcmScope, 0, nullptr, rcm_selection_cb, &run);
  run.selection.mode = 1;
  SEL_clear_filter(&run.selection);
  SEL_enable_wires_and_edges(&run.selection);
  struct Ending {
    RcmRun& run;
    // Runs on every return, before `run` and its selection are destroyed.
    ~Ending() { SEL_free_list(&run.selection, 1); }
  } ending{run};
  for (;;) {
    run.fields.load(d.member_values);
    run.method_index = d.member_method == 0 ? 0 : 1;
    rcm_build(run);
    rcm_draw(run);
    mtClearStatusArea();
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int toolkit_answer = mtDialogExtended(platform::translate(kRcmCue).c_str(), "Edit Radial Member",
                                                static_cast<int>(run.items.size()), run.items.data(), &attrs);
    // The dialog has ended, so the helpers must not use its pointer until rcm_shown sets a new
    // one.
    run.dialog = nullptr;
    const int answer = UI_CAM_answer_of_toolkit(toolkit_answer);
    // Other answers bring the dialog up again with the values kept in the record.
    if (answer == -2 || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) return answer;
  }
}
