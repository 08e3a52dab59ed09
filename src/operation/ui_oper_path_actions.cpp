/*
 * Runs the generate, replay, verify, workpiece and list buttons of the operation dialogs, and the
 * class entries behind them. A pressed button is stored in the row's int and handled by
 * run_action: either at once inside the toolkit callback, or by ending the event loop so that the
 * item's activation reads the same int and acts outside the callback. Much of the work goes
 * through numbered table entries, which a dialog class may replace; the defaults are installed at
 * the end. Two further routines save a turning workpiece as a part and draw a 2D workpiece.
 */
#include "operation/ui_oper_path_actions.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "debug/mf_pause.hpp"
#include "events_output/ui_zad_output.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cstd.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_2d.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/turning_ipw.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_confirm.hpp"
#include "operation/ui_oper_items.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/message_answer.hpp"
#include "platform/mf_list.hpp"
#include "platform/ring.hpp"
#include "platform/translate.hpp"
#include "platform/vector.hpp"

namespace {

// Set by "OK &Always" and kept for the rest of the library's run: later
// diagnostics are listed without asking.
bool g_always_show_diagnostics = false;

// Borrowed from whoever registers it. While it is null, Verify does nothing.
const UI_OPER_visualization_s* g_visualization = nullptr;

// The position of a button is its action number: the toolkit reports the chosen option's index and
// run_action compares it with the UI_OPER_PATH_ACTION constants, so the order here must follow
// them.
constexpr UI_OPER_action_button_s kButtons[] = {
    {"Generate", "toolpath_generate"},
    {"Replay", "toolpath_replay"},
    {"Verify", "toolpath_verify"},
    {"Display Resulting IPW", "ipw_3d_out_arrow"},
    {"List", "toolpath_list"},
};
// Buttons that need a current path, in the order they are updated.
constexpr int kPathButtons[] = {UI_OPER_PATH_ACTION_REPLAY, UI_OPER_PATH_ACTION_LIST, UI_OPER_PATH_ACTION_VERIFY};

// The operation attributes that decide whether the resulting workpiece can be shown.
constexpr int kAttUse3dIpw = 351;
// An undefined attribute counts as allowed; only a defined value other than 1 hides the workpiece
// button.
constexpr int kAttIpwAllowed = 327;
constexpr int kOutputIpwMode = 2;
// Operation types whose replay takes its three replay values from the operation.
constexpr int kReplayValueTypes[] = {310, 320, 330, 340, 360, 461};
// Three consecutive attributes are read from here, 50, 51 and 52, into replay values 0, 1 and 2.
constexpr int kAttFirstReplayValue = 50;
// Lengths of the listing error's lines (without the terminating NUL).
constexpr std::size_t kFirstLineLength = 127;
constexpr std::size_t kOtherLineLength = 2055;

// An unchecked cast, valid only for dialogs that really are operation dialogs. The Apply callback,
// which other classes can reach too, tests UI_OPER_is_oper_dialog before using it.
UI_OPER_s* oper_of(UI_CSTD_s* dialog) { return reinterpret_cast<UI_OPER_s*>(dialog); }
// Accepts a null dialog and then answers null, so callers test just the operation.
PARAM* operation_of(UI_CSTD_s* dialog) { return dialog ? UI_PARAM_of(dialog)->param : nullptr; }

// Entries 126 (the operation's replay filters) and 129 (the parameter check)
// belong to the class table; this module calls them when the class set them.
using AddFiltersEntry = void (*)(UI_CSTD_s*, RING_header_s*);
using CheckEntry = int (*)(UI_CSTD_s*);
// Fn must be the entry's true signature, as the cast checks nothing. The result is null when the
// class left the entry unset, which the callers here test before calling.
template <class Fn>
Fn table_entry(const UI_CSTD_s* dialog, int number) {
  return reinterpret_cast<Fn>(dialog->descriptor[number].operation);
}

int* action_of(UI_CSTD_s* dialog) { return UI_OPER_action_row_value(dialog); }
int first_index(UI_CSTD_s* dialog) { return UI_OPER_action_row_index(dialog); }

// The state is asked first so that the value of an undefined attribute is not read.
bool is_defined_as_one(const PARAM* operation, int attribute) {
  return operation->ask_state(attribute) != ZQS::PARAM_STATE_NOT_DEFINED && operation->ask_int(attribute) == 1;
}

// Brings the row's buttons in line with the operation as it is now. It runs when the row is
// created, after a generation inside the dialog and after Apply, the moments when a path may have
// appeared or changed.
void update_sensitivity(UI_CSTD_s* dialog, MT_dialog_s* toolkit) {
  const int first = first_index(dialog);
  PARAM* operation = operation_of(dialog);
  if (first == UI_CSTD_kNoIndex || !operation || !toolkit) return;
  const bool has_path = OPR_has_path(operation);
  // Attribute 351 must be 1, and 327 must be either undefined or 1. With 351 = 1 and 327 undefined
  // the button is shown; with 351 = 1 and 327 = 0 it is hidden.
  const bool ipw_shown =
      is_defined_as_one(operation, kAttUse3dIpw) &&
      (operation->ask_state(kAttIpwAllowed) == ZQS::PARAM_STATE_NOT_DEFINED || operation->ask_int(kAttIpwAllowed) == 1);
  MT_set_option_visibility(toolkit, first, UI_OPER_PATH_ACTION_IPW, ipw_shown);
  // A visible button still needs a path that is not marked for regeneration, since the workpiece
  // would otherwise stem from an outdated path.
  if (ipw_shown)
    MT_set_option_sensitivity(toolkit, first, UI_OPER_PATH_ACTION_IPW,
                              has_path && OPR_ask_path_state(operation).status != CAM_STATUS_REGENERATE);
  for (int button : kPathButtons) MT_set_option_sensitivity(toolkit, first, button, has_path);
  MT_set_option_sensitivity(toolkit, first, UI_OPER_PATH_ACTION_GENERATE, true);
}

void show_listing_error(const host::Error& error) {
  UI_CAM_show_error_lines("Tool Path Listing", error, kFirstLineLength, kOtherLineLength);
}

// The listing from the row's List button: the operation's error handler
// sees the code first; a user's abort is said in so many words.
void list_from_callback(UI_CSTD_s* dialog) {
  // The errors are caught here so that they do not travel through the toolkit that called back.
  // The message for the user comes after the operation's handler and the report.
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    UI_OPER__list_path(dialog);
  }, [&](host::Error error) {
    if (OPR_handle_error(operation_of(dialog), error.code())) ERROR_report(error);
    if (error.code() == UI_kUserAbort)
      mtErrorDialog(platform::translate("Tool Path Listing"), {platform::translate("User abort detected.")});
    else
      show_listing_error(error);
  });
}

// Entry 131 decides; the default set in this module answers false, so a pause happens only in
// classes that replace it.
bool replay_pause_wanted(UI_CSTD_s* dialog) { return UI_OPER_entry<131>(dialog)(dialog); }

bool generate_pause_wanted(UI_CSTD_s* dialog) { return replay_pause_wanted(dialog) || UI_OPER_debug_pause_wanted(); }

// Ends the dialog's event loop with the item's index: the run loop stores
// the values and activates the item, which runs the action outside the
// toolkit's callback.
void act_after_event_loop(MT_dialog_s* toolkit, int first) { mtEndEventLoop(toolkit, first); }

// Generation from the button or from Apply, in stages: take over the dialog's values, let entry 57
// and the class's check 129 refuse, then either defer or generate on the spot and refresh the
// widgets. A refusal resets the row to no action, so nothing runs later.
void generate_in_dialog(UI_CSTD_s* dialog, MT_dialog_s* toolkit, int first, int* action) {
  MT_update_dialog_data(toolkit);
  // The check is optional: an unset entry counts as passed, and an answer of 0 stops the
  // generation.
  const CheckEntry check = table_entry<CheckEntry>(dialog, 129);
  if (!UI_CSTD_entry<57>(dialog)(dialog) || (check && check(dialog) == 0)) {
    *action = UI_OPER_PATH_ACTION_NONE;
    return;
  }
  // When a pause is wanted, generation must not run inside the toolkit callback, so the loop is
  // ended and UI_OPER__act_path_actions generates afterwards.
  if (SC_DEBUG_pause() || generate_pause_wanted(dialog)) {
    // The row keeps Generate chosen: the toolkit hands its value to the
    // item's data as the loop ends, and the activation reads it there.
    *action = UI_OPER_PATH_ACTION_GENERATE;
    act_after_event_loop(toolkit, first);
    UI_CSTD_entry<61>(dialog)(dialog);
    return;
  }
  // A generation the overwrite confirmation refused changed nothing: the
  // items keep what the user typed (no reload).
  if (!UI_OPER__generate(dialog)) {
    *action = UI_OPER_PATH_ACTION_NONE;
    return;
  }
  if (!UI_CSTD_entry<58>(dialog)(dialog)) return;
  // The row shows no chosen button again before the values go back to the widgets.
  *action = UI_OPER_PATH_ACTION_NONE;
  mtUpdateItemValues(toolkit);
  UI_CSTD_entry<61>(dialog)(dialog);
  // Replay, List and Verify may just have become usable, as the generation may have given the
  // operation its first path.
  update_sensitivity(dialog, toolkit);
}

// Stores the pressed button first, because a deferred action is later read back from that int.
// Actions completed here reset it to none; otherwise the activation would find the button still
// set. Replay without a pause, for example, sets Replay, calls entry 133 and ends with none.
void run_action(UI_CSTD_s* dialog, MT_dialog_s* toolkit, int first, int* action, int pressed) {
  *action = pressed;
  switch (pressed) {
    case UI_OPER_PATH_ACTION_GENERATE:
      generate_in_dialog(dialog, toolkit, first, action);
      return;
    case UI_OPER_PATH_ACTION_REPLAY:
      // Any of the three conditions moves the replay out of the callback: the class wants a pause,
      // debugging is on, or the advanced replay is chosen.
      if (replay_pause_wanted(dialog) || MF_ask_debug_status() != 0 || CP_ask_if_clsf_replay_advanced()) {
        act_after_event_loop(toolkit, first);
        return;
      }
      UI_OPER_entry<133>(dialog)(dialog);
      *action = UI_OPER_PATH_ACTION_NONE;
      return;
    // Deferred in every case; verify_path is reached only through the item's activation.
    case UI_OPER_PATH_ACTION_VERIFY:
      act_after_event_loop(toolkit, first);
      return;
    case UI_OPER_PATH_ACTION_IPW:
      OPR_display_output_ipw(operation_of(dialog), kOutputIpwMode);
      *action = UI_OPER_PATH_ACTION_NONE;
      return;
    case UI_OPER_PATH_ACTION_LIST:
      // Listing looks at the debug status alone and not at the class's pause entry.
      if (MF_ask_debug_status() != 0) {
        act_after_event_loop(toolkit, first);
        return;
      }
      list_from_callback(dialog);
      *action = UI_OPER_PATH_ACTION_NONE;
      return;
    default:
      *action = UI_OPER_PATH_ACTION_NONE;
  }
}

// Attached to the row's creation, the first moment at which the options exist and can be greyed or
// hidden.
int sensitivity_cb(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s*) {
  if (cb_data && client_data) update_sensitivity(static_cast<UI_CSTD_s*>(client_data), cb_data->dialog);
  return 1;
}

// The row's choice callback. Entry 132 is called after run_action in every case, so for a deferred
// action it comes before the action itself has run.
int action_cb(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s* call_data) {
  auto* dialog = static_cast<UI_CSTD_s*>(client_data);
  if (!dialog || !cb_data || !call_data) return 1;
  int* action = action_of(dialog);
  if (!action) return 1;
  run_action(dialog, cb_data->dialog, cb_data->index, action, call_data->int_value);
  UI_OPER_entry<132>(dialog)(dialog, cb_data->dialog, call_data);
  return 1;
}

// ---- the class's entries ---------------------------------------------------------

void generate_entry(UI_CSTD_s* dialog) { OPR_generate_path(operation_of(dialog)); }

// Default for entry 128. The working indicator is bound to this scope and ends when the display
// call returns or throws.
void show_resulting_workpiece(UI_CSTD_s* dialog) {
  platform::WorkingIndicatorOn working;
  OPR_display_output_ipw(operation_of(dialog), kOutputIpwMode);
}

bool no_replay_pause(UI_CSTD_s*) { return false; }

// A default that does nothing, needed because action_cb calls entry 132 without testing whether it
// is set.
void after_path_action(UI_CSTD_s*, MT_dialog_s*, MT_call_data_s*) {}

// Default for entry 133. It builds a list of display filters and sends the path through it, with
// the tool's solid display prepared beforehand. An operation may have no tool, so the tool pointer
// is only handed on and not read here.
void replay_entry(UI_CSTD_s* dialog) {
  PARAM* operation = operation_of(dialog);
  if (!operation) return;
  const PARAM* tool = OPR_ask_tool(operation);
  // For other operation types the shared replay values are left as they are.
  if (std::ranges::find(kReplayValueTypes, OPR_ask_type(operation)) != std::end(kReplayValueTypes))
    for (int i = 0; i < 3; ++i) globap().replay[i] = operation->ask_int(kAttFirstReplayValue + i);
  // Declared before the list so that the tool's refresh callback is
  // registered again after the list is gone, on every way out.
  struct RegisterRefresh {
    const PARAM* tool;
    ~RegisterRefresh() { CUTTER_register_solid_refresh(tool); }
  } refresh{tool};
  platform::MfListPtr list = platform::make_mf_list();
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    // All filters must be in the list before the replay starts: the pause first, then those of the
    // class through the optional entry 126, then the debug one.
    if (replay_pause_wanted(dialog)) MF_add_display_pause(list.get(), 1, 1, 1);
    CUTTER_prepare_solid_display(tool);
    if (const AddFiltersEntry add_filters = table_entry<AddFiltersEntry>(dialog, 126)) add_filters(dialog, list.get());
    MF_add_debug(list.get());
    PATH_replay_through_mf_list(operation, list.get());
  }, [&](const host::Error& error) {
    // The list is given up before the error is reported or passed on. An error the operation does
    // not handle is thrown again, and the refresh object still registers the tool on the way out.
    list.reset();
    if (!OPR_handle_error(operation, error.code())) throw error;
    ERROR_report(error);
  });
}

// Answers the dialog's own flag, which is not the same as OPR_has_path: the flag tells of a path
// this dialog knows as its own, the other of any path on the operation.
bool has_path_entry(UI_CSTD_s* dialog) { return oper_of(dialog)->has_path != 0; }

using TemporaryFile = UI_OPER_TemporaryFile;

constexpr const char* kDisplayPoolName = "UI_OPER-__display_2d_ipw-for display ipw";
constexpr std::size_t kDisplayPoolBlock = 1024;
constexpr const char* kVerifyPoolName = "Verify_pool";
constexpr std::size_t kVerifyPoolBlock = 1024;

// Verify from the row: the edited object in the tool-path visualisation,
// run to its end. The pool, and with it the object, goes on every way out.
void verify_path(UI_CSTD_s* dialog) {
  // Without a registered visualisation, or when it cannot create its object, the button has no
  // effect.
  const UI_OPER_visualization_s* visualization = UI_OPER_ask_visualization();
  if (!visualization) return;
  const platform::PoolGuard pool(kVerifyPoolName, kVerifyPoolBlock);
  UI_VERIFY_s* verify = visualization->create(pool.get());
  if (!verify) return;
  DSS_refresh_display();
  visualization->set_object(verify, UI_PARAM_of(dialog)->param);
  visualization->run(verify);
  // Destroyed explicitly while its pool is still alive; the guard releases the memory afterwards.
  visualization->destroy(verify);
}

}  // namespace

// Entry 59 finds the data of the item, which is the int made by UI_OPER__cre_path_actions. Callers
// must expect null.
int* UI_OPER_action_row_value(UI_CSTD_s* dialog) {
  return static_cast<int*>(UI_CSTD_entry<59>(dialog)(dialog, UI_PARAM_ITEM_PATH_ACTIONS));
}

// Gives the row's position among the toolkit items, or UI_CSTD_kNoIndex when entry 56 reports that
// the dialog does not show the item.
int UI_OPER_action_row_index(UI_CSTD_s* dialog) {
  int first = UI_CSTD_kNoIndex;
  int last = UI_CSTD_kNoIndex;
  void* data = nullptr;
  if (!UI_CSTD_entry<56>(dialog)(dialog, UI_PARAM_ITEM_PATH_ACTIONS, &first, &last, &data)) return UI_CSTD_kNoIndex;
  return first;
}

// A debug status alone is not enough: the checking level must be above 0 and at least one of the
// three statuses must be set.
bool UI_OPER_debug_pause_wanted() {
  return MACH__checking_level() > 0 &&
         (MF_ask_debug_status() != 0 || PMRP_ask_debug_status() != 0 || CHAIN_ask_debug_status() != 0);
}

// Writes the listing to a temporary file between the header and trailer texts and then sends that
// file to the listing output. Errors are left to the callers, which treat them differently.
void UI_OPER__list_path(UI_CSTD_s* dialog) {
  PARAM* operation = operation_of(dialog);
  if (!operation) return;
  std::string header;
  std::string trailer;
  CAM_ask_listing_texts(&header, &trailer);
  // Must stay in scope until the output call has read the file by its name.
  const TemporaryFile file(CAM_ask_tmp_out_file());
  SETUP_list_tool_path(operation, header, trailer, file.name());
  UI_ZAD_output_to_ld(file.name().c_str());
}

// Answers false only when nothing was attempted, because there is no operation or the user did not
// agree to overwrite. A generation that failed with an error still answers true, so the caller
// goes on to refresh its items.
bool UI_OPER__generate(UI_CSTD_s* dialog) {
  PARAM* operation = operation_of(dialog);
  if (!operation) return false;
  {
    // The confirmation works on a ring of objects, so the single operation is wrapped in one. The
    // inner block releases the ring before the generation begins.
    platform::RingPtr alone(RING_create_private(__FILE__, __LINE__));
    RING_append(alone.get(), RING_KIND_OBJECT, operation);
    if (UI_OPER_confirm_edit_toolpath(alone.get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE) != UI_OPER_kOverwriteAll)
      return false;
  }
  // Code 0 with an empty text means no error; both are handed to OPR_report_error at the end
  // whether or not something failed.
  int code = 0;
  std::string text;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    mtClearStatusArea();
    const int all_views = -1;
    gt331(&all_views);
    mtStatusAreaImmediate(platform::translate("Generating Tool Path"));
    OPR_set_release_attribute(operation);
    // Set before entry 124 runs, so an attempt that fails counts as well, and Apply will then
    // generate again instead of replaying.
    oper_of(dialog)->generated_in_dialog = 1;
    UI_OPER_entry<124>(dialog)(dialog);
  }, [&](host::Error error) {
    code = error.code();
    // For this one code the text carried by the error is shown; for the others the text is looked
    // up from the code.
    text = code == UI_OPER_kSyslogErrorCode ? error.message() : ERROR_decode(code);
    mtWarningDialog(platform::translate("Warning"), {text});
    ERROR_report(error);
  });
  // The flag is raised when a path exists and is not lowered here, so a path known before a failed
  // attempt remains known.
  if (OPR_ask_tool_path(operation)) oper_of(dialog)->has_path = 1;
  // Runs after a failed generation too, since that is when the collected diagnostics matter most.
  UI_OPER__display_diagnostics(operation);
  OPR_report_error(operation, code, text);
  return true;
}

// Keeps the pointer without copying, so the table must live as long as it can be used. Passing
// null switches Verify off again.
void UI_OPER_register_visualization(const UI_OPER_visualization_s* visualization) {
  g_visualization = visualization;
}
const UI_OPER_visualization_s* UI_OPER_ask_visualization() { return g_visualization; }

// Asks whether to show the warnings, unless *always is already true. The flag is both read and
// written, and a null pointer simply means the choice is not remembered.
bool UI_OPER_ask_to_show_diagnostics(bool* always) {
  if (always && *always) return true;
  MT_BUTTONS_t buttons = MT_buttons({0, 1, 2});
  buttons.button[1].label = platform::translate("OK &Always");
  const int answer = MT_message_box(
      MT_MESSAGE_WARNING, platform::translate("Tool Path generate"),
      {platform::translate("Warnings have been produced during tool path generation.\nDo you want to see these now?")},
      buttons);
  // The message box reports answers in its own numbering, so the code for button 1 is asked for
  // and not assumed to be 1.
  const int always_answer = platform::answer_of_button(1);
  // Choosing Always also counts as a yes for this time.
  if (answer == always_answer && always) *always = true;
  return answer == MT_ANSWER_OK || answer == always_answer;
}

void UI_OPER_reset_always_show_diagnostics_for_testing() { g_always_show_diagnostics = false; }

void UI_OPER__display_diagnostics(PARAM* operation) {
  if (!OPR_has_diagnostics(operation)) return;
  if (!UI_OPER_ask_to_show_diagnostics(&g_always_show_diagnostics)) return;
  // The listing stays open for the lifetime of this object, which covers the dump below.
  platform::ListingDevice device;
  OPR_dump_diagnostics(operation);
}

// ---- item 4127 ------------------------------------------------------------------------

void* UI_OPER__cre_path_actions(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // Allocated in the dialog's pool, so it lasts as long as the dialog and is not freed separately.
  // The toolkit row, the callbacks and the activation all share this one int.
  int* action = host::pool_new<int>(dialog->pool, __FILE__, __LINE__);
  *action = UI_OPER_PATH_ACTION_NONE;
  item->created = 2;
  return action;
}

// Fills a row of icon buttons from any button table. Label and icon are appended in pairs, so
// option k and bitmap k belong together and k is the value the choice callback receives. The
// action pointer must outlive the row.
void UI_OPER_build_action_row(MT_item_s& row, const UI_OPER_action_button_s* buttons, int count, int* action,
                              UI_CSTD_s* dialog, MT_callback_fn on_created, MT_callback_fn on_choice) {
  MT_initialize_item(&row, MT_KIND_ICON_RADIO, "");
  for (int k = 0; k < count; ++k) {
    row.options.push_back(platform::translate(buttons[k].label));
    row.option_bitmaps.emplace_back(buttons[k].icon);
  }
  row.int_value = action;
  MT_add_callback(&row, MT_REASON_CREATED, on_created, dialog);
  MT_add_callback(&row, MT_REASON_VALUE_CHANGED, on_choice, dialog);
}

// This and the next function have nothing to transfer: the row holds a pending button press and no
// value of the operation.
int UI_OPER__mto_path_actions(UI_CSTD_s*, UI_CSTD_custom_item_s*) { return 1; }
int UI_OPER__mfr_path_actions(UI_CSTD_s*, UI_CSTD_custom_item_s*) { return 1; }

int UI_OPER__bld_path_actions(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  // With no data nothing is added and the index comes back unchanged; otherwise one entry is used
  // and the next free index is returned.
  auto* action = static_cast<int*>(item->data);
  if (!action) return index;
  *action = UI_OPER_PATH_ACTION_NONE;
  UI_OPER_build_action_row(entries[index], kButtons, static_cast<int>(std::size(kButtons)), action, dialog,
                           sensitivity_cb, action_cb);
  return index + 1;
}

// The second half of a deferred action, called once the event loop has ended with the row's index.
// It reads the button that run_action left in the item's data; actions already completed there
// were reset to none and fall through to the default.
int UI_OPER__act_path_actions(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  const int action = item && item->data ? *static_cast<int*>(item->data) : UI_OPER_PATH_ACTION_NONE;
  switch (action) {
    case UI_OPER_PATH_ACTION_GENERATE:
      UI_OPER__generate(dialog);
      break;
    case UI_OPER_PATH_ACTION_REPLAY:
      UI_OPER_entry<133>(dialog)(dialog);
      break;
    case UI_OPER_PATH_ACTION_VERIFY:
      verify_path(dialog);
      break;
    case UI_OPER_PATH_ACTION_IPW:
      OPR_display_output_ipw(operation_of(dialog), kOutputIpwMode);
      break;
    case UI_OPER_PATH_ACTION_LIST:
      // Here the error is only shown, whereas list_from_callback first offers it to the
      // operation's handler.
      platform::callback_boundary(__FILE__, __LINE__, [&] {
        UI_OPER__list_path(dialog);
      }, [&](const host::Error& error) { show_listing_error(error); });
      break;
    default:
      break;
  }
  return MT_ANSWER_OK;
}

// The dialog's Apply: replays only a path this dialog made (the has-path
// flag) while Generate has not run in it, otherwise generates (again). A path
// the operation had before the dialog opened is not replayed by Apply.
int UI_OPER__path_actions_dialog_cb(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client_data);
  // Classes outside the operation dialogs that show 4127 add their own quick action.
  if (!dialog || !cb_data || !cb_data->dialog || !UI_OPER_is_oper_dialog(dialog)) return 1;
  // A dialog that does not show the row has no place to store the action, so Apply adds nothing
  // there.
  const int first = first_index(dialog);
  int* action = action_of(dialog);
  if (first == UI_CSTD_kNoIndex || !action) return 1;
  *action = mtAskItemInt(cb_data->dialog, first);
  const UI_OPER_s* oper = oper_of(dialog);
  const int quick =
      oper->has_path != 0 && !oper->generated_in_dialog ? UI_OPER_PATH_ACTION_REPLAY : UI_OPER_PATH_ACTION_GENERATE;
  // The chosen action takes the same route as a pressed button, including the checks and the
  // possible deferral. The row is refreshed afterwards, whatever became of the action.
  run_action(dialog, cb_data->dialog, first, action, quick);
  UI_CSTD_entry<61>(dialog)(dialog);
  update_sensitivity(dialog, cb_data->dialog);
  return 1;
}

// ---- the turning workpiece as a part ---------------------------------------------

namespace {

using host::geom::Vec3;

// Lies beyond any real coordinate, so the first corner replaces both starting limits.
constexpr double kExtentStart = 1e38;
// A limit moves only when a corner exceeds it by more than this, which keeps rounding noise from
// shifting it.
constexpr double kExtentMargin = 1e-10;
// The two limits span 0 - (-270) = 270 degrees, so the part is a three-quarter turn. They are
// strings because TOPR_create_part_from_ipw_chain takes them as text.
constexpr const char* kRevolveStart = "-270.0";
constexpr const char* kRevolveEnd = "0.0";

Vec3 axis(const double v[3]) { return Vec3::from(v); }

// Subtracts the origin and projects on the three axes, which is correct for unit axes at right
// angles. With origin (10,0,0) and standard axes, the point (12,3,0) becomes (2,3,0).
Vec3 in_frame(const CSYS_s& frame, const Vec3& point) {
  const Vec3 d = point - axis(frame.origin);
  return {platform::dot(d, axis(frame.x_axis)), platform::dot(d, axis(frame.y_axis)),
          platform::dot(d, axis(frame.z_axis))};
}

// Layout of the twelve values: x axis in 0 to 2, y axis in 3 to 5, z axis in 6 to 8 and the origin
// in 9 to 11.
void frame_transform(const CSYS_s& frame, double transform[12]) {
  for (int i = 0; i < 3; ++i) {
    transform[i] = frame.x_axis[i];
    transform[3 + i] = frame.y_axis[i];
    transform[6 + i] = frame.z_axis[i];
    transform[9 + i] = frame.origin[i];
  }
}

// Owns what the save makes on its way; frees what is left on every way out.
struct SaveResources {
  // All pointers start as null and are set as the save proceeds, so the destructor can tell
  // nothing made from something to free. Whoever releases one earlier must set it back to null.
  IPW_model_s* model = nullptr;
  RING_header_s* chain = nullptr;
  char* name = nullptr;
  ~SaveResources() {
    std::free(name);
    CHAIN_delete(chain);
    IPW_destroy_model(model);
  }
};

}  // namespace

// Transforms all eight corners, because in a turned frame the extremes need not come from the two
// given ones. The result is the smallest box along the frame's axes that holds them, within the
// margin.
UI_OPER_extents_s UI_OPER__box_extents_in_frame(const double lower[3], const double upper[3], const CSYS_s& frame) {
  UI_OPER_extents_s out{{kExtentStart, kExtentStart, kExtentStart}, {-kExtentStart, -kExtentStart, -kExtentStart}};
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the corner number choose between lower and upper: corner 5 is binary 101 and
    // takes upper x, lower y and upper z.
    const Vec3 absolute{(corner & 1) ? upper[0] : lower[0], (corner & 2) ? upper[1] : lower[1],
                        (corner & 4) ? upper[2] : lower[2]};
    double p[3];
    in_frame(frame, absolute).to(p);
    for (int i = 0; i < 3; ++i) {
      // Two separate tests and no else, since the first corner has to set both limits.
      if (p[i] < out.lower[i] - kExtentMargin) out.lower[i] = p[i];
      if (p[i] > out.upper[i] + kExtentMargin) out.upper[i] = p[i];
    }
  }
  return out;
}

// Starts with the frame's own axes as the rows of the matrix and changes them only when the view
// looks at the part from the negative y or z side. The x axis, about which the part is revolved,
// is kept in every case.
void UI_OPER__ipw_part_orientation(const CSYS_s& frame, const double view_normal[3], double matrix[9]) {
  const Vec3 x = axis(frame.x_axis);
  const Vec3 y = axis(frame.y_axis);
  const Vec3 z = axis(frame.z_axis);
  x.to(matrix);
  y.to(matrix + 3);
  z.to(matrix + 6);
  const Vec3 normal = axis(view_normal);
  // The cross product vanishes when the view runs along the x axis. No turn about x would then
  // show another side, so the frame's axes stand.
  const bool parallel = platform::length(platform::cross(x, normal)) <= EQ_ask_length_tolerance();
  const double along_y = platform::dot(normal, y);
  const double along_z = platform::dot(normal, z);
  if (parallel || (along_y >= 0.0 && along_z >= 0.0)) return;
  const double tolerance = EQ_ask_number_tolerance();
  // Picks the second axis from the signs. In a standard frame a normal of (0,-1,1) gives z,
  // (0,1,-1) gives -z and (0,-1,-1) gives -y. The tolerance lets a value just below zero count as
  // zero.
  const Vec3 second = along_z >= -tolerance ? z : along_y >= -tolerance ? -z : -y;
  double x_axis[3];
  double second_axis[3];
  x.to(x_axis);
  second.to(second_axis);
  MTX3_init(x_axis, second_axis, matrix);
}

// Turns the operation's turning workpiece into a revolved part and adds it as a component. The
// path is: grid model, contour of revolution, chain in the spindle frame, part, component, and
// finally the link on the operation. Each stage can end the save quietly, and what was made so far
// is then freed by SaveResources.
void UI_OPER__save_turning_ipw_as_part(UI_CSTD_s* dialog) {
  PARAM* operation = operation_of(dialog);
  CSYS_s frame;
  // The spindle frame is the basis of every later step, so without it nothing is begun.
  if (!operation || !OPR_ask_spindle_csys(operation, &frame)) return;
  double transform[12];
  frame_transform(frame, transform);
  platform::WorkingIndicatorOn working;
  SaveResources made;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    made.model = IPW_create_model();
    // A grid stored with the operation is loaded; otherwise the model is worked out up to this
    // operation.
    if (OPR_has_ipw_grid(operation))
      IPW_load_from_operation(made.model, operation);
    else
      IPW_update_to_operation(made.model, operation, transform);
    // Leaves only the lambda; a model without a grid has no contour to revolve.
    if (!IPW_has_3d_grid(made.model)) return;
    IPW_set_spinning_axis(made.model, transform);
    std::vector<Vec3> contour;
    if (!IPW_ask_contour_of_revolution(made.model, &contour)) return;
    double lower[3];
    double upper[3];
    IPW_ask_grid_box(made.model, lower, upper);
    // The box comes in absolute coordinates, while the contour is placed along the spindle frame's
    // x axis, so its lower limit is needed in that frame.
    const UI_OPER_extents_s extents = UI_OPER__box_extents_in_frame(lower, upper, frame);
    CHAIN_header_s header;
    header.csys = frame;
    made.chain = CHAIN_create(header);
    // Shifts the contour along x to where the workpiece begins. With a lower limit of -50, the
    // point (10,5,0) becomes (-40,5,0).
    for (const Vec3& point : contour) {
      double shifted[3];
      (point + Vec3{extents.lower[0], 0.0, 0.0}).to(shifted);
      CHAIN_add_vertex(made.chain, shifted);
    }
    // The model is not needed once contour and box are read. The exchange leaves null behind, so
    // that the destructor does not destroy it a second time.
    IPW_destroy_model(std::exchange(made.model, nullptr));

    const int layer = DISP_ask_work_layer();
    if (!PART_create_unique_name(&made.name)) {
      // Cleared so that the destructor does not free a value left by the failed call.
      made.name = nullptr;
      ERROR_internal(__FILE__, __LINE__, "Could not create unique name for part");
    }
    TOPR_trim_and_normalize_chain(made.chain);
    // The chain is in the spindle frame's coordinates, so the axis is simply local x through the
    // local origin. The frame enters again only when the component is placed.
    const double revolve_axis[3] = {1.0, 0.0, 0.0};
    const double revolve_origin[3] = {0.0, 0.0, 0.0};
    const tag_t part = TOPR_create_part_from_ipw_chain(made.chain, made.name, kRevolveStart, kRevolveEnd, revolve_axis,
                                                       revolve_origin, CP_ask_blank_geometry_color());
    // Without a part there is no component to add, and the operation keeps its earlier link.
    if (part == NULL_TAG) return;
    double view_normal[3] = {0.0, 0.0, 0.0};
    double matrix[9];
    // The frame's z axis stands in for a view that cannot be asked. It gives 0 along y and 1 along
    // z, so the orientation remains the frame's own.
    if (!VIEW_ask_view_direction(view_normal)) axis(frame.z_axis).to(view_normal);
    UI_OPER__ipw_part_orientation(frame, view_normal, matrix);
    const tag_t component = ASSY_add_component(part, "", made.name, layer, frame.origin, matrix);
    // Comes last, so the operation refers to a part only after the component exists.
    OPR_set_ipw_part(operation, component, part);
  });
}

namespace {

// The chains a 2D workpiece gave, each in a pool of its own: deleted on
// every way out.
class WorkpieceChains {
 public:
  // Holds only the ring's pointer and reads its nodes again in the destructor, so the ring must
  // outlive this object and chains added after construction are deleted as well.
  explicit WorkpieceChains(RING_header_s* ring) : ring_(ring) {}
  ~WorkpieceChains() {
    for (RING_node_s* node = ring_->first; node; node = node->next) CHAIN_delete(chain_of(node));
  }
  // The chain a node carries, with or without placement data.
  static RING_header_s* chain_of(const RING_node_s* node) {
    // The kind is tested before the cast, because app_data may be something else in other nodes;
    // those give null.
    return node->app_kind == CHAIN_SUBRING_APP_KIND ? static_cast<RING_header_s*>(node->app_data) : nullptr;
  }
  // Two copies would delete the same chains twice.
  WorkpieceChains(const WorkpieceChains&) = delete;
  WorkpieceChains& operator=(const WorkpieceChains&) = delete;

 private:
  RING_header_s* ring_;
};

// Chain display of the workpiece: mode, line width and style.
constexpr int kChainDisplayMode = -3;
constexpr int kChainWidth = 1;
constexpr int kChainStyle = 2;

}  // namespace

// Default for entry 127. Fetches the in-process workpiece selected by the three flags, collects
// its chains in a ring and draws them as a temporary display. Nothing is drawn for a workpiece of
// another kind than the 2D path.
void UI_OPER_show_2d_workpiece(UI_CSTD_s* dialog, bool first, bool second, bool third, bool /*unused*/) {
  PARAM* operation = dialog ? UI_PARAM_of(dialog)->param : nullptr;
  if (!operation) return;
  // Showing the workpiece is a courtesy: a failure is reported as this
  // file's, at this line, and the dialog goes on.
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    const CAM_ipw_s* ipw = OPR_ask_in_process_workpiece(operation, first, second, third);
    if (!ipw || !DISP_begin_temporary_display()) return;
    // Constructed only after the display was begun, so it is ended exactly when the beginning
    // succeeded, even on the return just below.
    struct EndDisplay {
      ~EndDisplay() { DISP_end_temporary_display(); }
    } end;
    if (ipw->kind != CAM_IPW_2D_PATH) return;
    // The order of these declarations matters: locals are destroyed in reverse, so the chains are
    // deleted while the ring in the pool can still be walked, then the pool goes, and the display
    // ends last.
    platform::PoolGuard pool(kDisplayPoolName, kDisplayPoolBlock);
    RING_header_s* chains = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
    const WorkpieceChains owned(chains);
    PATH_ipw_2d_ask_chains(ipw, chains);
    const int color = CP_ask_uncut_geometry_color();
    for (RING_node_s* node = chains->first; node; node = node->next) {
      RING_header_s* chain = WorkpieceChains::chain_of(node);
      // Nodes that carry no chain are skipped, since the display needs a chain to read its
      // placement from.
      if (!chain) continue;
      // A chain without placement lies in the absolute frame.
      if (!chain->record) chain->record = HOST_POOL_NEW(CSYS_s, pool.get());
      DISP_temp_chain_display(chain, color, kChainDisplayMode, kChainWidth, kChainStyle);
    }
  }, [](const host::Error& error) {
    ERROR_report(host::Error(error.code(), error.message(), __FILE__, __LINE__, error.severe()));
  });
}

// Fills the path entries of a class table with this module's versions; a class that wants its own
// behaviour sets its entry after this call. Entries 126 and 129 are not set here, which is why
// their users test for null, while 124, 131, 132 and 133 are called untested and need the
// defaults.
void UI_OPER__set_path_entries(UI_OPER_descriptor_s& table) {
  set_descriptor_entry<124, UI_OPER_class_entries>(table.entries, generate_entry);
  set_descriptor_entry<127, UI_OPER_class_entries>(table.entries, UI_OPER_show_2d_workpiece);
  set_descriptor_entry<128, UI_OPER_class_entries>(table.entries, show_resulting_workpiece);
  set_descriptor_entry<130, UI_OPER_class_entries>(table.entries, UI_OPER__save_turning_ipw_as_part);
  set_descriptor_entry<131, UI_OPER_class_entries>(table.entries, no_replay_pause);
  set_descriptor_entry<132, UI_OPER_class_entries>(table.entries, after_path_action);
  set_descriptor_entry<133, UI_OPER_class_entries>(table.entries, replay_entry);
  set_descriptor_entry<134, UI_OPER_class_entries>(table.entries, UI_OPER__list_path);
  set_descriptor_entry<135, UI_OPER_class_entries>(table.entries, has_path_entry);
}
