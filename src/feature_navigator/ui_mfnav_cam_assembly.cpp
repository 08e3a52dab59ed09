// The CAM assembly view's "Filters" dialog (the manager's active filter:
// its criteria on the Current page, its name on the Saved page) and its
// grouping dialog (which entry properties group the view, in order).
#include "feature_navigator/ui_mfnav_cam_assembly.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_properties.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listbox.hpp"
#include "host/toolkit/message.hpp"
#include "platform/translate.hpp"

// The dialogs' own names (a named namespace: the directory's files are
// compiled together).
namespace mfnav_asm_dlg {

using ZQS::ZQTL_LISTBOX_app;
using ZQS::Cam::FeatureOperationManager;
using ZQS::NavUtils::IFilter;

// The position in this table is the property index that criteria and the grouping use, so
// reordering it changes the meaning of the indexes the manager already holds.
constexpr const char* kPropertyNames[] = {"Instance Name", "MCS", "Feature Name", "Operation Name", "Program"};
constexpr int kPropertyCount = static_cast<int>(std::size(kPropertyNames));
// The chosen position is passed on as the criterion's property index, so these entries must stay
// in the order of the first four property names, although the labels differ slightly ("MCS Name"
// here, "MCS" there).
constexpr const char* kAddByChoices[] = {"Instance Name", "MCS Name", "Feature Name", "Operation Name"};
constexpr int kAddByChoiceCount = static_cast<int>(std::size(kAddByChoices));
// The choice that stands for "Everything" (the menu does not offer it).
constexpr int kEverythingChoice = 4;
constexpr const char* kMasterFilterName = "Master Machining Filter 1";
constexpr std::size_t kValueLength = 1024;  // the value field's buffer holds 1,025 bytes
constexpr std::size_t kGroupingNameLength = 135;

// --- "Filters" -----------------------------------------------------------------

// Items of "Filters", by index.
enum FilterItem : int {
  // The values are positions in the item array that UI_MFNAV_assembly_filters builds. Positions 8,
  // 13, 14 and 21 to 28 have no name here and are filled there by number, so inserting an item
  // means renumbering both places.
  kCurrentPage = 0,
  kUp = 1,
  kDown = 2,
  kDelete = 3,
  kClearFilter = 4,
  kSave = 5,
  kCriteriaTree = 6,
  kAddBy = 7,
  kExclude = 9,
  kInclude = 10,
  kValue = 11,
  kEverything = 12,
  kSavedPage = 15,
  kSavedUp = 16,
  kSavedDown = 17,
  kSavedApply = 18,
  kSavedDelete = 19,
  kSavedTree = 20,
  kFilterItemCount = 29,
};

// The record of one run of "Filters".
struct FilterDialog {
  // Choice 3 is "Operation Name", so the dialog opens with that entry and the value "*".
  int add_by = 3;
  std::string value = "*";
  MT_dialog_s* dialog = nullptr;
  ZQTL_LISTBOX_app* criteria_list = nullptr;
  ZQTL_LISTBOX_app* saved_list = nullptr;
  // Row key of the selection, 0 for none. In the criteria list key 1 is the "Everything" row and
  // criterion i has key i + 2; the handlers turn a key back into an index with key - 2.
  int selected_key = 0;
  // Counts the "Everything" row too, so three criteria give 4, which is also the key of the last
  // row.
  int criteria_rows = 0;
  int saved_rows = 0;
  int first_page = 1;
};

// Asked anew on each use instead of being kept in the dialog's record, so callers must handle null
// each time.
FeatureOperationManager* filter_manager() { return ZQS::CamUI::MfNav_assembly_manager(); }
IFilter* active_filter() {
  FeatureOperationManager* manager = filter_manager();
  return manager ? manager->GetGroupInterface()->GetActiveFilter() : nullptr;
}
int criteria_count() {
  const IFilter* filter = active_filter();
  return filter ? filter->GetCount() : 0;
}

// Rebuilds the whole criteria list from the active filter, and is called after each edit so that
// rows and keys match the filter again. Three criteria give the keys 1 ("Everything"), 2, 3 and 4.
// Without an active filter just the "Everything" row remains.
void fill_current(FilterDialog& d) {
  HOST_ASSERT_TEXT(d.criteria_list != nullptr, "tree_list != NULL");
  if (!d.criteria_list) return;
  d.criteria_list->Clear();
  d.criteria_list->AddRow(1, platform::translate("Everything").c_str());
  d.criteria_rows = 1;
  if (const IFilter* filter = active_filter()) {
    for (int i = 0; i < filter->GetCount(); ++i) {
      const ZQS::NavUtils::IFilterCriterion* c = filter->Get(i);
      // A skipped criterion still uses up its key, so key - 2 remains the right filter index for
      // the rows after it.
      if (!c) continue;
      // The typed text goes into the row as text, never as a format.
      const std::string text = std::string(UI_MFNAV_assembly_property_name(c->GetPropertyIndex())) + " = \"" +
                               platform::translate(c->GetFilterString()) + "\"\n";
      d.criteria_list->AddRow(static_cast<std::uint32_t>(i + 2), text.c_str(),
                              c->GetOperator() == ZQS::NavUtils::kInclude ? 3 : 4);
      ++d.criteria_rows;
    }
  }
  // The selection lives in the record as a key and is put back after the rebuild; callers that
  // move or delete a criterion must therefore correct the key before they call this.
  if (d.selected_key) d.criteria_list->SelectRow(static_cast<std::uint32_t>(d.selected_key));
}

// Shows the active filter's name as the single row with key 1, or an empty list when there is no
// active filter.
void fill_saved(FilterDialog& d) {
  HOST_ASSERT_TEXT(d.saved_list != nullptr, "save_tree_list != NULL");
  if (!d.saved_list) return;
  d.saved_list->Clear();
  d.saved_rows = 0;
  if (const IFilter* filter = active_filter()) {
    d.saved_list->AddRow(1, filter->GetName().c_str());
    d.saved_rows = 1;
  }
  if (d.selected_key == 1) d.saved_list->SelectRow(1);
}

// Keeps the selected key in step with the list, then has the item tests evaluated again, because
// the sensitivity of Up, Down and Delete depends on that key.
void criteria_selected(void* client, std::uint32_t key, int reason) {
  auto& d = *static_cast<FilterDialog*>(client);
  if (reason == ZQS::ZQTL_LISTBOX_SELECTED) d.selected_key = static_cast<int>(key);
  if (reason == ZQS::ZQTL_LISTBOX_DESELECTED) d.selected_key = 0;
  MT_evaluate_item_tests(d.dialog);
}
void saved_selected(void*, std::uint32_t, int) {}
// Answering false keeps the row, which merely shows the name of the manager's active filter.
bool saved_refuses_delete(void*, std::uint32_t) { return false; }
// A name typed on the Saved page is taken by the list and not stored.
bool saved_takes_name(void*, std::uint32_t, const char*) { return true; }

int filters_start(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto& d = *static_cast<FilterDialog*>(client);
  // Stored before the lists are created, since criteria_selected uses it as soon as the list
  // reports a selection.
  d.dialog = cb->dialog;
  const std::string title = platform::translate("Tree Name");
  d.criteria_list = ZQS::ZQTL_LISTBOX_appFactory_Create(MT_ask_tree_control(cb->dialog, kCriteriaTree), title.c_str(),
                                                        3, 27, criteria_selected, &d, {"plus_sc", "minus_sc"});
  d.saved_list = ZQS::ZQTL_LISTBOX_appFactory_Create(MT_ask_tree_control(cb->dialog, kSavedTree), title.c_str(), 3 | 4,
                                                     0, saved_selected, &d, {});
  // The row callbacks and the cue are set before fill_saved adds the row, so the row never appears
  // without them.
  if (d.saved_list) {
    d.saved_list->SetDeleteCallback(saved_refuses_delete);
    d.saved_list->SetEditCallback(saved_takes_name);
    d.saved_list->SetEditCue(platform::translate("Enter a name for this filter"));
  }
  FeatureOperationManager* manager = filter_manager();
  // A manager without an active filter is given one here, so that Include and Exclude have a
  // filter to add to. It belongs to the manager's group interface and stays there after the dialog
  // closes, whichever way it is closed.
  if (manager && !manager->GetGroupInterface()->GetActiveFilter())
    manager->GetGroupInterface()->SetActiveFilter(ZQS::NavUtils::FilterFactory::Create(kMasterFilterName));
  HOST_ASSERT_TEXT(active_filter() != nullptr, "active_filter != NULL");
  // Both lists are filled after the active filter is ensured; otherwise the Saved page would start
  // without its row.
  fill_current(d);
  fill_saved(d);
  MT_set_default_action(cb->dialog, MT_ANSWER_OK);
  if (d.first_page == 0) MT_set_active_property_page(cb->dialog, kSavedPage);
  return 1;
}

// Adds the typed value as a criterion on the chosen property, with the operator telling Include
// from Exclude. The filter changes at once, while the view follows when the filter is applied.
void add_criterion(FilterDialog& d, DLG_cb_data_s* cb, int op) {
  // Choice 4, "Everything", has no property to compare and falls outside the range, so nothing is
  // added for it.
  if (d.add_by < 0 || d.add_by >= kAddByChoiceCount) return;
  IFilter* filter = active_filter();
  HOST_ASSERT_TEXT(filter != nullptr, "filter != NULL");
  if (!filter) return;
  std::string value = mtAskItemText(cb->dialog, kValue);
  // The limit counts bytes, not characters: a text of 1,100 bytes keeps its first 1,024.
  if (value.size() > kValueLength) value.resize(kValueLength);
  // The shortened text goes back into the record bound to the value field, so the record and the
  // new criterion hold the same value.
  d.value = value;
  filter->Add(ZQS::NavUtils::StringFilterCriterionFactory::Create(d.add_by, op, value));
  // An existing selection moves one key on, for example from 3 to 4; with key 0 nothing is
  // selected and nothing becomes selected.
  if (d.selected_key) ++d.selected_key;
  fill_current(d);
  // Focus goes back to the value field, so another value can be typed straight after the button
  // press.
  mtSetItemFocus(cb->dialog, kValue);
}
int press_exclude(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  add_criterion(*static_cast<FilterDialog*>(client), cb, ZQS::NavUtils::kExclude);
  return 1;
}
int press_include(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  add_criterion(*static_cast<FilterDialog*>(client), cb, ZQS::NavUtils::kInclude);
  return 1;
}

// The selected criterion's key k, checked: 2 <= k <= n+1 for n criteria.
bool selected_criterion(const FilterDialog& d, IFilter*& filter) {
  // The output is set even when the answer is false and may then be null, so callers must test the
  // answer before they use it.
  filter = active_filter();
  const int n = filter ? filter->GetCount() : 0;
  HOST_ASSERT_TEXT(d.selected_key > 1, "data_p_t->selected_key > 1");
  HOST_ASSERT_TEXT(d.selected_key <= n + 1, "data_p_t->selected_key <= num_criteria+1");
  // Repeats the asserted conditions, so an unfit key is still refused where the assertions do not
  // stop the run.
  return filter && d.selected_key > 1 && d.selected_key <= n + 1;
}

// Moves the selected criterion one place towards the front. Key 2 is the first criterion and
// cannot go further, so keys below 3 are left alone.
int press_up(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<FilterDialog*>(client);
  IFilter* filter = nullptr;
  if (!selected_criterion(d, filter) || d.selected_key < 3) return 1;
  const int k = d.selected_key;
  // The argument is evaluated first, so the criterion is out of the filter before it is inserted
  // again. For key 4 it is taken from index 2 and inserted at index 1, and the key becomes 3.
  filter->Insert(k - 3, filter->Take(k - 2));
  d.selected_key = k - 1;
  fill_current(d);
  return 1;
}
int press_down(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<FilterDialog*>(client);
  IFilter* filter = nullptr;
  // With n criteria the last key is n + 1, so a key above n is already at the end: of three
  // criteria, key 4 cannot move down.
  if (!selected_criterion(d, filter) || d.selected_key > filter->GetCount()) return 1;
  const int k = d.selected_key;
  // The target index counts after the removal. For key 3, index 1 is taken out, its follower drops
  // to index 1, and inserting at index 2 places the criterion behind it; the key becomes 4.
  filter->Insert(k - 1, filter->Take(k - 2));
  d.selected_key = k + 1;
  fill_current(d);
  return 1;
}
int press_delete(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<FilterDialog*>(client);
  IFilter* filter = nullptr;
  if (!selected_criterion(d, filter)) return 1;
  const int k = d.selected_key;
  // Worked out before the removal, because the filter's count is one lower afterwards.
  const bool last = k == filter->GetCount() + 1;
  filter->Remove(k - 2);
  // Deleting the last of three criteria (key 4) selects the new last one, key 3; deleting the sole
  // criterion (key 2) clears the selection. In other positions the key stays and now names the
  // criterion that moved up.
  if (last) d.selected_key = k == 2 ? 0 : k - 1;
  fill_current(d);
  return 1;
}

int press_clear(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto& d = *static_cast<FilterDialog*>(client);
  MT_BUTTONS_t buttons;
  buttons.button[0] = {true, platform::translate("&OK"), MT_ANSWER_OK};
  buttons.button[1] = {true, platform::translate("&Cancel"), MT_ANSWER_CANCEL};
  const int answer = MT_message_box(MT_MESSAGE_WARNING, platform::translate("Clear Filter"),
                                    {platform::translate("This will remove all items from the current filter")}, buttons);
  // An answer other than OK leaves the filter and the selection untouched.
  if (answer != MT_ANSWER_OK) return 1;
  // Removing from the front until the count is 0 empties the filter but keeps the filter itself
  // active, so later additions still go to it.
  if (IFilter* filter = active_filter())
    while (filter->GetCount() > 0) filter->Remove(0);
  // The old key would point past the single remaining "Everything" row.
  d.selected_key = 0;
  fill_current(d);
  return 1;
}

int press_save(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto& d = *static_cast<FilterDialog*>(client);
  // The cast gives null both without an active filter and for a filter that is not of this class;
  // in either case the button does nothing.
  if (!dynamic_cast<ZQS::NavUtils::Filter*>(active_filter()) || !d.saved_list) return 1;
  // The Saved page is brought up before its row is opened for editing.
  MT_set_active_property_page(cb->dialog, kSavedPage);
  const std::vector<std::uint32_t> keys = d.saved_list->Keys();
  // Keys can be empty when the Saved list has no row, and front() must not be called then.
  if (!keys.empty()) d.saved_list->EditRow(keys.front());
  return 1;
}

int choose_add_by(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  static_cast<FilterDialog*>(client)->add_by = call->int_value;
  return 1;
}

int page_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto& d = *static_cast<FilterDialog*>(client);
  // Both pages share one selected key but number different lists, so a key carried over would
  // select or move an unrelated row.
  d.selected_key = 0;
  if (call->page_index == kSavedPage)
    fill_saved(d);
  else
    fill_current(d);
  return 1;
}

// Decides from the row counts and the selected key which buttons can be pressed. The limits match
// those in the press handlers, so changing one side calls for changing the other.
bool filter_item_sensitive(const FilterDialog& d, int item) {
  const int n = criteria_count();
  const int k = d.selected_key;
  switch (item) {
    case kUp: return k >= 3 && n != 0;
    // The last row's key equals criteria_rows: with three criteria that is 4, and key 4 has
    // nothing below it.
    case kDown: return k >= 2 && k != d.criteria_rows && n != 0;
    case kDelete: return k >= 2 && n != 0;
    case kClearFilter:
    // Two rows mean "Everything" and at least one criterion, so there is something to clear or
    // save.
    case kSave: return d.criteria_rows >= 2;
    case kInclude: return d.add_by != kEverythingChoice;
    case kSavedUp: return k >= 2;
    case kSavedDown: return k != 0 && k != d.saved_rows;
    case kSavedApply:
    case kSavedDelete: return k != 0;
    default: return true;
  }
}
int sensitivity_test(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  return filter_item_sensitive(*static_cast<FilterDialog*>(client), call->index) ? 1 : 0;
}
int item_test(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  const int add_by = static_cast<FilterDialog*>(client)->add_by;
  // The value field answers for choices 0 to 3 and the "Everything" label for choice 4, so the two
  // are never shown for the same choice.
  if (call->index == kValue) return add_by >= 0 && add_by < kAddByChoiceCount ? 1 : 0;
  if (call->index == kEverything) return add_by == kEverythingChoice ? 1 : 0;
  return 1;
}

// Applies the manager's filter and refreshes the navigator's current view.
void apply_assembly_filter() {
  FeatureOperationManager* manager = filter_manager();
  if (!manager) return;
  manager->GetGroupInterface()->ApplyFilter();
  manager->LogForUndo();
  manager->SetFilterApplied(true);
  // The manager's filter is applied even without a navigator; then there is just no view to
  // refresh.
  if (ZQS::CamUI::MfNavApp* app = UI_CAM_ask_MFN()) app->GetView(app->GetCurrentView())->Refresh();
}
// This and filters_apply are both installed as OK hooks. Each acts on its own answer alone, so one
// press applies the filter once.
int filters_ok(DLG_cb_data_s*, void*, MT_call_data_s* call) {
  if (call->int_value == MT_ANSWER_OK) apply_assembly_filter();
  return 1;
}
int filters_apply(DLG_cb_data_s*, void*, MT_call_data_s* call) {
  if (call->int_value != MT_ANSWER_APPLY) return 1;
  apply_assembly_filter();
  return MT_ANSWER_APPLY;
}
// Nothing is rolled back here: criteria are edited directly in the manager's filter, and what OK
// and Apply add is the applying itself.
int filters_cancel(DLG_cb_data_s*, void*, MT_call_data_s*) { return 1; }

// With a null function the button gets its label and icon but no callback; the Saved page's four
// buttons are made this way.
void button(MT_item_s& item, const char* label, const char* icon, MT_callback_fn fn, void* client) {
  MT_initialize_item(&item, MT_KIND_BUTTON, label);
  item.pixmap = icon;
  if (fn) MT_add_callback(&item, MT_REASON_ACTIVATED, fn, client);
}
void hook(MT_item_s& item, int kind, MT_callback_fn fn, void* client) {
  MT_initialize_item(&item, kind, "");
  item.dialog_fn = fn;
  item.dialog_client = client;
}

// --- the grouping dialog ---------------------------------------------------------

// What the grouping page set keeps while the dialog runs.
struct GroupingRun {
  // Borrowed from the caller, which must keep it alive until the dialog has returned.
  UI_MFNAV_grouping_pages_s* pages = nullptr;
  // Made by grouping_start and freed by grouping_close. Its order is the grouping order the user
  // sees and edits.
  std::unique_ptr<UI_MFNAV_grouping_list_t> list;
  int selected = -1;  // position in the list, -1 none
  ZQTL_LISTBOX_app* list_box = nullptr;
  MT_dialog_s* dialog = nullptr;
};

// Positions of the first three items; the page-driving entries come from
// UI_MFNAV_add_page_driving_entries, so these three must be set up as the leading ones.
enum GroupingItem : int { kMoveUp = 0, kMoveDown = 1, kGroupingTree = 2 };

// Redraws the rows from the list, with position + 1 as the key, puts the selection back and sets
// the two move buttons. With five entries and position 4 selected, Move Up is on and Move Down
// off; without a selection both are off.
void fill_grouping(GroupingRun& g) {
  if (!g.list_box || !g.list) return;
  g.list_box->Clear();
  for (std::size_t i = 0; i < g.list->size(); ++i)
    g.list_box->AddRow(static_cast<std::uint32_t>(i + 1), (*g.list)[i].name.c_str(), (*g.list)[i].checked ? 2 : 1);
  if (g.selected >= 0) g.list_box->SelectRow(static_cast<std::uint32_t>(g.selected + 1));
  if (g.dialog) {
    const int count = static_cast<int>(g.list->size());
    mtChangeItemSensitivity(g.dialog, kMoveUp, g.selected > 0);
    mtChangeItemSensitivity(g.dialog, kMoveDown, g.selected >= 0 && g.selected + 1 < count);
  }
}

// The entry at a row key (positions from 1).
UI_MFNAV_grouping_entry_s& grouping_entry(GroupingRun& g, std::uint32_t key) {
  if (!g.list) ERROR_internal(__FILE__, __LINE__, "Found NULL element in list");
  // Key 0 must be caught before the subtraction below, which would wrap round to a huge index in
  // unsigned arithmetic.
  if (key < 1 || key > g.list->size()) ERROR_internal(__FILE__, __LINE__, "tag > LL_PTR_count( linked_list )");
  return (*g.list)[key - 1];
}

void grouping_selected(void* client, std::uint32_t key, int reason) {
  auto& g = *static_cast<GroupingRun*>(client);
  switch (reason) {
    case ZQS::ZQTL_LISTBOX_SELECTED:
      // Called for its range check alone; the entry itself is not needed here.
      grouping_entry(g, key);
      g.selected = static_cast<int>(key) - 1;
      break;
    case ZQS::ZQTL_LISTBOX_DESELECTED: g.selected = -1; break;
    // A check mark changes neither the order nor the selection, so the handler returns without
    // rebuilding the list.
    case ZQS::ZQTL_LISTBOX_CHECKED: grouping_entry(g, key).checked = true; return;
    case ZQS::ZQTL_LISTBOX_UNCHECKED: grouping_entry(g, key).checked = false; return;
    default: return;
  }
  fill_grouping(g);
}

// Swaps the selected entry with its neighbour and lets the selection follow it: position 2 with
// step -1 trades places with position 1, which is then selected. A step beyond either end changes
// nothing.
void move_selected(GroupingRun& g, int step) {
  // The move buttons are insensitive without a selection, so arriving here with none is treated as
  // an internal error.
  if (g.selected < 0 || !g.list) ERROR_internal(__FILE__, __LINE__, "data_p->selected == NULL");
  const int to = g.selected + step;
  if (to < 0 || to >= static_cast<int>(g.list->size())) return;
  std::swap((*g.list)[static_cast<std::size_t>(g.selected)], (*g.list)[static_cast<std::size_t>(to)]);
  g.selected = to;
  fill_grouping(g);
}
int press_move_up(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  move_selected(*static_cast<GroupingRun*>(client), -1);
  return 1;
}
int press_move_down(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  move_selected(*static_cast<GroupingRun*>(client), 1);
  return 1;
}

int grouping_start(MT_dialog_s* dialog, void* user_data) {
  auto& g = *static_cast<GroupingRun*>(user_data);
  if (!g.pages->load_column_data) ERROR_internal(__FILE__, __LINE__, "data_p->page_data->load_column_data == NULL");
  g.dialog = dialog;
  g.list_box = ZQS::ZQTL_LISTBOX_appFactory_Create(MT_ask_tree_control(dialog, kGroupingTree),
                                                   platform::translate("Tree Name").c_str(), 19, 27, grouping_selected, &g,
                                                   {"checkred"});
  // Each start begins with a fresh, empty list, because load_grouping appends to what it is given.
  g.list = std::make_unique<UI_MFNAV_grouping_list_t>();
  g.pages->load_column_data(*g.list);
  // The list is loaded and the selection reset before the fill, which draws from both.
  g.selected = -1;
  fill_grouping(g);
  return 1;
}
int grouping_apply(MT_dialog_s*, void* user_data) {
  auto& g = *static_cast<GroupingRun*>(user_data);
  if (!g.pages->apply_columns) ERROR_internal(__FILE__, __LINE__, "data_p->page_data->apply_columns == NULL");
  // The list stays in place after applying, so the user can go on editing and apply again.
  if (g.list) g.pages->apply_columns(*g.list);
  return 0;
}
int grouping_close(MT_dialog_s*, void* user_data) {
  // Frees the entries only; the list box is deleted later by the guard in
  // UI_MFNAV_assembly_grouping_dialog.
  static_cast<GroupingRun*>(user_data)->list.reset();
  return 1;
}

// Builds the list with the present grouping first, checked and in its own order, then the
// remaining properties unchecked in table order. A grouping of 4, 1 gives "Program" and "MCS"
// checked, followed by "Instance Name", "Feature Name" and "Operation Name".
void load_grouping(UI_MFNAV_grouping_list_t& list) {
  FeatureOperationManager* manager = filter_manager();
  if (!manager) return;
  std::vector<bool> used(kPropertyCount, false);
  auto entry = [](int property, bool checked) {
    UI_MFNAV_grouping_entry_s e;
    e.name = UI_MFNAV_assembly_property_name(property);
    if (e.name.size() > kGroupingNameLength) e.name.resize(kGroupingNameLength);
    e.property = property;
    e.checked = checked;
    return e;
  };
  for (int property : manager->GetGroupInterface()->GetGrouping()) {
    // Drops indexes outside the table and repeats, so each property has one row. The range tests
    // come first because the flag look-up needs a valid index.
    if (property < 0 || property >= kPropertyCount || used[static_cast<std::size_t>(property)]) continue;
    used[static_cast<std::size_t>(property)] = true;
    list.push_back(entry(property, true));
  }
  for (int property = 0; property < kPropertyCount; ++property)
    if (!used[static_cast<std::size_t>(property)]) list.push_back(entry(property, false));
}

// Turns the checked entries, in list order, into the manager's grouping. With nothing checked the
// grouping becomes empty.
void apply_grouping(const UI_MFNAV_grouping_list_t& list) {
  FeatureOperationManager* manager = filter_manager();
  if (!manager) return;
  std::vector<int> grouping;
  for (const UI_MFNAV_grouping_entry_s& e : list)
    if (e.checked) grouping.push_back(e.property);
  // Logged before the grouping, the groups and the entries' places change.
  manager->LogForUndo();
  manager->GetGroupInterface()->SetGrouping(grouping);
  // The groups of the former grouping are cleared before Regroup builds new ones from the property
  // list just set.
  manager->ClearGroups();
  manager->GetGroupInterface()->Regroup();
  if (ZQS::CamUI::MfNavApp* app = UI_CAM_ask_MFN()) app->GetView(app->GetCurrentView())->Refresh();
}

}  // namespace mfnav_asm_dlg

const char* UI_MFNAV_assembly_property_name(int property) {
  using namespace mfnav_asm_dlg;
  // The empty text instead of null lets callers build a std::string from the answer directly.
  return property >= 0 && property < kPropertyCount ? kPropertyNames[property] : "";
}

void UI_MFNAV_assembly_filters(int first_page) {
  using namespace mfnav_asm_dlg;
  if (!filter_manager()) return;
  // The items and callbacks keep pointers to this local record, so it has to outlive the dialog
  // call at the end of the function.
  FilterDialog d;
  d.first_page = first_page;
  std::vector<MT_item_s> items(kFilterItemCount);
  MT_initialize_item(&items[kCurrentPage], MT_KIND_PAGE_BEGIN, "##13Current");
  button(items[kUp], "Up", "arrowup", press_up, &d);
  button(items[kDown], "Down", "arrowdown", press_down, &d);
  button(items[kDelete], "Delete", "delete", press_delete, &d);
  button(items[kClearFilter], "Clear Filter", "clear", press_clear, &d);
  button(items[kSave], "Save", "filesave", press_save, &d);
  MT_initialize_item(&items[kCriteriaTree], MT_KIND_TREE, "");
  MT_initialize_item(&items[kAddBy], MT_KIND_OPTION_MENU, "Add Filter By");
  items[kAddBy].options.assign(std::begin(kAddByChoices), std::end(kAddByChoices));
  // The menu writes straight into the record, whose initial value is thus also the entry first
  // shown.
  items[kAddBy].int_value = &d.add_by;
  MT_add_callback(&items[kAddBy], MT_REASON_VALUE_CHANGED, choose_add_by, &d);
  MT_initialize_item(&items[8], MT_KIND_SEPARATOR, "");
  button(items[kExclude], "Exclude", "minus", press_exclude, &d);
  button(items[kInclude], "Include", "plus", press_include, &d);
  MT_initialize_item(&items[kValue], MT_KIND_TEXT, "Value");
  items[kValue].text_value = &d.value;
  MT_initialize_item(&items[kEverything], MT_KIND_LABEL, "Everything");
  MT_initialize_item(&items[13], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[14], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kSavedPage], MT_KIND_PAGE_BEGIN, "Saved");
  button(items[kSavedUp], "Up", "arrowup", nullptr, &d);
  button(items[kSavedDown], "Down", "arrowdown", nullptr, &d);
  button(items[kSavedApply], "Apply", "apply_lc", nullptr, &d);
  button(items[kSavedDelete], "Delete", "delete", nullptr, &d);
  MT_initialize_item(&items[kSavedTree], MT_KIND_TREE, "");
  MT_initialize_item(&items[21], MT_KIND_PAGE_END, "");
  hook(items[22], MT_KIND_SETUP_HOOK, filters_start, &d);
  hook(items[23], MT_KIND_OK_HOOK, filters_ok, &d);
  hook(items[24], MT_KIND_OK_HOOK, filters_apply, &d);
  hook(items[25], MT_KIND_CLOSE_HOOK, filters_cancel, &d);
  hook(items[26], MT_KIND_PAGE_SWITCH_HOOK, page_changed, &d);
  hook(items[27], MT_KIND_SENSITIVITY_TEST, sensitivity_test, &d);
  hook(items[28], MT_KIND_ITEM_TEST, item_test, &d);
  MT_dialog_attrs_s attrs = UI_MFNAV_column_page_attributes();
  // Deletes the list boxes when the function is left, after the dialog call has returned. A
  // pointer is still null when the start hook did not create that list.
  struct ListBoxes {
    FilterDialog& record;
    ~ListBoxes() {
      if (record.criteria_list) record.criteria_list->Delete();
      if (record.saved_list) record.saved_list->Delete();
    }
  } list_boxes{d};
  mtDialogExtended(platform::translate("Choose filter criteria to add or edit existing criteria").c_str(),
                   platform::translate("Filters").c_str(), kFilterItemCount, items.data(), &attrs);
}

void UI_MFNAV_init_grouping_pages(UI_MFNAV_grouping_pages_s* pages) {
  using namespace mfnav_asm_dlg;
  pages->load_column_data = load_grouping;
  pages->apply_columns = apply_grouping;
}

int UI_MFNAV_assembly_grouping_dialog(UI_MFNAV_grouping_pages_s* pages) {
  using namespace mfnav_asm_dlg;
  // The page set points at this local run while the dialog is up, and the guard below takes the
  // pointer away again.
  GroupingRun g;
  g.pages = pages;
  pages->page_data.start = grouping_start;
  pages->page_data.apply = grouping_apply;
  pages->page_data.close = grouping_close;
  pages->page_data.user_data = &g;
  // A page set can be used for several dialogs, so the flag from an earlier run is reset.
  pages->page_data.started = false;
  std::vector<MT_item_s> items(3);
  button(items[kMoveUp], "Move Up", "arrowup", press_move_up, &g);
  button(items[kMoveDown], "Move Down", "arrowdown", press_move_down, &g);
  MT_initialize_item(&items[kGroupingTree], MT_KIND_TREE, "");
  UI_MFNAV_add_page_driving_entries(items, &pages->page_data);
  // Held by scope for the whole dialog run, up to the return from this function.
  const UI_MFNAV_undo_lock undo_lock;
  MT_dialog_attrs_s attrs = UI_MFNAV_column_page_attributes();
  struct ListBox {
    GroupingRun& run;
    ~ListBox() {
      if (run.list_box) run.list_box->Delete();
      // The page set belongs to the caller and outlives the local run, so the pointer to it must
      // not stay behind.
      run.pages->page_data.user_data = nullptr;
    }
  } list_box{g};
  return mtDialogExtended(platform::translate("Set machining feature navigator properties").c_str(),
                          platform::translate("Machining Feature Navigator Properties").c_str(),
                          static_cast<int>(items.size()), items.data(), &attrs);
}

void UI_MFNAV_assembly_grouping() {
  using namespace mfnav_asm_dlg;
  if (!filter_manager()) return;
  UI_MFNAV_grouping_pages_s pages;
  UI_MFNAV_init_grouping_pages(&pages);
  UI_MFNAV_assembly_grouping_dialog(&pages);
}
