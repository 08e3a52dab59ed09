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
