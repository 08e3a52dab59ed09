/*
 * Holds the settings a dialog or application makes on a tree list: its application, macro handler,
 * options, item buttons and column attributes, plus a table of icon names. The setters check their
 * arguments first and report misuse through usage_error, then write into the list, row or column
 * record that the matching ask functions read back. The icon table is shared by all dialogs and
 * lives as long as the process.
 */
#include "host/toolkit/tree_dialog.hpp"

#include <map>
#include <string>
#include <vector>

#include "host/toolkit/panel.hpp"
#include "treelist_internal.hpp"

namespace {

// Drops const so that the asking and the setting functions share one null check; the asking ones
// must not write through the result.
TL_tree_list& list_of(const TL_tree_list* list) {
  if (!list) host::tl::usage_error("no tree list given");
  return const_cast<TL_tree_list&>(*list);
}

// Tree icons of dialogs, one handle per name (handle - 1 indexes the names).
struct TreeIcons {
  std::vector<std::string> names;
  std::map<std::string, int> handles;
};
TreeIcons& tree_icons() {
  static TreeIcons icons;
  return icons;
}

}  // namespace

// Stores nothing: a set-dialog request is only compared with the dialog that the list already
// reports, and other codes pass without effect.
void TL_send_request(TL_tree_list* list, const TL_request_s* request) {
  TL_tree_list& l = list_of(list);
  if (!request) host::tl::usage_error("no request given");
  if (request->code == TL_REQUEST_SET_DIALOG && request->data != TL_ask_dialog(&l))
    host::tl::usage_error("the dialog handed to the tree list is not the panel that holds it");
}

void TL_set_application(TL_tree_list* list, ZQS::ZQTL_tree_list_application* application) {
  list_of(list).application = application;
}

void ZQTL_set_macro_handler(TL_tree_list* list, ZQS::ZQTL_tree_list_application* handler) {
  list_of(list).macro_handler = handler;
}

ZQS::ZQTL_tree_list_application* ZQTL_ask_macro_handler(const TL_tree_list* list) {
  return list_of(list).macro_handler;
}

int MT_ask_tree_icon(MT_dialog_s* dialog, const char* name) {
  if (!dialog || !name || !*name) return 0;
  TreeIcons& icons = tree_icons();
  // The handle is worked out before the name is stored: the first name gets 0 + 1 = 1, the next
  // new one 2, and a repeated name keeps its old handle. Appending only when the map took the name
  // keeps handle - 1 a valid index. Zero stays free to mean no icon.
  auto [it, added] = icons.handles.emplace(name, static_cast<int>(icons.names.size()) + 1);
  if (added) icons.names.emplace_back(name);
  return it->second;
}

// Zero, negative and too large handles give null. The text belongs to the table, so the caller
// must not free it.
const char* MT_ask_tree_icon_name(int icon) {
  const TreeIcons& icons = tree_icons();
  return icon >= 1 && icon <= static_cast<int>(icons.names.size()) ? icons.names[icon - 1].c_str() : nullptr;
}

// Gestures::expand reads this mark: a row with it can be expanded before it has children.
void TL_set_item_button(TL_tree_list* list, TL_item_s* item, bool button) {
  host::tl::checked_row(list, item).button = button;
}

bool TL_ask_item_button(const TL_tree_list* list, const TL_item_s* item) {
  return host::tl::checked_row(list, item).button;
}

void TL_set_options(TL_tree_list* list, const TL_options_s* options) {
  TL_tree_list& l = list_of(list);
  if (!options) host::tl::usage_error("no options record given");
  // The form is checked before the copy, so a refused record leaves the earlier options in force.
  if (options->kind != TL_OPTIONS_KIND) host::tl::usage_error("unknown form of options record");
  l.options = *options;
  l.has_options = true;
}

bool TL_ask_options(const TL_tree_list* list, TL_options_s* options) {
  const TL_tree_list& l = list_of(list);
  // Options never set are told apart from set ones by the flag, and the caller's record is then
  // left untouched. A null record just asks whether there are any.
  if (!l.has_options) return false;
  if (options) *options = l.options;
  return true;
}

namespace {
TlColumn& column_of(TL_tree_list& list, int column) {
  if (column < 0 || column >= static_cast<int>(list.columns.size())) host::tl::usage_error("no such column");
  return list.columns[static_cast<std::size_t>(column)];
}
}  // namespace

void TL_set_column_attributes(TL_tree_list* list, int column, const TL_column_attributes_s* attributes) {
  TlColumn& c = column_of(list_of(list), column);
  if (!attributes) host::tl::usage_error("no column attributes given");
  const auto set_property = [&c](unsigned property, bool on) {
    c.properties = on ? (c.properties | property) : (c.properties & ~property);
  };
  // Only attributes named in the mask change. Shown and sortable are bits of the column's
  // properties, while editable and tree are fields of their own.
  if (attributes->mask & TL_COLUMN_ATTR_SHOWN) set_property(TL_COLUMN_SHOWN, attributes->shown);
  if (attributes->mask & TL_COLUMN_ATTR_SORTABLE) set_property(TL_COLUMN_SORTABLE, attributes->sortable);
  if (attributes->mask & TL_COLUMN_ATTR_EDITABLE) c.editable = attributes->editable;
  if (attributes->mask & TL_COLUMN_ATTR_TREE) c.tree_column = attributes->tree;
}

TL_column_attributes_s TL_ask_column_attributes(const TL_tree_list* list, int column) {
  const TlColumn& c = column_of(list_of(list), column);
  TL_column_attributes_s attributes;
  // The full mask lets the result be handed back to TL_set_column_attributes to restore all four
  // attributes.
  attributes.mask = TL_COLUMN_ATTR_SHOWN | TL_COLUMN_ATTR_SORTABLE | TL_COLUMN_ATTR_EDITABLE | TL_COLUMN_ATTR_TREE;
  attributes.shown = (c.properties & TL_COLUMN_SHOWN) != 0;
  attributes.sortable = (c.properties & TL_COLUMN_SORTABLE) != 0;
  attributes.editable = c.editable;
  attributes.tree = c.tree_column;
  return attributes;
}
