// The navigator framework: a navigator (a tree-list application) shows its
// objects in views; a view has columns and items over one tree list, one
// item per row. A library derives its navigator, views, items and columns
// and overrides the operations the framework calls: CreateViews once (from
// Initialize), CreateColumns, CreateRootItem and LoadObjects/AddItems as a
// view fills, DoCreateItem of the view's group levels per placed object,
// SetColumnItemValue per cell (UpdateColumns), DoFilterObject of every active
// filter per object, DoExecute when OnCommand finds its command executable.
//
// Grouping: a view with a group level (SetGroupLevel, the level of the
// objects it loads) places each loaded object through the levels. A level's
// GetGroupObjects(object) answers the objects of that level under which an
// object of its child level belongs (the object itself when the object is
// one of the level's own); GetChildObjects(object) the objects of that level
// below an object of its parent level. Placing an object at a level L with
// parent level P: when P answers the object itself, the object is P's and is
// placed there; else its rows go under the item of each group object P
// answers (placed first when the view has none yet), or under the given
// parent when P answers none; L's DoCreateItem makes each row's item, and an
// object for which L makes none is tried at P. Every new row then gets the
// rows of its child level's objects (CreateChildItem). Levels that are not
// in use are passed over and add nothing.
//
// A navigator made with a module root (InitCreate(root)) gets a window of
// its own (a tree manager) with one tree list per view; the active view's
// list is the one the window shows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/nav/column.hpp"
#include "host/nav/observer.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/tree_app.hpp"

namespace ZQS::Nav {

class NavigatorView;
class NavigatorItem;
class NavigatorCommand;
class NavigatorFilter;
class NavigatorGroupLevel;
class NavigatorModuleRoot;
class Navigator;

// The selection of a navigator as other services see it: the objects of the
// selected rows of its active view.
class SelectionManager {
 public:
  explicit SelectionManager(Navigator* navigator) : navigator_(navigator) {}
  Navigator* GetNavigator() const { return navigator_; }
  std::vector<std::uint32_t> GetSelectedTags() const;

 private:
  Navigator* navigator_;
};

// Selection client id of a navigator that has none.
constexpr int kNoSelectionClient = -2;

class Navigator : public ZQTL_tree_list_application {
 public:
  virtual void InitCreate();
  // With a module root: the navigator's window (its tree manager) is made.
  virtual void InitCreate(NavigatorModuleRoot* root);
  NavigatorModuleRoot* GetModuleRoot() const { return root_; }
  // Makes the views (CreateViews) when there are none; the navigator is
  // initialised when it has a view. Answers IsInitialized().
  virtual bool Initialize();
  bool IsInitialized() const { return initialized_; }
  virtual void CreateViews() {}
  // The window shown or hidden (without a tree manager nothing happens).
  virtual void Show(bool show);
  // Takes the navigator down: its views, commands and filters are deleted
  // and it is no longer initialised (a later Initialize starts it again).
  virtual void Close();
  // Records the state of the views (each shown column's width as the list
  // shows it now), then each view saves what it keeps (its Save); nothing
  // for a navigator without views.
  virtual void Save();
  // Every view loads its objects again.
  virtual void Refresh();
  // Every view sets the cells of its rows again.
  virtual void Update();
  // Every view's rows go.
  virtual void ClearAllViews();
  // The host has finished an update of the model.
  virtual void OnUpdateEnd() {}

  void AddView(NavigatorView* view);
  int GetNumberOfViews() const { return static_cast<int>(views_.size()); }
  NavigatorView* GetView(int index) const;  // null outside
  NavigatorView* FindView(const char* name) const;
  NavigatorView* GetActiveView() const { return active_; }
  // Makes the view active; its list becomes the one the window shows.
  void SetActiveView(NavigatorView* view);

  // Commands by button id and name. A command belongs to the navigator from
  // AddCommand until RemoveCommand (or Close, which deletes it).
  void AddCommand(NavigatorCommand* command);
  void RemoveCommand(NavigatorCommand* command);
  NavigatorCommand* FindCommand(int id) const;  // the first with that id
  NavigatorCommand* FindCommandByName(const char* name) const;
  const std::vector<NavigatorCommand*>& GetCommands() const { return commands_; }
  // Runs the command of that id on the active view when it can execute;
  // true when it ran.
  virtual bool OnCommand(int id, TL_cell_t* cell, void* item_object);
  // Marks the menu rows whose id is a command's: toggles checked or
  // unchecked, commands that are not available greyed. Answers the rows.
  virtual TL_menu_entry_s* OnUpdateContextMenu(NavigatorView* view, int column, TL_menu_entry_s* rows);

  // Filters, in the order they were added; a filter belongs to the
  // navigator while it is added. With filtering on, a view shows only the
  // objects every active filter keeps.
  virtual void AddFilter(NavigatorFilter* filter);
  virtual void RemoveFilter(NavigatorFilter* filter);
  NavigatorFilter* FindFilter(const char* name) const;
  int GetNumberOfFilters() const { return static_cast<int>(filters_.size()); }
  NavigatorFilter* GetFilter(int index) const;  // null outside
  bool IsFilterActive() const { return filtering_; }
  void SetFilterActive(bool on) { filtering_ = on; }
  bool KeepsObject(OM::Object* object) const;

  // The selection: the objects of the active view's selected rows.
  SelectionManager* GetSelectionManager() { return &selection_; }
  std::vector<std::uint32_t> GetSelectedTags() const;
  void DeselectAll();
  // Selects the rows of the objects in the active view (rows of other
  // objects stay as they are).
  void SelectObjects(const std::vector<std::uint32_t>& tags);
  // Deselects the rows of the objects in the active view (others stay).
  void DeselectObjects(const std::vector<std::uint32_t>& tags);
  // One object selected (or deselected) for the graphics window: reported
  // to the selection service while the navigator is its client. Answers the
  // service's code (0; PSCM_ERROR_NO_CLIENT without a client, or
  // PSCM_ERROR_NOT_DISPLAYABLE for an object the display cannot draw).
  int SelectObject(const OM::Object* object);
  int DeselectObject(const OM::Object* object);
  virtual void OnSelectionChanging() {}
  // Reports the selection to the selection service when the navigator is a client.
  virtual void OnSelectionChanged();
  // Whether an object is selected in the navigator alone (not reported).
  virtual bool IsPrivateSelection(const OM::TaggedObject* object);
  // Whether the selection service may hand the navigator an object.
  virtual bool OnPSCMFilter(unsigned tag);
  // Another client selected (reason 1) or deselected (2) an object: its
  // rows in the active view follow.
  virtual void OnPSCMNotify(int reason, std::uint32_t tag);
  int GetSelectionClient() const { return client_; }
  void SetSelectionClient(int client) { client_ = client; }

  // Objects created or deleted in the model.
  virtual void OnObjectCreated(OM::Object* object) { (void)object; }
  virtual void OnObjectDeleted(OM::Object* object);

  // The objects selected for the navigator (what its views load by default).
  const std::vector<OM::Object*>& GetSelectedObjects() const { return selected_; }
  void SetSelection(std::vector<OM::Object*> objects) { selected_ = std::move(objects); }

  void SetTreeManager(ZQTL_tree_manager_s* manager) { manager_ = manager; }
  ZQTL_tree_manager_s* GetTreeManager() const { return manager_; }
  // The active view's list (null without one).
  TL_tree_list* GetTreeList() const;

  // Exports of the active view's list (NAV_output_html, NAV_output_spreadsheet).
  int ExportToBrowser(const char* title);
  int ExportToSpreadsheet(const char* title);

  // 304 begins a selection change (OnSelectionChanging), 305 ends it
  // (OnSelectionChanged).
  bool OnNotify(int code, void* data) override;
  // Several rows dropped on a row: its item's DropItem with each of theirs.
  bool OnDrop(TL_tree_list* list, int count, TL_item_s** items, TL_cell_t* target) override;
  void cascade_destroy() override;

 private:
  void deleteCommandsAndFilters();
  std::vector<NavigatorView*> views_;
  NavigatorView* active_ = nullptr;
  std::vector<OM::Object*> selected_;
  ZQTL_tree_manager_s* manager_ = nullptr;
  NavigatorModuleRoot* root_ = nullptr;
  std::vector<NavigatorCommand*> commands_;
  // Commands by id and by name, in command order: menus look up every row.
  std::unordered_map<int, std::vector<NavigatorCommand*>> by_id_;
  std::unordered_map<std::string, std::vector<NavigatorCommand*>> by_name_;
  std::vector<NavigatorFilter*> filters_;
  // Filters by name, in filter order: menus look a filter up per row.
  std::unordered_map<std::string, std::vector<NavigatorFilter*>> filters_by_name_;
  friend class NavigatorFilter;
  void filterRenamed(NavigatorFilter* filter, const std::string& old_name);
  SelectionManager selection_{this};
  int client_ = kNoSelectionClient;
  bool initialized_ = false;
  bool filtering_ = false;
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

class NavigatorView : public OM::MethodicObject, public UI::IObserver {
 public:
  virtual void InitCreate(Navigator* navigator, const char* name);
  // Columns, then the view's objects as items: through its group levels
  // when it has them (under its root item, when it makes one), else
  // LoadObjects and AddItems.
  virtual void OnInitialUpdate();
  virtual void CreateColumns() {}
  // Writes what the view keeps between sessions; nothing by default. The
  // navigator's Save calls it.
  virtual void Save() {}
  // Further columns for an object about to be shown (each placed object is
  // offered first); none by default.
  virtual void CreateObjectColumns(OM::Object* object) { (void)object; }
  // The root row of the view; none by default.
  virtual NavigatorItem* CreateRootItem() { return nullptr; }
  NavigatorItem* GetRootItem() const { return root_; }
  // The item of an object under a parent: without a group level a framework
  // item; with one, the object is placed through the levels (the parent
  // stands in where the levels give no group) and answers its first row's
  // item. The new rows are in the list with their cells and child rows.
  virtual NavigatorItem* CreateItem(OM::Object* object, NavigatorItem* parent);
  // The rows of the child level's objects below an item of the object.
  void CreateChildItem(OM::Object* object, NavigatorItem* item);
  // The navigator's selected objects by default.
  virtual void LoadObjects(std::vector<OM::Object*>& objects);
  // One item per object the navigator's filters keep (CreateItem), at the top.
  virtual void AddItems(const std::vector<OM::Object*>& objects);
  // A loaded (or newly created) object's rows: CreateItem under the root item.
  virtual void AddItem(OM::Object* object);
  // Takes the object's rows out of the view.
  void RemoveItem(OM::Object* object);
  // Whether the rows being dragged (the view's selected rows) may be dropped
  // on the site: the framework's own test refuses no site and a site among
  // the dragged rows.
  virtual bool IsValidDropSite(NavigatorItem* source, NavigatorItem* site);
  // Deletes every row (the root item with them).
  virtual void DeleteTreeItems();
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
  // Rows go and the objects are loaded again; the objects selected before
  // are selected again.
  virtual void Refresh();
  // Every row's cells are set again.
  virtual void Update();
  // The list is drawn again.
  virtual void Redraw();
  // The rows of a deleted object go.
  virtual void OnObjectDeleted(OM::Object* object);
  void OnObjectDeleted(OM::TaggedObject* object) override { OnObjectDeleted(static_cast<OM::Object*>(object)); }

  Navigator* GetNavigator() const { return navigator_; }
  const char* GetName() const { return name_.c_str(); }
  // The view's list: its columns are placed in it (once per list).
  void SetTreeList(TL_tree_list* list);
  TL_tree_list* GetTreeList() const { return list_; }

  // The top group level: the objects it groups fill the view.
  void SetGroupLevel(NavigatorGroupLevel* level) { level_ = level; }
  NavigatorGroupLevel* GetGroupLevel() const { return level_; }

  void AddColumn(NavigatorColumn* column);
  int GetNumberOfCols() const { return static_cast<int>(columns_.size()); }
  NavigatorColumn* GetColumn(int index) const;  // null outside
  // The column of that title (an index by title, kept with the columns).
  NavigatorColumn* FindColumn(const char* title) const;
  // Puts the view's columns in the order given (columns of other views are
  // refused: nothing changes) and places them in the list again.
  bool SetColumnData(const std::vector<NavigatorColumn*>& columns);
  // Changes what the mask names of one column (by index): its title (1).
  static constexpr int kColumnDataTitle = 1;
  void SetColumnData(int column, const char* title, int mask);

  // A row for the item under its parent's row (top without one).
  void AddItem(NavigatorItem* item);
  // The objects of the view's rows, depth first, each once.
  std::vector<OM::Object*> GetObjects() const;
  // The item of an object's first row; null when the object has none.
  NavigatorItem* GetItem(const OM::Object* object) const;
  // The item of the first row that stands for the tag; null for none.
  NavigatorItem* GetItemOfTag(std::uint32_t tag) const;
  // The items of the selected rows, in the order they were selected.
  std::vector<NavigatorItem*> GetSelectedItems() const;
  // The first item of the selected rows (in the order they were selected)
  // that `wanted` accepts; null when none does. The rows after it are not
  // read: a question whether any selected row qualifies stops at the first.
  NavigatorItem* FindSelectedItem(const std::function<bool(NavigatorItem*)>& wanted) const;
  // Every item of the view, depth first.
  std::vector<NavigatorItem*> GetItems() const;
  // Every column sets the item's cell.
  void UpdateColumns(NavigatorItem* item);
  // Deletes the view's rows (their items go with them).
  void Clear();

  void cascade_destroy() override;
  // An item's row left the list (the item goes).
  void forgetItem(const NavigatorItem* item);

 private:
  void placeColumns();
  void loadRows();
  std::vector<NavigatorItem*> place(NavigatorGroupLevel* level, OM::Object* object, NavigatorItem* parent,
                                    int depth);
  std::vector<NavigatorItem*> itemsOfGroup(NavigatorGroupLevel* level, OM::Object* group, int depth);
  void addNewItem(NavigatorGroupLevel* level, OM::Object* object, NavigatorItem* item, int depth);
  void createChildItems(NavigatorGroupLevel* level, OM::Object* object, NavigatorItem* item, int depth);
  Navigator* navigator_ = nullptr;
  NavigatorItem* root_ = nullptr;
  // The level that made each item placed through the levels.
  std::unordered_map<const NavigatorItem*, NavigatorGroupLevel*> level_of_;
  std::string name_;
  TL_tree_list* list_ = nullptr;
  std::vector<NavigatorColumn*> columns_;
  // Columns by title, found by a view of the title: a view that asks for a
  // column per attribute of every row makes no string to ask.
  struct TitleHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view title) const { return std::hash<std::string_view>{}(title); }
  };
  std::unordered_map<std::string, NavigatorColumn*, TitleHash, std::equal_to<>> by_title_;
  NavigatorGroupLevel* level_ = nullptr;
};

class NavigatorItem : public ZQTL_node {
 public:
  virtual void InitCreate(OM::Object* object, NavigatorView* view, NavigatorItem* parent);
  // An item without object, shown with a text (a root or group row).
  virtual void InitCreate(NavigatorView* view, NavigatorItem* parent, const char* text);
  virtual void SetObject(OM::Object* object) { object_ = object; }
  OM::Object* GetObject() const { return object_; }
  // The tag the row stands for: its object's, or that of a host entity that
  // is no object of the object model (a part, a part occurrence).
  std::uint32_t GetObjectTag() const { return object_ ? object_->GetTag() : tag_; }
  void SetObjectTag(std::uint32_t tag) { tag_ = tag; }
  NavigatorView* GetView() const { return view_; }
  NavigatorItem* GetParent() const { return parent_; }
  // The navigator of the item's view unless one was set for it.
  Navigator* GetNavigator() const { return navigator_ ? navigator_ : (view_ ? view_->GetNavigator() : nullptr); }
  void SetNavigator(Navigator* navigator) { navigator_ = navigator; }
  TL_item_s* GetTreeItem() const { return HostRow(); }
  void SetDisplayName(const char* name) { display_name_ = name ? name : ""; }
  const char* GetDisplayName() const { return display_name_.c_str(); }
  // The view hears of the row's selection.
  void OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) override;
  // Renaming is refused unless an item takes it.
  int OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) override;
  // Whether the item stands for the object.
  virtual bool HasObject(const OM::Object* object) { return object && object == object_; }
  // Whether a dragged item may be dropped on this one (no by default).
  virtual bool CanDropItem(NavigatorItem* item) {
    (void)item;
    return false;
  }
  // Another row dropped on this one; refused by default.
  virtual bool DropItem(NavigatorItem* item) {
    (void)item;
    return false;
  }
  // The row's icon name and state code (the columns that decorate rows ask them).
  virtual std::string GetItemIcon() { return {}; }
  virtual int GetItemState() { return 0; }
  // The view decides whether the dragged rows may land on this row.
  int IsValidDropSite(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) override;
  // One row dropped on this one: DropItem with its item.
  bool OnDrop(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) override;
  // An entry of the row's menu chosen: the navigator runs it with this item.
  void OnMenuCommand(TL_tree_list* list, TL_item_s* item, int id, void* client_data) override;
  // An item belongs to its row: it goes with it.
  void OnRemoveFromTree(TL_tree_list* list, TL_item_s* item) override;

 private:
  OM::Object* object_ = nullptr;
  std::uint32_t tag_ = 0;
  NavigatorView* view_ = nullptr;
  NavigatorItem* parent_ = nullptr;
  Navigator* navigator_ = nullptr;
  std::string display_name_;
};

class NavigatorColumn : public NAV_column {
 public:
  // Adds the column to the view with its title; kind is the column's type.
  virtual void InitCreate(NavigatorView* view, const char* title, int kind, int width = kDefaultWidth);
  // With the column's own order of cells (null: the list's text order) and
  // whether its cells hold icon names.
  virtual void InitCreate(NavigatorView* view, const char* title, int kind, TL_compare_fn compare, bool icon);
  virtual void SetColumnItemValue(NavigatorItem* item) { (void)item; }
  TL_compare_fn GetCompare() const { return compare_; }
  bool IsIconColumn() const { return icon_; }
  // An attribute column (made for an attribute of the shown objects).
  void set_is_attribute(bool attribute) { attribute_ = attribute; }
  bool ask_is_attribute() const { return attribute_; }
  NavigatorView* GetView() const { return view_; }
  void SetItemValueText(NavigatorItem* item, const char* text);
  void SetItemValueInteger(NavigatorItem* item, int value);
  // A real as text in the column's number format ("%g" until one is set).
  void SetItemValueDouble(NavigatorItem* item, double value);
  // The number format of the column's reals: one conversion of a real,
  // "%[width][.precision]f", "e" or "g" (width and precision at most two
  // digits); anything else is refused (false) and the format kept.
  bool SetNumberFormat(const char* format);
  const std::string& GetNumberFormat() const { return number_format_; }
  void SetItemValueBoolean(NavigatorItem* item, bool value);

 private:
  NavigatorView* view_ = nullptr;
  TL_compare_fn compare_ = nullptr;
  bool icon_ = false;
  bool attribute_ = false;
  std::string number_format_ = "%g";
};

// A command of a navigator, run by its button id (menus and the menubar).
class NavigatorCommand : public OM::MethodicObject {
 public:
  // No view: the command acts on the view it is run with (the navigator's
  // active one from menus). The display text starts as the label.
  virtual void InitCreate(NavigatorView* view, int id, const char* label);
  int GetId() const { return id_; }
  // The name given at creation (filter toggles are named as their filter).
  const char* GetCommandName() const { return label_.c_str(); }
  // A new name (a filter's toggle follows its renamed filter); a display
  // text that was the old name becomes the new one too.
  void SetCommandName(const char* name) {
    const std::string next = name ? name : "";
    if (display_ == label_) display_ = next;
    label_ = next;
  }
  NavigatorView* GetView() const { return view_; }
  // The text menus show for the command.
  const char* GetDisplayText() const { return display_.c_str(); }
  void SetDisplayText(const char* text) { display_ = text ? text : ""; }
  // Whether the command may be offered in every view of its navigator
  // (true from creation; commands that act on one kind of view clear it).
  bool IsGlobal() const { return global_; }
  void SetGlobal(bool global) { global_ = global; }
  // A toggle shows a check mark (IsChecked).
  virtual bool IsToggle() { return false; }
  virtual bool IsChecked(NavigatorView* view, int column) {
    (void)view;
    (void)column;
    return false;
  }
  virtual bool IsAvailable(NavigatorView* view, int column) {
    (void)view;
    (void)column;
    return true;
  }
  virtual bool CanExecute(NavigatorView* view, int column) { return IsAvailable(view, column); }
  // Runs the command; true when it handled the request.
  virtual bool DoExecute(NavigatorView* view, int column) {
    (void)view;
    (void)column;
    return false;
  }
  // Records the item it runs for (none from menus), then DoExecute when
  // CanExecute; true when it ran.
  bool Execute(NavigatorView* view, int column, NavigatorItem* item = nullptr);
  // The item of the last Execute (null when it was run without one).
  NavigatorItem* GetItem() const { return item_; }

 private:
  NavigatorView* view_ = nullptr;
  NavigatorItem* item_ = nullptr;
  int id_ = 0;
  std::string label_;
  std::string display_;
  bool global_ = true;
};

// The framework's column commands: the columns up to the clicked one stay in
// place when the list scrolls sideways, and back again.
class FreezeColumns : public NavigatorCommand {
 public:
  bool CanExecute(NavigatorView* view, int column) override;
  bool DoExecute(NavigatorView* view, int column) override;
};
class UnFreezeColumns : public NavigatorCommand {
 public:
  bool CanExecute(NavigatorView* view, int column) override;
  bool DoExecute(NavigatorView* view, int column) override;
};

// A filter of a navigator's objects (true keeps).
class NavigatorFilter : public OM::MethodicObject {
 public:
  virtual void InitCreate(const char* name);
  const char* GetName() const { return name_.c_str(); }
  // Renames the filter (a saved filter renamed by the user); the navigator
  // it belongs to finds it by the new name.
  void SetName(const char* name);
  bool IsActive() const { return active_; }
  virtual void SetIsActive(bool active) { active_ = active; }
  virtual bool DoFilterObject(OM::Object* object) {
    (void)object;
    return true;
  }

 private:
  friend class Navigator;
  std::string name_;
  bool active_ = false;
  Navigator* navigator_ = nullptr;  // the navigator it is added to
};

// One level of a view's grouping (see the top of this file).
class NavigatorGroupLevel : public OM::MethodicObject {
 public:
  // Initialisation states.
  static constexpr int kNotInitialized = 0, kInitializing = 1, kInitialized = 2;
  virtual void InitCreate(NavigatorView* view, const char* name, int traversal = 0);
  NavigatorView* GetView() const { return view_; }
  const char* GetName() const { return name_.c_str(); }
  int GetTraversal() const { return traversal_; }
  void SetParentGroup(NavigatorGroupLevel* level) { parent_ = level; }
  // The child level (its parent becomes this level, unless it is this level).
  void SetChildGroup(NavigatorGroupLevel* level);
  NavigatorGroupLevel* GetParentGroup() const { return parent_; }
  NavigatorGroupLevel* GetChildGroup() const { return child_; }
  // A level not in use adds nothing (in use from InitCreate).
  bool IsInUse() const { return in_use_; }
  void SetInUse(bool in_use) { in_use_ = in_use; }
  int GetInitState() const { return init_state_; }
  void SetInitState(int state) { init_state_ = state; }
  // The item of an object under a parent (the view's framework item by
  // default); null: the level makes none for the object.
  virtual NavigatorItem* DoCreateItem(OM::Object* object, NavigatorItem* parent);
  virtual std::vector<OM::Object*> GetGroupObjects(OM::Object* object) {
    (void)object;
    return {};
  }
  virtual std::vector<OM::Object*> GetChildObjects(OM::Object* object) {
    (void)object;
    return {};
  }
  // Before the view places its objects (levels in use, from the top).
  virtual void OnInitialize() {}

 private:
  NavigatorView* view_ = nullptr;
  std::string name_;
  int traversal_ = 0;
  NavigatorGroupLevel* parent_ = nullptr;
  NavigatorGroupLevel* child_ = nullptr;
  bool in_use_ = true;
  int init_state_ = kNotInitialized;
};

}  // namespace ZQS::Nav
