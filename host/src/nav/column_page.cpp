/*
 * Runs a dialog page on which the user shows, hides and reorders the columns of one or more views.
 * NAV_add_column_props lays out the page's entries, and start loads the views into a state kept
 * per context under the address of the page's data. The handlers change that state and redraw
 * through show, while the columns themselves keep their flags until apply hands the changed views
 * to the caller's apply_columns. close drops the state, after which the handlers find nothing and
 * return.
 */
#include "host/nav/column_page.hpp"

#include <map>
#include <string>
#include <utility>

#include "host/context.hpp"
#include "host/nav/column.hpp"
#include "host/toolkit/component.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// Offsets of the page's entries from its first one.
constexpr int kView = 1;
// Slot k takes two entries, its toggle at kFirstSlot + 2 * k and its width right after: slot 3 has
// the offsets 8 and 9.
constexpr int kFirstSlot = 2;
constexpr int kColumnChoice = kFirstSlot + 2 * NAV_COLUMN_PAGE_SLOTS;
constexpr int kMoveUp = kColumnChoice + 1;
constexpr int kMoveDown = kColumnChoice + 2;
constexpr int kPageEnd = kColumnChoice + 3;
// With S slots kPageEnd is 2 * S + 5, so the page takes 2 * S + 6 entries; a new entry must move
// this sum and the count together.
static_assert(kPageEnd + 1 == NAV_COLUMN_PAGE_ITEMS, "the page's entries and their count agree");

struct Row {
  ZQS::NAV_column* column;
  // The page's own copy of the flag; the column gets it when the view is applied.
  bool shown;
};

struct View {
  std::vector<Row> rows;  // in the page's order
  // Set by a toggle or a move; apply passes over views without it.
  bool changed = false;
};

// What the page shows while its dialog runs, per page set.
struct PageState {
  // Indexed by page number, so the "View" option and this index are the same number.
  std::vector<View> views;
  int current = 0;
};

struct PageStates {
  // The key is the address of the caller's data, which therefore has to stay in place from start
  // to close.
  std::map<const NAV_column_page_data_s*, PageState> states;
};

PageStates& states() { return host::context().slot<PageStates>(); }

// A count of zero or less stands for a single page.
int page_count(const NAV_column_page_data_s& data) { return data.page_count > 0 ? data.page_count : 1; }

// Reads one page afresh through the caller's load_columns. Null columns are dropped, and the view
// comes back unchanged, so assigning it also clears the changed mark. A null current is allowed
// when the caller does not care which page is the current one.
View load(const NAV_column_page_data_s& data, int page, bool* current) {
  NAV_column_list_s list;
  const bool is_current = data.load_columns(page, &list);
  if (current) *current = is_current;
  View view;
  for (ZQS::NAV_column* column : list.columns)
    if (column) view.rows.push_back(Row{column, column->ask_shown()});
  return view;
}

// Writes the current view into the dialog's entries. Slots beyond the view's rows are hidden, and
// the "Column" menu is rebuilt from the titles of the slots in use, in the same order, so a
// position in that menu is also an index into the rows.
void show(MT_dialog_s* dialog, const NAV_column_page_data_s& data, PageState& state) {
  const int first = data.first_item;
  const View& view = state.views[state.current];
  mtSetItemInt(dialog, first + kView, state.current);
  std::vector<std::string> titles;
  for (int k = 0; k < NAV_COLUMN_PAGE_SLOTS; ++k) {
    const int toggle = first + kFirstSlot + 2 * k;
    const bool used = k < static_cast<int>(view.rows.size());
    mtChangeItemVisibility(dialog, toggle, used);
    mtChangeItemVisibility(dialog, toggle + 1, used);
    if (!used) continue;
    const Row& row = view.rows[k];
    titles.push_back(row.column->ask_title());
    mtChangeItemLabel(dialog, toggle, row.column->ask_title());
    mtSetItemInt(dialog, toggle, row.shown ? 1 : 0);
    mtSetItemInt(dialog, toggle + 1, row.column->ask_width());
  }
  // The pointers are taken once titles is complete; a push_back after this could move the strings
  // and leave the labels dangling.
  std::vector<const char*> labels;
  for (const auto& t : titles) labels.push_back(t.c_str());
  // Replacing the options is not relied on to keep the choice valid: a position past the new end,
  // say 5 of 4 columns, goes back to the first.
  const int chosen = mtAskItemInt(dialog, first + kColumnChoice);
  MT_change_option_menu_options(dialog, first + kColumnChoice, static_cast<int>(labels.size()), labels.data());
  if (chosen < 0 || chosen >= static_cast<int>(labels.size())) mtSetItemInt(dialog, first + kColumnChoice, 0);
  for (int offset : {kColumnChoice, kMoveUp, kMoveDown})
    mtChangeItemVisibility(dialog, first + offset, !titles.empty());
}

PageState* state_of(const NAV_column_page_data_s* data) {
  auto it = states().states.find(data);
  return it == states().states.end() ? nullptr : &it->second;
}

int on_view(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<NAV_column_page_data_s*>(client);
  PageState* state = state_of(data);
  if (!state || call->int_value < 0 || call->int_value >= static_cast<int>(state->views.size())) return 1;
  // Switching the view applies nothing: the toggles and moves made in the view left behind wait in
  // its state.
  state->current = call->int_value;
  if (data->page_change) data->page_change(state->current);
  show(cb->dialog, *data, *state);
  return 1;
}

int on_toggle(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<NAV_column_page_data_s*>(client);
  PageState* state = state_of(data);
  if (!state) return 1;
  View& view = state->views[state->current];
  // Undoes the layout arithmetic: with first_item 10, the toggle at entry 18 gives (18 - 10 - 2) /
  // 2, which is slot 3.
  const int slot = (cb->index - data->first_item - kFirstSlot) / 2;
  if (slot < 0 || slot >= static_cast<int>(view.rows.size())) return 1;
  view.rows[slot].shown = call->int_value != 0;
  view.changed = true;
  return 1;
}

// Moves the column chosen in "Column" one place; at either end nothing moves.
int move(DLG_cb_data_s* cb, void* client, int step) {
  auto* data = static_cast<NAV_column_page_data_s*>(client);
  PageState* state = state_of(data);
  if (!state) return 1;
  View& view = state->views[state->current];
  const int from = mtAskItemInt(cb->dialog, data->first_item + kColumnChoice);
  const int to = from + step;
  const int count = static_cast<int>(view.rows.size());
  if (from < 0 || from >= count || to < 0 || to >= count) return 1;
  std::swap(view.rows[from], view.rows[to]);
  view.changed = true;
  show(cb->dialog, *data, *state);
  // show leaves the menu at the old position, where the neighbour now stands; setting the new one
  // lets repeated presses carry the same column on.
  mtSetItemInt(cb->dialog, data->first_item + kColumnChoice, to);
  return 1;
}

int on_move_up(DLG_cb_data_s* cb, void* client, MT_call_data_s*) { return move(cb, client, -1); }
int on_move_down(DLG_cb_data_s* cb, void* client, MT_call_data_s*) { return move(cb, client, 1); }

int start(MT_dialog_s* dialog, void* user_data) {
  auto* data = static_cast<NAV_column_page_data_s*>(user_data);
  PageState state;
  int current = -1;
  for (int page = 0; page < page_count(*data); ++page) {
    bool is_current = false;
    state.views.push_back(load(*data, page, &is_current));
    // If several pages claim to be current, the first one wins; if none does, page 0 is shown.
    if (is_current && current < 0) current = page;
  }
  state.current = current < 0 ? 0 : current;
  // Widths are displayed but cannot be edited here.
  for (int k = 0; k < NAV_COLUMN_PAGE_SLOTS; ++k)
    MT_set_item_editable(dialog, data->first_item + kFirstSlot + 2 * k + 1, false);
  // The reference is to the state inside the map, replacing one left under the same address.
  PageState& kept = states().states[data] = std::move(state);
  show(dialog, *data, kept);
  return 1;
}

// Each changed view is applied with the page's shown flags and order; a
// refused view gets its columns' shown flags back and keeps the user's choice
// on the page, so that it can be mended and applied again.
int apply(MT_dialog_s* dialog, void* user_data) {
  auto* data = static_cast<NAV_column_page_data_s*>(user_data);
  PageState* state = state_of(data);
  if (!state) return 1;
  int result = 1;
  for (int page = 0; page < static_cast<int>(state->views.size()); ++page) {
    View& view = state->views[page];
    if (!view.changed) continue;
    NAV_column_list_s list;
    std::vector<bool> before;
    for (const Row& row : view.rows) {
      // The old flags are noted in row order before they are overwritten, so that a refusal can
      // put them back by index.
      before.push_back(row.column->ask_shown());
      row.column->set_shown(row.shown);
      list.columns.push_back(row.column);
    }
    // Zero means refused. The loop still goes on to the other pages, so with pages 0 and 1 changed
    // and 0 refused, page 1 is applied and the result is 0.
    if (data->apply_columns(page, &list) == 0) {
      for (std::size_t k = 0; k < view.rows.size(); ++k) view.rows[k].column->set_shown(before[k]);
      result = 0;
      continue;
    }
    // Loading again takes over what the caller made of the columns and clears the changed mark.
    view = load(*data, page, nullptr);
  }
  show(dialog, *data, *state);
  return result;
}

int close(MT_dialog_s*, void* user_data) {
  states().states.erase(static_cast<NAV_column_page_data_s*>(user_data));
  return 1;
}

void entry(MT_item_s& item, int kind, const char* label, bool visible) {
  MT_initialize_item(&item, kind, label);
  item.visible = visible;
}

}  // namespace

void NAV_column_list_append(NAV_column_list_s* list, ZQS::NAV_column* column) {
  if (list) list->columns.push_back(column);
}

int NAV_column_list_count(const NAV_column_list_s* list) { return list ? static_cast<int>(list->columns.size()) : 0; }

ZQS::NAV_column* NAV_column_list_ask(const NAV_column_list_s* list, int index) {
  if (!list || index < 0 || index >= static_cast<int>(list->columns.size())) return nullptr;
  return list->columns[index];
}

void NAV_init_column_page_data(NAV_column_page_data_s* data) {
  if (data) *data = NAV_column_page_data_s{};
}

// user_data and column_data point to the same object: start, apply and close cast user_data to it,
// and NAV_add_column_props reads column_data.
void NAV_init_page_data(NAV_page_data_s* page_data, NAV_column_page_data_s* column_data) {
  if (!page_data) return;
  *page_data = NAV_page_data_s{};
  page_data->start = start;
  page_data->apply = apply;
  page_data->close = close;
  page_data->user_data = column_data;
  page_data->column_data = column_data;
}

// Answers the number of entries filled, or 0 when nothing was touched: the whole page must fit
// between first and room, and both the load and the apply function must be set.
int NAV_add_column_props(NAV_page_data_s* page_data, MT_item_s* items, int first, int room) {
  if (!page_data || !items || first < 0 || room - first < NAV_COLUMN_PAGE_ITEMS) return 0;
  NAV_column_page_data_s* data = page_data->column_data;
  if (!data || !data->load_columns || !data->apply_columns) return 0;
  // The handlers and show find their entries from this offset, so the items must keep their
  // positions afterwards.
  data->first_item = first;
  MT_item_s* page = items + first;
  entry(page[0], MT_KIND_PAGE_BEGIN, "Columns", true);
  entry(page[kView], MT_KIND_OPTION_MENU, "View", page_count(*data) > 1);
  // The options follow the page numbers because on_view takes the option's index as the page; a
  // missing name gives an empty option, not a gap.
  for (int p = 0; p < page_count(*data); ++p)
    page[kView].options.emplace_back(data->page_names && data->page_names[p] ? data->page_names[p] : "");
  if (data->bitmap) page[kView].pixmap = data->bitmap;
  MT_add_callback(&page[kView], MT_REASON_VALUE_CHANGED, on_view, data);
  for (int k = 0; k < NAV_COLUMN_PAGE_SLOTS; ++k) {
    MT_item_s& toggle = page[kFirstSlot + 2 * k];
    // Slots start hidden and without a label; show reveals as many as the view has columns.
    entry(toggle, MT_KIND_TOGGLE, "", false);
    MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, on_toggle, data);
    entry(page[kFirstSlot + 2 * k + 1], MT_KIND_INTEGER, "Width", false);
  }
  entry(page[kColumnChoice], MT_KIND_OPTION_MENU, "Column", false);
  entry(page[kMoveUp], MT_KIND_BUTTON, "Move Up", false);
  MT_add_callback(&page[kMoveUp], MT_REASON_ACTIVATED, on_move_up, data);
  entry(page[kMoveDown], MT_KIND_BUTTON, "Move Down", false);
  MT_add_callback(&page[kMoveDown], MT_REASON_ACTIVATED, on_move_down, data);
  entry(page[kPageEnd], MT_KIND_PAGE_END, "", true);
  return NAV_COLUMN_PAGE_ITEMS;
}
