// The navigator framework: a navigator (a tree-list application) shows its
// objects in views; a view has columns and items over one tree list, one
// item per row. A library derives its navigator, views, items and columns
// and overrides the operations the framework calls: CreateViews once,
// CreateColumns and LoadObjects/AddItems as a view fills, SetColumnItemValue
// per cell (UpdateColumns).
#pragma once

#include <string>
#include <vector>

#include "host/nav/column.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/tree_app.hpp"

namespace ZQS::Nav {

class NavigatorView;
class NavigatorItem;

class Navigator : public ZQTL_tree_list_application {
 public:
  virtual void InitCreate();
  // Makes the views (CreateViews); true when the navigator has a view.
  virtual bool Initialize();
  virtual void CreateViews() {}
  // The window shown or hidden (without a tree manager nothing happens).
  virtual void Show(bool show);

  void AddView(NavigatorView* view);
  int GetNumberOfViews() const { return static_cast<int>(views_.size()); }
  NavigatorView* GetView(int index) const;
  NavigatorView* FindView(const char* name) const;
  NavigatorView* GetActiveView() const { return active_; }
  void SetActiveView(NavigatorView* view);
  // Removes the items of every view.
  void ClearAllViews();

  // The objects selected for the navigator (what its views load).
  const std::vector<OM::Object*>& GetSelectedObjects() const { return selected_; }
  void SetSelection(std::vector<OM::Object*> objects) { selected_ = std::move(objects); }

  void SetTreeManager(ZQTL_tree_manager_s* manager) { manager_ = manager; }
  ZQTL_tree_manager_s* GetTreeManager() const { return manager_; }
  // The active view's list (null without one).
  TL_tree_list* GetTreeList() const;

  // Exports of the active view's list (NAV_output_html, NAV_output_spreadsheet).
  int ExportToBrowser(const char* title);
  int ExportToSpreadsheet(const char* title);

  void cascade_destroy() override;

 private:
  std::vector<NavigatorView*> views_;
  NavigatorView* active_ = nullptr;
  std::vector<OM::Object*> selected_;
  ZQTL_tree_manager_s* manager_ = nullptr;
};

// A navigator shown in a panel dialog beside the main window.
class NavigatorDialog : public Navigator {
 public:
  using Navigator::InitCreate;
  virtual void InitCreate(MT_dialog_s* dialog, int flags);
  MT_dialog_s* GetDialog() const { return dialog_; }

 private:
  MT_dialog_s* dialog_ = nullptr;
};

class NavigatorColumn;

class NavigatorView : public OM::MethodicObject {
 public:
  virtual void InitCreate(Navigator* navigator, const char* name);
  // Columns, then the navigator's selected objects as items.
  virtual void OnInitialUpdate();
  virtual void CreateColumns() {}
  virtual void LoadObjects(std::vector<OM::Object*>& objects);
  virtual void AddItems(const std::vector<OM::Object*>& objects);
  virtual void OnSelectItem(NavigatorItem* item, bool selected);
  virtual TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell) {
    (void)list;
    (void)cell;
    return nullptr;
  }
  virtual void HighlightObject(OM::Object* object, bool on) {
    (void)object;
    (void)on;
  }

  Navigator* GetNavigator() const { return navigator_; }
  const char* GetName() const { return name_.c_str(); }
  // The view's list: its columns are placed in it (once per list).
  void SetTreeList(TL_tree_list* list);
  TL_tree_list* GetTreeList() const { return list_; }

  void AddColumn(NavigatorColumn* column);
  int GetNumberOfCols() const { return static_cast<int>(columns_.size()); }
  NavigatorColumn* GetColumn(int index) const;
  // A row for the item under its parent's row (top without one).
  void AddItem(NavigatorItem* item);
  // Every column sets the item's cell.
  void UpdateColumns(NavigatorItem* item);
  // Deletes the view's rows (their items go with them).
  void Clear();

  void cascade_destroy() override;

 private:
  void placeColumns();
  Navigator* navigator_ = nullptr;
  std::string name_;
  TL_tree_list* list_ = nullptr;
  std::vector<NavigatorColumn*> columns_;
};

class NavigatorItem : public ZQTL_node {
 public:
  virtual void InitCreate(OM::Object* object, NavigatorView* view, NavigatorItem* parent);
  virtual void SetObject(OM::Object* object) { object_ = object; }
  OM::Object* GetObject() const { return object_; }
  NavigatorView* GetView() const { return view_; }
  NavigatorItem* GetParent() const { return parent_; }
  Navigator* GetNavigator() const { return view_ ? view_->GetNavigator() : nullptr; }
  TL_item_s* GetTreeItem() const { return HostRow(); }
  void SetDisplayName(const char* name) { display_name_ = name ? name : ""; }
  const char* GetDisplayName() const { return display_name_.c_str(); }
  // The view hears of the row's selection.
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;

 private:
  OM::Object* object_ = nullptr;
  NavigatorView* view_ = nullptr;
  NavigatorItem* parent_ = nullptr;
  std::string display_name_;
};

class NavigatorColumn : public NAV_column {
 public:
  // Adds the column to the view with its title; kind is the column's type.
  virtual void InitCreate(NavigatorView* view, const char* title, int kind, int width = kDefaultWidth);
  virtual void SetColumnItemValue(NavigatorItem* item) { (void)item; }
  NavigatorView* GetView() const { return view_; }
  void SetItemValueText(NavigatorItem* item, const char* text);
  void SetItemValueInteger(NavigatorItem* item, int value);
  void SetItemValueDouble(NavigatorItem* item, double value);
  void SetItemValueBoolean(NavigatorItem* item, bool value);

 private:
  NavigatorView* view_ = nullptr;
};

}  // namespace ZQS::Nav
