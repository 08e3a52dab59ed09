// The Edit and Rename commands and the OK-exit user function. The create
// companions live in ui_setup_edit_new.cpp; both share ui_setup_edit_guards.hpp.
#include "navigator/ui_setup_edit.hpp"

#include <exception>
#include <utility>
#include <string>

#include "framework/ui_cam_util.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/journal.hpp"
#include "host/loader.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_setup.hpp"
#include "navigator/ui_setup_edit_guards.hpp"
#include "operation/ui_oper_convert.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"
#include "platform/translate.hpp"

namespace {

using ui_setup_edit::EditMode;
using ui_setup_edit::JournalPauseFlag;
using ui_setup_edit::UndoButtonLock;
using ui_setup_edit::WcsKeeper;

constexpr const char* kSpecifyParameters = "Specify parameters";
constexpr std::size_t kUserExitNameSize = 258;  // 257 characters and the terminator

// The cast is null both for a missing interface and for one of another type. As the result is
// dereferenced at once, this relies on ERROR_internal not returning.
ZQS::JAM::Session& journalled_session() {
  auto* session = dynamic_cast<ZQS::JAM::Session*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("Session"));
  if (!session) ERROR_internal(__FILE__, __LINE__, "The journalled Session interface is missing");
  return *session;
}

// The navigator's entries that switch to the other views stay off while the
// command runs.
class ViewSwitchesOff {
 public:
  explicit ViewSwitchesOff(UI_ONT_s* ont) : ont_(ont) { UI_ONT__enable_view_menu_entries(ont_, false); }
  ~ViewSwitchesOff() { restore(); }
  ViewSwitchesOff(const ViewSwitchesOff&) = delete;
  ViewSwitchesOff& operator=(const ViewSwitchesOff&) = delete;
  // The handle is exchanged for null, so the entries are switched on once: after a restore() by
  // hand the destructor does nothing.
  void restore() {
    if (ont_) UI_ONT__enable_view_menu_entries(std::exchange(ont_, nullptr), true);
  }

 private:
  UI_ONT_s* ont_;
};

bool is_absorbed(int code) { return code == UI_SETUP_kEditAbortCode || code == UI_SETUP_kEditRefusedCode; }

// Runs the object's dialog (or the conversion check that may stand for it)
// and, on OK, the operation's OK exit. Errors that end the dialog only are
// reported here; any other error is passed on.
int run_object_dialog(PARAM* object, UI_PARAM_s* dialog, const std::string& title, const std::string& help,
                      int ok_exit_reason) {
  // Keeps Cancel when the conversion is refused or an absorbed error ends the dialog, and the
  // caller answers Cancel by undoing the object's changes.
  int answer = MT_ANSWER_CANCEL;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    JournalPauseFlag pause(object);
    bool open = true;
    // An operation whose parameters are not converted yet goes through the conversion first, alone
    // in a ring of its own. Its dialog opens only when that answers OK.
    if (OPR_is_operation(object) && !OPR_ask_parameters_converted(object)) {
      platform::RingPtr alone(RING_create_private(__FILE__, __LINE__));
      RING_append(alone.get(), RING_KIND_OBJECT, object);
      open = UI_OPER_default_convert_operation_param(alone.get()) == MT_ANSWER_OK;
    }
    if (open) {
      // An empty help context is passed as null. The translated cue is a temporary that lives
      // until this full expression ends, so its pointer holds for the whole run of the dialog.
      answer = UI_CSTD_entry<51>(&dialog->head)(&dialog->head, title.c_str(),
                                                platform::translate(kSpecifyParameters).c_str(),
                                                help.empty() ? nullptr : help.c_str());
    }
    if (answer == MT_ANSWER_OK && OPR_is_operation(object)) {
      // The attributes go before the OK-exit callbacks run, so the callbacks meet the operation
      // without them. A reason number of 0 or less skips the callbacks.
      CAM_remove_all_attr(object->GetTag());
      if (ok_exit_reason > 0) CALLBACK_call_list(ok_exit_reason, object);
    }
    pause.remove();
    mtClearStatusArea();
  }, [&](host::Error error) {
    // Codes other than the two absorbed ones leave through the caller's boundary, which restores
    // the interface and ends the edit of the remaining objects.
    if (!is_absorbed(error.code())) throw error;
    // For other kinds of object an absorbed error stays silent; the Cancel answer still leads to
    // the undo.
    if (OPR_is_operation(object) || NCGEOM_is_geometry(object)) {
      mtClearStatusArea();
      mtWarningDialog(platform::translate("Object Edit Error"), {ERROR_decode(error.code())});
    }
  });
  return answer;
}

// What one edit keeps across its objects.
struct EditRun {
  UI_ONT_s* ont;
  int ok_exit_reason;
  // References to the guards of UI_SETUP_edit_objects, so what one object changes in them is still
  // known when the next one is edited.
  WcsKeeper& wcs;
  EditMode& edit_mode;  // the object this command put into edit mode, while it is in it
  // One cancelled object is enough to set it; the rows are then selected again at the end of the
  // run.
  bool undone = false;
};

void refresh_from(UI_ONT_s* ont, PARAM* object) {
  if (object) UI_ONT_refresh_tree(ont, object);
}

void edit_object(EditRun& run, PARAM* object) {
  // Both refusals come before the undo mark, so an object that is passed over leaves no undo step.
  if (OPR_is_operation(object) && !UI_CAM_is_operation_available(object)) return;
  if (!UI_PARAM_act_on_suppressed_geom(object)) return;

  // A copy taken before the dialog: the undo below must name the mark exactly as it was set, even
  // if the dialog renames the object.
  const std::string name = object->name();
  const std::string mark_name = UI_SETUP__bounded_message("Edit %s", {name}, UI_SETUP_kMessageSize);
  ZQS::JAM::Session& session = journalled_session();
  int mark = 0;
  session.SetUndoMark(ZQS::JAM::Session::kVisible, mark_name.c_str(), &mark);

  // Asked only when the operation has two or more instances, since an edit may concern them all.
  // Declining ends this object only.
  if (OPR_ask_instance_count(object) >= 2 && !UI_CAM_confirm_link_instance(object)) return;

  const char* ui_class = PARAM_ask_ui_class_name(object);
  // Entered only for an object without a dialog class name, null or empty, that is not in edit
  // mode already, so the command never ends a mode it did not start.
  if ((!ui_class || !*ui_class) && !PARAM_ask_edit_mode(object)) run.edit_mode.enter(object);

  // Declared before the dialog and released at the end of the function, because dialog->param is
  // still read after the dialog has closed.
  platform::PoolGuard pool("item editing pool");
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(object, pool.get());
  run.wcs.align_once(object);

  // Each object starts at Cancel: a dialog that does not run keeps nothing.
  int answer = MT_ANSWER_CANCEL;
  if (dialog) {
    const std::string help = PARAM_ask_help_context(object);
    mtStatusAreaImmediate(platform::translate("Current: ") + name);
    answer = run_object_dialog(object, dialog, UI_SETUP__dialog_title(object), help, run.ok_exit_reason);
  }

  bool forgotten = false;
  // True only when this object was put into edit mode above. An accepted operation is notified
  // while it is still in that mode, then the mode is left.
  if (run.edit_mode.object() == object) {
    if (answer != MT_ANSWER_CANCEL && OPR_is_operation(object)) object->notify_after_edit();
    run.edit_mode.leave();
    forgotten = true;
  }

  // Also taken when no dialog could be made, since the answer is still Cancel then. A failing undo
  // is raised as an internal error, because the object would keep changes the user had rejected.
  if (answer == MT_ANSWER_CANCEL) {
    try {
      session.UndoToMark(mark, mark_name.c_str());
    } catch (const host::Error&) {
      ERROR_internal(__FILE__, __LINE__, "Could not undo in operation editing");
    }
    session.DeleteUndoMark(0, mark_name.c_str(), false);
    run.undone = true;
    UI_CAM_remove_mcs_display();
  }

  if (!dialog) return;
  // A cancelled object comes through here as well, so its rows show the state after the undo.
  if (OPR_is_operation(object) && !forgotten) {
    if (OPR_ask_instance_count(object) >= 2) {
      // The instances are brought up to date before the refresh, which starts at the parent node
      // and so reaches more than the edited row. The pending flag is read here and may be cleared
      // only afterwards, at the end of this branch.
      if (OPR_ask_instance_update_pending(object) && CP_ask_if_generate_instance()) OPR_update_instances(object);
      refresh_from(run.ont, UI_ONT__ask_parent_node(run.ont, object));
    } else {
      refresh_from(run.ont, dialog->param);
    }
    if (!object->IsLogged()) OM__log(object);
    OPR_set_instance_update_pending(object, false);
  } else {
    refresh_from(run.ont, dialog->param);
  }
}

}  // namespace

int UI_SETUP_edit_objects(UI_ONT_s* ont, RING_header_s* ring) {
  const int ok_exit_reason = CALLBACK_ask_reason_number(CALLBACK_OPERATION_OK_EXIT);
  WcsKeeper wcs;
  // A null ring and an empty one are treated alike: a warning and the answer 1, before anything in
  // the interface is locked.
  if (!ring || RING_count(ring) == 0) {
    UI_SETUP_no_obj_warning();
    return 1;
  }
  UndoButtonLock undo_lock;
  ViewSwitchesOff view_switches(ont);
  EditMode edit_mode;
  DSS_REFRSH_refresh_display();

  EditRun run{ont, ok_exit_reason, wcs, edit_mode};
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    // The next node is read after the object's dialog has closed, so the ring must keep its nodes
    // while the edit runs. Nodes without an object are skipped.
    for (RING_node_s* node = ring->first; node; node = node->next)
      if (auto* object = static_cast<PARAM*>(node->app_data)) edit_object(run, object);
  }, [&](host::Error error) {
    // Everything is restored by hand so that the views are refreshed with the interface already
    // back to normal; edit mode is left last and the error then goes on.
    undo_lock.restore();
    view_switches.restore();
    wcs.restore();
    UI_SETUP__refresh_all_views_but(ont);
    edit_mode.leave();
    throw error;
  });

  wcs.restore();
  view_switches.restore();
  undo_lock.restore();
  UI_SETUP__refresh_all_views_but(ont);
  edit_mode.leave();
  // Done after the refresh, on the same ring the edit ran through.
  if (run.undone) UI_ONT_select_nodes(ont, ring, false);
  return 1;
}

int UI_SETUP__oper_edit(UI_ONT_s* ont) {
  ui_setup_edit::SelectionRing selection(UI_ONT_ask_selected_nodes(ont));
  return UI_SETUP_edit_objects(ont, selection.get());
}

int UI_SETUP_oper_edit(UI_ONT_s* ont, RING_header_s* ring) {
  // A null argument is answered with 0 and no warning, while an empty ring still gets the warning
  // and 1 from the shared routine.
  if (!ont || !ring) return 0;
  return UI_SETUP_edit_objects(ont, ring);
}

int UI_SETUP__oper_rename(UI_ONT_s* ont) {
  platform::HelpContextGuard help("UI_CAM_RENAME");
  PARAM* last = UI_ONT_ask_last_selected_node(ont);
  // Needed only for the count; the rename itself always takes the last selected node.
  ui_setup_edit::SelectionRing selection(UI_ONT_ask_selected_nodes(ont));
  if (!last) {
    UI_SETUP_no_obj_warning();
    return 1;
  }
  if (CAM_is_system_object(last)) {
    mtClearStatusArea();
    return 0;
  }
  // A warning and not a refusal: the rename goes on with the last node once the dialog is closed.
  if (RING_count(selection.get()) > 1) {
    mtClearStatusArea();
    mtWarningDialog(platform::translate("Rename"),
                    {platform::translate("There is more than one node selected.\nOnly the last selected node will be renamed.")});
  }
  UI_ONT__begin_rename(ont, last);
  mtClearStatusArea();
  return 1;
}

namespace {
void unload_nothing(const char*) {}
}  // namespace

void UI_SETUP_ok_opr_exit_cb(int, const void* operation, void* library) {
  const auto* name_of_library = static_cast<const char*>(library);
  // Without a library name there is no user function to run, which is not a failure and shows no
  // message.
  if (!name_of_library || !*name_of_library) return;
  try {
    const auto* object = static_cast<const PARAM*>(operation);
    FSPEC spec{};
    // A null operation gives an empty name, and a long one is bounded to the size of the buffer
    // constant.
    FSPEC_set(&spec, UI_SETUP__bounded_message("%s", {object ? object->name() : std::string()}, kUserExitNameSize));
    int rc = 0;
    const int result = WJEXIT_run_user_function(name_of_library, &spec, &rc, "wjusr", unload_nothing, true);
    // Both conditions must hold: a result of 0 with rc 0 is a success, while the same result with
    // rc -1 goes on to the failure message.
    if (result >= 0 && rc != -1) return;
  } catch (...) {
    // A user function that raised is a failed one: told below like the others.
  }
  // The message itself may raise, and nothing may leave this callback, so a failing dialog is
  // replaced by a note in the error log.
  try {
    mtInformationDialog(platform::translate("Information"), {platform::translate("User Exit Failure.")});
  } catch (...) {
    ERROR_note(__FILE__, __LINE__, "User Exit Failure.");
  }
}
