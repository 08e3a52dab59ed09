// The toolkit's list box on a dialog's tree control: one flat list of rows
// in one column, each row keyed by a number, with an optional state image
// per row, a selection callback and in-place renaming of rows. It is a
// tree-list application (host/toolkit/tree_app.hpp); the user clicks,
// ctrl-clicks, clicks state boxes and renames its rows as in any tree list.
//
// State images: 1 an unchecked box and 2 a checked box (a click on one
// turns it into the other and is told as reason 4, checked, or 5,
// unchecked); the application's own icons are images 3, 4 ... in the order
// given. A click on a row is told as reason 0 (selected) or 1 (deselected).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/toolkit/keyed_rows.hpp"
#include "host/toolkit/tree_app.hpp"

namespace ZQS {

class ZQTL_LISTBOX_node;

// Option flags (the rest of the word is kept as given).
inline constexpr int ZQTL_LISTBOX_SINGLE_SELECT = 1;  // one row selected at a time
inline constexpr int ZQTL_LISTBOX_SHOW_SELECTION = 2; // the selection stays shown without focus
inline constexpr int ZQTL_LISTBOX_EDIT_LABELS = 4;    // rows can be renamed in place
inline constexpr int ZQTL_LISTBOX_STATE_BOXES = 16;   // rows have state boxes
// Reasons of the selection callback.
inline constexpr int ZQTL_LISTBOX_SELECTED = 0;
inline constexpr int ZQTL_LISTBOX_DESELECTED = 1;
inline constexpr int ZQTL_LISTBOX_CHECKED = 4;
inline constexpr int ZQTL_LISTBOX_UNCHECKED = 5;

class ZQTL_LISTBOX_app : public ZQTL_tree_list_application {
 public:
  using SelectFn = void (*)(void* client, std::uint32_t key, int reason);
  // Whether a row may be deleted by the user, and whether an edited name is
  // taken (true: the row shows it).
  using DeleteFn = bool (*)(void* client, std::uint32_t key);
  using EditFn = bool (*)(void* client, std::uint32_t key, const char* text);

  void SetCallbacks(SelectFn select, void* client);
  void SetDeleteCallback(DeleteFn fn) { delete_ = fn; }
  void SetEditCallback(EditFn fn) { edit_ = fn; }
  void SetEditCue(const std::string& cue) { edit_cue_ = cue; }
  const std::string& EditCue() const { return edit_cue_; }
  int Options() const { return options_; }
  int OptionValue() const { return option_value_; }
  const std::vector<std::string>& StateIcons() const { return icons_; }

  // Empties the list.
  void Clear();
  // Appends a row keyed by `key` (state 0: no state image).
  TL_item_s* AddRow(std::uint32_t key, const char* text, int state = 0);
  TL_item_s* FindRow(std::uint32_t key) const;
  // Selects the row alone and scrolls it into view, without telling the
  // callback; 0 deselects every row.
  void SelectRow(std::uint32_t key);
  std::uint32_t SelectedKey() const;
  std::vector<std::uint32_t> Keys() const;
  int RowCount() const;
  std::string RowText(std::uint32_t key) const;
  int RowState(std::uint32_t key) const;
  // The row on top of the visible part (the one scrolled into view last).
  std::uint32_t TopKey() const { return top_; }
  // Starts renaming the row in place (the user types the name next).
  bool EditRow(std::uint32_t key);
  // Whether the user may delete the row (the delete callback; yes without one).
  bool MayDelete(std::uint32_t key);
  // Deletes the application once the dialog is down (its tree and rows
  // went with it).
  void Delete();
  TL_tree_list* List() const { return list_; }

 private:
  friend ZQTL_LISTBOX_app* ZQTL_LISTBOX_appFactory_Create(TL_tree_list*, const char*, int, int, SelectFn, void*,
                                                         const std::vector<std::string>&);
  friend class ZQTL_LISTBOX_node;
  void Tell(std::uint32_t key, int reason);
  bool Edited(std::uint32_t key, const char* text);
  TL_tree_list* list_ = nullptr;
  int options_ = 0;
  int option_value_ = 0;
  std::vector<std::string> icons_;
  SelectFn select_ = nullptr;
  void* client_ = nullptr;
  DeleteFn delete_ = nullptr;
  EditFn edit_ = nullptr;
  std::string edit_cue_;
  std::uint32_t top_ = 0;
  host::tl::KeyedRows rows_;
};

// A list box on a dialog's tree control (MT_ask_tree_control) with one
// column titled `column_title`, the option flags, a further option value
// (kept as given), the selection callback and its client data, and the
// state icons (images 3, 4 ...). Null for a null tree.
ZQTL_LISTBOX_app* ZQTL_LISTBOX_appFactory_Create(TL_tree_list* tree, const char* column_title, int options,
                                                int option_value, ZQTL_LISTBOX_app::SelectFn select, void* client,
                                                const std::vector<std::string>& state_icons);

}  // namespace ZQS
