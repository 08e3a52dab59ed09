/*
 * Puts a tree list into a modeless dialog with a single OK button and lets host code work it as a
 * user would. Each list has at most one panel, kept in the context under the list's address from
 * creation until deletion. The functions in host::tl read state icons, toggle check boxes and
 * press OK, and refuse what a user could not do.
 */
#include "host/toolkit/panel.hpp"

#include <map>
#include <memory>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/tree_app.hpp"

namespace {

struct Panel {
  // The session gets a pointer to this item. The panel is on the heap, so its address stays fixed
  // when ownership moves into the map, and being declared before the session it is destroyed after
  // it.
  MT_item_s ok;
  std::unique_ptr<host::DialogSession> session;
  TL_panel_ok_fn on_ok = nullptr;
  void* data = nullptr;
};

struct Panels {
  std::map<const TL_tree_list*, std::unique_ptr<Panel>> by_list;
};

Panel* panel_of(const TL_tree_list* list) {
  auto& panels = host::context().slot<Panels>().by_list;
  const auto found = panels.find(list);
  return found == panels.end() ? nullptr : found->second.get();
}

// A row is hidden if any ancestor is collapsed; whether the row itself is expanded does not
// matter.
bool hidden(const TL_tree_list* list, const TL_item_s* row) {
  for (TL_item_s* p = TL_ask_parent(list, row); p; p = TL_ask_parent(list, p))
    if (!TL_ask_item_state(list, p, TL_STATE_EXPANDED)) return true;
  return false;
}

}  // namespace

MT_dialog_s* TL_create_panel_dialog(TL_tree_list* list, const char* title, TL_panel_ok_fn ok, void* data) {
  if (!list) ERROR_raise(TL_ERROR_USAGE, __FILE__, __LINE__, "TL_create_panel_dialog: no tree list");
  if (panel_of(list)) ERROR_raise(TL_ERROR_USAGE, __FILE__, __LINE__, "TL_create_panel_dialog: the list has a panel");
  auto panel = std::make_unique<Panel>();
  panel->ok.type = MT_KIND_BUTTON;
  panel->ok.label = "OK";
  panel->on_ok = ok;
  panel->data = data;
  MT_dialog_attrs_s attrs;
  attrs.flags |= MT_DLG_FLAG_MODELESS;
  panel->session =
      std::make_unique<host::DialogSession>("", host::translate(title ? title : ""), "", 1, &panel->ok, attrs);
  // Taken before the panel is moved; only ownership moves, so the pointer stays valid until
  // TL_delete_panel_dialog.
  MT_dialog_s* dialog = panel->session.get();
  host::context().slot<Panels>().by_list.emplace(list, std::move(panel));
  return dialog;
}

// Does nothing for a list without a panel.
void TL_delete_panel_dialog(TL_tree_list* list) { host::context().slot<Panels>().by_list.erase(list); }

MT_dialog_s* TL_ask_dialog(const TL_tree_list* list) {
  Panel* panel = list ? panel_of(list) : nullptr;
  return panel ? panel->session.get() : nullptr;
}

namespace host::tl {

std::string state_icon_name(TL_tree_list* list, TL_item_s* row) {
  ZQS::ZQTL_node* node = TL_ask_item_data(list, row);
  const int image = TL_ask_state_image(list, row);
  if (!node || image == 0) return "";
  char* name = node->GetStateIconName(image);
  std::string out = name ? name : "";
  // The name is a buffer handed over by the node, so it is copied and then released.
  if (name) SM_free(name);
  return out;
}

void toggle_box(TL_tree_list* list, TL_item_s* row) {
  const int image = TL_ask_state_image(list, row);
  if (image == 0) throw UsageError("the row \"" + excerpt(TL_ask_cell_text(list, row, 0)) + "\" has no check box");
  if (hidden(list, row))
    throw UsageError("the row \"" + excerpt(TL_ask_cell_text(list, row, 0)) + "\" is hidden under a collapsed row");
  // Images 1 and 2 swap; any other image is passed on unchanged as both old and new state.
  const int next = image == 1 ? 2 : image == 2 ? 1 : image;
  // The node's handler decides what the click does; the image is not set here, and a row without a
  // node ignores it.
  if (ZQS::ZQTL_node* node = TL_ask_item_data(list, row))
    node->OnStateChange(list, row, static_cast<unsigned>(image), static_cast<unsigned>(next));
}

bool ok_sensitive(const TL_tree_list* list) {
  MT_dialog_s* dialog = TL_ask_dialog(list);
  return dialog && dialog->widget(TL_PANEL_OK_ITEM).sensitive;
}

void press_ok(TL_tree_list* list) {
  Panel* panel = list ? panel_of(list) : nullptr;
  if (!panel) throw UsageError("the tree list is in no panel");
  if (!panel->session->widget(TL_PANEL_OK_ITEM).sensitive) throw UsageError("OK of the panel is insensitive");
  // A panel created without an OK function accepts the press and does nothing.
  if (panel->on_ok) panel->on_ok(list, panel->data);
}

}  // namespace host::tl
