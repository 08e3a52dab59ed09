// A tree list that lives in a dialog (a panel beside a tree-list window,
// host/toolkit/panel.hpp): the request that hands the list its dialog, the
// application and macro handler set on the list itself, the dialog's tree
// icons, and rows that show an expand button before they have children.
#pragma once

#include "host/toolkit/treelist.hpp"

namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;

// A request to a tree list: a code, a flag and the code's data.
struct TL_request_s {
  int code = 0;
  int flag = 0;
  void* data = nullptr;
};
// Code of the request that hands the list its dialog (data: MT_dialog_s*).
constexpr int TL_REQUEST_SET_DIALOG = 123;

// Sends a request; unknown codes are ignored. A null request, and a dialog
// handed over that is not the panel dialog holding the list
// (TL_ask_dialog), are usage errors (TL_ERROR_USAGE).
void TL_send_request(TL_tree_list* list, const TL_request_s* request);

// The application of the list itself, over the one of its window (null:
// the window's again).
void TL_set_application(TL_tree_list* list, ZQS::ZQTL_tree_list_application* application);
// The object that records the list's gestures for macros; null none.
void ZQTL_set_macro_handler(TL_tree_list* list, ZQS::ZQTL_tree_list_application* handler);
ZQS::ZQTL_tree_list_application* ZQTL_ask_macro_handler(const TL_tree_list* list);

// The toolkit's handle of a named tree icon for a dialog: 0 without a dialog
// or name; the same name answers the same handle in every dialog.
int MT_ask_tree_icon(MT_dialog_s* dialog, const char* name);
// The name of a handle MT_ask_tree_icon answered; null for any other.
const char* MT_ask_tree_icon_name(int icon);

// A row that shows an expand button before its children are inserted
// (whatever its node says); expanding it asks its node for them.
void TL_set_item_button(TL_tree_list* list, TL_item_s* item, bool button);
bool TL_ask_item_button(const TL_tree_list* list, const TL_item_s* item);

// The options record of a list as an application hands it over: the first
// word names the record's form (TL_OPTIONS_KIND, the only one known), then
// the looks and rules of the list. Another form is a usage error.
constexpr int TL_OPTIONS_KIND = 3;
struct TL_options_s {
  int kind = TL_OPTIONS_KIND;
  bool show_header = true;
  bool show_columns = true;
  bool show_tooltips = false;
  bool lines_at_root = false;
  bool multiple_selection = false;
  bool sort_root_nodes = false;
  void* reserved = nullptr;
};
void TL_set_options(TL_tree_list* list, const TL_options_s* options);
// The options the list was given; false (nothing written) before any.
bool TL_ask_options(const TL_tree_list* list, TL_options_s* options);

// The attribute record of a column: the mask names the fields that count.
enum TlColumnAttribute : unsigned {
  TL_COLUMN_ATTR_SHOWN = 0x8,
  TL_COLUMN_ATTR_SORTABLE = 0x10,
  TL_COLUMN_ATTR_EDITABLE = 0x20,
  TL_COLUMN_ATTR_TREE = 0x200,  // the column that draws the tree's lines and buttons
};
struct TL_column_attributes_s {
  unsigned mask = 0;
  bool shown = true;
  bool sortable = false;
  bool editable = false;
  bool tree = false;
};
// Shown and sortable become the column's properties (TL_COLUMN_SHOWN,
// TL_COLUMN_SORTABLE).
void TL_set_column_attributes(TL_tree_list* list, int column, const TL_column_attributes_s* attributes);
// The column's attributes now (every field, mask 0x238).
TL_column_attributes_s TL_ask_column_attributes(const TL_tree_list* list, int column);
