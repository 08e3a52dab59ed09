// "Machine Control" of a wire-EDM operation and "Machine Control/Member" of
// one boundary member: arc output, wire status and the start and end post
// commands of the operation, written on OK; the member's post commands for
// all passes or per pass, written into its pass list as the user goes.
#include "wire_edm/ui_wedm_mc.hpp"

#include <string>
#include <vector>

#include "events_output/ui_ude.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "platform/guards.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"

namespace {

using ZQS::PARAM;

constexpr int kWireEdmMode = 4;
constexpr int kStartKind = 1;
constexpr int kEndKind = 2;
// Start and end commands of a member share this one kind. They are kept apart by the slot number,
// 1 or 2, under which mb_record files them in the pass list.
constexpr int kPassKind = 6;

// A row of "Retrieve" and "Edit" that ends the event loop with the answer of
// the pressed button.
struct McButtonRow {
  int retrieve_answer;
  int edit_answer;
};

// The first option, Retrieve, arrives as value 0, and any other value is taken as Edit. The code
// given to mtEndEventLoop becomes the dialog's answer, so the work is done in the caller's loop
// after the dialog has closed.
int mc_row_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  const auto* row = static_cast<const McButtonRow*>(client);
  if (!cb || !cb->dialog || !call || !row) return 0;
  mtEndEventLoop(cb->dialog, call->int_value == 0 ? row->retrieve_answer : row->edit_answer);
  return 0;
}

// The item keeps just the pointer to the row, so the row must outlive the dialog; both callers use
// static constexpr rows. Casting const away is needed for the void client pointer, and
// mc_row_pressed reads it as const again.
void mc_button_row(MT_item_s& item, const McButtonRow* row) {
  MT_initialize_item(&item, MT_KIND_BUTTON_BOX, "");
  item.options = {"Retrieve", "Edit"};
  MT_add_callback(&item, MT_REASON_ACTIVATED, mc_row_pressed, const_cast<McButtonRow*>(row));
}

// ---- Machine Control -------------------------------------------------------------------------------

enum McEntry : int {
  kMcCapabilities,
  kMcArcOutput,
  kMcSeparator1,
  kMcWireStatus,
  kMcApproach,
  kMcDeparture,
  kMcSeparator2,
  kMcStartToggle,
  kMcStartButtons,
  kMcEndToggle,
  kMcEndButtons,
  kMcSeparator3,
  kMcCutcom,
  kMcEntryCount
};

// These codes share one answer range with the entry indexes 0 to 12 and the toolkit's negative
// answers, so they must stay clear of both and differ from one another.
constexpr int kMcRetrieveStart = 20002;
constexpr int kMcEditStart = 2001;
constexpr int kMcRetrieveEnd = 4002;
constexpr int kMcEditEnd = 4001;

// The dialog's working copy. The toggles are bound to its fields, and the operation receives these
// values in mc_store, on OK.
struct McValues {
  int arc_output = 0;  // the arc-support value plus 1
  int arc_toggle = 0;  // what the toggle shows: on for any arc output but 0
  int approach = 0;
  int depart = 0;
  unsigned start_tag = 0;
  unsigned end_tag = 0;
  int start_status = 0;
  int end_status = 0;
  bool start_available = false;
  bool end_available = false;
};

McValues mc_load(const PARAM* op) {
  McValues v;
  // Shifting by one makes an arc support of -1 read as 0, toggle off, while 0 and 1 become 1 and 2
  // and both show as on.
  v.arc_output = WEOP__ask_arc_support(op) + 1;
  v.arc_toggle = v.arc_output != 0 ? 1 : 0;
  v.approach = WEOP__ask_approach_with_wire(op);
  v.depart = WEOP__ask_depart_with_wire(op);
  v.start_tag = WEOP__ask_start_of_path(op);
  v.end_tag = WEOP__ask_end_of_path(op);
  v.start_status = WEOP__ask_post_start_status(op);
  v.end_status = WEOP__ask_post_end_status(op);
  v.start_available = UI_WEDM_set_has_events(v.start_tag);
  v.end_available = UI_WEDM_set_has_events(v.end_tag);
  // A set without events turns its status off.
  if (v.start_tag != 0 && !v.start_available) v.start_status = 0;
  if (v.end_tag != 0 && !v.end_available) v.end_status = 0;
  return v;
}

void mc_edit(unsigned* tag, int* status, bool* available, int kind) {
  const int count = UI_edit_udes(kWireEdmMode, kind, tag);
  // The status switches on when a set that had no events gains some. If events were there already,
  // a status the user turned off stays off.
  if (count != 0 && !*available) *status = 1;
  *available = count > 0;
}

void mc_retrieve(PARAM* op, unsigned* tag, int* status, bool* available, int kind) {
  UI_retrieve_udes(op, kWireEdmMode, kind, tag, status);
  // Retrieving can put another set behind the tag, so availability is asked again from the new
  // one.
  if (*tag != 0) *available = UI_WEDM_set_has_events(*tag);
}

void mc_store(PARAM* op, const McValues& v, int shown_toggle) {
  WEOP__set_approach_with_wire(op, v.approach);
  WEOP__set_depart_with_wire(op, v.depart);
  // The toggle as shown writes back the value read; a change writes the
  // toggle's own value (on 1, off 0) as the arc output.
  const int arc_output = v.arc_toggle == shown_toggle ? v.arc_output : v.arc_toggle;
  // With support 1 the value read is 2 and the toggle is on. Left alone, it writes 2 - 1 = 1
  // again; switched off, it writes 0 - 1 = -1. Going from off to on writes 1 - 1 = 0.
  WEOP__set_arc_support(op, arc_output - 1);
  OPR_set_start_of_path(op, v.start_tag, v.start_status);
  OPR_set_end_of_path(op, v.end_tag, v.end_status);
  // The tag attributes are written only if they differ, so an OK without changes does not touch
  // them.
  if (op->ask_tag(PARAM_ATT_START_EVENTS_MC) != v.start_tag) op->set_tag(PARAM_ATT_START_EVENTS_MC, v.start_tag);
  if (op->ask_tag(PARAM_ATT_END_EVENTS_MC) != v.end_tag) op->set_tag(PARAM_ATT_END_EVENTS_MC, v.end_tag);
}

}  // namespace

// Each button closes the toolkit dialog, does its work on the copy, and the loop opens the dialog
// again with the changed values. OK, Cancel and Back are the ways out.
int UI_WEDM_machine_control_dialog(PARAM* operation) {
  if (!operation) return UI_CAM_kAnswerCancel;
  McValues v = mc_load(operation);
  // Taken once, before the loop. Refreshing it on each round would lose the fact that the user
  // changed the toggle before pressing a button.
  const int shown_toggle = v.arc_toggle;
  platform::HelpContextGuard help("UI_WE_CAM_MACH_CONT");
  static constexpr McButtonRow kStartRow{kMcRetrieveStart, kMcEditStart};
  static constexpr McButtonRow kEndRow{kMcRetrieveEnd, kMcEditEnd};
  for (;;) {
    // The items are rebuilt for each round because the sensitivity of the event toggles depends on
    // what the last edit or retrieve left behind.
    std::vector<MT_item_s> items(kMcEntryCount);
    MT_initialize_item(&items[kMcCapabilities], MT_KIND_LABEL, "Machine Capabilities");
    MT_initialize_item(&items[kMcArcOutput], MT_KIND_TOGGLE, "Arc Output");
    items[kMcArcOutput].int_value = &v.arc_toggle;
    MT_initialize_item(&items[kMcSeparator1], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kMcWireStatus], MT_KIND_LABEL, "Wire Status Control");
    MT_initialize_item(&items[kMcApproach], MT_KIND_TOGGLE, "Approach with Wire");
    items[kMcApproach].int_value = &v.approach;
    MT_initialize_item(&items[kMcDeparture], MT_KIND_TOGGLE, "Departure with Wire");
    items[kMcDeparture].int_value = &v.depart;
    MT_initialize_item(&items[kMcSeparator2], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kMcStartToggle], MT_KIND_TOGGLE, "Start Events");
    items[kMcStartToggle].int_value = &v.start_status;
    items[kMcStartToggle].sensitive = v.start_available;
    mc_button_row(items[kMcStartButtons], &kStartRow);
    MT_initialize_item(&items[kMcEndToggle], MT_KIND_TOGGLE, "End Events");
    items[kMcEndToggle].int_value = &v.end_status;
    items[kMcEndToggle].sensitive = v.end_available;
    mc_button_row(items[kMcEndButtons], &kEndRow);
    MT_initialize_item(&items[kMcSeparator3], MT_KIND_SEPARATOR, "");
    // A push button without a callback ends the event loop with its index.
    MT_initialize_item(&items[kMcCutcom], MT_KIND_BUTTON, "Cutter Compensation");
    const int answer = UI_CAM_answer_of_toolkit(mtDialogExtended(
        "Specify Machine Control options", "Machine Control", kMcEntryCount, items.data(), nullptr));
    switch (answer) {
      // The cutter compensation dialog writes its own values to the operation, so cancelling this
      // dialog afterwards does not undo them.
      case kMcCutcom: UI_WEDM_cutcom_dialog(operation); break;
      case kMcEditStart: mc_edit(&v.start_tag, &v.start_status, &v.start_available, kStartKind); break;
      case kMcEditEnd: mc_edit(&v.end_tag, &v.end_status, &v.end_available, kEndKind); break;
      case kMcRetrieveStart:
        mc_retrieve(operation, &v.start_tag, &v.start_status, &v.start_available, kStartKind);
        break;
      case kMcRetrieveEnd: mc_retrieve(operation, &v.end_tag, &v.end_status, &v.end_available, kEndKind); break;
      case MT_ANSWER_OK: mc_store(operation, v, shown_toggle); return answer;
      case UI_CAM_kAnswerCancel:
      case UI_CAM_kAnswerBack: return answer;
      default: break;
    }
  }
}

// ---- Machine Control/Member --------------------------------------------------------------------------

namespace {

enum MemberEntry : int {
  kMbPassChoice,
  kMbSeparator1,
  kMbPassLabel,
  kMbSeparator2,
  kMbStartToggle,
  kMbStartButtons,
  kMbEndToggle,
  kMbEndButtons,
  kMbSeparator3,
  kMbPrevious,
  kMbNext,
  kMbAccept,
  kMbShown,
  kMbEntryCount
};

constexpr int kMbRetrieveStart = 1000;
constexpr int kMbEditStart = 1001;
constexpr int kMbRetrieveEnd = 2000;
constexpr int kMbEditEnd = 2001;
// The pass number under which the sets for all passes are filed, next to the entries of the single
// passes.
constexpr int kAllPasses = -1;

}  // namespace

// The dialog's record: the shown pass, the entry indexes of its own, the
// caller's pool, the member, the per-pass flag and the member's pass list.
struct UI_WE_member_mc_s : UI_WEDM_shown_pass_s {
  int choice_index = kMbPassChoice;
  int start_buttons_index = kMbStartButtons;
  int end_buttons_index = kMbEndButtons;
  int next_index = kMbNext;
  int accept_index = kMbAccept;
  CMEM_pool_s* pool = nullptr;
  RING_node_s* member = nullptr;
  int per_pass = 0;  // 0 "All Passes", 1 "Per Pass"
  PARAM* operation = nullptr;
  // Points at the list held in the member's application data, not at a copy, so each mb_record
  // takes effect at once.
  RING_header_s* list = nullptr;  // the member's pass list
};

namespace {

// Reading and recording both get their pass from here, which keeps them on the same entry. In Per
// Pass with pass 2 shown it gives 2; in All Passes it gives -1 whatever pass number is held.
int mb_recorded_pass(const UI_WE_member_mc_s& d) { return d.per_pass ? d.pass : kAllPasses; }

// The shown sets: of the current pass (per pass) or of all passes.
void mb_read_shown(UI_WE_member_mc_s& d) {
  // The last argument picks the slot, 1 for the start set and 2 for the end set, matching
  // mb_record.
  const int pass = mb_recorded_pass(d);
  d.start_tag = WE_UDE_ask_pass_post_set(d.list, 0, pass, 1);
  d.end_tag = WE_UDE_ask_pass_post_set(d.list, 0, pass, 2);
  d.start_flag = WE_UDE_ask_pass_post_set_flag(d.list, 0, pass, 1);
  d.end_flag = WE_UDE_ask_pass_post_set_flag(d.list, 0, pass, 2);
}

void mb_show_sets(MT_dialog_s* dialog, const UI_WE_member_mc_s& d) {
  mtSetItemInt(dialog, d.start_toggle_index, d.start_flag);
  mtSetItemInt(dialog, d.end_toggle_index, d.end_flag);
  UI_WEDM_shown_toggle_sensitivity(dialog, d);
}

// Records the current tags and flags (tags of 0 too) for the pass shown.
void mb_record(UI_WE_member_mc_s& d) {
  const int pass = mb_recorded_pass(d);
  WE_UDE_add_pass_post_set(d.list, -1, pass, 1, d.start_tag);
  WE_UDE_set_pass_post_set_flag(d.list, -1, pass, 1, d.start_flag);
  WE_UDE_add_pass_post_set(d.list, -1, pass, 2, d.end_tag);
  WE_UDE_set_pass_post_set_flag(d.list, -1, pass, 2, d.end_flag);
}

// The downcast is valid because these two functions are bound only to a UI_WE_member_mc_s, in
// UI_WE_member_mc_dialog. Binding them to another record type would be undefined behaviour.
void mb_record_shown(UI_WEDM_shown_pass_s& shown) { mb_record(static_cast<UI_WE_member_mc_s&>(shown)); }
void mb_read_pass(UI_WEDM_shown_pass_s& shown) { mb_read_shown(static_cast<UI_WE_member_mc_s&>(shown)); }

void mb_choice_changed(MT_dialog_s* dialog, UI_WE_member_mc_s& d, int choice) {
  d.per_pass = choice == 1 ? 1 : 0;
  // The pass label and the arrows respond only in Per Pass, since stepping has no meaning for the
  // sets of all passes.
  for (int index : {d.label_index, d.previous_index, d.next_index})
    mtChangeItemSensitivity(dialog, index, d.per_pass == 1);
  mb_read_shown(d);
  mb_show_sets(dialog, d);
}

int mb_choice_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_WE_member_mc_s*>(client);
  if (cb && cb->dialog && call && d) mb_choice_changed(cb->dialog, *d, call->int_value);
  return 0;
}

// Brings a newly shown dialog in line with the record. The unbound toggles would otherwise not
// show the recorded flags after the dialog is reopened.
int mb_shown_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_WE_member_mc_s*>(client);
  if (cb && cb->dialog && d) mb_choice_changed(cb->dialog, *d, mtAskItemInt(cb->dialog, d->choice_index));
  return 0;
}

// On OK the toggles are read and recorded here, while the dialog still exists; once
// mtDialogExtended has returned there is no dialog left to ask.
int mb_accept_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_WE_member_mc_s*>(client);
  if (cb && cb->dialog && d) UI_WEDM_store_shown_pass(cb->dialog, *d);
  return 1;
}

// The operation memory pool switched to the dialog's pool for a scope and
// put back on every path out (a retrieve that throws among them).
class OperationPoolSwitch {
 public:
  // The initialiser saves the current pool before the body replaces it; the destructor relies on
  // that order.
  explicit OperationPoolSwitch(CMEM_pool_s* pool) : previous_(OPRGetOperationMemoryPool()) {
    OPRSetOperationMemoryPool(pool);
  }
  ~OperationPoolSwitch() { OPRSetOperationMemoryPool(previous_); }
  // A copy would restore the previous pool a second time, possibly in the middle of another
  // switch.
  OperationPoolSwitch(const OperationPoolSwitch&) = delete;
  OperationPoolSwitch& operator=(const OperationPoolSwitch&) = delete;

 private:
  CMEM_pool_s* previous_;
};

void mb_retrieve(UI_WE_member_mc_s& d, unsigned* tag, int* flag) {
  {
    // The inner block ends the switch before mb_record runs, so only the retrieve works with the
    // dialog's pool.
    OperationPoolSwitch pool(d.pool);
    UI_retrieve_udes(d.operation, kWireEdmMode, kPassKind, tag, flag);
  }
  mb_record(d);
}

void mb_edit(UI_WE_member_mc_s& d, unsigned* tag, int* flag) {
  // Must be asked before the edit, which may change the set or the tag. Going from no events to
  // two turns the flag on; a set that already had events keeps a flag of 0, and an emptied set
  // loses its flag.
  const bool had_events = UI_WEDM_set_has_events(*tag);
  const int count = UI_edit_udes(kWireEdmMode, kPassKind, tag);
  if (count == 0)
    *flag = 0;
  else if (*flag == 0 && !had_events)
    *flag = 1;
  mb_record(d);
}

}  // namespace

// A tag for which no set is found counts as having no events, so callers may pass a tag of 0.
bool UI_WEDM_set_has_events(unsigned tag) {
  const ZQS::UDE_set* set = UDE_set_ask(tag);
  return set && set->count() > 0;
}

// The returned base pointer is what must go to the step buttons. Their callback casts the void
// client straight to UI_WEDM_shown_pass_s, so a pointer to the derived record would not be a valid
// substitute.
UI_WEDM_shown_pass_s* UI_WEDM_bind_shown_pass(UI_WEDM_shown_pass_s& shown, int label_index, int start_toggle_index,
                                              int end_toggle_index, int previous_index,
                                              void (*record)(UI_WEDM_shown_pass_s&),
                                              void (*read)(UI_WEDM_shown_pass_s&)) {
  shown.label_index = label_index;
  shown.start_toggle_index = start_toggle_index;
  shown.end_toggle_index = end_toggle_index;
  shown.previous_index = previous_index;
  shown.record = record;
  shown.read = read;
  return &shown;
}

void UI_WEDM_shown_toggle_sensitivity(MT_dialog_s* dialog, const UI_WEDM_shown_pass_s& shown) {
  mtChangeItemSensitivity(dialog, shown.start_toggle_index, UI_WEDM_set_has_events(shown.start_tag));
  mtChangeItemSensitivity(dialog, shown.end_toggle_index, UI_WEDM_set_has_events(shown.end_tag));
}

void UI_WEDM_store_shown_pass(MT_dialog_s* dialog, UI_WEDM_shown_pass_s& shown) {
  // Toggle values are reduced to 0 or 1 before they are recorded. The record function is optional;
  // without it the flags change in the structure alone.
  shown.start_flag = mtAskItemInt(dialog, shown.start_toggle_index) != 0 ? 1 : 0;
  shown.end_flag = mtAskItemInt(dialog, shown.end_toggle_index) != 0 ? 1 : 0;
  if (shown.record) shown.record(shown);
}

// Both arrows share one callback, which tells them apart by comparing the pressed index with
// previous_index. That index must therefore be the position of the previous item in the dialog.
void UI_WEDM_pass_step_buttons(MT_item_s& previous, MT_item_s& next, const char* previous_label,
                               const char* next_label, UI_WEDM_shown_pass_s* shown) {
  UI_CAM_arrow_button(&previous, previous_label, UI_CAM_kLeftArrow, UI_WEDM_pass_step_cb, shown);
  UI_CAM_arrow_button(&next, next_label, UI_CAM_kRightArrow, UI_WEDM_pass_step_cb, shown);
}

int UI_WEDM_pass_step_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* shown = static_cast<UI_WEDM_shown_pass_s*>(client);
  if (!cb || !cb->dialog || !shown) return 0;
  // The toggles have to be stored before the pass changes, or they would be recorded under the new
  // pass. Stepping wraps: with three passes, next from 3 gives 1 and previous from 1 gives 3.
  UI_WEDM_store_shown_pass(cb->dialog, *shown);
  shown->pass = UI_WEDM_step_pass(shown->pass, cb->index == shown->previous_index ? -1 : 1, shown->passes);
  // The label text is kept in the record, so it is still there when the dialog is rebuilt and
  // takes its label from d.label.
  shown->label = UI_WEDM_pass_label(shown->pass);
  mtChangeItemLabel(cb->dialog, shown->label_index, shown->label.c_str());
  if (shown->read) shown->read(*shown);
  mtSetItemInt(cb->dialog, shown->start_toggle_index, shown->start_flag);
  mtSetItemInt(cb->dialog, shown->end_toggle_index, shown->end_flag);
  UI_WEDM_shown_toggle_sensitivity(cb->dialog, *shown);
  return 0;
}

int UI_WE_member_mc_dialog(CMEM_pool_s* pool, RING_node_s* member, PARAM* operation) {
  auto* data = member ? static_cast<WE_MEMBER_app_data_s*>(APP_DATA__ask_app_data(&member->app_list,
                                                                                   WE_MEMBER_APP_DATA_KEY))
                      : nullptr;
  if (!data || !operation) return UI_CAM_kAnswerCancel;
  // A member without a pass list gets one from the caller's pool as soon as the dialog is opened.
  // It stays attached after Cancel, so the pool must live as long as the member's data.
  if (!data->pass_list) data->pass_list = WE_UDE_create_pass_list(pool);
  UI_WE_member_mc_s d;
  d.pool = pool;
  d.member = member;
  d.operation = operation;
  d.list = data->pass_list;
  UI_WEDM_shown_pass_s* const shown =
      UI_WEDM_bind_shown_pass(d, kMbPassLabel, kMbStartToggle, kMbEndToggle, kMbPrevious, mb_record_shown, mb_read_pass);
  d.passes = WEOP__ask_num_passes(operation);
  // per_pass starts at 0, so the first sets read are those for all passes.
  mb_read_shown(d);
  d.label = UI_WEDM_pass_label(d.pass);
  platform::HelpContextGuard help("UI_WE_CAM_INPATH");
  static constexpr McButtonRow kStartRow{kMbRetrieveStart, kMbEditStart};
  static constexpr McButtonRow kEndRow{kMbRetrieveEnd, kMbEditEnd};
  for (;;) {
    std::vector<MT_item_s> items(kMbEntryCount);
    MT_initialize_item(&items[kMbPassChoice], MT_KIND_OPTION_MENU, "");
    items[kMbPassChoice].options = {"All Passes", "Per Pass"};
    items[kMbPassChoice].int_value = &d.per_pass;
    MT_add_callback(&items[kMbPassChoice], MT_REASON_VALUE_CHANGED, mb_choice_cb, &d);
    MT_initialize_item(&items[kMbSeparator1], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kMbPassLabel], MT_KIND_LABEL, d.label.c_str());
    MT_initialize_item(&items[kMbSeparator2], MT_KIND_SEPARATOR, "");
    // The toggles are not bound: the shown-sets reading sets them, and only
    // storing the shown values reads them.
    MT_initialize_item(&items[kMbStartToggle], MT_KIND_TOGGLE, "Commands at Start");
    mc_button_row(items[kMbStartButtons], &kStartRow);
    MT_initialize_item(&items[kMbEndToggle], MT_KIND_TOGGLE, "Commands at End");
    mc_button_row(items[kMbEndButtons], &kEndRow);
    MT_initialize_item(&items[kMbSeparator3], MT_KIND_SEPARATOR, "");
    UI_WEDM_pass_step_buttons(items[kMbPrevious], items[kMbNext], "##46Previous", "##49Next", shown);
    MT_initialize_item(&items[kMbAccept], MT_KIND_OK_HOOK, "");
    items[kMbAccept].dialog_fn = mb_accept_cb;
    items[kMbAccept].dialog_client = &d;
    MT_initialize_item(&items[kMbShown], MT_KIND_SHOW_HOOK, "");
    items[kMbShown].dialog_fn = mb_shown_cb;
    items[kMbShown].dialog_client = &d;
    const int answer = UI_CAM_answer_of_toolkit(mtDialogExtended(
        "Select pass and define post commands", "Machine Control/Member", kMbEntryCount, items.data(), nullptr));
    switch (answer) {
      case kMbRetrieveStart: mb_retrieve(d, &d.start_tag, &d.start_flag); break;
      case kMbRetrieveEnd: mb_retrieve(d, &d.end_tag, &d.end_flag); break;
      case kMbEditStart: mb_edit(d, &d.start_tag, &d.start_flag); break;
      case kMbEditEnd: mb_edit(d, &d.end_tag, &d.end_flag); break;
      case MT_ANSWER_OK:
      case UI_CAM_kAnswerCancel:
      // Cancel and Back close the dialog without reverting: sets recorded by an edit, a retrieve
      // or a pass step remain in the member's list.
      case UI_CAM_kAnswerBack: return answer;
      default: break;
    }
  }
}
