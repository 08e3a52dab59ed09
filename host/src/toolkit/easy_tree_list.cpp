/*
 * Runs a tree list whose rows are reached by a numeric key. Adding a row gives it a node that
 * holds the key and an index entry that leads from key to row. The list calls the node on
 * selection, state change and removal, and the node passes this to the application, which calls
 * the client's callbacks. The application either makes its own manager and list or attaches to a
 * tree it is handed, and deletion differs between the two.
 */
#include "host/toolkit/easy_tree_list.hpp"

#include <cstring>

#include "host/pool.hpp"

namespace ZQS {

// The node of a row: its key; it goes with its row.
class EASYTL_node : public ZQTL_node {
 public:
  EASYTL_node(EASYTL_app* app, std::uint32_t key) : app_(app), key_(key) {}
  std::uint32_t Key() const { return key_; }
  // The application goes before its rows: they tell it nothing more.
  void Detach() { app_ = nullptr; }
  // Reports that a row is about to lose its selection, ahead of the deselected event. The answer
  // is true in either case.
  bool OnPreSelected(TL_tree_list*, TL_cell_t*, bool selected) override {
    if (!selected && app_) app_->Event(EASYTL_app::kEventLeaving, key_);
    return true;
  }
  void OnSelected(TL_tree_list*, TL_cell_t*, bool selected) override {
    if (!app_) return;
    // The selection callback runs before the event callback; a deselection reaches only the
    // latter.
    if (selected) app_->Selected(key_);
    app_->Event(selected ? EASYTL_app::kEventSelected : EASYTL_app::kEventDeselected, key_);
  }
  void OnStateChange(TL_tree_list*, TL_item_s*, unsigned, unsigned new_state) override {
    // The client gets 0 for checked and 1 for any other state image, the reverse of a boolean.
    if (app_) app_->Checked(key_, new_state == kStateChecked ? 0 : 1);
  }
  char* GetStateIconName(int state) override {
    const std::vector<std::string>* icons = app_ ? &app_->Options().state_icons : nullptr;
    // With three icons in the options, states 0 to 2 take their names from there, and state 3
    // falls back to the base class.
    if (!icons || state < 0 || static_cast<std::size_t>(state) >= icons->size()) return ZQTL_node::GetStateIconName(state);
    const std::string& name = (*icons)[static_cast<std::size_t>(state)];
    auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(name.size() + 1, __FILE__, __LINE__));
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
  }
  static constexpr unsigned kStateUnchecked = 1;
  static constexpr unsigned kStateChecked = 2;
  void OnRemoveFromTree(TL_tree_list*, TL_item_s* row) override {
    // The index entry goes while the key is still at hand, since the node deletes itself just
    // below. A detached node skips this, its application being gone.
    if (app_) app_->rows_.remove(key_, row);
    destroy();
    delete this;
  }

 private:
  EASYTL_app* app_;
  std::uint32_t key_;
};

namespace {
// Gives 0 for a row whose data is not one of these nodes, such as a row that an attached tree got
// from elsewhere.
std::uint32_t key_of(TL_tree_list* list, const TL_item_s* row) {
  auto* node = dynamic_cast<EASYTL_node*>(TL_ask_item_data(list, row));
  return node ? node->Key() : 0;
}
}  // namespace

EASYTL_app* EASYTL_appFactory::Create(const char* title) {
  auto* app = new EASYTL_app();
  app->manager_ = ZQTL_create_tree_manager(app);
  app->list_ = ZQTL_create_tree_list(app->manager_);
  ZQTL_set_title(app->manager_, title ? title : "");
  ZQTL_show_tree_list(app->manager_, app->list_);
  ZQTL_show_window(app->manager_);
  return app;
}

EASYTL_app* EASYTL_appFactory::Create(const char* title, const EASYTL_options_s& options, void* client) {
  EASYTL_app* app = Create(title);
  // The window is already shown here, but no row has been added yet, so AddRow sees these options
  // from the first row on.
  app->options_ = options;
  app->check_client_ = client;
  return app;
}

EASYTL_app* EASYTL_appFactory::Create(TL_tree_list* tree, const char* name, const void* functions,
                                     const EASYTL_options_s& options, void* client) {
  (void)functions;
  auto* app = new EASYTL_app();
  app->list_ = tree;
  app->attached_ = true;
  app->options_ = options;
  app->check_client_ = client;
  // Only a tree without columns gets one, 300 wide and with id 0; existing columns stay as they
  // are.
  if (tree && TL_ask_column_count(tree) == 0) TL_insert_column(tree, -1, name ? name : "", 0, 300);
  return app;
}

void EASYTL_app::Delete() {
  // The manager deletes its own list, and the rows' nodes go with their rows
  // while the application is still whole: they need not be told first (a
  // walk of the index meets the rows in no order, a trip to memory per row
  // in a long list). The index is emptied first, so that the nodes leaving
  // do not look their keys up in it. A dialog's tree went with its dialog,
  // its rows with it; rows still in such a tree outlive the application and
  // no longer tell it.
  if (attached_) {
    rows_.each([this](TL_item_s* row) {
      if (auto* node = dynamic_cast<EASYTL_node*>(TL_ask_item_data(list_, row))) node->Detach();
    });
  }
  rows_.clear();
  destroy();
  delete this;
}

void EASYTL_app::SetChecked(std::uint32_t key, bool checked) {
  if (!options_.check_boxes) return;
  if (TL_item_s* row = FindRow(key))
    TL_set_state_image(list_, row, static_cast<int>(checked ? EASYTL_node::kStateChecked : EASYTL_node::kStateUnchecked));
}

// False for an unknown key and for any state image other than the checked one, including those set
// through SetState.
bool EASYTL_app::IsChecked(std::uint32_t key) const {
  TL_item_s* row = FindRow(key);
  return row && TL_ask_state_image(list_, row) == static_cast<int>(EASYTL_node::kStateChecked);
}

void EASYTL_app::SetState(std::uint32_t key, int image) {
  if (!options_.check_boxes) return;
  if (TL_item_s* row = FindRow(key)) TL_set_state_image(list_, row, image);
}

int EASYTL_app::AskState(std::uint32_t key) const {
  TL_item_s* row = FindRow(key);
  return row ? TL_ask_state_image(list_, row) : 0;
}

MT_dialog_s* EASYTL_app::HandleCheck(std::uint32_t key, int value) {
  // Uses the same values as Checked: 0 ticks the row and 1 clears it, while any other value leaves
  // it alone. The owner is returned in each case.
  if (value == 0 || value == 1) SetChecked(key, value == 0);
  return options_.owner;
}

void EASYTL_app::Checked(std::uint32_t key, int value) {
  if (options_.on_check) options_.on_check(this, key, value, check_client_);
}

int EASYTL_app::AddColumn(const char* title, int width) {
  // The new column goes in at the end with the old count as its id: with two columns present, the
  // position passed is 1 and the id 2; with none, they are -1 and 0.
  return TL_insert_column(list_, TL_ask_column_count(list_) - 1, title, TL_ask_column_count(list_), width);
}

TL_item_s* EASYTL_app::AddRow(std::uint32_t key, const char* text) {
  TL_item_s* row = TL_insert_item(list_, TL_ITEM_ROOT, TL_ITEM_LAST, text, new EASYTL_node(this, key));
  // Indexed before the state image is set, so that a check callback set off by that change can
  // already find the row by its key.
  rows_.add(key, row);
  if (options_.check_boxes) TL_set_state_image(list_, row, static_cast<int>(EASYTL_node::kStateUnchecked));
  return row;
}

TL_item_s* EASYTL_app::FindRow(std::uint32_t key) const { return rows_.find(list_, key); }

void EASYTL_app::SetCellText(std::uint32_t key, int column, const char* text) {
  if (TL_item_s* row = FindRow(key)) TL_set_cell_text(list_, row, column, text);
}

void EASYTL_app::DeleteRow(std::uint32_t key) {
  // The index is not touched here; the node takes its own entry out in OnRemoveFromTree.
  if (TL_item_s* row = FindRow(key)) TL_delete_item(list_, row);
}

// Walks the top of the list row by row, setting the selected bit where the key matches and
// clearing it elsewhere. Key 0 matches nothing and so clears the selection of the rows walked.
void EASYTL_app::SelectRow(std::uint32_t key) {
  for (TL_item_s* row = TL_ask_first_item(list_); row; row = TL_ask_next_item(list_, row))
    TL_set_item_state(list_, row, key_of(list_, row) == key && key != 0 ? TL_STATE_SELECTED : 0u, TL_STATE_SELECTED);
}

// With several rows selected, only the first one counts; 0 means no selection or a row without a
// key.
std::uint32_t EASYTL_app::SelectedKey() const {
  TL_item_s* row = TL_ask_first_selected_item(list_);
  return row ? key_of(list_, row) : 0;
}

std::vector<std::uint32_t> EASYTL_app::Keys() const {
  std::vector<std::uint32_t> keys;
  // Follows the list and not the index, so rows without one of these nodes appear as 0.
  for (TL_item_s* row = TL_ask_first_item(list_); row; row = TL_ask_next_item(list_, row))
    keys.push_back(key_of(list_, row));
  return keys;
}

int EASYTL_app::RowCount() const { return TL_ask_item_count(list_); }

// Holds one callback at a time: a later call replaces the earlier one, and null turns it off. Its
// client pointer is separate from those of the event and check callbacks.
void EASYTL_app::SetSelectionCallback(SelectFn fn, void* client) {
  select_ = fn;
  client_ = client;
}

void EASYTL_app::SetEventCallback(EventFn fn, void* client) {
  event_ = fn;
  event_client_ = client;
}

void EASYTL_app::SetColumnTitle(int column, const char* title) {
  if (column < 0 || column >= TL_ask_column_count(list_)) return;
  // The id and width are read back and passed in again, so that only the title changes.
  TL_set_column(list_, column, title ? title : "", TL_ask_column_id(list_, column), TL_ask_column_width(list_, column));
}

void EASYTL_app::Event(int event, std::uint32_t key) {
  if (event_) event_(event_client_, event, key);
}

void EASYTL_app::Selected(std::uint32_t key) {
  if (select_) select_(client_, key);
}

}  // namespace ZQS
