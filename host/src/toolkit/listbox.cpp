/*
 * Runs a tree list as a flat list box whose rows are known by key. Each row carries a node with
 * its key and a pointer to the application; the node turns list events into a key and a reason for
 * the select callback, or lets the edit callback judge a new label. AddRow enters a row in the key
 * index and the node's removal takes it out again. Delete ends the application and first detaches
 * the nodes still indexed.
 */
#include "host/toolkit/listbox.hpp"

#include <cstring>

#include "host/pool.hpp"

namespace ZQS {

// The node of a row: its key; it goes with its row.
class ZQTL_LISTBOX_node : public ZQTL_node {
 public:
  ZQTL_LISTBOX_node(ZQTL_LISTBOX_app* app, std::uint32_t key) : app_(app), key_(key) {}
  std::uint32_t Key() const { return key_; }
  // The application goes before its rows: they tell it nothing more.
  void Detach() { app_ = nullptr; }
  void OnSelected(TL_tree_list*, TL_cell_t*, bool selected) override {
    if (app_) app_->Tell(key_, selected ? ZQTL_LISTBOX_SELECTED : ZQTL_LISTBOX_DESELECTED);
  }
  void OnStateChange(TL_tree_list*, TL_item_s*, unsigned, unsigned new_state) override {
    if (!app_) return;
    // Only the two check states are reported; a change to an icon state, 3 or above, tells the
    // application nothing.
    if (new_state == kChecked) app_->Tell(key_, ZQTL_LISTBOX_CHECKED);
    if (new_state == kUnchecked) app_->Tell(key_, ZQTL_LISTBOX_UNCHECKED);
  }
  char* GetStateIconName(int state) override {
    // States from 3 up index the application's icons: with two icons, state 3 gives the first,
    // state 4 the second, and state 5 falls back to the base class.
    if (!app_ || state < kFirstIcon || state - kFirstIcon >= static_cast<int>(app_->StateIcons().size()))
      return ZQTL_node::GetStateIconName(state);
    const std::string& name = app_->StateIcons()[static_cast<std::size_t>(state - kFirstIcon)];
    // The name is handed out as a separate copy, terminating zero included, and the node keeps no
    // pointer to it.
    auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(name.size() + 1, __FILE__, __LINE__));
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
  }
  void* OnBeginLabelEdit(TL_tree_list*, TL_cell_t*) override {
    return app_ && (app_->Options() & ZQTL_LISTBOX_EDIT_LABELS) ? this : nullptr;
  }
  int OnEndLabelEdit(TL_tree_list*, TL_cell_t*, const char* text) override {
    // A detached node refuses the new text; otherwise the edit callback decides, and without one
    // the text is accepted.
    return app_ && app_->Edited(key_, text) ? TL_LABEL_EDIT_ACCEPTED : TL_LABEL_EDIT_REFUSED;
  }
  void OnRemoveFromTree(TL_tree_list*, TL_item_s* row) override {
    // The row leaves the index before its node goes, or FindRow could still answer with a removed
    // row. No member may be touched after the delete below.
    if (app_) app_->rows_.remove(key_, row);
    destroy();
    delete this;
  }
  static constexpr unsigned kUnchecked = 1, kChecked = 2;
  static constexpr int kFirstIcon = 3;

 private:
  ZQTL_LISTBOX_app* app_;
  std::uint32_t key_;
};

namespace {
// Gives null for a row whose data is not one of these nodes, so callers check before they use it.
ZQTL_LISTBOX_node* listbox_node_of(TL_tree_list* list, const TL_item_s* row) {
  return dynamic_cast<ZQTL_LISTBOX_node*>(TL_ask_item_data(list, row));
}
}  // namespace

ZQTL_LISTBOX_app* ZQTL_LISTBOX_appFactory_Create(TL_tree_list* tree, const char* column_title, int options,
                                                int option_value, ZQTL_LISTBOX_app::SelectFn select, void* client,
                                                const std::vector<std::string>& state_icons) {
  if (!tree) return nullptr;
  auto* app = new ZQTL_LISTBOX_app();
  app->list_ = tree;
  app->options_ = options;
  app->option_value_ = option_value;
  app->icons_ = state_icons;
  app->select_ = select;
  app->client_ = client;
  // A tree that already has columns keeps them, and the title is then unused.
  if (TL_ask_column_count(tree) == 0) TL_insert_column(tree, -1, column_title ? column_title : "", 0, 300);
  return app;
}

void ZQTL_LISTBOX_app::SetCallbacks(SelectFn select, void* client) {
  select_ = select;
  client_ = client;
}

// The index is not emptied here, because each node takes its own row out in OnRemoveFromTree.
void ZQTL_LISTBOX_app::Clear() {
  TL_delete_all_items(list_);
  top_ = 0;
}

TL_item_s* ZQTL_LISTBOX_app::AddRow(std::uint32_t key, const char* text, int state) {
  TL_item_s* row = TL_insert_item(list_, TL_ITEM_ROOT, TL_ITEM_LAST, text ? text : "", new ZQTL_LISTBOX_node(this, key));
  rows_.add(key, row);
  // A state of 0 or less leaves the new row's state image unset.
  if (state > 0) TL_set_state_image(list_, row, state);
  return row;
}

TL_item_s* ZQTL_LISTBOX_app::FindRow(std::uint32_t key) const { return rows_.find(list_, key); }

void ZQTL_LISTBOX_app::SelectRow(std::uint32_t key) {
  // The walk does not stop at a match, since the other rows must lose their selection. Key 0
  // matches no row, so SelectRow(0) clears the selection; if rows share a key, all of them are
  // selected and the last is scrolled to last.
  for (TL_item_s* row = TL_ask_first_item(list_); row; row = TL_ask_next_item(list_, row)) {
    const ZQTL_LISTBOX_node* node = listbox_node_of(list_, row);
    const bool on = key != 0 && node && node->Key() == key;
    TL_set_item_state(list_, row, on ? TL_STATE_SELECTED : 0u, TL_STATE_SELECTED);
    if (on) {
      TL_scroll_to_cell(list_, row, 0, 0);
      top_ = key;
    }
  }
}

std::uint32_t ZQTL_LISTBOX_app::SelectedKey() const {
  TL_item_s* row = TL_ask_first_selected_item(list_);
  const ZQTL_LISTBOX_node* node = row ? listbox_node_of(list_, row) : nullptr;
  // 0 means that nothing is selected, in line with SelectRow, so a row needs a nonzero key to be
  // told from no selection.
  return node ? node->Key() : 0;
}

std::vector<std::uint32_t> ZQTL_LISTBOX_app::Keys() const {
  std::vector<std::uint32_t> keys;
  // Keys come in list order. Rows without a node of this class are skipped, so there can be fewer
  // keys than RowCount reports.
  for (TL_item_s* row = TL_ask_first_item(list_); row; row = TL_ask_next_item(list_, row))
    if (const ZQTL_LISTBOX_node* node = listbox_node_of(list_, row)) keys.push_back(node->Key());
  return keys;
}

int ZQTL_LISTBOX_app::RowCount() const { return TL_ask_item_count(list_); }

std::string ZQTL_LISTBOX_app::RowText(std::uint32_t key) const {
  TL_item_s* row = FindRow(key);
  return row ? std::string(TL_ask_cell_text(list_, row, 0)) : std::string();
}

int ZQTL_LISTBOX_app::RowState(std::uint32_t key) const {
  TL_item_s* row = FindRow(key);
  return row ? TL_ask_state_image(list_, row) : 0;
}

bool ZQTL_LISTBOX_app::EditRow(std::uint32_t key) {
  TL_item_s* row = FindRow(key);
  return row && TL_begin_label_edit(list_, row, 0);
}

bool ZQTL_LISTBOX_app::MayDelete(std::uint32_t key) { return !delete_ || delete_(client_, key); }

void ZQTL_LISTBOX_app::Delete() {
  // Called once the dialog is down: its tree went with it, the rows' nodes
  // with their rows. Rows still in a list no longer tell the application.
  rows_.each([this](TL_item_s* row) {
    // A node left attached would call through a freed pointer at its row's next event.
    if (ZQTL_LISTBOX_node* node = listbox_node_of(list_, row)) node->Detach();
  });
  destroy();
  delete this;
}

void ZQTL_LISTBOX_app::Tell(std::uint32_t key, int reason) {
  if (select_) select_(client_, key, reason);
}

bool ZQTL_LISTBOX_app::Edited(std::uint32_t key, const char* text) { return !edit_ || edit_(client_, key, text); }

}  // namespace ZQS
