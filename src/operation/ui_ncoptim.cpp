/*
 * Implements the dialog of an optimisation group as a table of function entries, and a second
 * table, copied from the first and partly replaced, for its traverse-optimisation dialog. A button
 * in the action row reaches action_cb, which notes the button; run_action then does the work at
 * once or ends the event loop, after which activate_row reads the note and does it. Steps such as
 * generating are called through the instance's own table, so a derived class can replace them. The
 * flags has_path and generated_cleanly, set by generating and cleared by rejecting, steer the
 * buttons and Apply.
 */
#include "operation/ui_ncoptim.hpp"

#include <cstring>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "debug/mf_pause.hpp"
#include "events_output/ui_zad_output.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/ncoptim.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/displays.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_path_actions.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/mf_list.hpp"
#include "platform/translate.hpp"

namespace {

// Neither table may be used before its init function has run. The two ask functions and
// UI_NCOPTIM_TRAV_create call it themselves.
UI_NCOPTIM_descriptor_s g_base;
UI_NCOPTIM_TRAV_descriptor_s g_trav;

// Set by "OK &Always" in this class's diagnostics prompt, for the rest of the
// library's run; the operation dialogs' prompt keeps a flag of its own.
bool g_always_show_diagnostics = false;

// This class gives the item a label and skips loading and storing it; creating, building and
// activating it are left to the parent class.
constexpr int kItemPathParameters = 4126;
// Listed among the available traverse items, yet trav_build adds nothing for it and returns the
// index unchanged, so it takes up no place in the dialog.
constexpr int kItemChannel = 4198;
constexpr int kCustomItemMark = 2;
constexpr int kStatusGenerated = 2;
// Lengths of the listing error's lines (without the terminating NUL).
constexpr std::size_t kFirstLineLength = 127;
constexpr std::size_t kOtherLineLength = 2047;

// The order has to agree with the UI_NCOPTIM_ACTION_ values, by which update_sensitivity and
// run_action address the buttons.
constexpr UI_OPER_action_button_s kButtons[] = {
    {"Generate", "toolpath_generate"}, {"Reject", "toolpath_reject"}, {"Replay", "toolpath_replay"},
    {"Verify", "toolpath_verify"},     {"List", "toolpath_list"},
};
// Buttons that need the group to hold a path, in the order they are updated.
constexpr int kPathButtons[] = {UI_NCOPTIM_ACTION_REPLAY, UI_NCOPTIM_ACTION_LIST, UI_NCOPTIM_ACTION_VERIFY};

// Item lists of the traverse-optimisation group by mode.
constexpr int kAvailableItems[] = {4118, 4119, 4125, 4131, 4127, 4016, 4017, 4018, 4019, 4198};
constexpr int kDefaultItems[] = {4125, 4131, UI_CSTD_ITEM_SEPARATOR, 4127};

// The cast relies on the head lying at the very start of UI_NCOPTIM_s; head_of is the way back.
UI_NCOPTIM_s* ncoptim_of(UI_CSTD_s* dialog) { return reinterpret_cast<UI_NCOPTIM_s*>(dialog); }
UI_CSTD_s* head_of(UI_NCOPTIM_s* dialog) { return &dialog->param.head; }
// A null dialog gives a null group, but an instance can also hold a null group, since
// UI_NCOPTIM_TRAV_create stores what it is given.
PARAM* group_of(UI_CSTD_s* dialog) { return dialog ? UI_PARAM_of(dialog)->param : nullptr; }

// The class's own entries, read from the instance's table.
template <class Fn>
Fn entry(const UI_CSTD_s* dialog, int number) {
  // The table stores each function under one general pointer type. Fn must be the very type the
  // entry was set with, because calling through a different function type is undefined.
  return reinterpret_cast<Fn>(dialog->descriptor[number].operation);
}
template <class Fn>
void set_entry(DescriptorWord* table, int number, Fn fn) {
  table[number].operation = reinterpret_cast<void (*)()>(fn);
}

const DescriptorWord* param_class() { return UI_PARAM_ask_descriptor()->entries; }
const DescriptorWord* base_class() { return g_base.entries; }

// A missing item or id counts as no match, so the callers pass such an item on to the parent's
// entry.
bool item_is(const UI_CSTD_custom_item_s* item, int id) { return item && item->id && item->id->id == id; }

// ---- parameter check and its messages ----------------------------------------------

int show_messages(int severity, const NCOPTIM_message_s* messages) {
  // Severity 0 is an error, which is only shown, and -1 a warning, which asks whether to stop;
  // other values answer OK without a dialog. The array ends at the first message with null text,
  // so one that starts with null text is empty.
  if (severity == 1 || !messages || !messages->text) return MT_ANSWER_OK;
  if (severity != 0 && severity != -1) return MT_ANSWER_OK;
  const platform::PoolGuard pool("UI_OPER_disp_message");
  std::vector<std::string> lines;
  for (const NCOPTIM_message_s* at = messages; at->text; ++at) lines.push_back(platform::translate(at->text));
  if (severity == 0) return mtErrorDialog(platform::translate("Object Parameter Error"), lines);
  // Reached for warnings only, as the error case has returned. Two messages make a box of five
  // lines: the two texts, this blank one and the two fixed sentences.
  lines.emplace_back(" ");
  lines.push_back(platform::translate("Tool path generated will not be reliable."));
  lines.push_back(platform::translate("Do you want to stop the process?"));
  return MT_message_box(MT_MESSAGE_WARNING, platform::translate("Object Parameter Warning"), lines, MT_buttons({0, 2}));
}

int check_parameters(UI_CSTD_s* dialog) {
  // The check calls show_messages itself and gets the user's answer from it. A result of 0 stops
  // generate_from_button; on 1 the error code is cleared, so nothing the check left there remains.
  const int result = NCOPTIM_check_parameters(group_of(dialog), show_messages);
  if (result != 1) return result;
  UC_set_error_code(0, __FILE__);
  return 1;
}

// ---- the Tool Path Action row ------------------------------------------------------

int first_index(UI_CSTD_s* dialog) { return UI_OPER_action_row_index(dialog); }
// The int made by create_item, which holds the button last noted until activate_row reads it. Its
// users allow for null.
int* action_of(UI_CSTD_s* dialog) { return UI_OPER_action_row_value(dialog); }

void update_sensitivity(UI_CSTD_s* dialog, MT_dialog_s* toolkit) {
  const int first = first_index(dialog);
  if (first == UI_CSTD_kNoIndex || !toolkit) return;
  const UI_NCOPTIM_s* nc = ncoptim_of(dialog);
  // Generate and Reject follow the dialog's own flag, whereas Replay, List and Verify ask the
  // group, which may hold a path from before this dialog. Once has_path is set, Generate stays
  // sensitive only if entry 60 allows it.
  MT_set_option_sensitivity(toolkit, first, UI_NCOPTIM_ACTION_GENERATE, !nc->has_path || UI_CSTD_entry<60>(dialog)(dialog));
  MT_set_option_sensitivity(toolkit, first, UI_NCOPTIM_ACTION_REJECT, nc->has_path != 0);
  const bool group_has_path = NCOPTIM_has_path(group_of(dialog));
  for (int button : kPathButtons) MT_set_option_sensitivity(toolkit, first, button, group_has_path);
}

bool replay_pause_wanted(UI_CSTD_s* dialog) { return entry<UI_NCOPTIM_pause_wanted_fn>(dialog, 122)(dialog); }

// Generating pauses wherever a replay would, and also when the debug pause is wanted.
bool generate_pause_wanted(UI_CSTD_s* dialog) { return replay_pause_wanted(dialog) || UI_OPER_debug_pause_wanted(); }

void show_listing_error(const host::Error& error) {
  UI_CAM_show_error_lines("Tool Path Listing", error, kFirstLineLength, kOtherLineLength);
}

void list_from_button(UI_CSTD_s* dialog) {
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    // Called through entry 125 so that a derived class's listing is used. An error the group's
    // handler accepts is reported first; the user then sees the abort message or the error's own
    // lines.
    entry<UI_NCOPTIM_list_fn>(dialog, 125)(dialog);
  }, [&](const host::Error& error) {
    if (NCOPTIM_error_handler_accepts(group_of(dialog), error.code())) ERROR_report(error);
    if (error.code() == UI_kUserAbort)
      mtErrorDialog(platform::translate("Operation Error"), {platform::translate("User abort")});
    else
      show_listing_error(error);
  });
}

void generate_from_button(UI_CSTD_s* dialog, MT_dialog_s* toolkit, int first) {
  // The values typed in the dialog must reach the data before they are checked or used. After
  // that, entry 57 and the parameter check can each stop the action before anything is generated.
  MT_update_dialog_data(toolkit);
  if (!UI_CSTD_entry<57>(dialog)(dialog) || check_parameters(dialog) == 0) return;
  if (SC_DEBUG_pause() || generate_pause_wanted(dialog)) {
    // Nothing is generated here when a pause is wanted. Ending the loop with the row's index
    // leaves the generation to activate_row.
    mtEndEventLoop(toolkit, first);
    UI_CSTD_entry<61>(dialog)(dialog);
    return;
  }
  UI_NCOPTIM__generate(ncoptim_of(dialog));
  // Entry 58 is asked after the generation. If it answers false, the fields, entry 61 and the
  // button states are left alone.
  if (!UI_CSTD_entry<58>(dialog)(dialog)) return;
  mtUpdateItemValues(toolkit);
  UI_CSTD_entry<61>(dialog)(dialog);
  update_sensitivity(dialog, toolkit);
}

void run_action(UI_CSTD_s* dialog, MT_dialog_s* toolkit, int first, int pressed) {
  switch (pressed) {
    case UI_NCOPTIM_ACTION_GENERATE:
      generate_from_button(dialog, toolkit, first);
      return;
    case UI_NCOPTIM_ACTION_REJECT: {
      UI_NCOPTIM_s* nc = ncoptim_of(dialog);
      NCOPTIM_reject_path(group_of(dialog));
      // Cleared before update_sensitivity, which reads it to turn Generate on and Reject off. With
      // generated_cleanly also at 0, the next Apply generates again instead of replaying.
      nc->has_path = 0;
      UC_set_error_code(0, __FILE__);
      mtClearStatusArea();
      nc->generated_cleanly = 0;
      update_sensitivity(dialog, toolkit);
      return;
    }
    case UI_NCOPTIM_ACTION_REPLAY:
      // Any one of these conditions moves the replay out of the callback to activate_row;
      // otherwise it runs at once through entry 124.
      if (replay_pause_wanted(dialog) || MF_ask_debug_status() != 0 || CP_ask_if_clsf_replay_advanced())
        mtEndEventLoop(toolkit, first);
      else
        entry<UI_NCOPTIM_replay_fn>(dialog, 124)(dialog);
      return;
    case UI_NCOPTIM_ACTION_VERIFY:
      // Verifying is not done from inside the callback in any case; activate_row starts it after
      // the loop has ended.
      mtEndEventLoop(toolkit, first);
      return;
    case UI_NCOPTIM_ACTION_LIST:
      if (MF_ask_debug_status() != 0)
        mtEndEventLoop(toolkit, first);
      else
        list_from_button(dialog);
      return;
    default:
      return;
  }
}

int sensitivity_cb(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s*) {
  if (cb_data && client_data) update_sensitivity(static_cast<UI_CSTD_s*>(client_data), cb_data->dialog);
  return 1;
}

int action_cb(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s* call_data) {
  auto* dialog = static_cast<UI_CSTD_s*>(client_data);
  if (!dialog || !cb_data || !call_data) return 1;
  // Stored before run_action, because an action that ends the event loop is picked up later by
  // activate_row from this value.
  if (int* action = action_of(dialog)) *action = call_data->int_value;
  run_action(dialog, cb_data->dialog, cb_data->index, call_data->int_value);
  // Runs after each button, also when the action ended the loop or did nothing. The base class's
  // own entry is empty.
  entry<UI_NCOPTIM_after_button_fn>(dialog, 123)(dialog);
  return 1;
}

// The dialog's Apply: replays a path whose generation failed but was
// accepted, otherwise generates.
int quick_action_cb(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client_data);
  if (!dialog || !cb_data || !cb_data->dialog) return 1;
  const int first = first_index(dialog);
  if (first == UI_CSTD_kNoIndex) return 1;
  if (int* action = action_of(dialog)) *action = mtAskItemInt(cb_data->dialog, first);
  const UI_NCOPTIM_s* nc = ncoptim_of(dialog);
  // A first generation that failed but was accepted leaves has_path at 1 and generated_cleanly at
  // 0, which selects Replay. No path, or a clean one, selects Generate.
  const int quick = nc->has_path && !nc->generated_cleanly ? UI_NCOPTIM_ACTION_REPLAY : UI_NCOPTIM_ACTION_GENERATE;
  run_action(dialog, cb_data->dialog, first, quick);
  UI_CSTD_entry<61>(dialog)(dialog);
  update_sensitivity(dialog, cb_data->dialog);
  return 1;
}

int build_row(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* action = static_cast<int*>(item->data);
  // Without the int there is nowhere to note a pressed button, so neither the row nor the Apply
  // hook is built and the index stays as it was.
  if (!action) return index;
  *action = 0;
  UI_OPER_build_action_row(entries[index], kButtons, static_cast<int>(std::size(kButtons)), action, dialog,
                           sensitivity_cb, action_cb);
  // The Apply hook takes the place after the row: a row at index 4 puts the hook at 5, and the
  // next item goes to 6. The entries array needs room for both.
  MT_item_s& hook = entries[index + 1];
  MT_initialize_item(&hook, MT_KIND_APPLY_HOOK, "");
  hook.dialog_fn = quick_action_cb;
  hook.dialog_client = dialog;
  return index + 2;
}

int activate_row(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_NCOPTIM_s* nc = ncoptim_of(dialog);
  // Missing data gives -1, which matches no action. Reject has no case because run_action finishes
  // it without ending the loop.
  switch (item->data ? *static_cast<int*>(item->data) : -1) {
    case UI_NCOPTIM_ACTION_GENERATE: UI_NCOPTIM__generate(nc); break;
    case UI_NCOPTIM_ACTION_REPLAY: UI_NCOPTIM__replay(nc); break;
    case UI_NCOPTIM_ACTION_VERIFY: UI_NCOPTIM__verify(nc); break;
    case UI_NCOPTIM_ACTION_LIST: UI_NCOPTIM__list(nc); break;
    default: break;
  }
  return MT_ANSWER_OK;
}

// ---- UI_NCOPTIM entries -------------------------------------------------------------

int label(UI_CSTD_s* dialog, int item_id, char* buffer) {
  const char* text = item_id == kItemPathParameters          ? "Tool Path Parameters"
                     : item_id == UI_PARAM_ITEM_PATH_ACTIONS ? "Tool Path Action"
                                                             : nullptr;
  if (!text) return descriptor_entry<62>(param_class())(dialog, item_id, buffer);
  std::strncpy(buffer, platform::translate(text).c_str(), UI_CSTD_kLabelSize);
  // strncpy adds no terminator when the text fills the whole length, so it is set here. The buffer
  // must therefore hold UI_CSTD_kLabelSize + 1 characters.
  buffer[UI_CSTD_kLabelSize] = '\0';
  return 1;
}

void* create_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (!item_is(item, UI_PARAM_ITEM_PATH_ACTIONS)) return descriptor_entry<82>(param_class())(dialog, item);
  // Taken from the dialog's pool, so it is not freed separately. If the allocation fails, null is
  // returned and build_row then leaves the row out.
  int* action = host::pool_new<int>(dialog->pool, __FILE__, __LINE__);
  if (action) *action = 0;
  item->created = kCustomItemMark;
  return action;
}

// These two items hold nothing that belongs to the group, so loading and storing answer 1 for them
// without asking the parent class.
bool no_model_values(const UI_CSTD_custom_item_s* item) {
  return item_is(item, kItemPathParameters) || item_is(item, UI_PARAM_ITEM_PATH_ACTIONS);
}
int load_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return no_model_values(item) ? 1 : descriptor_entry<83>(param_class())(dialog, item);
}
int store_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return no_model_values(item) ? 1 : descriptor_entry<84>(param_class())(dialog, item);
}
int build_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  if (!item_is(item, UI_PARAM_ITEM_PATH_ACTIONS)) return descriptor_entry<85>(param_class())(dialog, entries, item, index);
  return build_row(dialog, entries, item, index);
}
int activate_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  if (!item_is(item, UI_PARAM_ITEM_PATH_ACTIONS)) return descriptor_entry<86>(param_class())(dialog, item, answer);
  return activate_row(dialog, item);
}

void generate_entry(UI_CSTD_s* dialog) { NCOPTIM_generate(group_of(dialog)); }

void add_filters_entry(UI_CSTD_s* dialog, RING_header_s* list) {
  PARAM* group = group_of(dialog);
  // Without a group the filter list is left as it was and only a message is written.
  if (!group) {
    ERROR_lprintf("Missing NCOPTIM");
    return;
  }
  NCOPTIM_add_motion_filters(group, list);
}

bool no_replay_pause(UI_CSTD_s*) { return false; }
void after_button(UI_CSTD_s*) {}

void replay_entry(UI_CSTD_s* dialog) {
  PARAM* group = group_of(dialog);
  platform::MfListPtr list = platform::make_mf_list();
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    // The list must be complete before NCOPTIM_output_path uses it: first the pause if one is
    // wanted, then the filters of entry 121, then the debug additions.
    if (replay_pause_wanted(dialog)) MF_add_display_pause(list.get(), 1, 1, 1);
    entry<UI_NCOPTIM_add_filters_fn>(dialog, 121)(dialog, list.get());
    MF_add_debug(list.get());
    NCOPTIM_output_path(group, list.get());
  }, [&](const host::Error& error) {
    // The list is released before the error is thrown on or reported. Errors the group's handler
    // does not accept leave this function.
    list.reset();
    if (!NCOPTIM_error_handler_accepts(group, error.code())) throw error;
    ERROR_report(error);
  });
}

void list_entry(UI_CSTD_s* dialog) {
  PARAM* group = group_of(dialog);
  if (!group) return;
  // The file goes on every way out, a failed listing included.
  const UI_OPER_TemporaryFile file(CAM_ask_tmp_out_file());
  // The listing goes to the temporary file first and is then handed on by name, so the file object
  // has to live until the second call returns.
  NCOPTIM_list_path(group, file.name());
  UI_ZAD_output_to_ld(file.name().c_str());
}

// Answers from the dialog's flag, which can differ from NCOPTIM_has_path when the group already
// held a path.
bool has_path_entry(UI_CSTD_s* dialog) { return ncoptim_of(dialog)->has_path != 0; }


// ---- UI_NCOPTIM_TRAV entries ----------------------------------------------------------

int trav_label(UI_CSTD_s* dialog, int item_id, char* buffer) {
  if (item_id != UI_NCOPTIM_TRAV_ITEM_APPLY) return descriptor_entry<62>(base_class())(dialog, item_id, buffer);
  std::strncpy(buffer, platform::translate("Generate Tool Path on Apply button").c_str(), UI_CSTD_kLabelSize);
  buffer[UI_CSTD_kLabelSize] = '\0';
  return 1;
}

// Apply of the "Optimization Group" dialog: optimises under the mark
// "Optimize"; a failure takes the session back to the mark.
int optimise_on_apply(DLG_cb_data_s*, void* client_data, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client_data);
  if (!dialog) return 1;
  // Set outside the boundary so that the error branch can still reach it.
  const int mark = UI_ZID_arssion_set_mark(platform::translate("Optimize").c_str());
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    NCOPTIM_trav_optimise(group_of(dialog));
  }, [&](const host::Error& error) {
    // The session must go back to the mark before the mark is deleted, or there would be nothing
    // to return to. Both happen before a nonzero code is thrown on, in which case the refresh
    // below is not reached.
    UI_ZID_arssion_undo_mark(mark);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
    if (error.code() != 0) throw error;
    ERROR_report(error);
  });
  UI_ZID_arssion_refresh_all_ont();
  return 1;
}

// Items the traverse class deals with itself: they get no data, and loading and storing answer 1.
// Everything else goes to the base class's entries.
bool is_trav_own(const UI_CSTD_custom_item_s* item) {
  return item_is(item, UI_NCOPTIM_TRAV_ITEM_APPLY) || item_is(item, kItemChannel);
}

void* trav_create(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return is_trav_own(item) ? nullptr : descriptor_entry<82>(base_class())(dialog, item);
}
int trav_load(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return is_trav_own(item) ? 1 : descriptor_entry<83>(base_class())(dialog, item);
}
int trav_store(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return is_trav_own(item) ? 1 : descriptor_entry<84>(base_class())(dialog, item);
}
int trav_build(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  if (item_is(item, kItemChannel)) return index;
  if (!item_is(item, UI_NCOPTIM_TRAV_ITEM_APPLY))
    return descriptor_entry<85>(base_class())(dialog, entries, item, index);
  // The same kind of hook as in build_row, but its function optimises instead of running a
  // button's action. It takes a single place.
  MT_initialize_item(&entries[index], MT_KIND_APPLY_HOOK, "");
  entries[index].dialog_fn = optimise_on_apply;
  entries[index].dialog_client = dialog;
  return index + 1;
}
int trav_activate(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  if (item_is(item, UI_NCOPTIM_TRAV_ITEM_APPLY)) return MT_ANSWER_OK;
  if (item_is(item, kItemChannel)) return 1;
  return descriptor_entry<86>(base_class())(dialog, item, answer);
}

CAM_items_list_s* make_list(UI_CSTD_s* dialog, const std::vector<int>& ids) {
  auto* list = HOST_POOL_NEW(CAM_items_list_s, dialog->pool);
  if (!list) return nullptr;
  list->items = HOST_POOL_NEW_ARRAY(CAM_item_id_s, dialog->pool, ids.size());
  // If the array cannot be allocated, the list is still returned, with a count of 0.
  list->count = list->items ? static_cast<int>(ids.size()) : 0;
  for (int i = 0; i < list->count; ++i) {
    char text[UI_CSTD_kLabelSize + 1] = "";
    // A separator keeps the empty text. Other ids ask entry 62 of the instance's table, so
    // trav_label is tried first, then label, then the parent class. In kDefaultItems the third of
    // the four is the separator.
    if (ids[static_cast<std::size_t>(i)] != UI_CSTD_ITEM_SEPARATOR)
      UI_CSTD_entry<62>(dialog)(dialog, ids[static_cast<std::size_t>(i)], text);
    UI_CSTD_set_item_id(&list->items[i], ids[static_cast<std::size_t>(i)], text);
  }
  return list;
}

CAM_items_list_s* trav_item_list(UI_CSTD_s* dialog, int mode) {
  if (!dialog) return nullptr;
  if (mode == UI_PARAM_LIST_AVAILABLE)
    return make_list(dialog, {std::begin(kAvailableItems), std::end(kAvailableItems)});
  if (mode == UI_PARAM_LIST_CUSTOMISED) {
    // An empty stored list falls through to the defaults, as does any mode other than the two
    // tested.
    const std::vector<int> stored = NCOPTIM_trav_ask_item_list(group_of(dialog));
    if (!stored.empty()) return make_list(dialog, stored);
  }
  return make_list(dialog, {std::begin(kDefaultItems), std::end(kDefaultItems)});
}

UI_CSTD_s* trav_new_instance(UI_CSTD_s* dialog, CMEM_pool_s* pool) {
  UI_NCOPTIM_TRAV_s* copy = UI_NCOPTIM_TRAV_create(pool, group_of(dialog));
  if (!copy) return nullptr;
  *copy = *ncoptim_of(dialog);
  // The assignment above has also copied the source's pool pointer; this puts back the pool the
  // copy was allocated from.
  copy->param.head.pool = pool;
  return head_of(copy);
}

int run_sub_dialog(UI_CSTD_s* dialog) {
  // The sub-dialog lives in this local pool, which lasts until its answer has been converted. It
  // works on the same group as the calling dialog.
  const platform::PoolGuard pool("UI_NCOPTIM_TRAV_run_sub_dialog", 8);
  UI_NCOPTIM_TRAV_s* sub = UI_NCOPTIM_TRAV_create(pool.get(), group_of(dialog));
  if (!sub) return UI_CAM_kAnswerCancel;
  CAM_item_id_s items[3]{};
  UI_CSTD_set_item_id(&items[0], UI_CSTD_ITEM_CENTER_LABEL, platform::translate("Optimization Group").c_str());
  UI_CSTD_set_item_id(&items[1], UI_CSTD_ITEM_SEPARATOR, "");
  // No text is needed, because trav_build turns this item into the Apply hook that runs
  // optimise_on_apply.
  UI_CSTD_set_item_id(&items[2], UI_NCOPTIM_TRAV_ITEM_APPLY, "");
  UI_CSTD_s* head = head_of(sub);
  const int answer = UI_CSTD_entry<50>(head)(head, items, 3, nullptr,
                                             platform::translate("Optimization Group").c_str(), "NCOPTIM_TRAV", nullptr);
  return UI_CAM_answer_of_toolkit(answer);
}

}  // namespace

// ---- the actions --------------------------------------------------------------------

int UI_NCOPTIM__generate(UI_NCOPTIM_s* dialog) {
  UI_CSTD_s* head = head_of(dialog);
  PARAM* group = group_of(head);
  mtClearStatusArea();
  const int all_views = -1;
  gt331(&all_views);
  mtStatusAreaImmediate(platform::translate("Generating Tool Path"));
  NCOPTIM_set_release_attribute(group);
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    // The flag on the next line is set only if this call returns without an error. On an error the
    // user first sees the message; one the group's handler does not accept is thrown on and ends
    // the function, while an accepted one continues below.
    entry<UI_NCOPTIM_generate_fn>(head, 120)(head);
    dialog->generated_cleanly = 1;
  }, [&](const host::Error& error) {
    mtErrorDialog(platform::translate("Processor Error"), {ERROR_decode(error.code())});
    if (!NCOPTIM_error_handler_accepts(group, error.code())) throw error;
    ERROR_report(error);
  });
  // Also reached after an accepted error, so the dialog then offers Reject, and Replay on Apply.
  // The group's status, by contrast, changes only if the group itself reports a path.
  dialog->has_path = 1;
  if (NCOPTIM_has_path(group)) NCOPTIM_set_status(group, kStatusGenerated);
  if (!NCOPTIM_has_diagnostics(group)) return 0;
  // The prompt gets this class's flag by address, so an answer given here holds for later
  // generations in any dialog of the class.
  if (!UI_OPER_ask_to_show_diagnostics(&g_always_show_diagnostics)) return 0;
  // Lives until the function returns and so spans the dump of the diagnostics.
  const platform::ListingDevice device;
  NCOPTIM_dump_diagnostics(group);
  return 0;
}

int UI_NCOPTIM__replay(UI_NCOPTIM_s* dialog) {
  replay_entry(head_of(dialog));
  return 0;
}

int UI_NCOPTIM__verify(UI_NCOPTIM_s* dialog) {
  // The answer is 1 if the visualization, the pool or the verify object cannot be had, and 0 after
  // a run.
  const UI_OPER_visualization_s* visualization = UI_OPER_ask_visualization();
  if (!visualization) return 1;
  const platform::PoolGuard pool("Verify_pool", 32);
  if (!pool.get()) return 1;
  UI_VERIFY_s* verify = visualization->create(pool.get());
  if (!verify) return 1;
  DSS_refresh_display();
  const PARAM* group = group_of(head_of(dialog));
  // All members are added before the run, and the object is destroyed afterwards while its pool
  // still exists.
  for (int i = 0; i < NCOPTIM_ask_member_count(group); ++i)
    visualization->add_object(verify, NCOPTIM_ask_member(group, i));
  visualization->run(verify);
  visualization->destroy(verify);
  return 0;
}

int UI_NCOPTIM__list(UI_NCOPTIM_s* dialog) {
  // Each error from the listing ends in the error lines; unlike list_from_button, this does not
  // ask the group's handler or treat a user abort separately.
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    list_entry(head_of(dialog));
  }, [&](const host::Error& error) { show_listing_error(error); });
  return 0;
}

bool UI_NCOPTIM_ask_always_show_diagnostics() { return g_always_show_diagnostics; }

// ---- classes ----------------------------------------------------------------------------

void UI_NCOPTIM_init_class() {
  // The parent class must be set up first, because its table is the starting point for this one.
  // When begin_class_setup answers false the table is left as it is, which lets the ask function
  // call this each time.
  UI_PARAM_init_class();
  if (!begin_class_setup(g_base, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, UI_NCOPTIM_kClassNumber))
    return;
  DescriptorWord* t = g_base.entries;
  // Entry 1 comes straight from UI_CSTD instead of being inherited from UI_PARAM; the traverse
  // class does the same.
  t[1] = UI_CSTD_ask_descriptor()->entries[1];
  set_descriptor_entry<62>(t, label);
  set_descriptor_entry<82>(t, create_item);
  set_descriptor_entry<83>(t, load_item);
  set_descriptor_entry<84>(t, store_item);
  set_descriptor_entry<85>(t, build_item);
  set_descriptor_entry<86>(t, activate_item);
  // The entries from 120 on belong to this class. Their numbers and function types must match the
  // entry<> calls above, since the compiler cannot check that they agree.
  set_entry<UI_NCOPTIM_generate_fn>(t, 120, generate_entry);
  set_entry<UI_NCOPTIM_add_filters_fn>(t, 121, add_filters_entry);
  set_entry<UI_NCOPTIM_pause_wanted_fn>(t, 122, no_replay_pause);
  set_entry<UI_NCOPTIM_after_button_fn>(t, 123, after_button);
  set_entry<UI_NCOPTIM_replay_fn>(t, 124, replay_entry);
  set_entry<UI_NCOPTIM_list_fn>(t, 125, list_entry);
  set_entry<UI_NCOPTIM_has_path_fn>(t, 126, has_path_entry);
}

UI_NCOPTIM_descriptor_s* UI_NCOPTIM_ask_descriptor() {
  UI_NCOPTIM_init_class();
  return &g_base;
}

void UI_NCOPTIM_TRAV_init_class() {
  UI_NCOPTIM_init_class();
  // The new table starts with the entries of g_base, so the ones not set below, such as 120 to
  // 126, behave as in the base class. Entry 127 is added for running the sub-dialog.
  if (!begin_class_setup(g_trav, g_base.entries, UI_NCOPTIM_kEntries, UI_NCOPTIM_TRAV_kClassNumber)) return;
  DescriptorWord* t = g_trav.entries;
  t[1] = UI_CSTD_ask_descriptor()->entries[1];
  set_descriptor_entry<26>(t, trav_new_instance);
  set_descriptor_entry<62>(t, trav_label);
  set_descriptor_entry<82>(t, trav_create);
  set_descriptor_entry<83>(t, trav_load);
  set_descriptor_entry<84>(t, trav_store);
  set_descriptor_entry<85>(t, trav_build);
  set_descriptor_entry<86>(t, trav_activate);
  set_descriptor_entry<113>(t, trav_item_list);
  set_entry<UI_NCOPTIM_TRAV_run_fn>(t, 127, run_sub_dialog);
}

UI_NCOPTIM_TRAV_descriptor_s* UI_NCOPTIM_TRAV_ask_descriptor() {
  UI_NCOPTIM_TRAV_init_class();
  return &g_trav;
}

UI_NCOPTIM_TRAV_s* UI_NCOPTIM_TRAV_create(CMEM_pool_s* pool, PARAM* group) {
  // The class is set up before g_trav is handed to the new instance. The answer is null without a
  // pool or if the instance cannot be made; the group is stored unchecked.
  UI_NCOPTIM_TRAV_init_class();
  if (!pool) return nullptr;
  auto* dialog = UI_CSTD_new_instance<UI_NCOPTIM_TRAV_s>(pool, g_trav.entries, __FILE__, __LINE__);
  if (dialog) dialog->param.param = group;
  return dialog;
}
