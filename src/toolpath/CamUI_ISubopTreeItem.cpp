/*
 * Gives a tree node a neutral answer to each event, so a class that overrides nothing is a leaf
 * that refuses inserting, editing, dragging and dropping. The permission queries and the actions
 * they concern are independent: making AllowEdit true has no effect on EditSubop, which still
 * answers 0 until it is overridden too. No state is held and nothing is allocated, so the defaults
 * depend on no order of calls.
 */
#include "toolpath/CamUI_ISubopTreeItem.hpp"

namespace ZQS::CamUI {

bool ISubopTreeItem::ItemHasChildren() { return false; }
void ISubopTreeItem::OnInsertIntoTree(TL_tree_list*, TL_item_s*) {}
void ISubopTreeItem::OnRemoveFromTree(TL_tree_list*, TL_item_s*) {}
void ISubopTreeItem::OnInsertColumn(TL_tree_list*, TL_item_s*, long) {}
void ISubopTreeItem::OnExpand(TL_tree_list*, TL_item_s*) {}
void ISubopTreeItem::OnStateChange(TL_tree_list*, TL_item_s*, int) {}
void ISubopTreeItem::OnPreSelected(TL_tree_list*, TL_cell_t, bool) {}
void* ISubopTreeItem::GetIcon(TL_tree_list*, const char*) { return nullptr; }
void* ISubopTreeItem::GetStateIcon(TL_tree_list*, int) { return nullptr; }
int ISubopTreeItem::IsDragAllowed(TL_tree_list*, TL_cell_t) { return 0; }
int ISubopTreeItem::IsValidDropSite(TL_tree_list*, TL_cell_t, TL_cell_t) { return 0; }
void ISubopTreeItem::OnDrop(TL_tree_list*, TL_cell_t, TL_cell_t, int, int, void*) {}
// A class that allocates its menu here needs its own FreeMenu as well, because the default one
// releases nothing.
TL_menu_entry_s* ISubopTreeItem::GetDropMenu(TL_tree_list*, TL_cell_t, TL_cell_t, TL_point_s) { return nullptr; }
void ISubopTreeItem::FreeMenu(TL_menu_entry_s*) {}
char* ISubopTreeItem::OnBeginLabelEdit(TL_tree_list*, TL_cell_t) { return nullptr; }
char* ISubopTreeItem::OnEndLabelEdit(TL_tree_list*, TL_cell_t, const char*) { return nullptr; }
char* ISubopTreeItem::GetTooltipText(TL_tree_list*, TL_cell_t) { return nullptr; }
char* ISubopTreeItem::GetText(long) { return nullptr; }
char* ISubopTreeItem::GetStateIconName(int) { return nullptr; }
bool ISubopTreeItem::AllowInsert() const { return false; }
bool ISubopTreeItem::NeedToRebuildTree() const { return false; }
bool ISubopTreeItem::AllowEdit() const { return false; }
bool ISubopTreeItem::AllowDelete() const { return false; }
bool ISubopTreeItem::AllowMove() const { return false; }
// Writing the terminator makes even an uninitialised buffer read as an empty C string; a null
// buffer is skipped.
void ISubopTreeItem::GetName(char* buffer) const {
  if (buffer) buffer[0] = '\0';
}
void ISubopTreeItem::GetIconName(char* buffer) const {
  if (buffer) buffer[0] = '\0';
}
CAM_items_list_s* ISubopTreeItem::GetAvailableSubopList(TL_tree_list*, TL_item_s*) const { return nullptr; }
int ISubopTreeItem::CreateSubop(TL_tree_list*, TL_item_s*, ToolDisplay*) { return 0; }
int ISubopTreeItem::EditSubop(TL_tree_list*, TL_item_s*, ToolDisplay*) { return 0; }
int ISubopTreeItem::DeleteSubop(TL_tree_list*, TL_item_s*) { return 0; }
int ISubopTreeItem::CutSubop(TL_tree_list*, TL_item_s*, Cam::SubopList*) { return 0; }
int ISubopTreeItem::CopySubop(TL_tree_list*, TL_item_s*, Cam::SubopList*) { return 0; }
int ISubopTreeItem::PasteSubop(TL_tree_list*, TL_item_s*, bool) { return 0; }
Cam::ISubop* ISubopTreeItem::GetSubop() const { return nullptr; }
void ISubopTreeItem::UpdateState(TL_tree_list*, TL_item_s*) {}
// The destructor is protected in the class, so outside code cannot delete an object through this
// interface.
ISubopTreeItem::~ISubopTreeItem() = default;

}  // namespace ZQS::CamUI
