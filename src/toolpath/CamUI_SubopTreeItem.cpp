/*
 * Passes the tree list's callbacks for a row on to the UI object that row shows, and turns menu
 * choices and double clicks into events of the dialog's application. Forwarding goes through
 * Target, which looks the stored reference up again on each call and stops with an internal error
 * when it finds no usable object. Actions take another path: the application is fetched from the
 * list and its Notify fires the matching component, so inserting, deleting or pasting from the
 * menu starts in the owner's handlers. A node belongs to its row and deletes itself on removal,
 * unless it shows a tree root.
 */
#include "toolpath/CamUI_SubopTreeItem.hpp"

#include <cstdint>
#include <cstring>

#include "host/error.hpp"
#include "host/pool.hpp"
#include "toolpath/CamUI_ISubopTree.hpp"
#include "toolpath/CamUI_ISubopTreeItem.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"
#include "toolpath/CamUI_SubopTreeApp.hpp"

namespace ZQS::CamUI {

namespace {

// The item menu, one table for every tree; each showing loads it again and
// then marks the default entry and greys what the application refuses.
TL_menu_entry_s subop_item_menu[] = {
    {TL_MENU_COMMAND, 0, SubopTreeItem::kEditId, "Edit...", "edit", nullptr},
    {TL_MENU_COMMAND, 0, SubopTreeItem::kAddId, "Add", "add_new", nullptr},
    {TL_MENU_COMMAND, 0, SubopTreeItem::kDeleteId, "Delete", "delete", nullptr},
    {TL_MENU_COMMAND, 0, SubopTreeItem::kCutId, "##43Cut", "cut", nullptr},
    {TL_MENU_COMMAND, 0, SubopTreeItem::kCopyId, "Copy", "copy", nullptr},
    {TL_MENU_COMMAND, 0, SubopTreeItem::kPasteId, "Paste", "paste", nullptr},
    {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
};

// Which allow flag of the application each entry of the item menu follows.
struct SubopItemMenuRule {
  // Matched against the id of a menu row; a row without a rule is never greyed, so a new menu
  // entry needs a rule as well.
  int id;
  // A member pointer, called on the application of the list being clicked, so one constant table
  // serves every tree.
  bool (SubopTreeApp::*allowed)() const;
};
// Cut and Copy share the move flag: with it off, both are greyed together.
constexpr SubopItemMenuRule kSubopItemMenuRules[] = {
    {SubopTreeItem::kEditId, &SubopTreeApp::IsEditAllowed},   {SubopTreeItem::kAddId, &SubopTreeApp::IsInsertAllowed},
    {SubopTreeItem::kDeleteId, &SubopTreeApp::IsDeleteAllowed}, {SubopTreeItem::kCutId, &SubopTreeApp::IsMoveAllowed},
    {SubopTreeItem::kCopyId, &SubopTreeApp::IsMoveAllowed},   {SubopTreeItem::kPasteId, &SubopTreeApp::IsPasteAllowed},
};

// The UI object answers icons as pointers while the list wants an int. The step through intptr_t
// makes the narrowing legal, but the value survives only if it fits an int.
int subop_icon_handle(void* icon) { return static_cast<int>(reinterpret_cast<std::intptr_t>(icon)); }

}  // namespace

// A null list, a list without an application and one with a foreign application all end in the
// same error, so callers use the reference without a check.
SubopTreeApp& SubopTreeAppOfList(TL_tree_list* list) {
  auto* app = dynamic_cast<SubopTreeApp*>(list ? TL_ask_application(list) : nullptr);
  if (!app) ERROR_internal(__FILE__, __LINE__, "Bad Tree App");
  return *app;
}

void SubopTreeItem::InitCreate(ISubopTreeItem* item) {
  ZQS::OM::SetReferencedObject(this, m_subopUIObjectAttId, ZQS::OM::ObjectOf(item));
}

// The reference is stored as a plain object-model object, and the cast finds its tree-item
// interface; an empty reference and an object without that interface both give null.
ISubopTreeItem* SubopTreeItem::GetSubopUIObject() const {
  return dynamic_cast<ISubopTreeItem*>(GetReferencedObject(m_subopUIObjectAttId));
}

ISubopTreeItem& SubopTreeItem::Target() const {
  ISubopTreeItem* object = GetSubopUIObject();
  if (!object) ERROR_internal(__FILE__, __LINE__, "Bad SubopTreeItem Data");
  return *object;
}

bool SubopTreeItem::ItemHasChildren() { return Target().ItemHasChildren(); }
void SubopTreeItem::OnInsertIntoTree(TL_tree_list* list, TL_item_s* item) { Target().OnInsertIntoTree(list, item); }

void SubopTreeItem::OnRemoveFromTree(TL_tree_list* list, TL_item_s* item) {
  ISubopTreeItem& object = Target();
  // Settled before the UI object is told, so the decision does not depend on what that call does
  // to the object.
  const bool owner_keeps_node = dynamic_cast<ISubopTree*>(&object) != nullptr;
  object.OnRemoveFromTree(list, item);
  // Has to stay the last statement, since the node no longer exists after it. The root's node is
  // spared because SubopTreeRoot::RebuildTree inserts the same node again after deleting its row.
  if (!owner_keeps_node) OM_delete_object(this);
}

void SubopTreeItem::OnInsertColumn(TL_tree_list* list, TL_item_s* item, int column) {
  Target().OnInsertColumn(list, item, column);
}
void SubopTreeItem::OnExpand(TL_tree_list* list, TL_item_s* item) { Target().OnExpand(list, item); }
void SubopTreeItem::OnStateChange(TL_tree_list* list, TL_item_s* item, unsigned /*old_state*/, unsigned new_state) {
  Target().OnStateChange(list, item, static_cast<int>(new_state));
}
// A null cell reaches the UI object as an empty one, here and in the other cell callbacks, because
// its interface takes cells by value. The answer is true whatever the UI object does.
bool SubopTreeItem::OnPreSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  Target().OnPreSelected(list, cell ? *cell : TL_cell_t{}, selected);
  return true;
}
int SubopTreeItem::GetIcon(TL_tree_list* list, const char* name) { return subop_icon_handle(Target().GetIcon(list, name)); }
int SubopTreeItem::GetStateIcon(TL_tree_list* list, int state) {
  return subop_icon_handle(Target().GetStateIcon(list, state));
}
int SubopTreeItem::IsDragAllowed(TL_tree_list* list, TL_cell_t* cell) {
  return Target().IsDragAllowed(list, cell ? *cell : TL_cell_t{});
}
int SubopTreeItem::IsValidDropSite(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) {
  return Target().IsValidDropSite(list, source ? *source : TL_cell_t{}, target ? *target : TL_cell_t{});
}
bool SubopTreeItem::OnDrop(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) {
  Target().OnDrop(list, source ? *source : TL_cell_t{}, target ? *target : TL_cell_t{}, 0, 0, nullptr);
  return false;
}
TL_menu_entry_s* SubopTreeItem::GetDropMenu(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) {
  return Target().GetDropMenu(list, source ? *source : TL_cell_t{}, target ? *target : TL_cell_t{}, TL_point_s{});
}
void SubopTreeItem::FreeMenu(TL_menu_entry_s* menu) { Target().FreeMenu(menu); }
void* SubopTreeItem::OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) {
  return Target().OnBeginLabelEdit(list, cell ? *cell : TL_cell_t{});
}
int SubopTreeItem::OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) {
  // Copied before the UI object is called, so the position written to below is the one the edit
  // ended on.
  const TL_cell_t at = cell ? *cell : TL_cell_t{};
  char* answer = Target().OnEndLabelEdit(list, at, text);
  if (!answer) return TL_LABEL_EDIT_REFUSED;
  // Without a cell there is nowhere to write, yet the edit still counts as done. The answer is
  // owned here and must come from the SM allocator, as it is freed once the list has been given
  // it.
  if (at.item) TL_set_cell_text(list, at.item, at.column, answer);
  SM_free(answer);
  return TL_LABEL_EDIT_DONE;
}
char* SubopTreeItem::GetTooltipText(TL_tree_list* list, TL_cell_t* cell) {
  return Target().GetTooltipText(list, cell ? *cell : TL_cell_t{});
}
char* SubopTreeItem::GetStateIconName(int state) { return Target().GetStateIconName(state); }
bool SubopTreeItem::AllowInsert() const { return Target().AllowInsert(); }
bool SubopTreeItem::NeedToRebuildTree() const { return Target().NeedToRebuildTree(); }
bool SubopTreeItem::AllowEdit() const { return Target().AllowEdit(); }
bool SubopTreeItem::AllowDelete() const { return Target().AllowDelete(); }
bool SubopTreeItem::AllowMove() const { return Target().AllowMove(); }
CAM_items_list_s* SubopTreeItem::GetAvailableSubopList(TL_tree_list* list, TL_item_s* item) const {
  return Target().GetAvailableSubopList(list, item);
}
int SubopTreeItem::CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) {
  return Target().CreateSubop(list, item, tool);
}
int SubopTreeItem::EditSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) {
  return Target().EditSubop(list, item, tool);
}
int SubopTreeItem::DeleteSubop(TL_tree_list* list, TL_item_s* item) { return Target().DeleteSubop(list, item); }
int SubopTreeItem::CutSubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops) {
  return Target().CutSubop(list, item, subops);
}
int SubopTreeItem::CopySubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops) {
  return Target().CopySubop(list, item, subops);
}
int SubopTreeItem::PasteSubop(TL_tree_list* list, TL_item_s* item, bool flag) {
  return Target().PasteSubop(list, item, flag);
}
void SubopTreeItem::UpdateState(TL_tree_list* list, TL_item_s* item) { Target().UpdateState(list, item); }

void SubopTreeItem::OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  ZQS::ZQTL_node::OnSelected(list, cell, selected);
}

// Asks the UI object itself, not the application's edit flag that the menu follows. The event
// carries no item, so the handler has to work from the selection.
void SubopTreeItem::OnDefaultAction(TL_tree_list* list, TL_cell_t* /*cell*/) {
  if (!AllowEdit()) return;
  SubopTreeAppOfList(list).Notify(SubopTreeApp::kEditEvent);
}

TL_menu_entry_s* SubopTreeItem::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* /*point*/) {
  SubopTreeApp& app = SubopTreeAppOfList(list);
  TL_item_s* item = cell ? cell->item : nullptr;
  // With A and B selected, a right click on B keeps both, while one on C selects C alone.
  if (item && !(TL_ask_item_state(list, item, TL_STATE_SELECTED) & TL_STATE_SELECTED)) {
    TL_select_item(list, item, TL_SELECT_ONLY);
    // Fired before the allow flags are read below, so a handler that adjusts them to the new
    // selection still affects this menu.
    app.Notify(SubopTreeApp::kTreeEvent);
  }
  // The loop below only sets flags and clears none, so it counts on starting from a freshly loaded
  // table.
  ZQTL_load_and_translate_menu(subop_item_menu);
  for (TL_menu_entry_s* row = subop_item_menu; row->type != TL_MENU_END; ++row) {
    for (const SubopItemMenuRule& rule : kSubopItemMenuRules) {
      if (rule.id == row->id && !(app.*rule.allowed)()) row->flags |= TL_MENU_INSENSITIVE;
    }
    // Edit is marked as the default even when the rule above has just greyed it.
    if (row->id == kEditId) row->flags |= TL_MENU_DEFAULT;
  }
  return subop_item_menu;
}

// The allow flags are not asked again here; greying the entries is what holds a refused command
// back. Edit has no case of its own and shares the default with unknown ids.
void SubopTreeItem::OnMenuCommand(TL_tree_list* list, TL_item_s* /*item*/, int id, void* /*data*/) {
  SubopTreeApp& app = SubopTreeAppOfList(list);
  switch (id) {
    case kAddId: app.Notify(SubopTreeApp::kInsertEvent); break;
    case kDeleteId: app.Notify(SubopTreeApp::kDeleteEvent); break;
    case kCutId: app.Notify(SubopTreeApp::kCutEvent); break;
    case kCopyId: app.Notify(SubopTreeApp::kCopyEvent); break;
    case kPasteId: app.Notify(SubopTreeApp::kPasteEvent); break;
    default: app.Notify(SubopTreeApp::kEditEvent); break;
  }
}

SubopTreeItem* SubopTreeItemFactory::Create(ISubopTreeItem* item) {
  // The new node has no UI object until InitCreate has run, and any forwarded callback before that
  // would raise the error in Target.
  SubopTreeItem* node = CreateSchemaObject<SubopTreeItem>(SubopTreeItemClassId);
  node->InitCreate(item);
  return node;
}

}  // namespace ZQS::CamUI
