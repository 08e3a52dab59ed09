/*
 * Closes the planning or editing of a legacy operation: the user accepts or rejects it and, in the
 * full menu, may first generate, replay or list its path. um0050 resets the answer words of
 * globat, runs one OperationMenu and turns the outcome into its arguments. Modes 1 and 2 get the
 * full menu, a loop that is rebuilt as its state moves from before to after generation; other
 * modes get a two-entry menu. The verdict travels in globat's status, which finish and um0050
 * read, so it must be set before finish is called.
 */
#include "legacy/ui_legacy_oper_menu.hpp"

#include <string>

#include "events_output/ui_zad_output.hpp"
#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/display_params.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/suboperations.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam_file.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/operation_routines.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "operation/ui_disp_params.hpp"
#include "operation/ui_oper_path_display.hpp"
#include "platform/counted_text.hpp"
#include "platform/guards.hpp"

namespace {

using legacy_menu::counted;
using ZQS::PARAM;

// Modes other than 1 and 2 get the accept-only menu; 3 merely selects its "Planning Complete"
// title.
constexpr int kPlanning = 1, kEditing = 2, kPlanningAcceptOnly = 3;
constexpr int kOpen = 0, kAccepted = 1, kRejected = 4;
constexpr int kBeforeGeneration = 1, kAfterGeneration = 2;

// Menu answers: 4 + k is entry k (the first four are every legacy menu's).
using legacy_menu::kAlternate;
using legacy_menu::kBack;
using legacy_menu::kCancel;
using legacy_menu::kOk;
// The values follow the order of kItems: "List Tool Path" is its fourth text, hence 4 + 4 = 8.
// Moving a text means moving its constant, and the accept-only list shares the first two.
enum Answer : int {
  kAccept = 5,
  kReject = 6,
  kGenerateOrReplay = 7,
  kList = 8,
  kEditDisplay = 9,
  kVerifyPredrill = 10,
};

// Legacy types whose generation may end the menu at once, and the type that
// finishes through the thread routine.
constexpr int kFirstEndingType = 150, kLastEndingType = 152;
constexpr int kThreadType = 450;

constexpr int kOperMenuItemWidth = 30;
constexpr int kItemsBeforeGeneration = 3;
constexpr int kItemsAfterGeneration = 6;
// The third slot holds Generate or Replay; the seventh is never shown.
constexpr const char* kItems[] = {"Accept", "Reject", "", "List Tool Path", "Edit Display Options",
                                  "Verify Predrill Points", "Update Instanced Paths"};
constexpr int kPathItem = 3;
constexpr const char* kNoOperationToGenerate = "No Operation to Generate";

// Null stands for "no operation" throughout the menu: Accept and Generate are then refused, while
// replay and listing do nothing.
PARAM* oper_menu_operation() {
  PARAM* object = CSO_ask_object_of_tag(edblkp().object);
  return object && OPR_is_operation(object) ? object : nullptr;
}

// An error the operation raised: shown with its code, the menu goes on.
void report(const host::Error& error) {
  // A positive code is shown negated, so 25 goes out as -25; zero and negative codes pass
  // unchanged.
  legacy_menu::report(error.message(), error.code() > 0 ? -error.code() : error.code());
}

// The listing's temporary file goes on every way out, also when the listing raises.
class TemporaryListing {
 public:
  TemporaryListing() : name_(CAM_ask_tmp_out_file()) {}
  ~TemporaryListing() { CAM_FILE_remove(name_.c_str()); }
  // A copy would hold the same name and remove the file while the other still uses it.
  TemporaryListing(const TemporaryListing&) = delete;
  TemporaryListing& operator=(const TemporaryListing&) = delete;
  const char* name() const { return name_.c_str(); }

 private:
  std::string name_;
};

class OperationMenu {
 public:
  OperationMenu() : globat_(globat()), mode_(globat_.edit_mode), operation_(oper_menu_operation()) {
    // Instances are counted only when editing; a planned operation keeps the initial 1, which
    // leaves the predrill entry working.
    if (mode_ == kEditing) instances_ = OPR_ask_instance_count(operation_);
  }

  // Runs the menu; answers false when the pre-generation check refused.
  bool run(int* generation_error) {
    // False comes only from a refused generation check in the full menu. Every other way out
    // answers true and leaves the verdict in globat's status.
    return mode_ == kPlanning || mode_ == kEditing ? run_full(generation_error) : run_accept_only();
  }

 private:
  void show(int* answer) {
    const int flags = 0;
    mtClearStatusArea();
    gt101(&title_, list_.get(), &default_item_, &flags, answer);
  }

  // Title, third entry and visible count all depend on state_, so this runs again once a path
  // exists. All seven texts are added each time; the count then cuts the menu to 3 or 6 entries.
  void build() {
    const char* head = state_ == kAfterGeneration ? "Generation Complete"
                       : mode_ == kPlanning       ? "Planning Complete"
                                                  : "Editing Complete";
    const C_MSG_PTR first = counted(head), empty = counted("");
    gt250(&first, &empty, &empty, &title_);
    list_ = legacy_menu::ItemList(kOperMenuItemWidth);
    for (const char* item : kItems) list_.add(item);
    list_.set(kPathItem, state_ == kAfterGeneration ? "Replay Tool Path" : "Generate Tool Path");
    list_.set_count(state_ == kAfterGeneration ? kItemsAfterGeneration : kItemsBeforeGeneration);
  }

  // The parameters go to the operation only before a path was generated:
  // generation stored them already.
  void store() {
    campe().operation_type = globap().operation_type;
    if (mode_ == kPlanning) {
      umd000();
    } else {
      const int all = 1;
      umd002(&all);
    }
  }

  bool run_full(int* generation_error) {
    bool rebuild = true;
    for (;;) {
      if (rebuild) {
        tldsp1();
        build();
      }
      // Rebuilding is skipped for a single pass, after the display options were edited; the flag
      // is raised again here so that the next answer rebuilds as usual.
      rebuild = true;
      int answer = 0;
      show(&answer);
      switch (answer) {
        case kBack:
        case kCancel:
        case kReject:
          globat_.status = kRejected;
          finish();
          return true;
        case kAccept:
          if (!operation_) {
            refuse_accept();
            break;
          }
          if (state_ == kAfterGeneration) globat_.accepted_after_generation = 1;
          globat_.status = kAccepted;
          if (state_ == kBeforeGeneration) store();
          finish();
          return true;
        case kGenerateOrReplay:
          if (state_ == kAfterGeneration) {
            replay();
            break;
          }
          if (!generate(generation_error)) return false;
          // Tested while state_ still says "before generation": a menu that ends here passes that
          // state to um0053 and finish does not regenerate instances.
          if (ends_after_generation()) {
            finish();
            return true;
          }
          state_ = kAfterGeneration;
          // Generate was the default entry; once there is a path, no entry is preselected.
          default_item_ = 0;
          // Catches a failed generation of the types that ends_after_generation leaves out: for
          // type 110 an error sets status 4, and finish then only runs tldsp1.
          if (globat_.status == kRejected) {
            finish();
            return true;
          }
          break;
        case kList:
          list();
          break;
        case kEditDisplay:
          edit_display();
          rebuild = false;
          break;
        case kVerifyPredrill:
          // With several instances the predrill points are not the edited
          // operation's alone: the entry only shows the menu again.
          if (instances_ <= 1) UI_OPER_verify_predrill_points();
          break;
        default:
          break;
      }
    }
  }

  // Accept answers accepted only for an operation.
  static void refuse_accept() { legacy_menu::signal_and_show("No Operation to Accept"); }

  // Accepting here stores no parameters and skips finish: only the status and the operation type
  // in campe are set. Unknown answers show the menu again.
  bool run_accept_only() {
    const C_MSG_PTR title = counted(mode_ == kPlanningAcceptOnly ? "Planning Complete" : "Editing Complete");
    const C_LIST list = platform::list_of("Accept*Reject*");
    const int none = 0, flags = 0;
    for (;;) {
      tldsp1();
      mtClearStatusArea();
      int answer = 0;
      gt101(&title, &list, &none, &flags, &answer);
      if (answer == kBack || answer == kCancel || answer == kReject) {
        globat_.status = kRejected;
        return true;
      }
      if (answer == kAccept && !operation_) {
        refuse_accept();
        continue;
      }
      if (answer == kAccept) {
        globat_.status = kAccepted;
        campe().operation_type = globap().operation_type;
        return true;
      }
    }
  }

  // False means the check refused and nothing was started. A generation that raised a host error
  // still answers true, with the status set to rejected, so callers must look at both.
  bool generate(int* generation_error) {
    int code = 0;
    C_MSG_PTR message{};
    uma000(&code, &message);
    // Only an operation is generated: whatever the check answered, an edit
    // block without one never reads as a generation.
    if (code == 0 && !operation_) {
      code = LEGACY_CHECK_NO_OPERATION;
      message = counted(kNoOperationToGenerate);
    }
    *generation_error = code;
    if (code != 0) {
      mtClearStatusArea();
      gt112(&message);
      return false;
    }
    umb000();
    // Must precede OPR_generate_path, which is handed only the operation and not the edited
    // parameters.
    store();
    const C_MSG_PTR working = counted("Generating Tool Path");
    gt201(&working);
    try {
      OPR_generate_path(operation_);
    } catch (const host::Error& error) {
      // A failed generation rejects the operation: nothing of it is completed.
      report(error);
      globat_.status = kRejected;
    }
    // Reached after success and after a caught error alike, so an abort from this run does not
    // linger into the next command.
    ABORT_clear_abort();
    mtClearStatusArea();
    return true;
  }

  // Type 151 with path_generated 1 ends the menu; with 0 it goes on unless rejected. Type 110
  // never ends here.
  bool ends_after_generation() const {
    const int type = globap().operation_type;
    if (type < kFirstEndingType || type > kLastEndingType) return false;
    return globat_.status == kRejected || globat_.path_generated == 1;
  }

  void replay() {
    if (CP_ask_if_clsf_replay_refresh()) DSS_REFRSH_refresh_display();
    // Named so that it lives to the end of the function, an error report included.
    const platform::WorkingIndicatorOn working;
    try {
      if (operation_) OPR_replay_path(operation_);
    } catch (const host::Error& error) {
      report(error);
    }
  }

  void list() {
    if (!operation_) return;
    // Declared outside the try block, so the file outlives both the output call and an error
    // report.
    const TemporaryListing file;
    try {
      std::string header, trailer;
      CAM_ask_listing_texts(&header, &trailer);
      SETUP_list_tool_path(operation_, header, trailer, file.name());
      UI_ZAD_output_to_ld(file.name());
    } catch (const host::Error& error) {
      report(error);
    }
  }

  void edit_display() {
    // Comes before the operation test, so the flag is cleared even when there is nothing to edit.
    if (globat_.path_generated == 1) globat_.path_generated = 0;
    if (!operation_) return;
    UI_PARAM_disp_opts_s options;
    UI_PARAM_load_disp_opts(&options, operation_);
    UI_DISP_display_params_dialog(nullptr, &options, PARAM_ask_active_feeds_mask(operation_), OPR_ask_type(operation_));
    UI_PARAM_unload_disp_opts(&options, operation_);
    umd005();
  }

  // Completes an accepted operation and marks what its instances need.
  void finish() {
    // Anything but rejected counts as kept, an open status included.
    const bool kept = globat_.status != kRejected;
    if (kept) {
      const int zero = 0, one = 1;
      um0053(&state_, &mode_, &zero, &one);
      if (globap().operation_type == kThreadType) prd30();
    }
    tldsp1();
    if (!kept) return;
    um0253(&edblkp().object, &mdcmt().tool_subtype);
    if (!operation_) return;
    // Regenerated instances need no update marks, hence the early return. Otherwise all instances
    // are marked first and the operation's own status follows, so the wider mark cannot overwrite
    // it. Accepting without a generation leaves only the first mark.
    if (state_ == kAfterGeneration && CP_ask_if_generate_instance()) {
      OPR_regenerate_instances(operation_);
      return;
    }
    const int all_instances_update = 2, own_update = 1;
    OPR_set_update_to_all_inst(operation_, all_instances_update);
    if (state_ == kAfterGeneration) OPR_update_path_status(operation_, own_update);
  }

  // Must stay declared before mode_, whose initialiser reads it: members are initialised in
  // declaration order.
  globat_s& globat_;
  int mode_;
  PARAM* operation_;
  int instances_ = 1;
  int state_ = kBeforeGeneration;
  int default_item_ = kPathItem;
  C_MSG_PTR title_{};
  legacy_menu::ItemList list_{kOperMenuItemWidth};
};

}  // namespace

void um0050(int* result, int* rejected, int* generation_error) {
  const UI_LEGACY_help_context help("CAM_Acc_Rej");
  int ignored_result = 0, ignored_rejected = 0, ignored_error = 0;
  if (!result) result = &ignored_result;
  if (!rejected) rejected = &ignored_rejected;
  if (!generation_error) generation_error = &ignored_error;
  *result = 0;
  *rejected = 0;
  *generation_error = 0;
  globat_s& g = globat();
  // The reset comes before the menu runs, because finish and the final verdict would otherwise
  // read the previous operation's status.
  g.status = kOpen;
  g.end_of_operation = 0;
  g.accepted_after_generation = 0;
  OperationMenu menu;
  // After a refused check the status is still open and finish has not run; generation_error
  // carries the check's code.
  if (!menu.run(generation_error)) {
    *rejected = 1;
    return;
  }
  *rejected = g.status == kAccepted ? 0 : 1;
}
