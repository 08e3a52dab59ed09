#include "host/nav/navigator.hpp"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>

#include "host/nav/output.hpp"

namespace ZQS::Nav {

void Navigator::InitCreate() {}

bool Navigator::Initialize() {
  if (views_.empty()) CreateViews();
  return !views_.empty();
}

void Navigator::Show(bool show) {
  if (!manager_) return;
  if (show)
    ZQTL_show_window(manager_);
  else
    ZQTL_hide_window(manager_);
}

void Navigator::AddView(NavigatorView* view) {
  if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

NavigatorView* Navigator::GetView(int index) const {
  return index >= 0 && index < GetNumberOfViews() ? views_[index] : nullptr;
}

NavigatorView* Navigator::FindView(const char* name) const {
  for (NavigatorView* v : views_)
    if (name && std::strcmp(v->GetName(), name) == 0) return v;
  return nullptr;
}

void Navigator::SetActiveView(NavigatorView* view) {
  AddView(view);
  active_ = view;
}

void Navigator::ClearAllViews() {
  for (NavigatorView* v : views_) v->Clear();
}

TL_tree_list* Navigator::GetTreeList() const { return active_ ? active_->GetTreeList() : nullptr; }

int Navigator::ExportToBrowser(const char* title) {
  TL_tree_list* list = GetTreeList();
  return list ? NAV_output_html(list, title) : 0;
}

int Navigator::ExportToSpreadsheet(const char* title) {
  TL_tree_list* list = GetTreeList();
  return list ? NAV_output_spreadsheet(list, title) : 0;
}

void Navigator::cascade_destroy() {
  // Views go with their navigator; their rows' items with the rows.
  auto views = std::move(views_);
  views_.clear();
  active_ = nullptr;
  for (NavigatorView* v : views) OM_delete_object(v);
  ZQTL_tree_list_application::cascade_destroy();
}

void NavigatorDialog::InitCreate(MT_dialog_s* dialog, int flags) {
  (void)flags;
  Navigator::InitCreate();
  dialog_ = dialog;
}

void NavigatorView::InitCreate(Navigator* navigator, const char* name) {
  navigator_ = navigator;
  name_ = name ? name : "";
  if (navigator) navigator->AddView(this);
}

void NavigatorView::OnInitialUpdate() {
  CreateColumns();
  std::vector<OM::Object*> objects;
  LoadObjects(objects);
  AddItems(objects);
}

void NavigatorView::LoadObjects(std::vector<OM::Object*>& objects) {
  if (navigator_) objects = navigator_->GetSelectedObjects();
}

void NavigatorView::AddItems(const std::vector<OM::Object*>& objects) { (void)objects; }

void NavigatorView::OnSelectItem(NavigatorItem* item, bool selected) {
  (void)item;
  (void)selected;
}

void NavigatorView::SetTreeList(TL_tree_list* list) {
  if (list == list_) return;
  list_ = list;
  placeColumns();
}

void NavigatorView::placeColumns() {
  if (!list_) return;
  for (int i = 0; i < GetNumberOfCols(); ++i) {
    NavigatorColumn* c = columns_[i];
    if (i < TL_ask_column_count(list_)) {
      TL_set_column(list_, i, c->ask_title(), c->ask_type(), c->ask_width());
    } else {
      TL_insert_column(list_, i - 1, c->ask_title(), c->ask_type(), c->ask_width());
    }
    TL_set_column_property(list_, i, TL_COLUMN_SHOWN, 1);
    c->set_tl_column(i);
  }
}

void NavigatorView::AddColumn(NavigatorColumn* column) {
  if (!column || std::find(columns_.begin(), columns_.end(), column) != columns_.end()) return;
  columns_.push_back(column);
  placeColumns();
}

NavigatorColumn* NavigatorView::GetColumn(int index) const {
  return index >= 0 && index < GetNumberOfCols() ? columns_[index] : nullptr;
}

void NavigatorView::AddItem(NavigatorItem* item) {
  if (!list_ || !item) return;
  NavigatorItem* parent = item->GetParent();
  TL_item_s* parent_row = parent && parent->GetTreeItem() ? parent->GetTreeItem() : TL_ITEM_ROOT;
  TL_insert_item(list_, parent_row, TL_ITEM_LAST, item->GetDisplayName(), item);
}

void NavigatorView::UpdateColumns(NavigatorItem* item) {
  if (!item || !item->GetTreeItem()) return;
  for (NavigatorColumn* c : columns_) c->SetColumnItemValue(item);
}

void NavigatorView::Clear() {
  if (list_) TL_delete_all_items(list_);
}

void NavigatorView::cascade_destroy() {
  auto columns = std::move(columns_);
  columns_.clear();
  for (NavigatorColumn* c : columns) OM_delete_object(c);
  OM::MethodicObject::cascade_destroy();
}

void NavigatorItem::InitCreate(OM::Object* object, NavigatorView* view, NavigatorItem* parent) {
  object_ = object;
  view_ = view;
  parent_ = parent;
}

void NavigatorItem::OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  (void)list;
  (void)cell;
  if (view_) view_->OnSelectItem(this, selected);
}

void NavigatorColumn::InitCreate(NavigatorView* view, const char* title, int kind, int width) {
  view_ = view;
  set_type(kind);
  set_title(title);
  set_width(width);
  set_shown(true);
  if (view) view->AddColumn(this);
}

void NavigatorColumn::SetItemValueText(NavigatorItem* item, const char* text) {
  TL_tree_list* list = view_ ? view_->GetTreeList() : nullptr;
  if (!list || !item || !item->GetTreeItem() || ask_tl_column() < 0) return;
  TL_set_cell_text(list, item->GetTreeItem(), ask_tl_column(), text ? text : "");
}

void NavigatorColumn::SetItemValueInteger(NavigatorItem* item, int value) {
  SetItemValueText(item, std::to_string(value).c_str());
}

void NavigatorColumn::SetItemValueDouble(NavigatorItem* item, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  SetItemValueText(item, text);
}

void NavigatorColumn::SetItemValueBoolean(NavigatorItem* item, bool value) {
  SetItemValueText(item, value ? "1" : "0");
}

}  // namespace ZQS::Nav
