/*
 * Runs the End Operation dialog for the edited operation and the caller's ring of suboperations.
 * The callbacks get no client data; they reach the ring, the mode and the generated flag through
 * g_running, which points at state owned by the current call. Generating, redisplaying and listing
 * happen while the dialog is up, whereas editing the display options ends the event loop and shows
 * the dialog afresh. Accepting is done in accept_cb before the OK answer reaches the outer loop,
 * which then deals only with the operation's instances.
 */
#include "operation/ui_end_operation.hpp"

#include <exception>
#include <optional>
#include <string>

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam_file.hpp"
#include "host/error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_classic_util.hpp"
#include "operation/ui_disp_params.hpp"
#include "operation/ui_oper_confirm.hpp"
#include "operation/ui_seqmill_check.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"

namespace {

using ZQS::PARAM;

// Positions in the table that show_dialog fills. They are also used as entry numbers for changing
// sensitivity, and kEditDisplay is compared with the dialog's answer, so the numbers must match
// the table.
enum Entry : int {
  kAccept = 0,
  kCancel = 1,
  kConfirm = 2,
  kGenerate = 3,
  kSeparator = 4,
  kRedisplay = 5,
  kList = 6,
  kEditDisplay = 7,
  kEntryCount = 8,
};

// Legacy operation codes of the session: 220 writes an already generated
// path at once, 461 generates in the accept step without asking again.
constexpr int kWritesAtStart = 220;
constexpr int kGeneratesOnAccept = 461;
// Goes to the display options dialog as its `feed_mask` argument.
constexpr int kDisplayContext = 1630;
constexpr int kUpdateAllInstances = 2;
constexpr int kPathAccepted = 2;
constexpr int kPathRegenerate = 2;
// Classic answers by meaning.
constexpr int kBack = 1, kCancelled = 2, kOk = 3;

// One dialog at a time: the state of the running one.
struct EndDialog {
  // The caller's ring, used here but not freed.
  RING_header_s* suboperations = nullptr;
  int mode = 0;
  // Once true it stays true until the dialog ends.
  bool all_generated = false;
  bool cleaned = false;
};
// Set by Running for the length of one call and null otherwise. The helpers that read it may run
// only while a Running exists.
EndDialog* g_running = nullptr;

// The operation of the current edit block; null when it holds none.
PARAM* edited_operation() {
  // Looked up again on each use instead of being kept in the state. An object that is not an
  // operation also gives null.
  PARAM* object = CSO_ask_object_of_tag(edblkp().object);
  return object && OPR_is_operation(object) ? object : nullptr;
}

// The question takes a ring, so the single operation is put in a private one that the guard frees
// on return. Only the overwrite-all answer counts as consent, and a missing operation counts as a
// refusal.
bool overwrite_confirmed(PARAM* operation) {
  if (!operation) return false;
  platform::RingPtr alone(RING_create_private(__FILE__, __LINE__));
  RING_append(alone.get(), RING_KIND_OBJECT, operation);
  return UI_OPER_confirm_edit_toolpath(alone.get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE) == UI_OPER_kOverwriteAll;
}

void set_sensitive(MT_dialog_s* dialog, int entry, bool sensitive) {
  if (dialog) mtChangeItemSensitivity(dialog, entry, sensitive);
}

// The path of the operation written from its suboperations.
void write_path(PARAM* operation, bool release) {
  // The writing has to stay between the prepare and end calls, and the release attribute is set
  // before the path is written.
  OPR_prepare_path(operation);
  if (release) OPR_set_release_attribute(operation);
  SUBOP_write_op_path(operation, g_running->suboperations);
  OPR_end_generation(operation, 0);
}

// The session's input/output record as it was, on every way out.
class SubopIoKept {
 public:
  // Saves the whole record by value and keeps the pointer, so the destructor undoes every change
  // made to it in between, also when an exception passes through.
  SubopIoKept() : io_(SUBOPGetSubopIO()), saved_(*io_) {}
  ~SubopIoKept() { *io_ = saved_; }
  SubopIoKept(const SubopIoKept&) = delete;
  SubopIoKept& operator=(const SubopIoKept&) = delete;
  SUBOP_io_s* io() { return io_; }

 private:
  SUBOP_io_s* io_;
  SUBOP_io_s saved_;
};

// Generates all suboperations after the overwrite confirmation; answers
// whether the operation's path is written now.
bool generate(MT_dialog_s* dialog) {
  PARAM* operation = edited_operation();
  if (!overwrite_confirmed(operation)) return false;
  EndDialog& d = *g_running;
  if (SUBOPOpType() == SUBOP_TYPE_SEQUENTIAL_MILL) {
    int result = 0;
    {
      // The block ends before the error dialog, so the session's own stop_each is back by the time
      // the message is up.
      SubopIoKept kept;
      kept.io()->stop_each = 0;
      result = GSSM_generate_all_subops(d.suboperations);
    }
    if (result != 0) mtErrorDialog("Sequential Mill", {"A problem occurred during tool path generation."});
  } else {
    DCLGenerateAllSubops(d.suboperations);
  }
  // This check decides the outcome, not the result code above, which only leads to a message.
  if (SUBOPAllGenerated(d.suboperations)) d.all_generated = true;
  if (!d.all_generated) {
    // An incomplete generation leaves Generate on for another try and keeps Redisplay and List
    // off, as there is no complete path to show.
    set_sensitive(dialog, kGenerate, true);
    set_sensitive(dialog, kRedisplay, false);
    set_sensitive(dialog, kList, false);
    return false;
  }
  write_path(operation, true);
  set_sensitive(dialog, kGenerate, false);
  set_sensitive(dialog, kRedisplay, true);
  set_sensitive(dialog, kList, true);
  return true;
}

// Cancel reaches this twice, first from cancel_cb and then from the outer loop, while an error
// that ends the dialog may come here without the callback. The flag makes the work happen once in
// either case.
void clean_up() {
  EndDialog& d = *g_running;
  if (d.cleaned) return;
  d.cleaned = true;
  SUBOPGetSubopIO()->in_end_dialog = 0;
  PARAM* operation = edited_operation();
  SUBOP_record_s* current = SUBOPAskCurrent();
  if (SUBOPCheckLoopEnd(operation, current)) SUBOPDeleteLoopPath(operation, current);
}

// The temporary listing file goes on every way out of the listing.
class ListingFile {
 public:
  // A file left under the same name is removed first, so the listing starts from nothing.
  ListingFile() : name_(CAM_ask_tmp_out_file()) { CAM_FILE_remove(name_.c_str()); }
  ~ListingFile() { CAM_FILE_remove(name_.c_str()); }
  ListingFile(const ListingFile&) = delete;
  ListingFile& operator=(const ListingFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

int generate_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // The answer is dropped because generate has already set the buttons to match the outcome.
  generate(cb ? cb->dialog : nullptr);
  return 1;
}

int redisplay_cb(DLG_cb_data_s*, void*, MT_call_data_s*) {
  // The legacy routine takes its argument by address, hence the named constant.
  const int all_views = -1;
  gt331(&all_views);
  OPR_redisplay_path(edited_operation());
  return 1;
}

int list_cb(DLG_cb_data_s*, void*, MT_call_data_s*) {
  PARAM* operation = edited_operation();
  if (!operation) return 1;
  std::string header;
  std::string trailer;
  CAM_ask_listing_texts(&header, &trailer);
  const ListingFile file;
  SETUP_list_tool_path(operation, header, trailer, file.name());
  CAM_output_to_ld(file.name().c_str());
  return 1;
}

// Guards Cancel: the user confirms ending the operation.
int confirm_cb(DLG_cb_data_s*, void*, MT_call_data_s*) {
  const char* text = SUBOPOpType() == SUBOP_TYPE_SEQUENTIAL_MILL ? "Do you really want to terminate Sequential Mill?"
                                                                  : "Do you really want to terminate Drive Curve Lathe?";
  return MT_message_dialog(host::MessageKind::Warning, "End Operation", {text}, {"&Yes", "&No"}) == MT_ANSWER_OK ? 1
                                                                                                                : 0;
}

// The cancel entry runs for Back too; only Cancel cleans up.
int cancel_cb(DLG_cb_data_s*, void*, MT_call_data_s* call) {
  if (call && call->int_value == MT_ANSWER_CANCEL) clean_up();
  return 1;
}

// The accept entry: answers 0 to keep the dialog open when nothing could be
// accepted (the overwrite refused, or the generation it needs incomplete).
int accept_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // Outcome 2 means an accepted path and 1 a path that still needs generating. An empty ring gives
  // 2. A filled ring without a generated path gives 1, unless the code is 461, which generates
  // here and gives 2. A ring that was generated earlier gives 2 once overwriting is confirmed.
  EndDialog& d = *g_running;
  PARAM* operation = edited_operation();
  const bool empty = RING_count(d.suboperations) == 0;
  const int code = globap().operation_type;
  int outcome = empty ? 2 : 1;
  if (code == kGeneratesOnAccept && !d.all_generated) {
    if (!generate(cb ? cb->dialog : nullptr)) return 0;
    outcome = 2;
  }
  if (!empty && d.all_generated) {
    // Code 461 skips this question because generate asks it before doing any work; asking here too
    // would put it to the user twice in one accept.
    if (code != kGeneratesOnAccept && !overwrite_confirmed(operation)) return 0;
    const int end_code = 2, accept = 1;
    um0053(&end_code, &acom().menu_state, &d.mode, &accept);
    outcome = 2;
  }
  // Reached only when no step above has refused, so a dialog that stays open has not yet accepted
  // anything.
  SUBOP_accept_op(operation, d.suboperations);
  if (operation) {
    if (outcome == 2)
      OPR_accept_path(operation, kPathAccepted);
    else
      OPR_update_path_status(operation, kPathRegenerate);
  }
  // Tells the session whether the operation ended with an accepted path (outcome 2) or still needs
  // generating (outcome 1).
  globat().accepted_after_generation = outcome == 2 ? 1 : 0;
  globat().end_of_operation = 1;
  return 1;
}

// Hooks carry no label. Their function goes into dialog_fn, not into a callback for activation as
// with the buttons.
void hook(MT_item_s& item, int kind, MT_callback_fn fn) {
  MT_initialize_item(&item, kind, "");
  item.dialog_fn = fn;
}

void button(MT_item_s& item, const char* label, MT_callback_fn fn, bool sensitive) {
  MT_initialize_item(&item, MT_KIND_BUTTON, label);
  MT_add_callback(&item, MT_REASON_ACTIVATED, fn, nullptr);
  item.sensitive = sensitive;
}

// The table is built from all_generated on each showing, so after a trip to the display options
// the buttons still match the state of the path.
int show_dialog() {
  const bool all = g_running->all_generated;
  MT_item_s items[kEntryCount];
  hook(items[kAccept], MT_KIND_OK_HOOK, accept_cb);
  hook(items[kCancel], MT_KIND_CANCEL_HOOK, cancel_cb);
  hook(items[kConfirm], MT_KIND_CONFIRM_HOOK, confirm_cb);
  button(items[kGenerate], "Generate Tool Path", generate_cb, !all);
  MT_initialize_item(&items[kSeparator], MT_KIND_SEPARATOR, "");
  button(items[kRedisplay], "Redisplay Tool Path", redisplay_cb, all);
  button(items[kList], "List Tool Path", list_cb, all);
  // The only button whose callback ends the event loop; the outer loop recognises it by its index,
  // kEditDisplay.
  button(items[kEditDisplay], "Edit Display Options", CUI_end_eventloop_cb, true);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  return mtDialogExtended(" ", "End Operation", kEntryCount, items, &attrs);
}

void edit_display_options() {
  PARAM* operation = edited_operation();
  if (!operation) return;
  UI_PARAM_disp_opts_s options{};
  UI_PARAM_load_disp_opts(&options, operation);
  UI_DISP_display_params_dialog(nullptr, &options, kDisplayContext, options.operation_type);
  // Written back whatever the dialog answers: on Back and Cancel it has already restored the
  // values it saved, and what its sub-dialogs stored on OK is kept.
  UI_PARAM_unload_disp_opts(&options, operation);
}

// With a generated path the instances are regenerated now. Without one they are only marked for
// update, and only if there is more than one instance.
void finish_ok(OPER_s* record) {
  if (!record || record->AskUpdateInstances() == 0) return;
  PARAM* operation = edited_operation();
  if (!operation) return;
  if (g_running->all_generated)
    OPR_regenerate_instances(operation);
  else if (OPR_ask_instance_count(operation) > 1)
    OPR_set_update_to_all_inst(operation, kUpdateAllInstances);
}

// The dialog's state for one call, and the in-end-dialog word while it runs.
class Running {
 public:
  // The constructor and destructor frame the whole call, so g_running and the in-end-dialog word
  // are reset on a normal return and on an exception alike.
  Running(RING_header_s* suboperations, int mode) {
    state_.suboperations = suboperations;
    state_.mode = mode;
    g_running = &state_;
    SUBOPGetSubopIO()->in_end_dialog = 1;
  }
  ~Running() {
    SUBOPGetSubopIO()->in_end_dialog = 0;
    g_running = nullptr;
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  EndDialog state_;
};

}  // namespace

int camui_end_operation(OPER_s* operation_record, RING_header_s* suboperations, int mode) {
  // Refusing a nested call protects the running one, whose state a second Running would replace
  // and then clear.
  if (g_running) {
    mtErrorDialog("End Operation", {"The End Operation dialog is already up."});
    return kCancelled;
  }
  // Done before Running is set up, so an error thrown by the check leaves no dialog state behind.
  if (SUBOPOpType() == SUBOP_TYPE_SEQUENTIAL_MILL) UI_SEQMILL_check_suboperations(suboperations);
  const Running running(suboperations, mode);
  // For this code a complete path is written without asking, and the dialog then opens with
  // Generate off and Redisplay and List on.
  if (globap().operation_type == kWritesAtStart && SUBOPAllGenerated(suboperations)) {
    g_running->all_generated = true;
    write_path(edited_operation(), false);
  }
  platform::HelpContextGuard help("UI_CAM_END_OPER");
  for (;;) {
    // An error that ends the dialog as a cancel is shown; any other goes on.
    const std::optional<int> shown = platform::callback_boundary(
        __FILE__, __LINE__, [&]() -> std::optional<int> { return show_dialog(); },
        [&](const host::Error& error) -> std::optional<int> {
          // Errors with another code leave this function, and the guards above restore the state
          // while the stack unwinds.
          if (error.code() != UI_END_OPER_kEndsAsCancel) throw error;
          ERROR_report(error);
          mtErrorDialog("End Operation", {error.message()});
          return std::nullopt;
        });
    if (!shown) {
      clean_up();
      return kCancelled;
    }
    const int answer = *shown;
    // Answers not handled in this loop body also lead to a new showing.
    if (answer == kEditDisplay) {
      edit_display_options();
      continue;
    }
    if (answer == MT_ANSWER_BACK) return kBack;
    if (answer == MT_ANSWER_CANCEL) {
      // Usually finds the work already done by cancel_cb and returns at once.
      clean_up();
      return kCancelled;
    }
    if (answer == MT_ANSWER_OK) {
      finish_ok(operation_record);
      return kOk;
    }
  }
}
