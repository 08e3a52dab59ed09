/*
 * Presents a folder sub-operation as a tree row and lists the rows below it when it is expanded. A
 * child that is itself a folder gets a UI object of this same class, so deeper levels are listed
 * through OnExpand by the same ListChildren. The tree drives the lifetime: removing a row deletes
 * its UI object, which DeleteSubop has to allow for.
 */
#include "toolpath/CamUI_SubopContainer.hpp"

#include <cstdio>

#include "host/cam/subop_editor.hpp"
#include "host/pool.hpp"
#include "toolpath/CamUI_MoveSubop.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"

namespace ZQS::CamUI {

namespace {
constexpr const char* kSubopFolderIcon = "folder_sc";
}  // namespace

// The buffer must hold kNameBufferSize characters. The local name starts out terminated, so a
// missing sub-operation still gives a valid string.
void SubopContainer::GetName(char* buffer) const {
  if (!buffer) return;
  char name[kNameBufferSize] = "";
  if (Cam::ISubop* subop = GetSubop()) subop->AskName(name);
  std::snprintf(buffer, kNameBufferSize, "%s", name);
}

void SubopContainer::GetIconName(char* buffer) const {
  if (buffer) std::snprintf(buffer, kNameBufferSize, "%s", kSubopFolderIcon);
}

void SubopContainer::OnInsertIntoTree(TL_tree_list* list, TL_item_s* item) {
  char name[kNameBufferSize];
  GetName(name);
  TL_set_cell_text(list, item, 0, name);
  char icon[kNameBufferSize];
  GetIconName(icon);
  TL_set_item_icons(list, item, icon, icon);
}

void SubopContainer::OnRemoveFromTree(TL_tree_list* /*list*/, TL_item_s* /*item*/) { OM_delete_object(this); }

void SubopContainer::OnExpand(TL_tree_list* list, TL_item_s* item) {
  // A sub-operation that is no container casts to null, and ListChildren then lists nothing.
  ListChildren(list, item, dynamic_cast<Cam::ISubopContainer*>(GetSubop()), TL_COLLAPSE);
}

void SubopContainer::ListChildren(TL_tree_list* list, TL_item_s* item, Cam::ISubopContainer* container,
                                  int folder_code) {
  if (!container) return;
  Cam::ISubop** subops = nullptr;
  const int count = container->AskSubops(&subops);
  TL_item_s* last_made = nullptr;
  bool folder_met = false;
  for (int i = 0; i < count; ++i) {
    Cam::ISubop* subop = subops[i];
    if (!subop) continue;
    if (subop->HasSubops()) {
      last_made = TL_insert_item(list, item, TL_ITEM_LAST, "",
                                 SubopTreeItemFactory::Create(SubopContainerFactory::Create(subop)));
      subop->SetTreeItem(last_made);
      TL_expand_item(list, last_made, folder_code);
      folder_met = true;
      continue;
    }
    // For the list move, move, folder, move, the first two get rows of their own and the fourth is
    // bound to the folder's row.
    if (!folder_met) last_made = InsertMoveItem(list, item, TL_ITEM_LAST, subop);
    subop->SetTreeItem(last_made);
  }
  // Frees the array alone; the sub-operations it pointed to stay in use by the rows.
  SM_free(subops);
}

int SubopContainer::DeleteSubop(TL_tree_list* list, TL_item_s* item) {
  SubopTreeItem* parent_node = SubopTreeItemOfRow(list, TL_ask_parent(list, item));
  auto* parent = parent_node ? dynamic_cast<Subop*>(parent_node->GetSubopUIObject()) : nullptr;
  auto* container = parent ? dynamic_cast<Cam::ISubopContainer*>(parent->GetSubop()) : nullptr;
  if (!container) return 0;
  Cam::ISubop* subop = GetSubop();
  container->RemoveSubop(subop);
  // The count and the sub-operation are read before the row goes, because deleting the row deletes
  // this object; after that only locals are used.
  const int remaining = container->AskSubopCount();
  TL_delete_item(list, item);  // deletes this UI object
  if (subop) subop->Destroy();
  return remaining;
}

void SubopContainer::SetFirstSubopUi(ISubopTreeItem* item) {
  ZQS::OM::SetReferencedObject(this, m_firstSubopUiAttId, ZQS::OM::ObjectOf(item));
}

void SubopContainer::SetLastSubopUi(ISubopTreeItem* item) {
  ZQS::OM::SetReferencedObject(this, m_lastSubopUiAttId, ZQS::OM::ObjectOf(item));
}

SubopContainer* SubopContainerFactory::Create(Cam::ISubop* subop) {
  SubopContainer* folder = CreateSchemaObject<SubopContainer>(SubopContainerClassId);
  folder->InitCreate(subop);
  return folder;
}

}  // namespace ZQS::CamUI
