/*
 * Runs the two-list dialog in which the user builds up the events of one set. The callbacks share
 * one UI_UDE_list_s, and run_list_dialog reopens the dialog until OK, Cancel or Back. Cut, Paste,
 * Delete and List act inside the callbacks while the dialog stays open; Add and Edit only record
 * the choice and end the event loop, and their work is done before the list reopens. An outer undo
 * mark covers the whole session. The last two functions choose the arguments of the feed rate
 * dialog by operation type.
 */
#include "events_output/ui_ude_list.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "events_output/ui_ud_event.hpp"
#include "events_output/ui_ud_goto.hpp"
#include "events_output/ui_ude_internal.hpp"
#include "framework/ui_param_feeds.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "tools/ui_topr_feeds.hpp"

namespace {

using ZQS::PATH_event_ptr;
using ZQS::PATH_ude;

constexpr std::size_t kTextSize = 132;
constexpr std::size_t kNameSize = 32;
constexpr int kLeftRows = 5;
constexpr int kRightRows = 10;
constexpr int kPending = 2;
constexpr const char* kEventCue = "Event Dialog";
constexpr const char* kLoadToolTitle = "Tool Change Marker";
constexpr std::array<const char*, 2> kThirdButton = {"Add", "Edit"};

// Answers of the event loop besides OK, Back and Cancel.
constexpr int kLeftDoubleClick = 1;
constexpr int kRightDoubleClick = 3;
constexpr int kAddOrEdit = 5;

// Entries of the dialog.
enum Entry : int {
  kAvailableLabel,
  kAvailableList,
  kDefinedLabel,
  kDefinedList,
  kDeleteButton,
  kButtons,
  kShownHook,
  kClosedHook,
  kEntryCount
};
// Buttons of the row, by position.
enum Button : int { kCut, kPaste, kAddEdit, kList, kButtonCount };

// The dialog's width, kept between openings (-1: none yet).
int s_width = -1;

// State of one session. It outlives each opening of the dialog, so cut events and remembered rows
// carry over when the dialog is rebuilt. Row k of the left list stands for both names[k] and
// labels[k], so the two must stay parallel.
struct UI_UDE_list_s {
  std::vector<PATH_event_ptr> clipboard;  // cut events, out of the set, in cut order
  ZQS::UDE_set* set = nullptr;
  const ZQS::ZAD_POST* post = nullptr;
  std::vector<std::string> names;   // offered
  std::vector<std::string> labels;  // of the offered, as the left list shows them
  std::vector<std::string> texts;   // of the set's events
  std::string chosen_name;
  std::string chosen_label;
  int left_index = 0;
  // Also the row that edit_at_right_index works on; -1 when the last selection was empty.
  int right_index = 0;
  int pending = 0;
  int add = 0;
  // Which list the user worked in last. The handlers set one flag and clear the other, so both are
  // never true together; both are false after an Add or Edit.
  bool left_focus = false;
  bool right_focus = false;
  ZQS::PARAM* operation = nullptr;
};

std::string cut(const std::string& text, std::size_t size) { return text.substr(0, std::min(text.size(), size)); }

void rebuild_texts(UI_UDE_list_s& d) {
  d.texts.clear();
  for (int k = 0; k < d.set->count(); ++k) d.texts.push_back(cut(d.set->event(k)->text(), kTextSize));
}

std::vector<int> selected_rows(MT_dialog_s* dialog, int list) {
  MT_list_query_s* query = nullptr;
  std::vector<int> rows;
  if (mtQueryList(dialog, list, &query) == 0 && query) rows = query->selected;
  mtFreeListQuery(query);
  return rows;
}

// List is not among these flags: it depends on the set's count, not on the selection, and
// list_sensitivity handles it.
void set_buttons(MT_dialog_s* dialog, bool add_edit, bool cut_on, bool paste, bool del) {
  MT_set_option_sensitivity(dialog, kButtons, kAddEdit, add_edit);
  MT_set_option_sensitivity(dialog, kButtons, kCut, cut_on);
  MT_set_option_sensitivity(dialog, kButtons, kPaste, paste);
  mtChangeItemSensitivity(dialog, kDeleteButton, del);
}

// "List" lists what the set holds: it can be pressed while the set has events.
void list_sensitivity(MT_dialog_s* dialog, const ZQS::UDE_set& set) {
  MT_set_option_sensitivity(dialog, kButtons, kList, set.count() > 0);
}

// Renaming one button means replacing the options of the whole row, so the sensitivity of the
// buttons is read before and written back afterwards.
void label_third_button(MT_dialog_s* dialog, bool edit) {
  std::vector<const char*> labels = {"##50Cut", "Paste", kThirdButton[edit ? 1 : 0], "List"};
  std::array<bool, kButtonCount> sensitive{};
  for (int b = 0; b < kButtonCount; ++b) sensitive[static_cast<std::size_t>(b)] = MT_ask_option_sensitivity(dialog, kButtons, b);
  MT_change_option_menu_options(dialog, kButtons, kButtonCount, labels.data());
  for (int b = 0; b < kButtonCount; ++b) MT_set_option_sensitivity(dialog, kButtons, b, sensitive[static_cast<std::size_t>(b)]);
}

// Loads a list with no row selected.
void load_list(MT_dialog_s* dialog, int index, const std::vector<std::string>& rows) {
  // The pointers borrow from rows, which must stay unchanged at least until the call below
  // returns.
  std::vector<const char*> texts;
  for (const std::string& row : rows) texts.push_back(row.c_str());
  MT_change_option_menu_options(dialog, index, static_cast<int>(texts.size()), texts.data());
  MT_set_list_selection(dialog, index, {});
}

void load_lists(MT_dialog_s* dialog, int index, void* client) {
  auto* d = static_cast<UI_UDE_list_s*>(client);
  if (dialog && d) load_list(dialog, index, index == kAvailableList ? d->labels : d->texts);
}

// The first row shown so that the remembered row is in sight; never before
// the first row.
void scroll_to(MT_dialog_s* dialog, int list, int index, int rows, int count) {
  if (index == 0) return;
  int top = index;
  // Keeps the last page full: with 25 rows, 10 visible and index 20, only 5 rows are left, so top
  // becomes 15. With 6 rows and index 4 it becomes -4, which max() below raises to 0.
  if (count - index < rows) top = count - rows;
  mtSetListPosition(dialog, list, std::max(top, 0));
}

// Brings a newly opened dialog back to the remembered rows and width. After an Add or Edit both
// focus flags are clear, so the buttons start off until the user picks a row; only List follows
// the set's count.
int dialog_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_UDE_list_s*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  MT_dialog_s* dialog = cb->dialog;
  scroll_to(dialog, kAvailableList, d->left_index, kLeftRows, static_cast<int>(d->labels.size()));
  scroll_to(dialog, kDefinedList, d->right_index, kRightRows, static_cast<int>(d->texts.size()));
  if (d->left_focus && !d->right_focus)
    set_buttons(dialog, true, false, false, false);
  else if (d->right_focus && !d->left_focus)
    set_buttons(dialog, true, true, true, true);
  else
    set_buttons(dialog, false, false, false, false);
  list_sensitivity(dialog, *d->set);
  if (s_width > 0) MT_set_dialog_width(dialog, s_width);
  return 0;
}

int dialog_closed(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (cb && cb->dialog) s_width = MT_ask_dialog_width(cb->dialog);
  return 0;
}

// Sensitivity after the user worked in the right list.
void right_sensitivity(MT_dialog_s* dialog, const UI_UDE_list_s& d) {
  // Cut is off while events are held, because do_cut would first delete them. With one row
  // selected and events held only Paste is on; with nothing held, Edit, Cut and Delete are on.
  // With several rows Paste is off, and Edit takes the first of them.
  const std::size_t selected = selected_rows(dialog, kDefinedList).size();
  const bool held = !d.clipboard.empty();
  if (selected == 0) set_buttons(dialog, false, false, held, false);
  else if (selected == 1) set_buttons(dialog, !held, !held, held, !held);
  else set_buttons(dialog, true, !held, false, true);
}

int left_selected(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_UDE_list_s*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  d->left_focus = true;
  d->right_focus = false;
  d->add = 1;
  // Dropping the selection on the right leaves rows selected in one list only, in step with the
  // focus flags and the Add label.
  MT_set_list_selection(cb->dialog, kDefinedList, {});
  label_third_button(cb->dialog, false);
  set_buttons(cb->dialog, true, false, false, false);
  return 0;
}

int right_selected(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_UDE_list_s*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  d->right_focus = true;
  d->left_focus = false;
  d->add = 0;
  MT_set_list_selection(cb->dialog, kAvailableList, {});
  label_third_button(cb->dialog, true);
  const std::vector<int> rows = selected_rows(cb->dialog, kDefinedList);
  // The selection may have become empty; -1 then matches no event in edit_at_right_index.
  d->right_index = rows.empty() ? -1 : rows.front();
  right_sensitivity(cb->dialog, *d);
  return 0;
}

// An out-of-range row leaves the earlier choice as it was. The 32 characters kept are more than
// the marker and position names have that add_chosen compares with, so those still match.
void choose_left(UI_UDE_list_s& d, int row) {
  if (row < 0 || row >= static_cast<int>(d.names.size())) return;
  d.chosen_name = cut(d.names[static_cast<std::size_t>(row)], kNameSize);
  d.chosen_label = d.labels[static_cast<std::size_t>(row)];
  d.left_index = row;
}

int left_double_click(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_UDE_list_s*>(client);
  if (!cb || !cb->dialog || !d || !call) return 0;
  choose_left(*d, call->int_value);
  d->left_focus = true;
  d->right_focus = false;
  mtEndEventLoop(cb->dialog, kLeftDoubleClick);
  return 0;
}

int right_double_click(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_UDE_list_s*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  d->right_focus = true;
  d->left_focus = false;
  const std::vector<int> rows = selected_rows(cb->dialog, kDefinedList);
  if (rows.size() == 1) d->right_index = rows.front();
  mtEndEventLoop(cb->dialog, kRightDoubleClick);
  return 0;
}

// The events of the rows, taken before any of them leaves the set.
std::vector<PATH_ude*> events_of(const UI_UDE_list_s& d, const std::vector<int>& rows) {
  // Pointers are collected rather than row numbers because an unlink shifts the rows after it:
  // with rows 1 and 3 selected, the event of row 3 is at row 2 once row 1 has gone.
  std::vector<PATH_ude*> out;
  for (int row : rows)
    if (PATH_ude* e = d.set->event(row)) out.push_back(e);
  return out;
}

void delete_clipboard(UI_UDE_list_s& d) {
  for (const PATH_event_ptr& e : d.clipboard) e->delete_event();
  d.clipboard.clear();
}

// The clipboard holds one cut at a time: what an earlier Cut left there is deleted first. The
// events taken now are only unlinked, so Paste can put the same objects back.
void do_cut(MT_dialog_s* dialog, UI_UDE_list_s& d) {
  delete_clipboard(d);
  for (PATH_ude* e : events_of(d, selected_rows(dialog, kDefinedList))) {
    std::vector<PATH_event_ptr> taken = d.set->unlink(d.set->index_of(e), 1);
    d.clipboard.insert(d.clipboard.end(), taken.begin(), taken.end());
  }
  rebuild_texts(d);
  load_list(dialog, kDefinedList, d.texts);
  set_buttons(dialog, false, false, true, false);
  list_sensitivity(dialog, *d.set);
}

void do_paste(MT_dialog_s* dialog, UI_UDE_list_s& d) {
  const std::vector<int> rows = selected_rows(dialog, kDefinedList);
  const int position = !rows.empty() ? rows.front() + 1 : 0;  // after the first selected, else before the first
  // With row 2 selected the position is 3; with nothing selected it is 0. The clipboard goes in as
  // one block, so events cut from scattered rows end up side by side.
  d.set->insert(std::min(position, d.set->count()), d.clipboard);
  // The events belong to the set again, so the clipboard is emptied without delete_event.
  d.clipboard.clear();
  rebuild_texts(d);
  load_list(dialog, kDefinedList, d.texts);
  scroll_to(dialog, kDefinedList, std::max(d.right_index, 0), kRightRows, static_cast<int>(d.texts.size()));
  set_buttons(dialog, false, false, false, false);
  list_sensitivity(dialog, *d.set);
}

void do_list(MT_dialog_s* dialog, const UI_UDE_list_s& d) {
  std::vector<int> rows = selected_rows(dialog, kDefinedList);
  // With no row selected the whole set is listed.
  if (rows.empty())
    for (int k = 0; k < d.set->count(); ++k) rows.push_back(k);
  platform::ListingDevice device;
  for (PATH_ude* e : events_of(d, rows)) base_ListWin_OutputLine(cut(e->text(), kTextSize).c_str());
}

// Records what run_list_dialog is to do once the event loop has ended. It answers false when no
// list has the focus or the focused one has no selected row, and the dialog then stays open.
bool choose_action(MT_dialog_s* dialog, UI_UDE_list_s& d) {
  if (d.left_focus) {
    const std::vector<int> rows = selected_rows(dialog, kAvailableList);
    if (rows.empty()) return false;
    choose_left(d, rows.front());
    d.pending = kPending;
    d.add = 1;
    return true;
  }
  if (d.right_focus) {
    const std::vector<int> rows = selected_rows(dialog, kDefinedList);
    if (rows.empty()) return false;
    d.right_index = rows.front();
    d.pending = kPending;
    d.add = 0;
    return true;
  }
  return false;
}

int button_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_UDE_list_s*>(client);
  if (!cb || !cb->dialog || !d || !call) return 0;
  switch (call->int_value) {
    case kCut: do_cut(cb->dialog, *d); break;
    case kPaste: do_paste(cb->dialog, *d); break;
    case kAddEdit:
      if (choose_action(cb->dialog, *d)) mtEndEventLoop(cb->dialog, kAddOrEdit);
      break;
    case kList: do_list(cb->dialog, *d); break;
    default: break;
  }
  return 0;
}

int delete_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_UDE_list_s*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  for (PATH_ude* e : events_of(*d, selected_rows(cb->dialog, kDefinedList))) {
    std::vector<PATH_event_ptr> taken = d->set->unlink(d->set->index_of(e), 1);
    // The operation's own Output Load Tool value goes together with the marker it belongs to.
    if (d->operation && e->is_marker() && e->name() == ui_ude::kToolChangeMarker)
      d->operation->remove_own(PARAM_ATT_OUTPUT_LOAD_TOOL);
    e->delete_event();
  }
  rebuild_texts(*d);
  load_list(cb->dialog, kDefinedList, d->texts);
  if (d->set->count() > 0) set_buttons(cb->dialog, false, false, false, true);
  list_sensitivity(cb->dialog, *d->set);
  return 0;
}

// Makes the event first and appends it only after its dialog answers OK. Any other answer undoes
// the mark, which takes back the new object and what the dialog changed. Plain markers have no
// dialog, so their answer stays OK.
void add_chosen(UI_UDE_list_s& d) {
  ui_ude::Mark mark("Mark could not be set in post command editing");
  const std::string& name = d.chosen_name;
  PATH_event_ptr event;
  int answer = ui_ude::kAnswerOk;
  if (ui_ude::is_plain_marker(name)) {
    event = ZQS::PATH_markerFactory::object(d.set, name);
  } else if (ui_ude::is_position_event(name)) {
    event = ZQS::PATH_udeFactory::from_def_file(d.set, d.post, name);
    answer = UI_UDE_goto_dialog(d.chosen_label.c_str(), kEventCue, event.get());
  } else if (name == ui_ude::kToolChangeMarker) {
    event = ZQS::PATH_markerFactory::object(d.set, name);
    answer = UI_UDE_load_tool_dialog(kLoadToolTitle, kEventCue, d.operation);
  } else {
    event = ZQS::PATH_udeFactory::from_def_file(d.set, d.post, name);
    answer = UI_UDE_event_dialog(d.chosen_label.c_str(), kEventCue, event.get());
  }
  if (answer == ui_ude::kAnswerOk)
    d.set->append(event);
  else
    mark.undo();
}

// Runs a dialog inside a mark of its own, undone unless it answers OK.
template <class Dialog>
void edit_in_mark(Dialog&& dialog) {
  ui_ude::Mark mark("Mark could not be set in post command editing");
  if (dialog() != ui_ude::kAnswerOk) mark.undo();
}

void edit_at_right_index(UI_UDE_list_s& d) {
  PATH_ude* event = nullptr;
  // Walks to the row instead of indexing with it, so -1 or a row past the end finds no event and
  // the edit is dropped.
  for (int k = 0; k < d.set->count() && !event; ++k)
    if (k == d.right_index) event = d.set->event(k);
  if (!event) return;
  const std::string& name = event->name();
  const std::string label = event->label();
  if (ui_ude::is_position_event(name)) {
    edit_in_mark([&] { return UI_UDE_goto_dialog(label.c_str(), kEventCue, event); });
  } else if (name == ui_ude::kSpindleMarker) {
    // This marker is edited through the operation's feed rate dialog, chosen by machining mode, so
    // without an operation there is nothing to open. These dialogs run outside edit_in_mark; only
    // the outer mark of run_list_dialog covers them.
    if (!d.operation) return;
    const int mode = ui_ude::operation_mode(d.operation);
    if (mode == 5)
      UI_UDE_popup_feed_dialog(d.operation);
    else if (mode == 2)
      UI_PARAM_TOPR_feed_dialog(d.operation);
    else
      UI_PARAM_feedrate_dialog(d.operation);
  } else if (name == ui_ude::kToolChangeMarker) {
    if (d.operation) edit_in_mark([&] { return UI_UDE_load_tool_dialog(kLoadToolTitle, kEventCue, d.operation); });
  } else if (!event->is_marker()) {
    edit_in_mark([&] { return UI_UDE_event_dialog(label.c_str(), kEventCue, event); });
  }
}

// The objects attached to the set's events point back at their events.
void attach_objects(const ZQS::UDE_set& set) {
  for (int k = 0; k < set.count(); ++k) {
    PATH_ude* e = set.event(k);
    if (ZQS::PATH_event_object* object = e->attached()) {
      ZQS::UDE_object_log(object);
      ZQS::UDE_object_set_event(object, e);
    }
  }
}

int run_list_dialog(UI_UDE_list_s& d, const char* title, const char* cue) {
  // Set before anything changes, so Cancel or Back takes back the whole session, even Adds and
  // Edits that were confirmed with OK in their own dialogs.
  ui_ude::Mark mark("Mark could not be set in post command editing");
  attach_objects(*d.set);
  std::vector<std::string> post_labels;
  for (const std::string& name : d.names) post_labels.push_back(ZAD_POST__ask_event_ui_label(d.post, name));
  PATH_ude_system_event_labels(d.names, &post_labels);
  // A label that is still empty after both lookups falls back to the event name, so that labels
  // keeps one entry per name.
  for (std::size_t k = 0; k < post_labels.size(); ++k)
    d.labels.push_back(cut(post_labels[k].empty() ? d.names[k] : post_labels[k], kTextSize));
  for (;;) {
    // Done on each turn, because an Add or Edit may have changed the events since the last
    // opening.
    rebuild_texts(d);
    std::vector<MT_item_s> items(kEntryCount);
    MT_initialize_item(&items[kAvailableLabel], MT_KIND_LABEL, "Available list");
    MT_initialize_item(&items[kAvailableList], MT_KIND_LIST, "");
    items[kAvailableList].single_selection = true;
    items[kAvailableList].visible_rows = kLeftRows;
    MT_initialize_item(&items[kDefinedLabel], MT_KIND_LABEL, "Defined list");
    MT_initialize_item(&items[kDefinedList], MT_KIND_LIST, "");
    items[kDefinedList].visible_rows = kRightRows;
    for (int list : {static_cast<int>(kAvailableList), static_cast<int>(kDefinedList)}) {
      items[static_cast<std::size_t>(list)].list_load = load_lists;
      items[static_cast<std::size_t>(list)].list_client = &d;
    }
    MT_add_callback(&items[kAvailableList], MT_REASON_VALUE_CHANGED, left_selected, &d);
    MT_add_callback(&items[kAvailableList], MT_REASON_DOUBLE_CLICK, left_double_click, &d);
    MT_add_callback(&items[kDefinedList], MT_REASON_VALUE_CHANGED, right_selected, &d);
    MT_add_callback(&items[kDefinedList], MT_REASON_DOUBLE_CLICK, right_double_click, &d);
    MT_initialize_item(&items[kDeleteButton], MT_KIND_BUTTON, "Delete");
    MT_add_callback(&items[kDeleteButton], MT_REASON_ACTIVATED, delete_pressed, &d);
    MT_initialize_item(&items[kButtons], MT_KIND_BUTTON_BOX, "");
    const bool edit_label = d.right_focus && !d.left_focus;
    items[kButtons].options = {"##50Cut", "Paste", kThirdButton[edit_label ? 1 : 0], "List"};
    MT_add_callback(&items[kButtons], MT_REASON_ACTIVATED, button_pressed, &d);
    MT_initialize_item(&items[kShownHook], MT_KIND_SHOW_HOOK, "");
    items[kShownHook].dialog_fn = dialog_shown;
    items[kShownHook].dialog_client = &d;
    MT_initialize_item(&items[kClosedHook], MT_KIND_UNMAP_HOOK, "");
    items[kClosedHook].dialog_fn = dialog_closed;
    int answer = 0;
    {
      platform::HelpContextGuard help("UI_CAM_UDE");
      answer = mtDialogExtended(cue, title, kEntryCount, items.data(), nullptr);
    }
    // The answers compared below use the library's numbering, so the toolkit's answer is
    // translated first.
    answer = UI_CAM_answer_of_toolkit(answer);
    if (answer == ui_ude::kAnswerOk) {
      // Events cut and never pasted are out of the set; OK makes that final.
      delete_clipboard(d);
      return answer;
    }
    if (ui_ude::left(answer)) {
      // The undo returns the cut events to the set, so the clipboard only lets go of them;
      // delete_clipboard here would delete restored events.
      mark.undo();
      d.clipboard.clear();
      return answer;
    }
    if (answer == kLeftDoubleClick || answer == kRightDoubleClick) {
      if (d.left_focus && !d.right_focus) {
        add_chosen(d);
        d.left_focus = false;
      } else if (d.right_focus && !d.left_focus) {
        edit_at_right_index(d);
        d.right_focus = false;
      }
    } else if (answer == kAddOrEdit) {
      // choose_action set pending and add just before the loop ended. Clearing pending afterwards
      // means a choice is used once.
      if (d.pending == kPending) {
        if (d.add)
          add_chosen(d);
        else
          edit_at_right_index(d);
      }
      d.pending = 0;
      d.left_focus = d.right_focus = false;
    } else {
      HOST_ASSERT_TEXT(false, "an answer the event list does not give");
    }
  }
}

}  // namespace

// Answers Cancel for a null set; a null title or cue becomes an empty text. When an error passes,
// the mark in run_list_dialog has undone the session before callback_boundary handles it.
int UI_UDE_list_dialog(const std::vector<std::string>& names, const ZQS::ZAD_POST* post, ZQS::UDE_set* set,
                       const char* title, const char* cue, ZQS::PARAM* operation) {
  if (!set) return ui_ude::kAnswerCancel;
  UI_UDE_list_s d;
  d.set = set;
  d.post = post;
  d.names = names;
  d.operation = operation;
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    return run_list_dialog(d, title ? title : "", cue ? cue : "");
  });
}

// Looks up the operation's type in a table. A row with an attribute takes its value from the
// operation, the others carry a fixed one. Type 520 gives mode 1 and the value of attribute 2900,
// or 0 when the operation does not define it; type 550 gives {2, -1}; a type not in the table
// gives {-1, 0}.
UI_UDE_feed_args_s UI_UDE_popup_feed_args(const ZQS::PARAM* operation) {
  struct ByType {
    int type, mode, value_attribute, value;
  };
  constexpr ByType kByType[] = {
      {510, 0, 2800, 0}, {520, 1, 2900, 0}, {550, 2, 0, -1}, {540, 3, 0, -1}, {530, 4, 0, -1},
  };
  const int type = OPR_ask_type(operation);
  for (const ByType& row : kByType)
    if (row.type == type) {
      if (row.value_attribute == 0) return {row.mode, row.value};
      return {row.mode, operation->defines(row.value_attribute) ? operation->ask_int(row.value_attribute) : 0};
    }
  return {-1, 0};
}

void UI_UDE_popup_feed_dialog(ZQS::PARAM* operation) {
  if (!operation) return;
  const UI_UDE_feed_args_s args = UI_UDE_popup_feed_args(operation);
  if (!CAM_ask_ui_comp_run_old_style_dialogs()) {
    UI_TOPR__feed_rates_subdialog(operation, nullptr, args.mode, args.value);
    return;
  }
  PARAM_turn_feedrate_opts_s opts;
  PARAM_turn_load_feedrate_opts(operation, &opts);
  const int answer = UI_TOPR__feed_rates_subdialog(operation, &opts, args.mode, args.value);
  // Unloading follows whatever the answer was, with true only for OK. The answer is compared with
  // the toolkit's MT_ANSWER_OK, not with ui_ude::kAnswerOk.
  PARAM_turn_unload_feedrate_opts(&opts, answer == MT_ANSWER_OK);
}
