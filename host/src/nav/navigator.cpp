/*
 * Fills tree lists with rows for objects and keeps rows, columns, commands and selection in step.
 * A Navigator owns its views, commands and filters; a view creates its columns, then loads objects
 * that pass the filters, and places their rows flat or through a chain of group levels. Columns
 * write the cells, and a row's item is deleted together with the row. Selection made in the list
 * is reported to the selection client, and notices from there select or deselect rows. Teardown
 * empties the lists before their members are deleted.
 */
#include "host/nav/navigator.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "host/call_record.hpp"
#include "host/geom/display.hpp"
#include "host/nav/module_root.hpp"
#include "host/nav/output.hpp"
#include "host/toolkit/selection_sync.hpp"

namespace ZQS::Nav {

std::vector<std::uint32_t> SelectionManager::GetSelectedTags() const {
  return navigator_ ? navigator_->GetSelectedTags() : std::vector<std::uint32_t>{};
}

void Navigator::InitCreate() {}

// root may be null, in which case no module root knows the navigator. The tree manager is made
// once, so calling this again changes the root but keeps the window.
void Navigator::InitCreate(NavigatorModuleRoot* root) {
  InitCreate();
  root_ = root;
  if (root) root->AddNavigator(this);
  if (!manager_) manager_ = ZQTL_create_tree_manager(this);
}

// Views are created when there are none yet, so a repeated call does not double them. A navigator
// whose CreateViews adds nothing stays uninitialised and is left out of pending refreshes.
bool Navigator::Initialize() {
  if (views_.empty()) CreateViews();
  initialized_ = !views_.empty();
  return initialized_;
}

void Navigator::Show(bool show) {
  if (!manager_) return;
  if (show)
    ZQTL_show_window(manager_);
  else
    ZQTL_hide_window(manager_);
}

// The lists are moved out and the indexes emptied before the first delete, so a look-up made while
// the objects go finds nothing instead of a deleted command or filter.
void Navigator::deleteCommandsAndFilters() {
  auto commands = std::move(commands_);
  commands_.clear();
  by_id_.clear();
  by_name_.clear();
  for (NavigatorCommand* c : commands) OM_delete_object(c);
  auto filters = std::move(filters_);
  filters_.clear();
  filters_by_name_.clear();
  for (NavigatorFilter* f : filters) {
    // Cut off first, so a filter renamed on its way out does not reach filterRenamed.
    f->navigator_ = nullptr;
    OM_delete_object(f);
  }
}

// Unlike cascade_destroy this keeps the tree manager and the link to the module root, so
// Initialize can create the views again.
void Navigator::Close() {
  auto views = std::move(views_);
  views_.clear();
  active_ = nullptr;
  for (NavigatorView* v : views) OM_delete_object(v);
  deleteCommandsAndFilters();
  initialized_ = false;
}

// Works in two passes: the widths on screen go into the columns of the views first, and then the
// views save, so a view's Save finds current widths in its columns.
void Navigator::Save() {
  for (NavigatorView* v : views_) {
    TL_tree_list* list = v->GetTreeList();
    if (!list) continue;
    for (int i = 0; i < v->GetNumberOfCols(); ++i) NAV_record_column_width(v->GetColumn(i), list);
  }
  for (NavigatorView* v : views_) v->Save();
}

void Navigator::Refresh() {
  for (NavigatorView* v : views_) v->Refresh();
}

void Navigator::Update() {
  for (NavigatorView* v : views_) v->Update();
}

void Navigator::ClearAllViews() {
  for (NavigatorView* v : views_) v->Clear();
}

// Adding a view twice does nothing. A view without a tree list gets one when the manager exists;
// otherwise OnInitialUpdate makes up for it. Setting the list also places the columns the view has
// so far.
void Navigator::AddView(NavigatorView* view) {
  if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  views_.push_back(view);
  host::note_call(std::string("AddView ") + view->GetName());
  if (manager_ && !view->GetTreeList()) view->SetTreeList(ZQTL_create_tree_list(manager_));
}

NavigatorView* Navigator::GetView(int index) const {
  return index >= 0 && index < GetNumberOfViews() ? views_[index] : nullptr;
}

NavigatorView* Navigator::FindView(const char* name) const {
  for (NavigatorView* v : views_)
    if (name && std::strcmp(v->GetName(), name) == 0) return v;
  return nullptr;
}

// A view not yet known is added first, which may also give it the tree list shown below. Null
// leaves the navigator without an active view; the selection functions then answer empty or do
// nothing.
void Navigator::SetActiveView(NavigatorView* view) {
  AddView(view);
  active_ = view;
  if (manager_ && view && view->GetTreeList()) ZQTL_show_tree_list(manager_, view->GetTreeList());
}

// Several commands may share an id or a name; the look-ups answer the one added first. The same
// command under the same id is taken once.
void Navigator::AddCommand(NavigatorCommand* command) {
  if (!command) return;
  auto& same_id = by_id_[command->GetId()];
  if (std::find(same_id.begin(), same_id.end(), command) != same_id.end()) return;
  commands_.push_back(command);
  same_id.push_back(command);
  host::note_call("AddCommand " + std::to_string(command->GetId()) + " " + command->GetCommandName());
  by_name_[command->GetCommandName()].push_back(command);
}

// The command is looked up under the id and name it has now, so both must still be the ones it was
// added with.
void Navigator::RemoveCommand(NavigatorCommand* command) {
  if (!command) return;
  auto forget = [command](auto& index, const auto& key) {
    auto it = index.find(key);
    if (it == index.end()) return;
    std::erase(it->second, command);
    // No empty list may stay in an index: FindCommand and FindCommandByName call front() on
    // whatever list they find.
    if (it->second.empty()) index.erase(it);
  };
  forget(by_id_, command->GetId());
  forget(by_name_, std::string(command->GetCommandName()));
  commands_.erase(std::remove(commands_.begin(), commands_.end(), command), commands_.end());
}

NavigatorCommand* Navigator::FindCommand(int id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second.front();
}

NavigatorCommand* Navigator::FindCommandByName(const char* name) const {
  if (!name) return nullptr;
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.front();
}

bool Navigator::OnCommand(int id, TL_cell_t* cell, void* item_object) {
  (void)item_object;
  NavigatorCommand* command = FindCommand(id);
  if (!command) return false;
  // A command bound to a view runs on that view, whichever is active. Without a cell the column is
  // -1, which FreezeColumns for one refuses.
  NavigatorView* view = command->GetView() ? command->GetView() : active_;
  return command->Execute(view, cell ? cell->column : -1);
}

// Marks the rows of a menu in place before it opens. Entries whose id no command has are left as
// they are, and a command's own view goes before the one the menu belongs to.
TL_menu_entry_s* Navigator::OnUpdateContextMenu(NavigatorView* view, int column, TL_menu_entry_s* rows) {
  for (TL_menu_entry_s* row = rows; row; row = TL_menu_next(row)) {
    if (row->type != TL_MENU_COMMAND) continue;
    NavigatorCommand* command = FindCommand(row->id);
    if (!command) continue;
    NavigatorView* on = command->GetView() ? command->GetView() : view;
    if (command->IsToggle()) row->flags |= command->IsChecked(on, column) ? TL_MENU_CHECKED : TL_MENU_UNCHECKED;
    if (!command->CanExecute(on, column))
      row->flags |= TL_MENU_INSENSITIVE;
  }
  return rows;
}

// navigator_ doubles as the mark of membership, so a second call for the same filter does nothing.
// It is also what lets SetName report a new name to this index.
void Navigator::AddFilter(NavigatorFilter* filter) {
  if (!filter || filter->navigator_ == this) return;
  filters_.push_back(filter);
  filters_by_name_[filter->GetName()].push_back(filter);
  filter->navigator_ = this;
  host::note_call(std::string("AddFilter ") + filter->GetName());
}

void Navigator::RemoveFilter(NavigatorFilter* filter) {
  if (!filter || filter->navigator_ != this) return;
  filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
  auto it = filters_by_name_.find(filter->GetName());
  if (it != filters_by_name_.end()) {
    std::erase(it->second, filter);
    // As with the commands, an emptied list is dropped because FindFilter calls front() on it.
    if (it->second.empty()) filters_by_name_.erase(it);
  }
  filter->navigator_ = nullptr;
}

NavigatorFilter* Navigator::FindFilter(const char* name) const {
  if (!name) return nullptr;
  auto it = filters_by_name_.find(name);
  return it == filters_by_name_.end() ? nullptr : it->second.front();
}

// Runs after the filter has taken its new name, so the old one has to be passed in to find the
// entry to clear.
void Navigator::filterRenamed(NavigatorFilter* filter, const std::string& old_name) {
  auto old = filters_by_name_.find(old_name);
  if (old != filters_by_name_.end()) {
    std::erase(old->second, filter);
    if (old->second.empty()) filters_by_name_.erase(old);
  }
  std::vector<NavigatorFilter*>& same = filters_by_name_[filter->GetName()];
  if (same.empty()) {
    same.push_back(filter);
    return;
  }
  // Another filter has the name already: the first in filter order is found.
  same.clear();
  // Rebuilt from filters_ to keep the order: with filters X and Y, Y named "a" and X now renamed
  // to "a", the list becomes X, Y and FindFilter("a") answers X.
  for (NavigatorFilter* f : filters_)
    if (f->name_ == filter->name_) same.push_back(f);
}

NavigatorFilter* Navigator::GetFilter(int index) const {
  return index >= 0 && index < GetNumberOfFilters() ? filters_[index] : nullptr;
}

// An object has to pass all the active filters; one refusal is enough to drop it. With filtering
// off, or with no active filter, everything is kept.
bool Navigator::KeepsObject(OM::Object* object) const {
  if (!filtering_) return true;
  for (NavigatorFilter* f : filters_)
    if (f->IsActive() && !f->DoFilterObject(object)) return false;
  return true;
}

// Rows whose item has no tag, such as a row of plain text, are left out, so the answer can be
// shorter than the selection.
std::vector<std::uint32_t> Navigator::GetSelectedTags() const {
  std::vector<std::uint32_t> tags;
  if (!active_) return tags;
  for (NavigatorItem* item : active_->GetSelectedItems())
    if (const std::uint32_t tag = item->GetObjectTag()) tags.push_back(tag);
  return tags;
}

void Navigator::DeselectAll() {
  TL_tree_list* list = GetTreeList();
  if (!list) return;
  for (TL_item_s* row = TL_ask_first_selected_item(list); row;) {
    // The next row is asked for before this one leaves the selection, since the walk goes from
    // selected row to selected row.
    TL_item_s* next = TL_ask_next_selected_item(list, row);
    TL_select_item(list, row, TL_SELECT_REMOVE);
    row = next;
  }
}

// Adds to the selection and leaves other selected rows alone. A tag without a row in the active
// view is passed over, and of an object with several rows the first is selected.
void Navigator::SelectObjects(const std::vector<std::uint32_t>& tags) {
  TL_tree_list* list = GetTreeList();
  if (!list || !active_) return;
  for (std::uint32_t tag : tags)
    if (NavigatorItem* item = active_->GetItemOfTag(tag)) TL_select_item(list, item->GetTreeItem(), TL_SELECT_ADD);
}

void Navigator::DeselectObjects(const std::vector<std::uint32_t>& tags) {
  TL_tree_list* list = GetTreeList();
  if (!list || !active_) return;
  for (std::uint32_t tag : tags)
    if (NavigatorItem* item = active_->GetItemOfTag(tag)) TL_select_item(list, item->GetTreeItem(), TL_SELECT_REMOVE);
}

// Reports the object to the selection client and does not touch the tree list. The object must be
// displayable, which is also where the type and subtype for the report come from; a null object is
// asked about as tag 0.
int Navigator::SelectObject(const OM::Object* object) {
  if (client_ == kNoSelectionClient) return PSCM_ERROR_NO_CLIENT;
  const std::uint32_t tag = object ? object->GetTag() : 0;
  int type = 0, subtype = 0;
  if (!DISP_ask_displayable(tag, &type, &subtype)) return PSCM_ERROR_NOT_DISPLAYABLE;
  return PSCM_report_selected(client_, tag, type, subtype);
}

int Navigator::DeselectObject(const OM::Object* object) {
  if (client_ == kNoSelectionClient) return PSCM_ERROR_NO_CLIENT;
  return PSCM_report_deselected(client_, object ? object->GetTag() : 0);
}

// Sends the whole selection of the active view, not the difference from the last one. Private
// objects are held back; a tag that leads to no object cannot be asked and is reported.
void Navigator::OnSelectionChanged() {
  if (client_ == kNoSelectionClient) return;
  std::vector<std::uint32_t> reported;
  for (std::uint32_t tag : GetSelectedTags()) {
    auto* object = dynamic_cast<OM::TaggedObject*>(OM_ask_object_of_tag(tag));
    if (object && IsPrivateSelection(object)) continue;
    reported.push_back(tag);
  }
  PSCM_tags_selected(client_, reported);
}

bool Navigator::IsPrivateSelection(const OM::TaggedObject* object) {
  (void)object;
  return false;
}

bool Navigator::OnPSCMFilter(unsigned tag) {
  (void)tag;
  return true;
}

// The way back from the selection client into the list. A reason other than PSCM_REASON_SELECTED
// deselects, and a tag without a row in the active view is ignored.
void Navigator::OnPSCMNotify(int reason, std::uint32_t tag) {
  TL_tree_list* list = GetTreeList();
  if (!list || !active_) return;
  NavigatorItem* item = active_->GetItemOfTag(tag);
  if (!item || !item->GetTreeItem()) return;
  TL_select_item(list, item->GetTreeItem(), reason == PSCM_REASON_SELECTED ? TL_SELECT_ADD : TL_SELECT_REMOVE);
}

void Navigator::OnObjectDeleted(OM::Object* object) {
  for (NavigatorView* v : views_) v->OnObjectDeleted(object);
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

// The target must be a living row with a NavigatorItem. The answer is true when at least one of
// the dragged items was taken.
bool Navigator::OnDrop(TL_tree_list* list, int count, TL_item_s** items, TL_cell_t* target) {
  if (!list || !items || !target || !target->item || !TL_is_item(list, target->item)) return false;
  auto* site = dynamic_cast<NavigatorItem*>(TL_ask_item_data(list, target->item));
  if (!site) return false;
  // The items first: a drop may change the rows. Each object is dropped
  // once (through its first dragged row): a drop may place the object's rows
  // again, and its other dragged rows with them.
  std::vector<NavigatorItem*> dragged;
  std::unordered_set<const OM::Object*> objects;
  // Dragged rows for the objects A, A and B give two items, the first and the third. Items without
  // an object cannot be compared and are all kept.
  for (int i = 0; i < count; ++i)
    if (items[i] && TL_is_item(list, items[i]))
      if (auto* item = dynamic_cast<NavigatorItem*>(TL_ask_item_data(list, items[i])))
        if (!item->GetObject() || objects.insert(item->GetObject()).second) dragged.push_back(item);
  bool any = false;
  // DropItem stands before any: the other way round, the first success would keep the rest from
  // being dropped.
  for (NavigatorItem* item : dragged) any = site->DropItem(item) || any;
  return any;
}

bool Navigator::OnNotify(int code, void* data) {
  (void)data;
  // The selection is reported at the end notice, when the list has settled, and not row by row.
  if (code == TL_NOTIFY_SELECTION_BEGIN) OnSelectionChanging();
  if (code == TL_NOTIFY_SELECTION_END) OnSelectionChanged();
  return false;
}

void Navigator::cascade_destroy() {
  // Views, commands and filters go with their navigator; rows' items with the rows.
  auto views = std::move(views_);
  views_.clear();
  active_ = nullptr;
  for (NavigatorView* v : views) OM_delete_object(v);
  deleteCommandsAndFilters();
  // The root is let go after the views, because a view's cascade_destroy still asks the navigator
  // for its module root to unregister there.
  if (root_) root_->RemoveNavigator(this);
  root_ = nullptr;
  ZQTL_tree_list_application::cascade_destroy();
  manager_ = nullptr;
}

// Uses the InitCreate without arguments, so neither a module root nor a tree manager is set here.
void NavigatorDialog::InitCreate(MT_dialog_s* dialog, int flags) {
  (void)flags;
  Navigator::InitCreate();
  dialog_ = dialog;
}

// The name is stored before AddView, which writes it into the call record and may set the tree
// list straight away.
void NavigatorView::InitCreate(Navigator* navigator, const char* name) {
  navigator_ = navigator;
  name_ = name ? name : "";
  if (navigator) navigator->AddView(this);
}

namespace {
// A grouping deeper than any model is a loop of the levels.
constexpr int kMaxGroupDepth = 64;
bool in_use(const NavigatorGroupLevel* level) { return level && level->IsInUse(); }
}  // namespace

// The order matters: the columns need the tree list to be placed in, and the rows need the columns
// for their cell values.
void NavigatorView::OnInitialUpdate() {
  if (!list_ && navigator_ && navigator_->GetTreeManager())
    SetTreeList(ZQTL_create_tree_list(navigator_->GetTreeManager()));
  CreateColumns();
  loadRows();
}

// Makes the rows for a first load and for a refresh. Without group levels the loaded objects get
// flat rows through AddItems; with them, an object is handed to AddItem, which finds its place in
// the grouping. The filters apply on both ways.
void NavigatorView::loadRows() {
  root_ = CreateRootItem();
  if (root_) {
    AddItem(root_);
    UpdateColumns(root_);
  }
  if (!level_) {
    std::vector<OM::Object*> objects;
    LoadObjects(objects);
    AddItems(objects);
    return;
  }
  // The levels in use are initialised from the top of the chain down.
  std::vector<NavigatorGroupLevel*> chain;
  // The chain is collected upwards by inserting in front and then downwards by appending: level B
  // with parent A and child C gives A, B, C. The search for a level already in the chain ends the
  // walk if the levels form a loop.
  for (NavigatorGroupLevel* l = level_; l && std::find(chain.begin(), chain.end(), l) == chain.end();
       l = l->GetParentGroup())
    chain.insert(chain.begin(), l);
  for (NavigatorGroupLevel* l = level_->GetChildGroup(); l && std::find(chain.begin(), chain.end(), l) == chain.end();
       l = l->GetChildGroup())
    chain.push_back(l);
  for (NavigatorGroupLevel* l : chain)
    if (l->IsInUse()) l->OnInitialize();
  std::vector<OM::Object*> objects;
  LoadObjects(objects);
  for (OM::Object* o : objects)
    if (o && (!navigator_ || navigator_->KeepsObject(o))) AddItem(o);
}

void NavigatorView::AddItem(OM::Object* object) { CreateItem(object, root_); }

// Without group levels this makes an item that has no row yet, and the caller must pass it to
// AddItem. With levels, place makes and inserts the rows itself and the first one is answered.
NavigatorItem* NavigatorView::CreateItem(OM::Object* object, NavigatorItem* parent) {
  if (!level_) {
    const int id = OM_ask_class_id("ZQS::Nav::NavigatorItem");
    auto* item = static_cast<NavigatorItem*>(OM::ObjectFactory::CreateObject(id, OM::kObjectMemory));
    item->InitCreate(object, this, parent);
    return item;
  }
  if (!object || !list_) return nullptr;
  const std::vector<NavigatorItem*> items = place(level_, object, parent, 0);
  return items.empty() ? nullptr : items.front();
}

// Finds the rows an object belongs under and makes one item below each. The parent level names the
// object's groups, and groups without a row are placed first, which climbs the levels until a row
// exists or no parent level in use is left. An object in groups G1 and G2 so gets two items, one
// under each. The result is empty when nothing was made or the depth limit was passed.
std::vector<NavigatorItem*> NavigatorView::place(NavigatorGroupLevel* level, OM::Object* object, NavigatorItem* parent,
                                                 int depth) {
  if (!level || depth > kMaxGroupDepth) return {};
  NavigatorGroupLevel* up = level->GetParentGroup();
  // A parent level that is not in use counts as none.
  if (!in_use(up)) up = nullptr;
  std::vector<NavigatorItem*> parents;
  if (up) {
    const std::vector<OM::Object*> groups = up->GetGroupObjects(object);
    // The parent level answers the object itself: it is that level's object.
    if (up != level && groups.size() == 1 && groups.front() == object) return place(up, object, parent, depth + 1);
    for (OM::Object* g : groups)
      for (NavigatorItem* p : itemsOfGroup(up, g, depth + 1))
        if (std::find(parents.begin(), parents.end(), p) == parents.end()) parents.push_back(p);
  }
  // Without groups the object goes below the parent that the caller gave, which may be null for
  // the top.
  if (parents.empty()) parents.push_back(parent);
  std::vector<NavigatorItem*> made;
  if (level->IsInUse()) {
    // Columns that depend on the object must exist before addNewItem fills the row's cells.
    CreateObjectColumns(object);
    for (NavigatorItem* p : parents) {
      NavigatorItem* item = level->DoCreateItem(object, p);
      if (!item) continue;
      addNewItem(level, object, item, depth);
      made.push_back(item);
    }
  }
  // This level made nothing, because it is not in use or declined the object, so the next level up
  // gets the chance with the caller's parent.
  if (made.empty() && up && up != level) return place(up, object, parent, depth + 1);
  return made;
}

// A group already in the list is reused through its first row; otherwise it is placed in its own
// turn, starting from the view's root item.
std::vector<NavigatorItem*> NavigatorView::itemsOfGroup(NavigatorGroupLevel* level, OM::Object* group, int depth) {
  if (!group) return {};
  if (NavigatorItem* existing = GetItem(group)) return {existing};
  return place(level, group, root_, depth);
}

// Completes an item made by a level: notes the level, inserts the row, fills the cells and goes on
// to the children. Together with createChildItems it descends the levels, and depth grows by one
// for each step down.
void NavigatorView::addNewItem(NavigatorGroupLevel* level, OM::Object* object, NavigatorItem* item, int depth) {
  // A level may answer an item the view has already: only the rows of its
  // children that are missing are made.
  if (item->GetTreeItem()) {
    createChildItems(level->GetChildGroup(), object, item, depth + 1);
    return;
  }
  // CreateChildItem reads this later to know which level's children belong below the item.
  level_of_[item] = level;
  AddItem(item);
  // Without a row there is nothing to write cells into or to hang children from.
  if (!item->GetTreeItem()) return;
  UpdateColumns(item);
  createChildItems(level->GetChildGroup(), object, item, depth + 1);
}

// Fills in missing children below a row that exists. An item with no noted level is taken to
// belong to the view's own level, and the depth count starts again from 0.
void NavigatorView::CreateChildItem(OM::Object* object, NavigatorItem* item) {
  if (!item || !item->GetTreeItem()) return;
  auto it = level_of_.find(item);
  NavigatorGroupLevel* level = it != level_of_.end() ? it->second : level_;
  if (level) createChildItems(level->GetChildGroup(), object, item, 0);
}

void NavigatorView::createChildItems(NavigatorGroupLevel* level, OM::Object* object, NavigatorItem* item,
                                     int depth) {
  if (!in_use(level) || !object || depth > kMaxGroupDepth) return;
  for (OM::Object* child : level->GetChildObjects(object)) {
    if (!child || (navigator_ && !navigator_->KeepsObject(child))) continue;
    // Each object once below a row, however often its rows are asked for.
    bool shown = false;
    // The children of this row alone are searched, so the same object can still have rows under
    // other parents. The children are walked again for every new object, which costs time below
    // rows with many of them.
    for (TL_item_s* r = TL_ask_first_child(list_, item->GetTreeItem()); r && !shown; r = TL_ask_next_sibling(list_, r)) {
      auto* other = dynamic_cast<NavigatorItem*>(TL_ask_item_data(list_, r));
      shown = other && other->GetObject() == child;
    }
    if (shown) continue;
    CreateObjectColumns(child);
    if (NavigatorItem* made = level->DoCreateItem(child, item)) addNewItem(level, child, made, depth);
  }
}

// An object can have several rows, one per group, so they are deleted until none is found. The
// search starts afresh after each delete, because deleting a row can take others with it and their
// items are gone then.
void NavigatorView::RemoveItem(OM::Object* object) {
  if (!list_ || !object) return;
  for (NavigatorItem* item = GetItem(object); item; item = GetItem(object)) {
    // Forgotten before the delete, which also deletes the item that root_ points to.
    if (item == root_) root_ = nullptr;
    TL_delete_item(list_, item->GetTreeItem());
  }
}

// The selected rows are what is being dragged, so none of them can be the site, nor can the source
// itself.
bool NavigatorView::IsValidDropSite(NavigatorItem* source, NavigatorItem* site) {
  if (!site || site == source) return false;
  for (NavigatorItem* item : GetSelectedItems())
    if (item == site) return false;
  return true;
}

// root_ is cleared first, so no code that runs while the rows go sees a root item that is being
// deleted. The levels noted for the items lose their meaning with the rows.
void NavigatorView::DeleteTreeItems() {
  root_ = nullptr;
  if (list_) TL_delete_all_items(list_);
  level_of_.clear();
}

// An object with several rows is answered once, at the place of its first row.
std::vector<OM::Object*> NavigatorView::GetObjects() const {
  std::vector<OM::Object*> objects;
  std::unordered_set<const OM::Object*> seen;
  for (NavigatorItem* item : GetItems())
    if (OM::Object* o = item->GetObject(); o && seen.insert(o).second) objects.push_back(o);
  return objects;
}

// What a view loads unless its class says otherwise: the objects selected in the navigator.
void NavigatorView::LoadObjects(std::vector<OM::Object*>& objects) {
  if (navigator_) objects = navigator_->GetSelectedObjects();
}

void NavigatorView::AddItems(const std::vector<OM::Object*>& objects) {
  for (OM::Object* o : objects) {
    if (navigator_ && !navigator_->KeepsObject(o)) continue;
    NavigatorItem* item = CreateItem(o, nullptr);
    if (!item) continue;
    // Has an effect for an item that came without a row; one that place has inserted already is
    // left where it is.
    AddItem(item);
    UpdateColumns(item);
  }
}

void NavigatorView::OnSelectItem(NavigatorItem* item, bool selected) {
  (void)item;
  (void)selected;
}

void NavigatorView::Refresh() {
  if (!list_) return;
  // The columns are the view's already: only the rows are made again, and
  // the rows of the objects selected before are selected again.
  std::vector<std::uint32_t> selected;
  for (NavigatorItem* item : GetSelectedItems())
    if (const std::uint32_t tag = item->GetObjectTag()) selected.push_back(tag);
  // The items are deleted with their rows, so the selection is carried over as tags and not as
  // pointers. An object that is not loaded again simply stays unselected.
  Clear();
  loadRows();
  for (std::uint32_t tag : selected)
    if (NavigatorItem* item = GetItemOfTag(tag)) TL_select_item(list_, item->GetTreeItem(), TL_SELECT_ADD);
}

void NavigatorView::Update() {
  for (NavigatorItem* item : GetItems()) UpdateColumns(item);
}

void NavigatorView::Redraw() {
  if (list_) TL_redraw(list_);
}

void NavigatorView::OnObjectDeleted(OM::Object* object) { RemoveItem(object); }

// Setting the list the view has already is ignored, which keeps its columns from being placed
// again. A new list gets the view's columns at once.
void NavigatorView::SetTreeList(TL_tree_list* list) {
  if (list == list_) return;
  list_ = list;
  placeColumns();
}

// Makes column i of the view column i of the tree list. With one column in the list and three in
// the view, the first is overwritten and the other two are inserted.
void NavigatorView::placeColumns() {
  if (!list_) return;
  for (int i = 0; i < GetNumberOfCols(); ++i) {
    NavigatorColumn* c = columns_[i];
    if (i < TL_ask_column_count(list_)) {
      TL_set_column(list_, i, c->ask_title(), c->ask_type(), c->ask_width());
    } else {
      // i - 1 names the column before the new one, so a first column in an empty list is given -1.
      TL_insert_column(list_, i - 1, c->ask_title(), c->ask_type(), c->ask_width());
    }
    TL_set_column_property(list_, i, TL_COLUMN_SHOWN, 1);
    if (c->IsIconColumn()) TL_set_column_property(list_, i, TL_COLUMN_ICON, 1);
    if (c->ask_sortable()) TL_set_column_property(list_, i, TL_COLUMN_SORTABLE, 1);
    if (c->GetCompare()) TL_set_column_compare(list_, i, c->GetCompare(), c);
    // The cell writers and the width recording find the column in the list by this number.
    c->set_tl_column(i);
  }
}

void NavigatorView::AddColumn(NavigatorColumn* column) {
  if (!column || std::find(columns_.begin(), columns_.end(), column) != columns_.end()) return;
  columns_.push_back(column);
  // emplace keeps an existing entry, so of two columns with the same title the one added first is
  // found.
  by_title_.emplace(column->ask_title(), column);
  placeColumns();
}

NavigatorColumn* NavigatorView::GetColumn(int index) const {
  return index >= 0 && index < GetNumberOfCols() ? columns_[index] : nullptr;
}

NavigatorColumn* NavigatorView::FindColumn(const char* title) const {
  if (!title) return nullptr;
  auto it = by_title_.find(std::string_view(title));
  return it == by_title_.end() ? nullptr : it->second;
}

// Takes the new columns over as a whole or not at all: the check for null and for columns of
// another view runs before anything is changed.
bool NavigatorView::SetColumnData(const std::vector<NavigatorColumn*>& columns) {
  for (NavigatorColumn* c : columns)
    if (!c || c->GetView() != this) return false;
  columns_ = columns;
  by_title_.clear();
  for (NavigatorColumn* c : columns_) by_title_.emplace(c->ask_title(), c);
  placeColumns();
  return true;
}

// Inserts the item's row as the last below its parent's row. A parent that has no row itself, or
// no parent, puts it at the top. The result of the insert is not kept here; callers test
// GetTreeItem afterwards.
void NavigatorView::AddItem(NavigatorItem* item) {
  // An item has one row.
  if (!list_ || !item || item->GetTreeItem()) return;
  NavigatorItem* parent = item->GetParent();
  TL_item_s* parent_row = parent && parent->GetTreeItem() ? parent->GetTreeItem() : TL_ITEM_ROOT;
  TL_insert_item(list_, parent_row, TL_ITEM_LAST, item->GetDisplayName(), item);
}

// Walks the rows from the top, so the first of an object's rows is answered and the cost grows
// with the size of the list. Rows whose data is no NavigatorItem are skipped.
NavigatorItem* NavigatorView::GetItem(const OM::Object* object) const {
  if (!list_ || !object) return nullptr;
  for (TL_item_s* row = TL_ask_first_item(list_); row; row = TL_ask_next_item(list_, row)) {
    auto* item = dynamic_cast<NavigatorItem*>(TL_ask_item_data(list_, row));
    if (item && item->GetObject() == object) return item;
  }
  return nullptr;
}

// Tag 0 is refused because items without an object tag would match it.
NavigatorItem* NavigatorView::GetItemOfTag(std::uint32_t tag) const {
  if (!list_ || !tag) return nullptr;
  for (TL_item_s* row = TL_ask_first_item(list_); row; row = TL_ask_next_item(list_, row)) {
    auto* item = dynamic_cast<NavigatorItem*>(TL_ask_item_data(list_, row));
    if (item && item->GetObjectTag() == tag) return item;
  }
  return nullptr;
}

std::vector<NavigatorItem*> NavigatorView::GetSelectedItems() const {
  std::vector<NavigatorItem*> items;
  if (!list_) return items;
  items.reserve(static_cast<std::size_t>(TL_ask_selected_count(list_)));
  // The predicate answers false throughout, so the search runs over the whole selection and
  // collects it on the way.
  FindSelectedItem([&](NavigatorItem* item) {
    items.push_back(item);
    return false;
  });
  return items;
}

// Stops at the first selected item that wanted accepts; null means none did.
NavigatorItem* NavigatorView::FindSelectedItem(const std::function<bool(NavigatorItem*)>& wanted) const {
  if (!list_) return nullptr;
  for (TL_item_s* row = TL_ask_first_selected_item(list_); row; row = TL_ask_next_selected_item(list_, row))
    if (auto* item = dynamic_cast<NavigatorItem*>(TL_ask_item_data(list_, row)); item && wanted(item)) return item;
  return nullptr;
}

std::vector<NavigatorItem*> NavigatorView::GetItems() const {
  std::vector<NavigatorItem*> items;
  if (!list_) return items;
  for (TL_item_s* row = TL_ask_first_item(list_); row; row = TL_ask_next_item(list_, row))
    if (auto* item = dynamic_cast<NavigatorItem*>(TL_ask_item_data(list_, row))) items.push_back(item);
  return items;
}

void NavigatorView::UpdateColumns(NavigatorItem* item) {
  if (!item || !item->GetTreeItem()) return;
  for (NavigatorColumn* c : columns_) c->SetColumnItemValue(item);
}

void NavigatorView::Clear() { DeleteTreeItems(); }

// Sets a column's header and keeps the title index true. Suppose A and B are both titled "Name"
// and A is the one found: giving A the title "Code" drops the entry "Name", adds "Code" for A and
// then enters "Name" again for B. A mask without kColumnDataTitle changes nothing.
void NavigatorView::SetColumnData(int column, const char* title, int mask) {
  NavigatorColumn* c = GetColumn(column);
  if (!c || !(mask & kColumnDataTitle)) return;
  // A column given the title it has and found by it keeps its entry (the CAM
  // Assembly view sets its name column's header with every row's value):
  // no entry dropped and made again, no title copied.
  const std::string_view wanted = title ? title : "";
  const auto entry = by_title_.find(wanted);
  if (entry == by_title_.end() || entry->second != c || wanted != c->ask_title()) {
    // The column given a title last is found by it; the title it gives up
    // finds the first other column still holding it, if any.
    const std::string given_up = c->ask_title();
    // The entry goes if it leads to this column; if it leads to another one with the same title,
    // it stays.
    if (const auto old = by_title_.find(std::string_view(given_up)); old != by_title_.end() && old->second == c)
      by_title_.erase(old);
    c->set_title(title);
    by_title_.insert_or_assign(c->ask_title(), c);
    if (!by_title_.contains(std::string_view(given_up)))
      for (NavigatorColumn* other : columns_)
        if (other != c && given_up == other->ask_title()) {
          by_title_.emplace(given_up, other);
          break;
        }
  }
  // The width is read back from the list, so a new header does not undo a width that the user has
  // dragged.
  if (list_ && c->ask_tl_column() >= 0)
    TL_set_column(list_, c->ask_tl_column(), c->ask_title(), c->ask_type(), TL_ask_column_width(list_, c->ask_tl_column()));
}

// Called before the item is deleted. level_of_ is keyed by address, and a later item at the same
// address would otherwise inherit the old level.
void NavigatorView::forgetItem(const NavigatorItem* item) {
  level_of_.erase(item);
  if (item == root_) root_ = nullptr;
}

// The rows go first, while the columns still exist, and the view leaves the module root before its
// columns are deleted, so no notice reaches a half-emptied view.
void NavigatorView::cascade_destroy() {
  Clear();
  if (navigator_ && navigator_->GetModuleRoot()) navigator_->GetModuleRoot()->UnregisterObserver(this);
  auto columns = std::move(columns_);
  columns_.clear();
  by_title_.clear();
  for (NavigatorColumn* c : columns) OM_delete_object(c);
  OM::MethodicObject::cascade_destroy();
}

void NavigatorItem::InitCreate(OM::Object* object, NavigatorView* view, NavigatorItem* parent) {
  view_ = view;
  parent_ = parent;
  // Through SetObject: an item class may keep what the object is.
  if (object) SetObject(object);
}

// An item of plain text: it has no object, and the text is set as its display name.
void NavigatorItem::InitCreate(NavigatorView* view, NavigatorItem* parent, const char* text) {
  InitCreate(nullptr, view, parent);
  SetDisplayName(text);
}

void NavigatorItem::OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  (void)list;
  (void)cell;
  if (view_) view_->OnSelectItem(this, selected);
}

int NavigatorItem::OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) {
  (void)list;
  (void)cell;
  (void)text;
  return TL_LABEL_EDIT_REFUSED;
}

// The row owns its item, so the item ends here when the row goes. The view must forget it first,
// and nothing may touch this object after the delete.
void NavigatorItem::OnRemoveFromTree(TL_tree_list* list, TL_item_s* item) {
  (void)list;
  (void)item;
  if (view_) view_->forgetItem(this);
  OM_delete_object(this);
}

namespace {
// Answers null for a cell without a living row or with data of another kind. The row is checked
// against the list before its data is asked for, since the cell may be older than the list's
// present rows.
NavigatorItem* item_of_cell(TL_tree_list* list, const TL_cell_t* cell) {
  if (!list || !cell || !cell->item || !TL_is_item(list, cell->item)) return nullptr;
  return dynamic_cast<NavigatorItem*>(TL_ask_item_data(list, cell->item));
}
}  // namespace

int NavigatorItem::IsValidDropSite(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) {
  (void)target;
  return view_ && view_->IsValidDropSite(item_of_cell(list, source), this) ? 1 : 0;
}

// The call brings a row but no column, so the cell handed on names column 0.
void NavigatorItem::OnMenuCommand(TL_tree_list* list, TL_item_s* item, int id, void* client_data) {
  (void)client_data;
  Navigator* navigator = GetNavigator();
  if (!navigator) return;
  TL_cell_t cell{item, 0};
  navigator->OnMenuCommand(list, &cell, id, this);
}

bool NavigatorItem::OnDrop(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) {
  (void)target;
  NavigatorItem* dragged = item_of_cell(list, source);
  return dragged && DropItem(dragged);
}

// AddColumn comes last, because it can place the column in the tree list at once and reads the
// type, title and width for that.
void NavigatorColumn::InitCreate(NavigatorView* view, const char* title, int kind, int width) {
  view_ = view;
  set_type(kind);
  set_title(title);
  set_width(width);
  set_shown(true);
  if (view) view->AddColumn(this);
}

void NavigatorColumn::InitCreate(NavigatorView* view, const char* title, int kind, TL_compare_fn compare, bool icon) {
  // These have to be set before the shared InitCreate, since adding the column reads the compare
  // function, the icon flag and sortable as it places it.
  compare_ = compare;
  icon_ = icon;
  set_sortable(true);
  InitCreate(view, title, kind, kDefaultWidth);
}

// Writes nothing while the item has no row or the column no place in the list (a negative number).
// Null text empties the cell. The other SetItemValue functions end here, so these checks cover
// them too.
void NavigatorColumn::SetItemValueText(NavigatorItem* item, const char* text) {
  TL_tree_list* list = view_ ? view_->GetTreeList() : nullptr;
  if (!list || !item || !item->GetTreeItem() || ask_tl_column() < 0) return;
  TL_set_cell_text(list, item->GetTreeItem(), ask_tl_column(), text ? text : "");
}

void NavigatorColumn::SetItemValueInteger(NavigatorItem* item, int value) {
  SetItemValueText(item, std::to_string(value).c_str());
}

namespace {

// Whether the text is one conversion of a real: "%", at most two digits of
// width, optionally "." and at most two digits of precision, then f, e or g.
// Only such a format is ever handed to snprintf with a double.
bool is_real_number_format(const char* format) {
  if (!format || *format != '%') return false;
  const char* at = format + 1;
  // Counts up to three digits, which is enough to refuse: "%100f" counts 3 and fails, while
  // "%8.3f" passes with one and one. No digits at all are fine, so "%f" and "%.f" pass as well.
  auto digits = [&at] {
    int n = 0;
    while (n < 3 && *at >= '0' && *at <= '9') ++at, ++n;
    return n;
  };
  if (digits() > 2) return false;
  if (*at == '.') {
    ++at;
    if (digits() > 2) return false;
  }
  if (*at != 'f' && *at != 'e' && *at != 'g') return false;
  // Nothing may follow the letter; "%f%s" is refused here.
  return at[1] == '\0';
}

}  // namespace

// A refused format leaves the one in use unchanged. format_real reads number_format_ without
// checking it again, so a format given from outside has to come through here.
bool NavigatorColumn::SetNumberFormat(const char* format) {
  if (!is_real_number_format(format)) return false;
  number_format_ = format;
  return true;
}

namespace {

// The text of a real in a format is_real_number_format accepts, as snprintf
// writes it in the "C" locale, without its parsing of the format and its
// locale look-ups: a view writes a real per cell. to_chars with a precision
// is printf's f, e and g conversion; the width pads on the left with spaces.
// Answers the end of the text (not terminated).
char* format_real(const std::string& format, double value, char* first, char* last) {
  // Steps over the "%"; is_real_number_format has made sure that it is there.
  const char* at = format.c_str() + 1;
  const auto digits = [&at] {
    int n = 0;
    while (*at >= '0' && *at <= '9') n = 10 * n + (*at++ - '0');
    return n;
  };
  const int width = digits();
  // printf's default when no precision is given. A point without digits means 0, which is what
  // digits answers then.
  int precision = 6;
  if (*at == '.') {
    ++at;
    precision = digits();
  }
  const std::chars_format kind = *at == 'f'   ? std::chars_format::fixed
                                 : *at == 'e' ? std::chars_format::scientific
                                              : std::chars_format::general;
  const std::to_chars_result written = std::to_chars(first, last, value, kind, precision);
  // to_chars fails if the text does not fit. snprintf then answers the length it would have
  // needed, so the end is clamped to what it can have written, and a negative answer to an empty
  // text.
  if (written.ec != std::errc()) {
    const int n = std::snprintf(first, static_cast<std::size_t>(last - first), format.c_str(), value);
    return first + std::clamp<std::ptrdiff_t>(n, 0, last - first - 1);
  }
  const std::ptrdiff_t length = written.ptr - first;
  if (length >= width) return written.ptr;
  // For "%8.3f" of 2.5 the text "2.500" has 5 characters: it moves right by 3, and three spaces
  // fill the front. The ranges can overlap, hence memmove.
  std::memmove(first + (width - length), first, static_cast<std::size_t>(length));
  std::memset(first, ' ', static_cast<std::size_t>(width - length));
  return first + width;
}

}  // namespace

// The longest case is 309 digits, a point and 99 decimals, 409 characters before a sign. One byte
// of the buffer is held back for the terminator, which format_real does not write.
void NavigatorColumn::SetItemValueDouble(NavigatorItem* item, double value) {
  // 99 digits of width or precision fit: "%99.99f" of 1e308 is below 512.
  char text[512];
  *format_real(number_format_, value, text, text + sizeof text - 1) = '\0';
  SetItemValueText(item, text);
}

void NavigatorColumn::SetItemValueBoolean(NavigatorItem* item, bool value) {
  SetItemValueText(item, value ? "1" : "0");
}

void NavigatorCommand::InitCreate(NavigatorView* view, int id, const char* label) {
  view_ = view;
  id_ = id;
  label_ = label ? label : "";
  display_ = label_;
}

// The item is stored before CanExecute runs, so both the check and the execution can use it. True
// means that the command was allowed and run; what DoExecute answers is not passed on.
bool NavigatorCommand::Execute(NavigatorView* view, int column, NavigatorItem* item) {
  item_ = item;
  if (!CanExecute(view, column)) return false;
  DoExecute(view, column);
  return true;
}

namespace {
// The list keeps the number of frozen columns as a property of column 0; without a view or a list
// it counts as 0.
int frozen_count(const NavigatorView* view) {
  TL_tree_list* list = view ? view->GetTreeList() : nullptr;
  return list ? TL_ask_column_property(list, 0, TL_COLUMN_FROZEN_COUNT) : 0;
}
}  // namespace

// Freezing at column 2 freezes three columns, 0 to 2, so the command is refused when the count is
// 3 already.
bool FreezeColumns::CanExecute(NavigatorView* view, int column) {
  return view && view->GetTreeList() && column >= 0 && column < view->GetNumberOfCols() &&
         frozen_count(view) != column + 1;
}

// Uses the view and its list unchecked, so it must run after CanExecute, as Execute does.
bool FreezeColumns::DoExecute(NavigatorView* view, int column) {
  TL_set_column_property(view->GetTreeList(), 0, TL_COLUMN_FROZEN_COUNT, column + 1);
  return true;
}

// A count above 0 also proves that there is a view with a list, which DoExecute relies on.
bool UnFreezeColumns::CanExecute(NavigatorView* view, int column) {
  (void)column;
  return frozen_count(view) > 0;
}

bool UnFreezeColumns::DoExecute(NavigatorView* view, int column) {
  (void)column;
  TL_set_column_property(view->GetTreeList(), 0, TL_COLUMN_FROZEN_COUNT, 0);
  return true;
}

void NavigatorFilter::InitCreate(const char* name) { SetName(name); }

// The new name is in place before the navigator is told, because filterRenamed files the filter
// under its present name. An unchanged name, or a filter in no navigator, needs no report.
void NavigatorFilter::SetName(const char* name) {
  std::string old = std::exchange(name_, name ? name : "");
  if (navigator_ && old != name_) navigator_->filterRenamed(this, old);
}

void NavigatorGroupLevel::InitCreate(NavigatorView* view, const char* name, int traversal) {
  view_ = view;
  name_ = name ? name : "";
  traversal_ = traversal;
}

// Links both directions, since the view climbs by parent and descends by child. A level made its
// own child does not become its own parent here.
void NavigatorGroupLevel::SetChildGroup(NavigatorGroupLevel* level) {
  child_ = level;
  if (level && level != this) level->SetParentGroup(this);
}

NavigatorItem* NavigatorGroupLevel::DoCreateItem(OM::Object* object, NavigatorItem* parent) {
  return view_ ? view_->CreateItem(object, parent) : nullptr;
}

}  // namespace ZQS::Nav
