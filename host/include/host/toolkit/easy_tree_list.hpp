// A simple tree-list application for dialogs: one flat list of rows, each
// keyed by a tag, in a window of the toolkit's tree manager (treelist.hpp).
// A dialog makes it when its list entry is created and deletes it with the
// dialog; the user clicks its rows as in any tree list (tree_gestures.hpp),
// and a click reports the row's key to the selection callback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/toolkit/keyed_rows.hpp"
#include "host/toolkit/tree_app.hpp"

namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;

namespace ZQS {

class EASYTL_node;
class EASYTL_app;

// How an application made on a dialog's tree control behaves: rows with a
// check box (state image 1 unchecked, 2 checked) and the function told when
// the user changes one, with the row's key and the new value (0 checked,
// 1 unchecked) and the client data; the dialog that owns the tree.
struct EASYTL_options_s {
  bool check_boxes = false;
  using CheckFn = void (*)(EASYTL_app* app, std::uint32_t key, int value, void* client);
  CheckFn on_check = nullptr;
  MT_dialog_s* owner = nullptr;
  // The bitmap names of the state images, by image number (image 0 first);
  // none: the rows' boxes have no names.
  std::vector<std::string> state_icons;
};

class EASYTL_app : public ZQTL_tree_list_application {
 public:
  using SelectFn = void (*)(void* client, std::uint32_t key);
  // What the user does to the selection, told as it happens: the selected
  // row is about to be left (kEventLeaving, before it is deselected), a row
  // was deselected (kEventDeselected) or selected (kEventSelected). Rows the
  // program selects with SelectRow are not told.
  static constexpr int kEventSelected = 0;
  static constexpr int kEventDeselected = 1;
  static constexpr int kEventLeaving = 7;
  using EventFn = void (*)(void* client, int event, std::uint32_t key);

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
  void SetEventCallback(EventFn fn, void* client);
  // Rewrites column `column`'s title (nothing for a column the list has not).
  void SetColumnTitle(int column, const char* title);
  TL_tree_list* List() const { return list_; }

  // Closes the window and deletes the application with its rows; one made
  // on a dialog's tree is deleted once the dialog is down (the tree and its
  // rows went with the dialog).
  void Delete();

  // Check boxes: a row checked or not (nothing for a key without row or an
  // application without check boxes), and whether it is.
  void SetChecked(std::uint32_t key, bool checked);
  bool IsChecked(std::uint32_t key) const;
  // Handles a change of a row's check box to the value (0 checked, 1
  // unchecked; other values change nothing): the row's box follows.
  // Answers the dialog that owns the tree (null for none).
  MT_dialog_s* HandleCheck(std::uint32_t key, int value);
  // Rows with more states than checked or not: the row's state image (a
  // number of the options' state icons; nothing for a key without row or an
  // application without check boxes), and the image it shows (0 none).
  // A click on a box turns image 1 into 2 and 2 into 1 (told as checked,
  // 0, and unchecked, 1); on a box of any other image it is told as 1.
  void SetState(std::uint32_t key, int image);
  int AskState(std::uint32_t key) const;
  const EASYTL_options_s& Options() const { return options_; }

 private:
  friend class EASYTL_appFactory;
  friend class EASYTL_node;
  void Selected(std::uint32_t key);
  void Event(int event, std::uint32_t key);

  ZQTL_tree_manager_s* manager_ = nullptr;
  TL_tree_list* list_ = nullptr;
  SelectFn select_ = nullptr;
  void* client_ = nullptr;
  EventFn event_ = nullptr;
  void* event_client_ = nullptr;
  EASYTL_options_s options_;
  void* check_client_ = nullptr;
  bool attached_ = false;  // made on a dialog's tree
  host::tl::KeyedRows rows_;
  void Checked(std::uint32_t key, int value);
};

class EASYTL_appFactory {
 public:
  // A new application with its window shown (titled `title`) and an empty
  // list without columns.
  static EASYTL_app* Create(const char* title);
  // The same with the options (check boxes, their function and icons) and
  // the client data handed to the check function.
  static EASYTL_app* Create(const char* title, const EASYTL_options_s& options, void* client);
  // A new application on a dialog's tree control (MT_ask_tree_control),
  // named `name`, with the options and the client data handed to the check
  // function. The dialog keeps the tree; the caller deletes the
  // application (Delete) once the dialog is down.
  static EASYTL_app* Create(TL_tree_list* tree, const char* name, const void* functions,
                            const EASYTL_options_s& options, void* client);
};

}  // namespace ZQS
