// A simple tree-list application for dialogs: one flat list of rows, each
// keyed by a tag, in a window of the toolkit's tree manager (treelist.hpp).
// A dialog makes it when its list entry is created and deletes it with the
// dialog; the user clicks its rows as in any tree list (tree_gestures.hpp),
// and a click reports the row's key to the selection callback.
#pragma once

#include <cstdint>
#include <vector>

#include "host/toolkit/tree_app.hpp"

namespace ZQS {

class EASYTL_node;

class EASYTL_app : public ZQTL_tree_list_application {
 public:
  using SelectFn = void (*)(void* client, std::uint32_t key);

  // Appends a column; answers its index.
  int AddColumn(const char* title, int width);
  // Appends a row keyed by `key` with the text of column 0; answers it.
  TL_item_s* AddRow(std::uint32_t key, const char* text);
  // Null when no row has the key.
  TL_item_s* FindRow(std::uint32_t key) const;
  // Nothing for a key without row.
  void SetCellText(std::uint32_t key, int column, const char* text);
  void DeleteRow(std::uint32_t key);
  // Selects the row alone, without reporting it (the program's choice, not
  // the user's); 0 deselects every row.
  void SelectRow(std::uint32_t key);
  std::uint32_t SelectedKey() const;  // 0 when none
  std::vector<std::uint32_t> Keys() const;  // in row order
  int RowCount() const;
  void SetSelectionCallback(SelectFn fn, void* client);
  TL_tree_list* List() const { return list_; }

  // Closes the window and deletes the application with its rows.
  void Delete();

 private:
  friend class EASYTL_appFactory;
  friend class EASYTL_node;
  void Selected(std::uint32_t key);

  ZQTL_tree_manager_s* manager_ = nullptr;
  TL_tree_list* list_ = nullptr;
  SelectFn select_ = nullptr;
  void* client_ = nullptr;
};

class EASYTL_appFactory {
 public:
  // A new application with its window shown (titled `title`) and an empty
  // list without columns.
  static EASYTL_app* Create(const char* title);
};

}  // namespace ZQS
