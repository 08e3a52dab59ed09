/*
 * Runs a modal dialog that lists the tool paths of the open CLSF and lets the user filter, select,
 * cut, paste, delete, hide, replay and list them, or start an action on the whole CLSF.
 * UI_CLSF_clsf_mgr sets up one process-wide record, builds the items and shows the dialog in a
 * loop; the callbacks get that record as their client pointer. The toolkit's rows hold the user's
 * selection, and ui_clsf_read_selection must copy it to the list nodes before an action walks
 * them. Actions that need the dialog gone leave their choice in the record, end the event loop and
 * run from ui_clsf_run_pending_action, after which the dialog comes up again. Cut paths wait in a
 * second list until they are pasted, or appended when the manager is suspended or left.
 */
#include "legacy/ui_clsf.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui_camm.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/cammat.hpp"
#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/files.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_clsf_display.hpp"
#include "legacy/ui_clsf_edit_menu.hpp"
#include "legacy/ui_clsf_list.hpp"
#include "legacy/ui_clsf_open.hpp"
#include "legacy/ui_clsf_optimize.hpp"
#include "legacy/ui_clsf_postproc.hpp"
#include "operation/ui_oper_confirm.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"

namespace {

constexpr const char* kMgrSourceFile = "ui_clsf";
constexpr const char* kMgrTitle = "CLSF Manager";
constexpr const char* kMgrCue = "Select one or more tool paths and then choose an action";
constexpr const char* kMgrHelpContext = "UI_CAM_CLSF";
constexpr const char* kMgrPoolName = "UI_CLSF-clsf_mgr-Main operation manager pool";
constexpr const char* kMgrImportPoolName = "CLSF to path conversion ";
constexpr const char* kMgrNurbsMessage = "Operation contains Nurbs tool path";
constexpr const char* kMgrCutAppended = "Warning: Cut paths have been appended to the CLSF";
constexpr int kMgrOpenCommandButton = 19458;
// Start and step given to CLSF_resequence after a paste or an append, so the sequence numbers run
// 10, 20, 30 and so on.
constexpr double kMgrResequenceFrom = 10.0;
constexpr double kMgrResequenceBy = 10.0;
constexpr int kMgrExitByHost = 2;

// The field must have room for UI_CLSF_PATTERN_CHARS characters and the closing zero; longer text
// is cut off there. "rough*" becomes "ROUGH*". The cast to unsigned char is needed because toupper
// is undefined for negative character values.
void mgr_upper_into(char* field, std::string_view text) {
  const std::size_t n = std::min<std::size_t>(text.size(), UI_CLSF_PATTERN_CHARS);
  for (std::size_t i = 0; i < n; ++i) field[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  field[n] = '\0';
}

// A filter pattern as it is matched, in capitals, made again only when the
// pattern's text changes: a refiltering matches every path against the same
// pattern, and capitalising it for each path cost more than the match.
class UpperPattern {
 public:
  // The returned pointer is to this object's own buffer, so its contents change at the next call
  // with another pattern.
  const char* of(const char* pattern) {
    // This compares the text and not the address: the record's pattern fields are edited in place,
    // so the same pointer can carry a new pattern.
    if (source_ != pattern) {
      source_ = pattern;
      mgr_upper_into(upper_, pattern);
    }
    return upper_;
  }

 private:
  // An empty source agrees with the zeroed capitals below, so a first call with an empty pattern
  // is already right without any conversion.
  std::string source_;                          // empty at first, as is
  char upper_[UI_CLSF_PATTERN_CHARS + 1] = {};  // its capitals
};

// The process-wide state: the record, its flags and the dialog's items.
struct ClsfManagerState {
  UI_CLSF_manager_s manager;
  // Set by the first ui_clsf_init_filters and not cleared here, so the filter settings last from
  // one opening of the manager to the next.
  bool initialised = false;
  // True from the moment an action asks for the dialog to end until that action has run;
  // ui_clsf_update_sensitivity greys buttons by it.
  bool action_pending = false;
  // True while the manager is open: set in UI_CLSF_clsf_mgr, cleared by mgr_exit_cb or by the
  // error path of the dialog loop.
  bool active = false;
  int edit_button = 0;    // the pressed button of the two tool-path rows
  int action_button = 0;  // and of the CLSF-actions row
  MT_item_s items[UI_CLSF_ITEM_COUNT];
  bool items_built = false;
  UpperPattern name_upper, tool_upper;  // the filter's patterns as matched
};

// The items keep the address of the manager record as callback client and as value pointers, so
// the slot must stay in place for as long as the dialog can call back.
ClsfManagerState& ui_clsf_state() { return host::context().slot<ClsfManagerState>(); }

// A path that has records in the work area (not one cut or deleted).
bool mgr_has_record(const CLSF_TP_t* path) { return path && path->start.slot != 0; }

// A filter that is switched off or has an empty pattern lets each path through. The pattern is
// matched in capitals, while the text is handed over as it is.
bool mgr_pattern_passes(int on, UpperPattern& upper, const char* pattern, const char* text) {
  if (!on || pattern[0] == '\0') return true;
  return ZQ_STRING_standard_filter(upper.of(pattern), text);
}

std::string mgr_row_text(const CLSF_TP_t* path) {
  char text[CLSF_TP_STRING_CHARS];
  CLSF_TP_as_string(path, text, CLSF_TP_STRING_CHARS);
  return text;
}

// The rows of the filtered list and which of them are selected.
void mgr_show_rows(UI_CLSF_manager_s* m) {
  if (!m->dialog) return;
  std::vector<std::string> rows;
  std::vector<int> selected;
  for (RING_node_s* n = SLIST_get_next(m->paths, nullptr); n; n = SLIST_get_next(m->paths, n)) {
    const CLSF_TP_t* path = SLIST_path(n);
    if (!mgr_has_record(path)) continue;
    // The row number is the count of rows so far, taken before the push: the third path shown is
    // row 2. Paths without a record are skipped above and use up no number.
    if (SLIST_is_selected(n)) selected.push_back(static_cast<int>(rows.size()));
    rows.push_back(mgr_row_text(path));
  }
  // From here the count is that of the rows shown, which Select All and the list positioning rely
  // on.
  m->filtered_count = static_cast<int>(rows.size());
  MT_set_list_rows(m->dialog, UI_CLSF_ITEM_LIST, std::move(rows));
  // The selection goes in after the rows, as its numbers refer to the new ones.
  MT_set_list_selection(m->dialog, UI_CLSF_ITEM_LIST, selected);
}

// The list's load procedure: every path of the filtered list that has a
// record, in list order, selected as its node is.
void mgr_load_rows(MT_dialog_s* dialog, int /*index*/, void* client) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  // The dialog is noted here because the main loop clears it between two showings, and
  // mgr_show_rows does nothing without it.
  m->dialog = dialog;
  mgr_show_rows(m);
}

// True as soon as one selected path with a record is marked nurbs; this switches off hiding,
// showing and replaying, as well as several CLSF actions.
bool mgr_nurbs_selected(const UI_CLSF_manager_s* m) {
  for (RING_node_s* n = SLIST_get_next_in_list(m->paths, nullptr); n; n = SLIST_get_next_in_list(m->paths, n)) {
    const CLSF_TP_t* path = SLIST_path(n);
    if (mgr_has_record(path) && SLIST_is_selected(n) && path->nurbs) return true;
  }
  return false;
}

// A toolkit call with the dialog the callback names.
void mgr_take_dialog(UI_CLSF_manager_s* m, DLG_cb_data_s* cb) {
  if (cb && cb->dialog) m->dialog = cb->dialog;
}

void mgr_end_for_pending_action(UI_CLSF_manager_s* m) {
  // The flag must be up before the caller updates the sensitivity, so that the buttons go grey
  // while the dialog comes down.
  ui_clsf_state().action_pending = true;
  mtEndEventLoop(m->dialog, 0);
}

// The dispatcher's body by item; true when the dialog must be taken down.
bool mgr_dispatch(UI_CLSF_manager_s* m) {
  switch (m->activated_item) {
    case UI_CLSF_ITEM_SHOW:
      m->show_filter = m->choice;
      ui_clsf_apply_filter(m, -1);
      return false;
    case UI_CLSF_ITEM_SELECT_ALL: {
      // A partial selection is cleared before the full one is set. With 5 rows and 2 selected the
      // list is emptied first; with all 5 selected, or no rows, that step is skipped.
      if (m->filtered_count != 0 && m->filtered_count != m->selected_count)
        MT_set_list_selection(m->dialog, UI_CLSF_ITEM_LIST, {});
      std::vector<int> all(static_cast<std::size_t>(m->filtered_count));
      // Rows count from 0, so 3 filtered paths give 0, 1 and 2.
      for (int i = 0; i < m->filtered_count; ++i) all[static_cast<std::size_t>(i)] = i;
      MT_set_list_selection(m->dialog, UI_CLSF_ITEM_LIST, all);
      return false;
    }
    case UI_CLSF_ITEM_EDIT_ROW:
      if (m->choice == UI_CLSF_CUT) ui_clsf_cut_paths(m);
      if (m->choice == UI_CLSF_PASTE) ui_clsf_paste_paths(m);
      if (m->choice == UI_CLSF_DELETE) ui_clsf_delete_paths(m);
      // Runs after a refused or cancelled edit too, which does no harm to the selection since it
      // moves just the list's position.
      ui_clsf_position_list(m);
      return false;
    case UI_CLSF_ITEM_PATH_ACTIONS:
      if (m->choice == UI_CLSF_HIDE || m->choice == UI_CLSF_SHOW) {
        if (m->choice == UI_CLSF_HIDE)
          ui_clsf_hide_paths(m);
        else
          ui_clsf_show_paths(m);
        // Hiding and showing change marks on the nodes alone; the rows have to be made again from
        // them.
        ui_clsf_rebuild_list(m);
        ui_clsf_position_list(m);
      }
      if (m->choice == UI_CLSF_REPLAY) ui_clsf_replay_selected(m);
      if (m->choice == UI_CLSF_LIST) ui_clsf_list_selected(m);
      return false;
    case UI_CLSF_ITEM_IMPORT:
      ui_clsf_import(m);
      UI_ZID_arssion_refresh_all_ont();
      return false;
    case UI_CLSF_ITEM_CLSF_ACTIONS:
      if (m->choice == UI_CLSF_ACTION_REPLAY) {
        ui_clsf_replay_all(m);
        return false;
      }
      // Listing and replaying work with the dialog up and so return false.
      if (m->choice == UI_CLSF_ACTION_LIST) {
        clsf_list_all();
        return false;
      }
      // The other buttons of this box end the dialog. The item and choice stay in the record,
      // where ui_clsf_run_pending_action finds them once the event loop has returned.
      return true;
    default:
      return false;
  }
}

// The error of a failed action: tagged, the list reloaded, the dialog shown.
void mgr_action_failed(UI_CLSF_manager_s* m, const host::Error& error, int line) {
  ERROR_note(kMgrSourceFile, line, "CLSF Manager action failed: " + std::string(error.what()));
  // The failed action may have left the list and the CLSF out of step, so the object is made anew
  // and the old selection is dropped. During a pending action there is no dialog, and just the
  // lists are reloaded.
  ui_clsf_reload(m);
  ui_clsf_action_error(error.code());
}

// Handles one press in a fixed order: read the selection into the nodes, note item and choice,
// act, read the selection again and update the buttons. A result of 1 goes with ending the dialog,
// 0 keeps it up, also after an error.
int mgr_dispatcher_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  return platform::callback_boundary(kMgrSourceFile, __LINE__, [&] {
    mtStatusAreaImmediate(" ");
    // Zeroed first because ui_clsf_read_selection returns early without a dialog and would leave
    // the counts of an earlier press.
    m->first_selected = 0;
    m->selected_count = 0;
    ui_clsf_read_selection(m);
    m->activated_item = cb ? cb->index : 0;
    m->choice = call ? call->int_value : 0;
    if (m->activated_item == UI_CLSF_ITEM_EDIT_ROW || m->activated_item == UI_CLSF_ITEM_PATH_ACTIONS)
      ui_clsf_state().edit_button = m->choice;
    if (m->activated_item == UI_CLSF_ITEM_CLSF_ACTIONS) ui_clsf_state().action_button = m->choice;
    const bool take_down = mgr_dispatch(m);
    // The action may have replaced the rows or their selection, so the counts are taken again
    // before the buttons are set by them.
    ui_clsf_read_selection(m);
    if (take_down) mgr_end_for_pending_action(m);
    ui_clsf_update_sensitivity(m);
    return take_down ? 1 : 0;
  }, [&](const host::Error& error) {
    mgr_action_failed(m, error, __LINE__);
    return 0;
  });
}

int mgr_toggle_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  const int index = cb ? cb->index : 0;
  const int value = call ? call->int_value : 0;
  if (index == UI_CLSF_ITEM_BY_NAME) m->by_name = value;
  if (index == UI_CLSF_ITEM_BY_TOOL) m->by_tool = value;
  // The pattern field is the item right after its toggle: By Name is item 8 and its field 9, By
  // Tool is 10 and its field 11. Moving an item breaks this and the index - 1 in mgr_text_cb.
  mtTraverseToItem(m->dialog, index + 1);
  // No item has the index -1, so both pattern fields are read again.
  ui_clsf_apply_filter(m, -1);
  return 0;
}

// Serves both pattern fields; an index other than the name field's is taken as the tool field.
int mgr_text_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  const int index = cb ? cb->index : 0;
  const bool name = index == UI_CLSF_ITEM_NAME_PATTERN;
  char* pattern = name ? m->name_pattern : m->tool_pattern;
  // The text is capitalised straight into the record. The empty string used without call data
  // lives until the call ends, which is long enough for the view taken of it.
  mgr_upper_into(pattern, call ? call->text : std::string());
  mtSetItemText(m->dialog, index, pattern);
  // Typing a pattern also switches its filter on, in the record and on the screen. Clearing the
  // field leaves the toggle alone, since an empty pattern passes each path anyway.
  if (pattern[0] != '\0') {
    (name ? m->by_name : m->by_tool) = 1;
    mtSetItemInt(m->dialog, index - 1, 1);
  }
  // The edited field is named so that it is not read back; its text was stored a few steps above.
  ui_clsf_apply_filter(m, index);
  return 0;
}

int mgr_listing_mode_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  const int value = call ? call->int_value : 0;
  if (cb && cb->index == UI_CLSF_ITEM_FULL_MACRO) m->list_full_macro = value;
  if (cb && cb->index == UI_CLSF_ITEM_FULL_TOOL_PATH) m->list_full_tool_path = value;
  // Both modes are passed together, so the one that was not touched keeps the value held in the
  // record.
  CP_set_toolpath_listing_mode(m->list_full_macro != 0, m->list_full_tool_path != 0);
  return 0;
}

int mgr_selection_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* /*call*/) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  ui_clsf_read_selection(m);
  ui_clsf_update_sensitivity(m);
  return 0;
}

int mgr_refill_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* /*call*/) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  ui_clsf_rebuild_list(m);
  return 0;
}

// A double click stands for the Edit button: it fills in item and choice as the dispatcher would
// have, then ends the dialog so that ui_clsf_run_pending_action starts the edit command.
int mgr_double_click_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* /*call*/) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  cls001();
  um0001();
  mgr_take_dialog(m, cb);
  ui_clsf_read_selection(m);
  m->activated_item = UI_CLSF_ITEM_CLSF_ACTIONS;
  m->choice = UI_CLSF_ACTION_EDIT;
  mtStatusAreaImmediate(" ");
  // Set ahead of the sensitivity update, which reads it.
  ui_clsf_state().action_pending = true;
  ui_clsf_update_sensitivity(m);
  mtEndEventLoop(m->dialog, 0);
  return 1;
}

int mgr_construct_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* /*call*/) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  UNDO_ZQ_disable_ui_undo();
  mtSetDialogSensitivity(m->dialog, true);
  // The dialog is built anew after each pending action, so the patterns are put back from the
  // record that outlives it.
  mtSetItemText(m->dialog, UI_CLSF_ITEM_NAME_PATTERN, m->name_pattern);
  mtSetItemText(m->dialog, UI_CLSF_ITEM_TOOL_PATTERN, m->tool_pattern);
  ui_clsf_read_selection(m);
  ui_clsf_position_list(m);
  ui_clsf_update_sensitivity(m);
  return 0;
}

// Item 1: the manager's own suspension (the CLSF may change meanwhile).
int mgr_suspend_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  const bool suspended = call && call->int_value != 0;
  mtSetDialogSensitivity(m->dialog, !suspended);
  if (suspended) {
    // Cut paths exist just in the manager's list, so they go back into the CLSF before other code
    // works on it. After this there is nothing left to paste.
    ui_clsf_append_cut_paths(m);
    return 0;
  }
  // When the application is to be left, the reload is skipped and control goes back at once.
  if (UI_CAMM_must_exit()) {
    mtClearStatusArea();
    UI_APP_return_to_karvel();
    return 0;
  }
  // Needed even if nobody else changed the CLSF: ui_clsf_append_cut_paths writes to the CLSF
  // without adding the paths to the manager's list.
  ui_clsf_reload(m);
  return 0;
}

// Items 2-4: the toolkit's further suspensions.
int mgr_further_suspend_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  const bool suspended = call && call->int_value != 0;
  if (!suspended) UNDO_ZQ_disable_ui_undo();
  mtSetDialogSensitivity(m->dialog, !suspended);
  return 0;
}

// Item 5. Every exit appends the cut paths and frees the pool, the lists and
// the object, the host's shut-down (exit reason 2) too, which also offers
// to save, so that no path the user cut is lost.
int mgr_exit_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  mgr_take_dialog(m, cb);
  ui_clsf_state().active = false;
  const bool by_host = call && call->reason == kMgrExitByHost;
  mtSetDialogSensitivity(m->dialog, true);
  // Asked once, before the closing below. Without a CLSF there is nothing to append to, save or
  // close, and just the memory is released.
  const bool exists = CLSF_exists();
  if (exists && m->cut_paths && m->cut_paths->count > 0) {
    mtStatusAreaImmediate(kMgrCutAppended);
    // Comes before the save question, so that a saved CLSF contains the appended paths.
    ui_clsf_append_cut_paths(m);
  }
  if (exists) {
    if (invesk() == 0) UI_CLSF_query_save();
    CLSF_close();
  }
  // The object and the cut list were made in the pool, so both are released before the pool goes.
  // Each pointer is cleared, which makes a second pass through here harmless for them.
  ui_clsf_free_paths(m);
  if (m->cut_paths) SLIST_free(m->cut_paths);
  m->cut_paths = nullptr;
  if (m->pool) CMEM_private_delete_pool(m->pool);
  m->pool = nullptr;
  if (!UI_CAMM_must_exit()) UI_ZID_arssion_refresh_all_ont();
  return by_host ? 0 : 1;
}

// Fills the item table once. The indexes must agree with the UI_CLSF_ITEM constants, and the order
// of the options with the choice constants that mgr_dispatch compares, because callbacks report
// nothing but these numbers.
void mgr_build_items(ClsfManagerState& s) {
  static const char* const kShow[] = {"All", "Hidden", "Shown", "Orphans"};
  UI_CLSF_manager_s* m = &s.manager;
  MT_item_s* it = s.items;
  MT_initialize_item(&it[0], MT_KIND_SHOW_HOOK, "");
  for (int i = UI_CLSF_ITEM_SUSPEND; i < UI_CLSF_ITEM_EXIT; ++i) MT_initialize_item(&it[i], MT_KIND_SUSPEND_HOOK, "");
  MT_initialize_item(&it[UI_CLSF_ITEM_EXIT], MT_KIND_EXIT_HOOK, "");
  MT_initialize_item(&it[6], MT_KIND_LABEL, "Filter Methods");
  MT_initialize_item(&it[7], MT_KIND_OPTION_MENU, "Show");
  it[7].options.assign(std::begin(kShow), std::end(kShow));
  MT_initialize_item(&it[8], MT_KIND_TOGGLE, "By Name");
  MT_initialize_item(&it[9], MT_KIND_STRING, " ");
  MT_initialize_item(&it[10], MT_KIND_TOGGLE, "By Tool");
  MT_initialize_item(&it[11], MT_KIND_STRING, " ");
  MT_initialize_item(&it[12], MT_KIND_LIST, "");
  it[12].visible_rows = UI_CLSF_VISIBLE_ROWS;
  MT_initialize_item(&it[13], MT_KIND_BUTTON, "Select All");
  MT_initialize_item(&it[14], MT_KIND_BUTTON_BOX, "");
  it[14].options = {"##45Cut", "Paste", "Delete"};
  it[14].columns = 3;
  MT_initialize_item(&it[15], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&it[16], MT_KIND_LABEL, "Tool Path Actions");
  MT_initialize_item(&it[17], MT_KIND_BUTTON_BOX, "");
  it[17].options = {"Hide", "Show", "Replay", "List"};
  it[17].columns = 2;
  MT_initialize_item(&it[18], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&it[19], MT_KIND_LABEL, "CLSF Actions");
  MT_initialize_item(&it[20], MT_KIND_BUTTON, "Import");
  MT_initialize_item(&it[21], MT_KIND_BUTTON_BOX, "");
  it[21].options = {"Resequence", "Optimize", "Edit", "Postprocess", "Replay", "List", "Save", "Save As"};
  it[21].columns = 2;
  MT_initialize_item(&it[22], MT_KIND_TOGGLE, "List Full Macro");
  MT_initialize_item(&it[23], MT_KIND_TOGGLE, "List Full Tool Path");
  MT_initialize_item(&it[24], MT_KIND_NONE, "");  // the closing buttons are the dialog's own
  (void)m;
  s.items_built = true;
}

// Binds the record and attaches the callbacks (again each time the dialog is built).
void mgr_attach_callbacks(ClsfManagerState& s) {
  UI_CLSF_manager_s* m = &s.manager;
  MT_item_s* it = s.items;
  // The table is reused for each showing. Without this clearing a second showing would add the
  // callbacks again and one press would act twice.
  for (int i = 0; i < UI_CLSF_ITEM_COUNT; ++i) it[i].callbacks.clear();
  it[0].dialog_fn = mgr_construct_cb;
  it[0].dialog_client = m;
  it[UI_CLSF_ITEM_SUSPEND].dialog_fn = mgr_suspend_cb;
  it[UI_CLSF_ITEM_SUSPEND].dialog_client = m;
  for (int i = UI_CLSF_ITEM_SUSPEND + 1; i < UI_CLSF_ITEM_EXIT; ++i) {
    it[i].dialog_fn = mgr_further_suspend_cb;
    it[i].dialog_client = m;
  }
  it[UI_CLSF_ITEM_EXIT].dialog_fn = mgr_exit_cb;
  it[UI_CLSF_ITEM_EXIT].dialog_client = m;
  // The toolkit gets the addresses of the record's own fields, so filter and listing settings
  // carry over to the next showing.
  it[UI_CLSF_ITEM_SHOW].int_value = &m->show_filter;
  it[UI_CLSF_ITEM_BY_NAME].int_value = &m->by_name;
  it[UI_CLSF_ITEM_BY_TOOL].int_value = &m->by_tool;
  it[UI_CLSF_ITEM_FULL_MACRO].int_value = &m->list_full_macro;
  it[UI_CLSF_ITEM_FULL_TOOL_PATH].int_value = &m->list_full_tool_path;
  MT_add_callback(&it[UI_CLSF_ITEM_BY_NAME], MT_REASON_VALUE_CHANGED, mgr_toggle_cb, m);
  MT_add_callback(&it[UI_CLSF_ITEM_BY_TOOL], MT_REASON_VALUE_CHANGED, mgr_toggle_cb, m);
  MT_add_callback(&it[UI_CLSF_ITEM_NAME_PATTERN], MT_REASON_VALUE_CHANGED, mgr_text_cb, m);
  MT_add_callback(&it[UI_CLSF_ITEM_TOOL_PATTERN], MT_REASON_VALUE_CHANGED, mgr_text_cb, m);
  // The option menu is activated by choosing a value.
  MT_add_callback(&it[UI_CLSF_ITEM_SHOW], MT_REASON_VALUE_CHANGED, mgr_dispatcher_cb, m);
  for (int i : {static_cast<int>(UI_CLSF_ITEM_SELECT_ALL), static_cast<int>(UI_CLSF_ITEM_EDIT_ROW),
                static_cast<int>(UI_CLSF_ITEM_PATH_ACTIONS), static_cast<int>(UI_CLSF_ITEM_IMPORT),
                static_cast<int>(UI_CLSF_ITEM_CLSF_ACTIONS)})
    MT_add_callback(&it[i], MT_REASON_ACTIVATED, mgr_dispatcher_cb, m);
  MT_add_callback(&it[UI_CLSF_ITEM_FULL_MACRO], MT_REASON_VALUE_CHANGED, mgr_listing_mode_cb, m);
  MT_add_callback(&it[UI_CLSF_ITEM_FULL_TOOL_PATH], MT_REASON_VALUE_CHANGED, mgr_listing_mode_cb, m);
  MT_add_callback(&it[UI_CLSF_ITEM_LIST], MT_REASON_VALUE_CHANGED, mgr_selection_cb, m);
  MT_add_callback(&it[UI_CLSF_ITEM_LIST], MT_REASON_LIST_REFILL, mgr_refill_cb, m);
  MT_add_callback(&it[UI_CLSF_ITEM_LIST], MT_REASON_DOUBLE_CLICK, mgr_double_click_cb, m);
  MT_add_list_procs(&it[UI_CLSF_ITEM_LIST], mgr_load_rows, nullptr, m);
}

// The iterator of the delete confirmation: the names of the selected paths.
const char* mgr_next_selected_name(void* client, void** cursor) {
  auto* m = static_cast<UI_CLSF_manager_s*>(client);
  auto* node = static_cast<RING_node_s*>(*cursor);
  do {
    node = SLIST_get_next_selected(m->current_list, node);
  } while (node && !mgr_has_record(SLIST_path(node)));
  *cursor = node;
  return node ? SLIST_path(node)->name : nullptr;
}

}  // namespace

UI_CLSF_manager_s* ui_clsf_manager() { return &ui_clsf_state().manager; }

bool UI_CLSF_ask_mgr_active() { return ui_clsf_state().active; }

// Runs its body once per process state; later openings find the user's last filter. At first all
// paths pass: the show filter is All and both pattern filters are off.
void ui_clsf_init_filters(UI_CLSF_manager_s* m) {
  ClsfManagerState& s = ui_clsf_state();
  if (s.initialised) return;
  s.initialised = true;
  m->show_filter = UI_CLSF_SHOW_ALL;
  std::strcpy(m->name_pattern, "*");
  std::strcpy(m->tool_pattern, "*");
  m->by_name = 0;
  m->by_tool = 0;
  m->list_full_macro = 1;
  m->list_full_tool_path = 1;
  // Tells the listing code the same two settings as were just put in the record.
  CP_set_toolpath_listing_mode(true, true);
}

namespace {

// The filter on a path whose name and tool are given: its hidden mark is
// read from the path only when the show filter asks for it.
bool mgr_passes(const UI_CLSF_manager_s* m, const CLSF_TP_t* path, const char* name, const char* tool) {
  switch (m->show_filter) {
    case UI_CLSF_SHOW_HIDDEN:
      if (!path->hidden) return false;
      break;
    case UI_CLSF_SHOW_SHOWN:
      if (path->hidden) return false;
      break;
    case UI_CLSF_SHOW_ORPHANS:
      if (tool[0] != '\0') return false;
      break;
    default:
      break;
  }
  ClsfManagerState& s = ui_clsf_state();
  return mgr_pattern_passes(m->by_name, s.name_upper, m->name_pattern, name) &&
         mgr_pattern_passes(m->by_tool, s.tool_upper, m->tool_pattern, tool);
}

// The filter the path list is given: it matches the names and tools the
// list keeps beside its nodes.
bool mgr_text_passes(void* manager, CLSF_TP_t* path, const SLIST_path_text& text) {
  const auto* m = static_cast<const UI_CLSF_manager_s*>(manager);
  return m && path && mgr_passes(m, path, text.name, text.tool);
}

}  // namespace

// Gives the same answer as mgr_text_passes for a single path, but takes the name and tool from the
// path itself.
bool ui_clsf_path_passes_filter(void* manager, CLSF_TP_t* path) {
  const auto* m = static_cast<const UI_CLSF_manager_s*>(manager);
  return m && path && mgr_passes(m, path, path->name, path->tool);
}

// Hands the list its filter and applies it. Needed once for each new path list; afterwards
// ui_clsf_apply_filter can just apply it again, as the filter reads the patterns from the record.
void ui_clsf_filter_paths(UI_CLSF_manager_s* m) {
  SLIST_filter_text_using(m->paths, m, mgr_text_passes);
  m->filtered_count = SLIST_apply_filter(m->paths);
}

// Takes the patterns from the dialog's fields, shows them in capitals, filters and redraws.
// editing_item is a field whose text the caller has already stored, or -1 for none. With no dialog
// the record's patterns are used as they are.
void ui_clsf_apply_filter(UI_CLSF_manager_s* m, int editing_item) {
  if (m->dialog) {
    for (int index : {static_cast<int>(UI_CLSF_ITEM_NAME_PATTERN), static_cast<int>(UI_CLSF_ITEM_TOOL_PATTERN)}) {
      if (index == editing_item) continue;
      char* pattern = index == UI_CLSF_ITEM_NAME_PATTERN ? m->name_pattern : m->tool_pattern;
      mgr_upper_into(pattern, mtAskItemText(m->dialog, index));
      mtSetItemText(m->dialog, index, pattern);
    }
  }
  m->filtered_count = SLIST_apply_filter(m->paths);
  ui_clsf_rebuild_list(m);
}

// Redraws the rows from the nodes without filtering again. Returns the number of rows, or 0 when
// there is no dialog; the hidden marks are brought up to date in both cases.
int ui_clsf_rebuild_list(UI_CLSF_manager_s* m) {
  // A path the CLSF blanks shows as hidden; with none blanked (the common
  // case) the list is not read a second time after its filtering.
  if (CLSF_any_path_blanked(m->clsf)) {
    for (RING_node_s* n = SLIST_get_next_in_list(m->paths, nullptr); n; n = SLIST_get_next_in_list(m->paths, n)) {
      CLSF_TP_t* path = SLIST_path(n);
      if (CLSF_path_is_blanked(m->clsf, path)) path->hidden = 1;
    }
  }
  if (!m->dialog) return 0;
  mtDeleteAllListItems(m->dialog, UI_CLSF_ITEM_LIST);
  mgr_show_rows(m);
  // Replacing the rows can change which are selected, so the counts in the record are taken
  // afresh.
  ui_clsf_read_selection(m);
  return m->filtered_count;
}

// Makes the nodes' selected marks and the two selection fields follow the dialog's rows. The old
// marks are wiped, so a mark set in code survives this only if mgr_show_rows has passed it on to
// the rows first.
void ui_clsf_read_selection(UI_CLSF_manager_s* m) {
  if (!m->dialog) return;
  MT_list_query_s* query = nullptr;
  mtQueryList(m->dialog, UI_CLSF_ITEM_LIST, &query);
  m->selected_count = query ? static_cast<int>(query->selected.size()) : 0;
  // Marks of an earlier selection must go, or an action would also reach paths that are no longer
  // selected.
  SLIST_clear_all_selected(m->current_list);
  m->first_selected =
      query ? SLIST_select_nodes(m->current_list, m->selected_count, query->selected.data()) : 0;
  // Released last, as the selected row numbers used above belong to the query.
  mtFreeListQuery(query);
}

void ui_clsf_position_list(UI_CLSF_manager_s* m) {
  if (m->dialog) UI_LBOX_position_list(m->dialog, UI_CLSF_ITEM_LIST, m->filtered_count, UI_CLSF_VISIBLE_ROWS);
}

// Sets which buttons can be pressed from the selection, the cut list and a pending action. With
// one nurbs path selected, for example, Hide, Show and Replay are off while Cut, Delete and List
// stay on. Paste depends on the cut list alone.
void ui_clsf_update_sensitivity(UI_CLSF_manager_s* m) {
  if (!m->dialog) return;
  MT_dialog_s* d = m->dialog;
  const ZID_arssion* session = ZID_arssion_ask_current();
  // Importing needs both a current session and a setup to put the operations in.
  mtChangeItemSensitivity(d, UI_CLSF_ITEM_IMPORT, session && SETUP_ask_current_setup());
  const bool nurbs = mgr_nurbs_selected(m);
  // The blank wipes the warning once no nurbs path is selected, along with whatever else stood in
  // the status area.
  mtStatusAreaImmediate(nurbs ? kMgrNurbsMessage : " ");
  const bool any = m->selected_count > 0;
  const bool pending = ui_clsf_state().action_pending;
  auto set = [d](int item, int button, bool on) { MT_set_option_sensitivity(d, item, button, on); };
  set(UI_CLSF_ITEM_EDIT_ROW, UI_CLSF_CUT, any && !pending);
  set(UI_CLSF_ITEM_EDIT_ROW, UI_CLSF_DELETE, any && !pending);
  set(UI_CLSF_ITEM_PATH_ACTIONS, UI_CLSF_HIDE, any && !nurbs && !pending);
  set(UI_CLSF_ITEM_PATH_ACTIONS, UI_CLSF_SHOW, any && !nurbs && !pending);
  set(UI_CLSF_ITEM_PATH_ACTIONS, UI_CLSF_REPLAY, any && !nurbs && !pending);
  set(UI_CLSF_ITEM_PATH_ACTIONS, UI_CLSF_LIST, any && !pending);
  set(UI_CLSF_ITEM_EDIT_ROW, UI_CLSF_PASTE, m->cut_paths && m->cut_paths->count > 0);
  set(UI_CLSF_ITEM_CLSF_ACTIONS, UI_CLSF_ACTION_RESEQUENCE, !nurbs && !pending);
  set(UI_CLSF_ITEM_CLSF_ACTIONS, UI_CLSF_ACTION_REPLAY, !nurbs && !pending);
  set(UI_CLSF_ITEM_CLSF_ACTIONS, UI_CLSF_ACTION_LIST, !pending);
  // During a pending action these two are left as they stand.
  if (!pending) {
    set(UI_CLSF_ITEM_CLSF_ACTIONS, UI_CLSF_ACTION_OPTIMIZE, !nurbs);
    set(UI_CLSF_ITEM_CLSF_ACTIONS, UI_CLSF_ACTION_EDIT, !nurbs);
  }
}

// Needs a live pool and an earlier object already freed, since the pointers are simply
// overwritten. current_list is a second name for the same list and must be set along with paths.
void ui_clsf_load_paths(UI_CLSF_manager_s* m) {
  m->clsf = CLSF_create_object(m->pool);
  m->paths = CLSF_ask_path_list(m->clsf);
  m->current_list = m->paths;
  ui_clsf_filter_paths(m);
  if (m->dialog) {
    ui_clsf_rebuild_list(m);
    ui_clsf_update_sensitivity(m);
  }
}

void ui_clsf_free_paths(UI_CLSF_manager_s* m) {
  // The object owns its path list and frees it with itself.
  if (m->clsf) CLSF_delete_object(m->clsf);
  // The list pointers lead into the deleted object, so they and the counts that describe it are
  // reset together. The cut list and the pool stay, which lets a reload keep the cut paths.
  m->clsf = nullptr;
  m->paths = nullptr;
  m->current_list = nullptr;
  m->first_selected = 0;
  m->selected_count = 0;
  m->filtered_count = 0;
}

void ui_clsf_reload(UI_CLSF_manager_s* m) {
  ui_clsf_free_paths(m);
  // With no CLSF at hand the open command is started first, so that there is one to load.
  if (!CLSF_exists()) UI_APP_activate_da1_button(kMgrOpenCommandButton);
  ui_clsf_load_paths(m);
}

// Moves the selected paths to the end of the cut list in their order and selects the path above
// the first one cut. From A, B, C, D with B and C selected, A and D remain with A selected, so a
// paste straight afterwards follows A again.
bool ui_clsf_cut_paths(UI_CLSF_manager_s* m) {
  bool cut_any = false;
  RING_node_s* previous = nullptr;
  RING_node_s* n = SLIST_get_next(m->paths, nullptr);
  while (n) {
    // Taken before the cut, because moving the node to the other list changes its links.
    RING_node_s* next = SLIST_get_next(m->paths, n);
    CLSF_TP_t* path = SLIST_path(n);
    if (mgr_has_record(path) && SLIST_is_selected(n)) {
      // The walk has already passed this neighbour, so marking it does not get it cut as well. If
      // the first path is cut there is no neighbour and nothing is marked.
      if (!cut_any && previous) SLIST_set_is_selected(previous, true);
      if (CLSF_cut_path(m->clsf, path)) {
        cut_any = true;
        // The node moves only after the CLSF has accepted the cut; a refused path stays in the
        // list and keeps its mark.
        SLIST_move(m->cut_paths, m->cut_paths->last, m->paths, n);
        n = next;
        continue;
      }
    }
    if (mgr_has_record(path)) previous = n;
    n = next;
  }
  if (cut_any) m->modified = 1;
  mgr_show_rows(m);
  return cut_any;
}

// Inserts the cut paths after the first selected path and leaves them as the new selection. The
// cut list must exist, though it may be empty. A first_selected of 0 gives no anchor, and null is
// passed on.
bool ui_clsf_paste_paths(UI_CLSF_manager_s* m) {
  RING_node_s* anchor = m->first_selected > 0 ? SLIST_get_node_by_position(m->paths, m->first_selected) : nullptr;
  if (m->cut_paths->count > 0) {
    if (m->dialog) MT_set_list_selection(m->dialog, UI_CLSF_ITEM_LIST, {});
    // The old marks go so that just the pasted paths are selected when the rows are redrawn.
    SLIST_clear_all_selected(m->paths);
  }
  bool pasted = false;
  RING_node_s* n = m->cut_paths->first;
  while (n) {
    // Read first, since the move relinks the node into the path list.
    RING_node_s* next = n->next;
    SLIST_set_is_selected(n, true);
    if (CLSF_paste_path(m->clsf, anchor ? SLIST_path(anchor) : nullptr, SLIST_path(n))) {
      SLIST_move(m->paths, anchor, m->cut_paths, n);
      // The next path goes after this one, which keeps the order: B and C pasted after A give A,
      // B, C. Left at A, the anchor would turn them round to A, C, B.
      anchor = n;
      pasted = true;
    }
    n = next;
  }
  if (pasted) {
    // Pasted paths break the run of sequence numbers, so the whole CLSF is numbered again, once
    // after the loop.
    CLSF_resequence(kMgrResequenceFrom, kMgrResequenceBy);
    m->modified = 1;
  }
  mgr_show_rows(m);
  return pasted;
}

// Puts the cut paths at the end of the CLSF, in order, and starts an empty cut list. The manager's
// own path list does not get them, so a caller that goes on must reload it, as mgr_suspend_cb does
// on its return. Returns false when nothing was cut.
bool ui_clsf_append_cut_paths(UI_CLSF_manager_s* m) {
  if (!m->cut_paths || m->cut_paths->count == 0) return false;
  // The last path that still has its records (the filter does not matter).
  RING_node_s* last = nullptr;
  for (last = m->paths ? m->paths->last : nullptr; last && !mgr_has_record(SLIST_path(last)); last = last->previous) {
  }
  // Stays null when no path has records left; it then moves along with each path that is pasted.
  CLSF_TP_t* after = last ? SLIST_path(last) : nullptr;
  for (RING_node_s* n = m->cut_paths->first; n; n = n->next)
    if (CLSF_paste_path(m->clsf, after, SLIST_path(n))) after = SLIST_path(n);
  CLSF_resequence(kMgrResequenceFrom, kMgrResequenceBy);
  SLIST_free(m->cut_paths);
  m->cut_paths = SLIST_create(m->pool);
  m->modified = 1;
  return true;
}

// Shows the names that mgr_next_selected_name supplies and returns true for OK alone.
// selected_count and the nodes' marks must come from the same reading of the selection.
bool ui_clsf_confirm_delete(UI_CLSF_manager_s* m) {
  static const char* const kLines[] = {"The following tool paths will be deleted:"};
  const MT_BUTTONS_t buttons = MT_buttons({0, 2});
  const int answer =
      UI_OPMAN_show_from_list("Delete Tool Paths?", &buttons, 1, kLines, m->selected_count, m, mgr_next_selected_name);
  return answer == MT_ANSWER_OK;
}

// Asks first and does nothing without a selection. The walk is that of ui_clsf_cut_paths, with the
// path above the first deleted one becoming selected, but the nodes are destroyed and cannot be
// pasted.
bool ui_clsf_delete_paths(UI_CLSF_manager_s* m) {
  if (m->selected_count <= 0 || !ui_clsf_confirm_delete(m)) return false;
  bool deleted = false;
  RING_node_s* previous = nullptr;
  RING_node_s* n = SLIST_get_next(m->current_list, nullptr);
  while (n) {
    // The node may be deleted below, so its successor is fetched while it still exists.
    RING_node_s* next = SLIST_get_next(m->current_list, n);
    CLSF_TP_t* path = SLIST_path(n);
    if (mgr_has_record(path) && SLIST_is_selected(n)) {
      if (!deleted && previous) SLIST_set_is_selected(previous, true);
      if (CLSF_delete_path(m->clsf, path)) {
        deleted = true;
        SLIST_delete(m->current_list, n);
        n = next;
        continue;
      }
    }
    if (mgr_has_record(path)) previous = n;
    n = next;
  }
  mgr_show_rows(m);
  return deleted;
}

bool ui_clsf_hide_paths(UI_CLSF_manager_s* m) {
  bool changed = false;
  for (RING_node_s* n = SLIST_get_next_selected(m->current_list, nullptr); n;
       n = SLIST_get_next_selected(m->current_list, n))
    if (CLSF_blank_path(m->clsf, SLIST_path(n))) {
      // The mark follows the CLSF: it is set only if the blanking succeeded. The caller redraws
      // the rows.
      SLIST_path(n)->hidden = 1;
      changed = true;
    }
  return changed;
}

// The reverse of ui_clsf_hide_paths, with the mark cleared only where the CLSF unblanked the path.
bool ui_clsf_show_paths(UI_CLSF_manager_s* m) {
  bool changed = false;
  for (RING_node_s* n = SLIST_get_next_selected(m->current_list, nullptr); n;
       n = SLIST_get_next_selected(m->current_list, n))
    if (CLSF_unblank_path(m->clsf, SLIST_path(n))) {
      SLIST_path(n)->hidden = 0;
      changed = true;
    }
  return changed;
}

// Returns the result for the last path listed, or false with nothing selected.
bool ui_clsf_list_selected(UI_CLSF_manager_s* m) {
  bool result = false;
  for (RING_node_s* n = SLIST_get_next_selected(m->current_list, nullptr); n;
       n = SLIST_get_next_selected(m->current_list, n))
    result = UI_CLSF_list_path(m->clsf, SLIST_path(n));
  return result;
}

bool ui_clsf_replay_selected(UI_CLSF_manager_s* m) {
  const bool refresh = CP_ask_if_clsf_replay_refresh();
  bool displayed = false;
  for (RING_node_s* n = SLIST_get_next_selected(m->current_list, nullptr); n;
       n = SLIST_get_next_selected(m->current_list, n)) {
    // The display is refreshed between paths, not before the first or after the last, so the final
    // path stays in view. Three paths give display, refresh, display, refresh, display. No refresh
    // follows a path that was not displayed.
    if (refresh && displayed) DSS_REFRSH_refresh_display();
    displayed = UI_CLSF_display_path(m->clsf, SLIST_path(n));
  }
  return displayed;
}

bool ui_clsf_replay_all(UI_CLSF_manager_s* m) {
  // Without refreshing between paths the CLSF can be replayed in one call, whose result of 1 means
  // success; otherwise the paths are shown one by one.
  if (!CP_ask_if_clsf_replay_refresh()) {
    int result = 0;
    replay_clsf(&result);
    return result == 1;
  }
  bool displayed = false;
  for (RING_node_s* n = SLIST_get_next_in_list(m->paths, nullptr); n; n = SLIST_get_next_in_list(m->paths, n)) {
    if (displayed) DSS_REFRSH_refresh_display();
    displayed = UI_CLSF_display_path(m->clsf, SLIST_path(n));
  }
  return displayed;
}

bool ui_clsf_import(UI_CLSF_manager_s* /*m*/) {
  const tag_t part = CONTEXT_ask_work_part();
  CMEM_pool_s* pool = CMEM_private_create_pool(kMgrImportPoolName, 0);
  FSPEC spec{};
  m157(&spec);
  // A negative length counts as zero and gives an empty name.
  const std::string name(spec.text, static_cast<std::size_t>(std::max(spec.length, 0)));
  auto* messages = host::pool_new<CLSF_import_message_s>(pool, __FILE__, __LINE__);
  if (messages) {
    // The import adds further message blocks to this first one, and the pool is handed over for
    // them.
    messages->pool = pool;
    CLSF_import(part, name.c_str(), messages);
    for (const CLSF_import_message_s* block = messages; block; block = block->next)
      for (int i = 0; i < block->line_count; ++i) listUIaddLine(block->lines[i]);
    // Both outputs read the messages from the pool and must come before it is deleted.
    CLSF_import_output_log(messages);
  }
  CMEM_private_delete_pool(pool);
  return true;
}

// Tells an aborted action from a failed one by its code; any other code gets the general message.
void ui_clsf_action_error(int code) {
  if (code == UI_CLSF_ABORT_CODE)
    mtErrorDialog("Abort", {"CLSF action aborted."});
  else
    mtErrorDialog("Internal Error", {"CLSF action failed."});
}

// Carries out the choice that ended the dialog. It runs with m->dialog null, so the list functions
// it reaches leave the toolkit alone. An error is reported by mgr_action_failed and does not leave
// this function, so the manager's loop can show the dialog again.
void ui_clsf_run_pending_action(UI_CLSF_manager_s* m) {
  platform::callback_boundary(kMgrSourceFile, __LINE__, [&] {
    if (m->activated_item == UI_CLSF_ITEM_PATH_ACTIONS && m->choice == UI_CLSF_REPLAY) {
      ui_clsf_replay_selected(m);
      return;
    }
    if (m->activated_item != UI_CLSF_ITEM_CLSF_ACTIONS) return;
    switch (m->choice) {
      case UI_CLSF_ACTION_RESEQUENCE: clsf_resequence(); break;
      case UI_CLSF_ACTION_OPTIMIZE: clsf_optimize(); break;
      case UI_CLSF_ACTION_EDIT: clsf_edit_command(); break;
      case UI_CLSF_ACTION_POSTPROCESS: postproc_command(); break;
      case UI_CLSF_ACTION_REPLAY: ui_clsf_replay_all(m); break;
      case UI_CLSF_ACTION_SAVE: UI_CLSF_save(); break;
      case UI_CLSF_ACTION_SAVE_AS: ui_clsf_save_as(); break;
      default: break;
    }
  }, [&](const host::Error& error) { mgr_action_failed(m, error, __LINE__); });
}

// Opens the CLSF, sets up the record and shows the dialog until Back or Cancel. The normal
// clean-up is in mgr_exit_cb and not here; the catch block covers a failure of the dialog loop.
void UI_CLSF_clsf_mgr() {
  ClsfManagerState& s = ui_clsf_state();
  UI_CLSF_manager_s* m = &s.manager;
  if (!UI_CLSF_open(false)) UI_APP_event_loop();
  s.active = true;
  platform::HelpContextGuard help(kMgrHelpContext);
  ui_clsf_init_filters(m);
  // The pool comes first because the CLSF object and the cut list are made in it.
  m->pool = CMEM_private_create_pool(kMgrPoolName, 0);
  m->clsf = CLSF_create_object(m->pool);
  m->paths = CLSF_ask_path_list(m->clsf);
  m->cut_paths = SLIST_create(m->pool);
  m->current_list = m->paths;
  m->modified = 0;
  m->dialog = nullptr;
  // The list must have its filter before the dialog loads its rows.
  ui_clsf_filter_paths(m);
  // Starts with the last path selected, so that a paste or an edit has a place to begin.
  SLIST_set_is_selected(SLIST_get_prev(m->paths, nullptr), true);
  if (!s.items_built) mgr_build_items(s);
  try {
    for (;;) {
      // Must precede each showing, as the items are bound to the dialog that is built from them.
      mgr_attach_callbacks(s);
      MT_dialog_attrs_s attrs;
      MT_init_attributes(&attrs);
      const int answer = mtDialogExtended(kMgrCue, kMgrTitle, UI_CLSF_ITEM_COUNT, s.items, &attrs);
      // The dialog is gone once the call returns. Clearing the pointer keeps the pending action
      // from touching it.
      m->dialog = nullptr;
      if (answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) break;
      s.action_pending = true;
      ui_clsf_run_pending_action(m);
      // Lowered before the next showing, where mgr_construct_cb sets the buttons by this flag.
      s.action_pending = false;
    }
  } catch (...) {
    // The toolkit failed: nothing of the manager outlives it.
    m->dialog = nullptr;
    s.action_pending = false;
    s.active = false;
    ui_clsf_free_paths(m);
    if (m->pool) CMEM_private_delete_pool(m->pool);
    m->pool = nullptr;
    // The cut list lives in the pool just deleted, so its pointer is dropped without a separate
    // free.
    m->cut_paths = nullptr;
    throw;
  }
  UI_APP_event_loop();
}
