// The callback through which the CAM core asks the user while it generates
// tool paths in the foreground, and its dialogs: the pause after a path (the
// classic item dialog or the builder dialog), the problem dialog of a path
// that produced an error, and the rejection of a path.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/ncoptim.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/pause_data.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/abort.hpp"
#include "host/uifw.hpp"
#include "navigator/ui_setup.hpp"
#include "navigator/ui_setup_edit_guards.hpp"
#include "events_output/ui_zad_output.hpp"
#include "navigator/ui_setup_generate.hpp"
#include "operation/ui_oper_confirm.hpp"
#include "operation/ui_oper_messages.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"
#include "platform/translate.hpp"

namespace {

// Answers of the problem dialog.
constexpr int kProblemGoOn = 0;
constexpr int kProblemStop = 1;
constexpr int kProblemNextPath = 2;
constexpr int kStatusOfMissingTool = 2;
// The two button numbers are also offsets from the first button's item index in the pause dialog,
// so they must keep the order in which that dialog adds its buttons.
constexpr int kButtonReplay = 0;
constexpr int kButtonList = 1;

// The filter for operations and NC optimisation programs. Code that goes on to ask for diagnostics
// or to confirm an overwrite tests it first, which keeps groups and null entries out.
bool has_path_state(const PARAM* object) { return OPR_is_operation(object) || NCOPTIM_is_program(object); }

// Answers null both for a missing node and for a node without an entry, so callers need one null
// test only.
PARAM* operation_of_entry(const RING_node_s* node) {
  const auto* entry = node ? static_cast<const CAM_generate_entry_s*>(node->app_data) : nullptr;
  return entry ? entry->operation : nullptr;
}

// ---- kind 0: overwriting edited, imported or locked paths ------------------------

void confirm_overwrite(UI_SETUP_generate_record_s* record) {
  // The confirmation works on a ring of its own holding the bare operations, because the nodes of
  // the record's ring point to entries and not to objects.
  platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  for (RING_node_s* node = record->entries ? record->entries->first : nullptr; node; node = node->next)
    if (PARAM* operation = operation_of_entry(node); has_path_state(operation))
      RING_append(ring.get(), RING_KIND_OBJECT, operation);
  // The ring goes in with all candidates and is read again below: what it still holds after the
  // call counts as confirmed.
  record->confirm_answer = UI_OPER_confirm_edit_toolpath(ring.get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE);
  // Any other answer leaves the generation list as it is; the core then has only confirm_answer to
  // go by.
  if (record->confirm_answer != UI_OPER_kGenerateRemaining || !record->entries) return;
  std::unordered_set<const PARAM*> confirmed;
  for (RING_node_s* node = ring->first; node; node = node->next) confirmed.insert(static_cast<PARAM*>(node->app_data));
  // Entries whose operation is not in the confirmed set leave the list. With entries A, B and C
  // and a ring that holds A and C after the question, only B is disconnected.
  for (RING_node_s* node = record->entries->first; node;) {
    // The successor is read before the node may be disconnected, since the node's own link can't
    // be relied on afterwards.
    RING_node_s* next = node->next;
    if (!confirmed.count(operation_of_entry(node))) RING_disconnect_node(record->entries, node);
    node = next;
  }
}

// ---- kind 6: warnings ------------------------------------------------------------

bool has_diagnostics(const PARAM* object) {
  if (OPR_is_operation(object)) return OPR_has_diagnostics(object);
  // The class test comes first so that the NC optimisation call is made only on a program; any
  // other object answers false.
  return NCOPTIM_is_program(object) && NCOPTIM_has_diagnostics(object);
}

// Everything that is not an operation is taken for an NC optimisation program, so the caller must
// have checked the object's class, as show_warnings does through has_path_state.
void dump_diagnostics(const PARAM* object) {
  if (OPR_is_operation(object))
    OPR_dump_diagnostics(object);
  else
    NCOPTIM_dump_diagnostics(object);
}

// The operations and NC optimisation programs of the generation list that
// left warnings are offered together: one question, then the listing device
// open around all their dumps.
void show_warnings(UI_SETUP_generate_record_s* record) {
  std::vector<PARAM*> warned;
  for (RING_node_s* node = record->entries ? record->entries->first : nullptr; node; node = node->next)
    if (PARAM* object = operation_of_entry(node); has_path_state(object) && has_diagnostics(object))
      warned.push_back(object);
  // Without warnings the user is not asked at all.
  if (warned.empty()) return;
  MT_BUTTONS_t buttons = MT_buttons({0, 1});
  buttons.button[0].label = platform::translate("Yes");
  buttons.button[1].label = platform::translate("No");
  const std::string text =
      platform::translate("Warnings have been produced during tool path generation.\nDo you want to see these now?");
  const int answer = MT_user_controlled_message("Manufacturing_ToolPath_Generate", MT_MESSAGE_INFORMATION,
                                                platform::translate("Tool Path generate").c_str(), text.c_str(),
                                                &buttons);
  // Only the OK answer opens the listing; every other way out of the message skips the dumps.
  if (answer != MT_ANSWER_OK) return;
  // Declared outside the loop so that one listing device spans all dumps and is given up when the
  // function ends, also on an exception.
  const platform::ListingDevice device;
  for (const PARAM* object : warned) dump_diagnostics(object);
}

// ---- kind 2: pause ---------------------------------------------------------------

void collect_operations(PARAM* object, std::unordered_set<const PARAM*>& seen) {
  // The set of visited objects ends the recursion on a repeated member and keeps an object reached
  // twice from being walked twice. Groups enter the set too, so its size is not the number of
  // operations.
  if (!object || !seen.insert(object).second) return;
  if (OPR_is_operation(object)) return;
  for (PARAM* member : CAM_ask_members(object)) collect_operations(member, seen);
}

int builder_pause(UI_SETUP_generate_record_s* record) {
  // The data object carries the record's four choices into the builder dialog and back; it is
  // freed here on every path, also when the dialog throws.
  std::unique_ptr<ZQS::Cam::PauseDataObject> data(ZQS::Cam::PauseDataObjectFactory::Create(record->object));
  data->SetPauseAfterEachPath(record->pause_after_each_path);
  data->SetRefreshBeforeEachPath(record->refresh_before_each_path);
  data->SetAcceptPath(record->accept_path);
  data->SetContinue(record->continue_generation);
  data->SetIntField(0);
  const int answer = UIFW_edit_command(UI_SETUP_kPauseBuilderClass, data.get());
  // The choices are copied back whatever the answer was. On Back or Cancel the caller then
  // overrides the accept choice and stops the generation.
  record->pause_after_each_path = data->GetPauseAfterEachPath();
  record->refresh_before_each_path = data->GetRefreshBeforeEachPath();
  record->accept_path = data->GetAcceptPath();
  record->continue_generation = data->GetContinue();
  return answer;
}

// Chooses how to ask after a path, then turns the answer into the record's stop flag. The order of
// the tests matters: old-style dialogs with several operations win over the inspection
// application, and that one wins over the rule for a single operation.
void pause_after_path(UI_SETUP_generate_record_s* record, bool* keep) {
  const int operations = UI_SETUP_count_selected_operations();
  int answer = MT_ANSWER_OK;
  if (CAM_ask_ui_comp_run_old_style_dialogs() && operations > 1) {
    answer = UI_SETUP_pause_dialog(record);
  } else if (ZQS::Cam::InspectionApplication::IsInspectionApplication()) {
    // The inspection application gets no dialog: each path is accepted and the generation runs on
    // without a pause.
    record->pause_after_each_path = false;
    record->refresh_before_each_path = true;
    record->accept_path = true;
    record->continue_generation = true;
    record->stop_generation = false;
    return;
  } else if (operations <= 1) {
    // With at most one operation selected there is nothing to pause between, so no dialog appears
    // and the continue choice already in the record decides.
    if (!record->continue_generation) record->stop_generation = true;
    return;
  } else {
    answer = builder_pause(record);
  }
  if (answer == MT_ANSWER_OK) {
    // OK with "Continue" off stops the generation but leaves the accept choice and the keep flag
    // alone, so the paths made so far are not taken back.
    if (!record->continue_generation) record->stop_generation = true;
  } else if (answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) {
    record->stop_generation = true;
    record->accept_path = false;
    // This is the flag that generate_in_foreground reads after the core returns; once false, the
    // whole generation is undone to its mark.
    if (keep) *keep = false;
  } else {
    ERROR_internal(__FILE__, __LINE__, host::fill_message("Bad return value %d from display_pause_dialog",
                                                          {std::to_string(answer)}));
  }
}

std::string name_of(const PARAM* object) { return object ? object->name() : std::string(); }

// The item keeps the pointer and not the value, so the integer must outlive the dialog that shows
// the item.
MT_item_s toggle(const char* label, int* value) {
  MT_item_s item;
  MT_initialize_item(&item, MT_KIND_TOGGLE, label);
  item.int_value = value;
  return item;
}

}  // namespace

// ---- the callback ----------------------------------------------------------------

void UI_SETUP_generate_cb(int /*reason*/, UI_SETUP_generate_record_s* record, bool* keep) {
  if (!record) return;
  // Set before the kind is looked at, so a kind that has no case below is marked as handled too.
  record->handled = true;
  switch (record->kind) {
    case UI_SETUP_GENERATE_CONFIRM_OVERWRITE:
      confirm_overwrite(record);
      return;
    case UI_SETUP_GENERATE_REFRESH:
      if (UI_ONT_s* ont = UI_CAM_ask_navigation(); ont && record->object) UI_ONT_refresh_node(ont, record->object);
      return;
    case UI_SETUP_GENERATE_PAUSE:
      pause_after_path(record, keep);
      return;
    case UI_SETUP_GENERATE_ACCEPT: {
      // Starts as true, so the paths count as accepted unless the confirmation clears it.
      bool accept = true;
      UI_OPMAN_confirm_generated_paths(&accept, record->generated_names);
      record->accept_all = accept;
      // A generation the user rejected already stays rejected.
      if (keep) *keep = *keep && accept;
      return;
    }
    case UI_SETUP_GENERATE_SUPPRESSED:
      record->suppressed_answer = UI_PARAM_act_on_suppressed_geom(record->check_object);
      return;
    case UI_SETUP_GENERATE_OTHER_SUPPRESSED:
      record->suppressed_answer = UI_PARAM_act_on_suppressed_geom(record->other_object);
      return;
    case UI_SETUP_GENERATE_WARNINGS:
      show_warnings(record);
      return;
    case UI_SETUP_GENERATE_REJECT_IMPOSSIBLE:
      mtInformationDialog(platform::translate("Reject Path Problem"),
                          {platform::translate("Can not reject tool paths because\nneeded UNDO mark is missing.\nYou "
                                           "can manually delete the paths if desired.")});
      return;
    case UI_SETUP_GENERATE_CHECK:
      record->check_answer = OPR_check_parameters(record->check_object, UI_OPER_disp_message);
      return;
    case UI_SETUP_GENERATE_OTHER_CHECK:
      record->other_check_answer = OPR_check_parameters(record->other_object, UI_OPER_disp_message);
      return;
    case UI_SETUP_GENERATE_ERROR:
      // The problem dialog may add the object's name to generated_names, the same record field
      // that the accept question passes to its confirmation.
      record->error_answer = UI_SETUP_generate_problem_dialog(record->object, record->error_code,
                                                              record->error_message, record->error_mark,
                                                              record->generated_names);
      return;
    case UI_SETUP_GENERATE_AVAILABLE:
      record->available = UI_CAM_is_operation_available(record->check_object);
      return;
    default:
      return;
  }
}

int UI_SETUP_count_selected_operations(void) {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont) return 0;
  ui_setup_edit::SelectionRing selection(UI_ONT_ask_selected_nodes(ont));
  // One set serves all selected rows, so an operation selected both by itself and through its
  // group counts once. Selecting group G with members A and B, and also A, gives the set G, A, B
  // and the answer 2.
  std::unordered_set<const PARAM*> seen;
  for (RING_node_s* node = selection.get() ? selection.get()->first : nullptr; node; node = node->next)
    collect_operations(static_cast<PARAM*>(node->app_data), seen);
  return static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const PARAM* o) { return OPR_is_operation(o); }));
}

// ---- the classic pause dialog ----------------------------------------------------

int UI_SETUP_pause_dialog(UI_SETUP_generate_record_s* record) {
  platform::HelpContextGuard help("UI_CAM_GENERATE");
  // The toggles write through int pointers, so the record's bool choices are held in local ints
  // and converted back after the dialog.
  int pause = record->pause_after_each_path ? 1 : 0;
  int refresh = record->refresh_before_each_path ? 1 : 0;
  int accept = record->accept_path ? 1 : 0;
  int go_on = record->continue_generation ? 1 : 0;
  std::vector<MT_item_s> items;
  items.push_back(toggle("Pause after each path", &pause));
  items.push_back(toggle("Refresh before each path", &refresh));
  items.push_back(toggle("Accept path", &accept));
  items.push_back(toggle("Continue", &go_on));
  // Four toggles come first, so this is 4: "Replay" is item 4 and "List" item 5. An answer of 5
  // becomes button 1 below.
  const int first_button = static_cast<int>(items.size());
  for (const char* label : {"Replay", "List"}) {
    MT_item_s button;
    MT_initialize_item(&button, MT_KIND_BUTTON, label);
    // Only "List" matches the test on the first letter; it is attached to the item at
    // first_button, which is "Replay".
    if (label[0] == 'L') mtVaAddExtendedAttributes(&button, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, first_button}}});
    items.push_back(std::move(button));
  }
  const std::string cue = UI_SETUP__bounded_message(
      "%s %s", {platform::translate("Completed tool path: "), name_of(record->object)}, UI_SETUP_kMessageSize);
  const std::string title = platform::translate("Tool Path Generation");
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  int answer = 0;
  for (;;) {
    answer = mtDialogExtended(cue.c_str(), title.c_str(), static_cast<int>(items.size()), items.data(), &attrs);
    // A button ends the showing with its index: run it and show the dialog again.
    if (answer != first_button + kButtonReplay && answer != first_button + kButtonList) break;
    UI_SETUP_pause_button_cb(record->object, answer - first_button);
  }
  // These two choices are kept even when the dialog was closed with Back or Cancel; accept and
  // continue are forced off in that case.
  record->pause_after_each_path = pause != 0;
  record->refresh_before_each_path = refresh != 0;
  const bool closed = answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL;
  record->accept_path = !closed && accept != 0;
  record->continue_generation = !closed && go_on != 0;
  return answer;
}

void UI_SETUP_pause_button_cb(PARAM* object, int button) {
  if (!object) return;
  try {
    if (button == kButtonReplay) {
      OPR_replay_path(object);
    } else if (button == kButtonList) {
      const std::string file = CAM_ask_tmp_out_file();
      // A file left under this name by an earlier listing is removed, so that its text can't mix
      // with the new one.
      std::remove(file.c_str());
      std::string header;
      std::string trailer;
      CAM_ask_listing_texts(&header, &trailer);
      // The file goes however the listing ends.
      struct RemoveFile {
        // A reference is enough: the guard is declared after the string and is therefore destroyed
        // before it.
        const std::string& file;
        ~RemoveFile() { std::remove(file.c_str()); }
      } remove_file{file};
      SETUP_list_tool_path(object, header, trailer, file);
      UI_ZAD_output_to_ld(file.c_str());
    }
  } catch (const host::Error& error) {
    // The error ends here and does not reach the dialog loop, so the pause dialog is shown again
    // after a failed replay or listing. A user abort is recorded like other errors and also gets a
    // message.
    OPR_report_error(object, error.code(), error.what());
    if (error.code() == UI_kUserAbort)
      mtInformationDialog(platform::translate("Information"), {platform::translate("Listing aborted on user request.")});
  }
}


// ---- the problem dialog ----------------------------------------------------------

int& UI_SETUP__accept_path_toggle() {
  // Handed out by reference, so the problem dialog's toggle writes straight into it and the next
  // problem dialog starts from that value.
  static int accept_path = 1;
  return accept_path;
}

void UI_SETUP_reject_path(PARAM* object, int mark) {
  // The object may have left edit mode already, hence the test; this happens even when there is no
  // mark to undo to.
  if (object && PARAM_ask_edit_mode(object)) PARAM_leave_edit_mode(object);
  // Without a mark nothing can be undone (a mark of 0 would name one by name).
  if (mark == UNDO_kNoMark) return;
  if (UNDO_ZQ_undo_to_mark(mark, nullptr) != 0) UNDO_ZQ_delete_mark(mark, nullptr);
}

int UI_SETUP_generate_problem_dialog(PARAM* object, int code, const char* message, int mark,
                                     RING_header_s* generated_names) {
  const std::string text = message ? message : "";
  // The error is recorded before any dialog, so the object carries it whatever the user answers.
  if (object) OPR_report_error(object, code, text);
  // An unloaded path needs no decision from the user: it is unloaded on the object and the
  // generation moves on.
  if (code == PATH_kUnloaded) {
    if (object) OPR_unload_path(object);
    return kProblemNextPath;
  }
  const std::string title = platform::translate("Operation") + "  " + name_of(object);
  if (code == CAM_kGenerateNoTool) {
    if (object) CAM_set_status(object, kStatusOfMissingTool);
    // For a missing tool, OK answers 0 and leaves the model as it is; any other answer rejects the
    // path and stops the generation.
    if (mtWarningDialog(title, {text}) == MT_ANSWER_OK) return kProblemGoOn;
    UI_SETUP_reject_path(object, mark);
    return kProblemStop;
  }

  const std::string shown =
      code == CAM_kGeometryNotLoaded ? platform::translate("Geometry entities in component have not been loaded") : text;
  std::vector<MT_item_s> items(2);
  MT_initialize_item(&items[0], MT_KIND_PIXMAP, "");
  items[0].pixmap = "warning_sc.bmp";
  MT_initialize_item(&items[1], MT_KIND_LABEL, shown.c_str());
  int& accept_path = UI_SETUP__accept_path_toggle();
  if (code != CAM_kDrillLargerThanHole) items.push_back(toggle("Accept Path", &accept_path));
  const std::string cue = platform::translate("Current operation: ") + "  " + name_of(object);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended(cue.c_str(), title.c_str(), static_cast<int>(items.size()), items.data(), &attrs);
  if (answer != MT_ANSWER_OK) {
    UI_SETUP_reject_path(object, mark);
    return kProblemStop;
  }
  // Unlike a cancelled dialog, a path that is merely not accepted is undone alone, and the
  // generation goes on with the next one.
  if (!accept_path) {
    UI_SETUP_reject_path(object, mark);
    return kProblemNextPath;
  }
  if (generated_names) {
    const std::string name = name_of(object);
    // The ring stores only the pointer, so the name is copied into the ring's own pool to outlive
    // this function; the extra byte holds the terminator. A ring without a pool gets no name.
    char* copy = generated_names->pool
                     ? static_cast<char*>(CMEM_ALLOC(generated_names->pool, name.size() + 1))
                     : nullptr;
    if (copy) {
      std::memcpy(copy, name.c_str(), name.size() + 1);
      RING_append(generated_names, 0, copy);
    }
  }
  return kProblemNextPath;
}
