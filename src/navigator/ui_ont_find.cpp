// "Find Object": the objects of the visible view whose names match a
// pattern, highlighted one at a time; Previous and Next step through them.
// And the highlight of a row that the find shows its matches with.
#include <cstdio>
#include <string>
#include <vector>

#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_item.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

using ZQS::UI_ONT_app;

namespace {

constexpr const char* kTitle = "Find Object";
constexpr const char* kCue = "Enter Name and Perform Search";
constexpr const char* kHelpContext = "UI_CAM_FIND_NODE";
constexpr const char* kRefused = "You must leave current dialog to make search available";
constexpr const char* kNoMatches = "No matches found.";
constexpr const char* kOneMatch = "1 match found";
constexpr const char* kBlack = "#000000";
constexpr int kMessageSize = 133;

// The formats of "the n-th of m matches", by the index's last word.
const char* match_format(int index) {
  switch (index) {
    case 1:
      return "%dst of %d matches highlighted";
    case 2:
      return "%dnd of %d matches highlighted";
    case 3:
      return "%drd of %d matches highlighted";
    default:
      return "%dth of %d matches highlighted";
  }
}

// One open Find dialog: the pattern, the matches (objects the ring does
// not own), the current match and its place from 1.
struct FindRecord {
  // The text as last searched for, in upper case and cut to size by UI_ONT__stored_pattern.
  char pattern[UI_ONT_kPatternSize] = {};
  // Created before the dialog opens and deleted by FindScope; emptied and filled again by each
  // search.
  RING_header_s* matches = nullptr;
  RING_node_s* current = nullptr;
  // Moves together with current; 0 while there is no match.
  int index = 0;
  UI_ONT_s* ont = nullptr;
  // Bound to the text entry, but search() reads the dialog's entry instead.
  std::string text;
  int text_item = -1;
  int previous_item = -1;
  int next_item = -1;
};

// No node gives no object, which lets drop_highlight do nothing before the first search.
PARAM* object_of(const RING_node_s* node) { return node ? static_cast<PARAM*>(node->app_data) : nullptr; }

// The current match's row loses its highlight.
void drop_highlight(FindRecord& record) {
  if (PARAM* object = object_of(record.current)) UI_ONT_dehighlight_node(record.ont, object);
}

void show_match(FindRecord& record, MT_dialog_s* dialog) {
  // Needs a current match with its index already set, as search() and step() do before they call
  // it.
  UI_ONT_highlight_node(record.ont, object_of(record.current));
  const int count = RING_count(record.matches);
  // With 3 matches, the first turns Previous off and Next on, and the third does the reverse. A
  // single match turns both off.
  mtChangeItemSensitivity(dialog, record.previous_item, record.index > 1);
  mtChangeItemSensitivity(dialog, record.next_item, record.index < count);
  char message[kMessageSize];
  if (count == 1)
    platform::copy_bounded(message, sizeof message, platform::translate(kOneMatch));
  else
    platform::copy_bounded(message, sizeof message,
                       platform::translate_fill(match_format(record.index),
                                            {std::to_string(record.index), std::to_string(count)}));
  mtStatusAreaImmediate(message);
}


void search(FindRecord& record, MT_dialog_s* dialog) {
  platform::WorkingIndicatorOn working;
  UI_ONT__stored_pattern(mtAskItemText(dialog, record.text_item), record.pattern);
  // Must come before the ring is emptied: the row to restore is found through the current node,
  // which belongs to the old matches.
  drop_highlight(record);
  while (record.matches->first) RING_disconnect_node(record.matches, record.matches->first);
  // The old node is out of the ring now, so nothing may go on pointing to it. If the new search
  // finds nothing, this null also makes step() return at once.
  record.current = nullptr;
  record.index = 0;
  UI_ONT__find_matches(record.ont, record.ont->app->AskVisibleTree(), record.pattern, record.matches);
  if (!record.matches->first) {
    mtChangeItemSensitivity(dialog, record.previous_item, false);
    mtChangeItemSensitivity(dialog, record.next_item, false);
    mtStatusAreaImmediate(platform::translate(kNoMatches));
    return;
  }
  record.current = record.matches->first;
  record.index = 1;
  show_match(record, dialog);
}

// Enter in the text, or Search.
int on_search(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  search(*static_cast<FindRecord*>(client), cb->dialog);
  return 1;
}

void step(FindRecord& record, MT_dialog_s* dialog, bool forward) {
  // Without a neighbour on that side, or without a current match, the highlight and the message
  // stay as they are.
  RING_node_s* next = record.current ? (forward ? record.current->next : record.current->previous) : nullptr;
  if (!next) return;
  // Has to happen before current moves on, or the old row would keep its highlight.
  drop_highlight(record);
  record.current = next;
  record.index += forward ? 1 : -1;
  show_match(record, dialog);
}

int on_previous(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  step(*static_cast<FindRecord*>(client), cb->dialog, false);
  return 1;
}

int on_next(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  step(*static_cast<FindRecord*>(client), cb->dialog, true);
  return 1;
}

// Nothing to step through before the first search.
int on_setup(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  const auto* record = static_cast<FindRecord*>(client);
  mtChangeItemSensitivity(cb->dialog, record->previous_item, false);
  mtChangeItemSensitivity(cb->dialog, record->next_item, false);
  return 1;
}

// The position stays valid when later additions move the items, which a pointer would not.
int add(std::vector<MT_item_s>& items, int kind, const char* label) {
  items.emplace_back();
  MT_initialize_item(&items.back(), kind, label);
  return static_cast<int>(items.size()) - 1;
}

int add_button(std::vector<MT_item_s>& items, const char* label, const char* bitmap, MT_callback_fn fn,
               FindRecord* record) {
  const int index = add(items, MT_KIND_BUTTON, label);
  // A null bitmap leaves the button with its label only, as for Search.
  if (bitmap) items.back().pixmap = bitmap;
  MT_add_callback(&items.back(), MT_REASON_ACTIVATED, fn, record);
  return index;
}

// The match ring is deleted, and the current match's row refreshed, on every
// path out of the dialog.
class FindScope {
 public:
  // Constructed only once the record has its ring, because the destructor deletes it without a
  // test. Being declared after the record, it is also destroyed before it.
  explicit FindScope(FindRecord& record) : record_(record) {}
  ~FindScope() {
    mtClearStatusArea();
    // The highlight goes before the ring is deleted, since it is found through a node of that
    // ring.
    drop_highlight(record_);
    RING_delete(record_.matches);
  }
  // A copy would delete the same ring a second time.
  FindScope(const FindScope&) = delete;
  FindScope& operator=(const FindScope&) = delete;

 private:
  FindRecord& record_;
};

}  // namespace

// Appends to the ring and returns how many objects it added, not the ring's length; a caller that
// wants only new matches empties the ring first, as search() does.
int UI_ONT__find_matches(UI_ONT_s* ont, int view, const char* pattern, RING_header_s* matches) {
  if (!ont || !ont->app || !matches) return 0;
  UI_ONT_app* app = ont->app;
  const bool filter = app->AskFilterActivity();
  int count = 0;
  char name[UI_ONT_kCellTextSize];
  // Depth first in member order, each object before its members.
  std::vector<PARAM*> pending;
  // The root is tested like any other object; a view without a root gives 0.
  if (PARAM* root = CAM_ask_tree_root(view)) pending.push_back(root);
  while (!pending.empty()) {
    PARAM* object = pending.back();
    pending.pop_back();
    // Cleared for each object, so that the name of the one before cannot be matched again if
    // nothing is written.
    name[0] = '\0';
    // The pattern is compared with the text of the name column, not with the object's own name().
    UI_ONT__ask_column_value(object, UI_ONT_COLUMN_NAME, false, name);
    name[sizeof name - 1] = '\0';
    // The filter is asked only about objects whose names match. An object that fails either test
    // still has its members visited below.
    if (ZQ_STRING_standard_filter(pattern, name) && (!filter || UI_ONT__passes_filter(app, object))) {
      RING_append(matches, RING_KIND_OBJECT, object);
      ++count;
    }
    // Pushed in reverse because the last one in comes out first: members A, B, C go in as C, B, A,
    // so A is taken next, and A's own members come before B.
    const std::vector<PARAM*>& members = CAM_ask_members(object);
    for (auto it = members.rbegin(); it != members.rend(); ++it) pending.push_back(*it);
  }
  return count;
}

// Returns 0 on every path, so the result says nothing about whether a match was found.
int UI_ONT__process_find(UI_ONT_s* ont) {
  if (smUIinState(SM_UI_STATE_SPECIAL) || smUIinState(SM_UI_STATE_EXCEPTION)) {
    mtStatusAreaImmediate(platform::translate(kRefused));
    return 0;
  }
  mtClearStatusArea();
  if (!ont || !ont->app) return 0;

  FindRecord record;
  record.ont = ont;
  record.matches = RING_create_in_pool_private(ont->app->AskMemPool(), __FILE__, __LINE__);
  FindScope scope(record);

  std::vector<MT_item_s> items;
  record.text_item = add(items, MT_KIND_TEXT, "Name");
  items.back().text_value = &record.text;
  // A change of the text runs the same search as the Search button.
  MT_add_callback(&items.back(), MT_REASON_VALUE_CHANGED, on_search, &record);
  add(items, MT_KIND_SEPARATOR, "");
  record.previous_item = add_button(items, "##30Previous", "arrowleft", on_previous, &record);
  record.next_item = add_button(items, "##34Next", "arrowright", on_next, &record);
  add_button(items, "Search", nullptr, on_search, &record);
  const int setup = add(items, MT_KIND_SETUP_HOOK, "");
  items[static_cast<std::size_t>(setup)].dialog_fn = on_setup;
  items[static_cast<std::size_t>(setup)].dialog_client = &record;

  platform::HelpContextGuard help(kHelpContext);
  // The answer is not looked at: the search has done its work through the callbacks, and FindScope
  // clears up however the dialog ends.
  mtDialogExtended(kCue, kTitle, static_cast<int>(items.size()), items.data(), nullptr);
  return 0;
}

// ---------------------------------------------------------------------------
// Highlighting a row.

void UI_ONT_highlight_node(UI_ONT_s* ont, PARAM* object) {
  UI_ONT_app* app = ont ? ont->app : nullptr;
  if (!app || !object) return;
  // The visible view is left as the current one, and UI_ONT_dehighlight_node relies on that to
  // find the same row again.
  ont->view = app->AskVisibleTree();
  // Any result but 0 leaves the row uncoloured. The row is looked up only after this call.
  if (UI_ONT_make_node_visible(ont, object) != 0) return;
  TL_tree_list* list = app->AskTreeList(ont->view);
  TL_set_item_color(list, app->AskRowOfObject(ont->view, object), UI_ONT__ask_highlight_color());
}

// The row is refreshed, which gives it its own colour again. Rows of the
// clipboard view have no colour of their own.
void UI_ONT_dehighlight_node(UI_ONT_s* ont, PARAM* object) {
  UI_ONT_app* app = ont ? ont->app : nullptr;
  if (!app || !object) return;
  // Works on the view that is current in ont and does not ask which one is visible.
  if (ont->view != UI_ONT_CLIPBOARD_VIEW) {
    UI_ONT__refresh_row_in_view(app, object, ont->view);
    return;
  }
  // An object without a row in the clipboard view is passed over; otherwise its row is set to
  // black, as a refresh would not bring a colour back.
  if (TL_item_s* row = app->AskRowOfObject(ont->view, object))
    TL_set_item_color(app->AskTreeList(ont->view), row, kBlack);
}
