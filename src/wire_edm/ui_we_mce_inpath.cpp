// "In-Path Machine Control": post commands at the start and end of each pass
// of a wire-EDM operation. The pass list is read into the dialog's pool and
// reaches the operation's data object only when the user accepts.
#include <string>
#include <vector>

#include "events_output/ui_ude.hpp"
#include "events_output/we_ude_retrieve_post.hpp"
#include "framework/ui_cam_answers.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"
#include "wire_edm/ui_wedm_mc.hpp"

namespace {

using ZQS::PARAM;

// Attaches sets of post commands to the start and end of each pass of a wire-EDM operation. The
// pass list is read into a pool; ip_load_pass brings one pass from the list into the dialog's
// record and ip_record puts it back, and both are also handed to the shared pass-stepping code.
// Retrieve and Edit end the dialog with an answer of their own, the loop does the work, and the
// dialog opens again on the same pass. The operation's data object is updated in ip_accept_cb
// alone.
enum InpathEntry : int {
  kIpPassLabel,
  kIpSeparator1,
  kIpStartToggle,
  kIpStartButtons,
  kIpEndToggle,
  kIpEndButtons,
  kIpSeparator2,
  kIpPrevious,
  kIpNext,
  kIpSelection,
  kIpAccept,
  kIpShown,
  kIpEntryCount
};

// Answers with which the button rows end the dialog. One switch handles them together with OK,
// Cancel and Back, so they must differ from those values.
constexpr int kIpRetrieveStart = 1000;
constexpr int kIpEditStart = 1001;
constexpr int kIpRetrieveEnd = 2000;
constexpr int kIpEditEnd = 2001;
constexpr int kIpWireEdmMode = 4;
constexpr int kIpPassKind = 6;

}  // namespace

// The dialog's record, on the stack of the dialog: the shown pass, the
// entry indexes of its own, the pool, the pass kind, the operation and the
// pass list read into the pool.
struct UI_WE_inpath_s : UI_WEDM_shown_pass_s {
  int start_buttons_index = kIpStartButtons;
  int end_buttons_index = kIpEndButtons;
  int next_index = kIpNext;
  int accept_index = kIpAccept;
  // Owned by the PoolGuard in UI_WE_mce_inpath_dialog. The list is read into it, so the list must
  // not be used after that function returns.
  CMEM_pool_s* pool = nullptr;
  int pass_kind = 0;
  PARAM* operation = nullptr;
  RING_header_s* list = nullptr;
};

namespace {

// The pass kind handed to the retrieval: kinds 1 and 3 count as 0, 2 as 7.
int ip_pass_kind(int kind) {
  if (kind == 1 || kind == 3) return 0;
  if (kind == 2) return 7;
  return kind;
}

}  // namespace

// The number of passes of an operation by its wire-EDM kind.
int UI_WE_inpath_pass_count(const PARAM* operation) {
  switch (WEOP__ask_wedm_kind(operation)) {
    case 0:
      // The cutoff flag decides which count applies: with 3 rough passes and 5 passes in all, the
      // result is 3 when it is set and 5 when it is not.
      return WEOP__ask_cutoff_flag(operation) ? WEOP__ask_rough_passes(operation) : WEOP__ask_num_passes(operation);
    case 1:
      return WEOP__ask_backburn_flag(operation) ? WEOP__ask_finish_passes(operation)
                                                : WEOP__ask_num_passes(operation);
    case 2:
    case 8: return WEOP__ask_finish_passes(operation);
    case 4:
    case 6:
      // Without multiple passes the rough count is ignored: a stored count of 4 still gives 1.
      return operation->ask_int(WEOP_ATT_MULTIPLE_PASSES) == 0 ? 1 : WEOP__ask_rough_passes(operation);
    case 5: return WEOP__ask_rough_passes(operation);
    default: return WEOP__ask_num_passes(operation);
  }
}

namespace {

// The last argument names the end of the pass, 1 for the start and 2 for the end, as in ip_record
// and ip_retrieve. d.list and d.pass must be set before the call.
void ip_load_pass(UI_WE_inpath_s& d) {
  d.start_tag = WE_UDE_ask_pass_post_set(d.list, -1, d.pass, 1);
  d.end_tag = WE_UDE_ask_pass_post_set(d.list, -1, d.pass, 2);
  d.start_flag = WE_UDE_ask_pass_post_set_flag(d.list, -1, d.pass, 1);
  d.end_flag = WE_UDE_ask_pass_post_set_flag(d.list, -1, d.pass, 2);
}

// Records the shown pass's sets with their flags; a pass without a set
// keeps no flag.
void ip_record(UI_WE_inpath_s& d) {
  if (d.start_tag != 0) {
    WE_UDE_add_pass_post_set(d.list, -1, d.pass, 1, d.start_tag);
    WE_UDE_set_pass_post_set_flag(d.list, -1, d.pass, 1, d.start_flag);
  }
  if (d.end_tag != 0) {
    WE_UDE_add_pass_post_set(d.list, -1, d.pass, 2, d.end_tag);
    WE_UDE_set_pass_post_set_flag(d.list, -1, d.pass, 2, d.end_flag);
  }
}

// The downcast holds because the record bound together with these two functions is a
// UI_WE_inpath_s.
void ip_record_shown(UI_WEDM_shown_pass_s& shown) { ip_record(static_cast<UI_WE_inpath_s&>(shown)); }
void ip_read_pass(UI_WEDM_shown_pass_s& shown) { ip_load_pass(static_cast<UI_WE_inpath_s&>(shown)); }

int ip_shown_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_WE_inpath_s*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  // With a single pass there is nothing to step to, so the label and both step buttons are greyed.
  for (int index : {d->label_index, d->previous_index, d->next_index})
    mtChangeItemSensitivity(cb->dialog, index, d->passes > 1);
  UI_WEDM_shown_toggle_sensitivity(cb->dialog, *d);
  return 0;
}

int ip_accept_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_WE_inpath_s*>(client);
  if (!cb || !cb->dialog || !d) return 1;
  // The shown pass goes into the list before the list goes to the operation; in the other order
  // its latest changes would miss the update.
  UI_WEDM_store_shown_pass(cb->dialog, *d);
  WE_UDE_update_pass_list(d->list, OPR_ask_data(d->operation));
  return 1;
}

int ip_row_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  if (!cb || !cb->dialog || !call || !client) return 0;
  const int* answers = static_cast<const int*>(client);
  // The client is the row's pair of answers. Any value other than 0 selects the second, so the
  // index stays within the pair: in the start row 0 gives 1000 and anything else 1001.
  mtEndEventLoop(cb->dialog, answers[call->int_value == 0 ? 0 : 1]);
  return 0;
}

// tag and flag point at the start or end members of d itself, which is how the ip_record call sees
// what the retrieval left in them.
void ip_retrieve(UI_WE_inpath_s& d, unsigned* tag, int* flag, int selector) {
  we_ude_retrieve_post(d.operation, kIpPassKind, tag, flag, selector, d.pass_kind, d.pass);
  ip_record(d);
}

void ip_edit(UI_WE_inpath_s& d, unsigned* tag, int* flag) {
  // Both facts are taken before the editor runs, because it receives the tag's address and may
  // change it.
  const unsigned before = *tag;
  const bool had_events = UI_WEDM_set_has_events(*tag);
  const int count = UI_edit_udes(kIpWireEdmMode, kIpPassKind, tag);
  // No events left switches the set off, and a set that gains its first events is switched on.
  // Otherwise the user's choice stands: a switched-off set going from 2 events to 3 stays off.
  if (count < 1)
    *flag = 0;
  else if (!had_events)
    *flag = 1;
  // An emptied set stays in the part; the pass keeps it, switched off.
  if (*tag == 0 && UDE_set_ask(before)) *tag = before;
  ip_record(d);
}

}  // namespace

std::string UI_WEDM_pass_label(int pass) { return platform::translate("Pass") + " " + std::to_string(pass); }

// Steps around in a circle. With 3 passes, forward from 3 gives 1 and back from 1 gives 3. A pass
// outside the range goes to an end: from 5 of 3, back gives 3 and forward gives 1. Fewer than one
// pass counts as one, and a step of 0 moves forward.
int UI_WEDM_step_pass(int pass, int step, int passes) {
  const int last = passes < 1 ? 1 : passes;
  if (step < 0) return pass <= 1 || pass > last ? last : pass - 1;
  return pass >= last || pass < 1 ? 1 : pass + 1;
}

int UI_WE_mce_inpath_dialog(PARAM* operation) {
  if (!operation) return UI_CAM_kAnswerCancel;
  platform::PoolGuard pool("Temporary pool");
  UI_WE_inpath_s d;
  d.pool = pool.get();
  d.operation = operation;
  UI_WEDM_shown_pass_s* const shown =
      UI_WEDM_bind_shown_pass(d, kIpPassLabel, kIpStartToggle, kIpEndToggle, kIpPrevious, ip_record_shown, ip_read_pass);
  // Needs the pool, and ip_load_pass below needs both this list and the pass number.
  d.list = WE_UDE_read_pass_list(d.pool, OPR_ask_data(operation));
  d.pass_kind = ip_pass_kind(WEOP__ask_wedm_kind(operation));
  d.passes = UI_WE_inpath_pass_count(operation);
  d.pass = 1;
  d.label = UI_WEDM_pass_label(d.pass);
  ip_load_pass(d);
  platform::HelpContextGuard help("UI_WE_CAM_INPATH");
  // Static, so the addresses given to the callbacks stay valid. The const_cast further down only
  // fits the client parameter; ip_row_pressed reads the numbers and does not write them.
  static constexpr int kStartAnswers[] = {kIpRetrieveStart, kIpEditStart};
  static constexpr int kEndAnswers[] = {kIpRetrieveEnd, kIpEditEnd};
  // The items are rebuilt on each round while d lives on, so the pass, its flags and the list
  // carry over after Retrieve or Edit.
  for (;;) {
    std::vector<MT_item_s> items(kIpEntryCount);
    MT_initialize_item(&items[kIpPassLabel], MT_KIND_LABEL, d.label.c_str());
    MT_initialize_item(&items[kIpSeparator1], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kIpStartToggle], MT_KIND_TOGGLE, "Start Events");
    items[kIpStartToggle].int_value = &d.start_flag;
    MT_initialize_item(&items[kIpEndToggle], MT_KIND_TOGGLE, "End Events");
    items[kIpEndToggle].int_value = &d.end_flag;
    for (auto [row, answers] : {std::pair{kIpStartButtons, kStartAnswers}, std::pair{kIpEndButtons, kEndAnswers}}) {
      MT_item_s& buttons = items[static_cast<std::size_t>(row)];
      MT_initialize_item(&buttons, MT_KIND_BUTTON_BOX, "");
      buttons.options = {"Retrieve", "Edit"};
      MT_add_callback(&buttons, MT_REASON_ACTIVATED, ip_row_pressed, const_cast<int*>(answers));
    }
    MT_initialize_item(&items[kIpSeparator2], MT_KIND_SEPARATOR, "");
    UI_WEDM_pass_step_buttons(items[kIpPrevious], items[kIpNext], "##45Previous", "##48Next", shown);
    // A selection with the toolkit's default settings; nothing reads it.
    MT_initialize_item(&items[kIpSelection], MT_KIND_SELECTION, "");
    MT_initialize_item(&items[kIpAccept], MT_KIND_OK_HOOK, "");
    items[kIpAccept].dialog_fn = ip_accept_cb;
    items[kIpAccept].dialog_client = &d;
    MT_initialize_item(&items[kIpShown], MT_KIND_SHOW_HOOK, "");
    items[kIpShown].dialog_fn = ip_shown_cb;
    items[kIpShown].dialog_client = &d;
    const int answer = UI_CAM_answer_of_toolkit(mtDialogExtended("Specify operation and pass, and define post commands",
                                                                 "In-Path Machine Control", kIpEntryCount,
                                                                 items.data(), nullptr));
    switch (answer) {
      case kIpRetrieveStart: ip_retrieve(d, &d.start_tag, &d.start_flag, 1); break;
      case kIpRetrieveEnd: ip_retrieve(d, &d.end_tag, &d.end_flag, 2); break;
      case kIpEditStart: ip_edit(d, &d.start_tag, &d.start_flag); break;
      case kIpEditEnd: ip_edit(d, &d.end_tag, &d.end_flag); break;
      // On OK nothing is left to do, as the accept hook does the writing. Cancel and Back leave
      // without handing the list to the operation.
      case MT_ANSWER_OK:
      case UI_CAM_kAnswerCancel:
      case UI_CAM_kAnswerBack: return answer;
      default: break;
    }
  }
}
