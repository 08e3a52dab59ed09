#include "toolpath/CamUI_MoveSubop.hpp"

#include <cstdio>

#include "host/cam/subop_editor.hpp"
#include "host/error.hpp"
#include "toolpath/CamUI_ISubopTree.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"
#include "toolpath/CamUI_SubopTreeRoot.hpp"

namespace ZQS::CamUI {

namespace {

constexpr const char* kNoName = "NO_NAME";

// The root of the tree that holds the list's first row.
ISubopTree& move_tree_root(TL_tree_list* list) {
  SubopTreeItem* root_node = SubopTreeItemOfRow(list, TL_ask_first_item(list));
  if (!root_node) ERROR_internal(__FILE__, __LINE__, "Bad Root Subop Tree Item");
  auto* tree = dynamic_cast<ISubopTree*>(root_node->GetSubopUIObject());
  if (!tree) ERROR_internal(__FILE__, __LINE__, "Bad Subop Tree Interface");
  return *tree;
}

// The core container that a parent item's UI object shows: a folder's
// sub-operation, or the root's container.
Cam::ISubopContainer* container_shown_by(ISubopTreeItem* parent) {
  if (auto* tree = dynamic_cast<ISubopTree*>(parent)) return tree->GetRootObject();
  if (auto* folder = dynamic_cast<Subop*>(parent)) return dynamic_cast<Cam::ISubopContainer*>(folder->GetSubop());
  return nullptr;
}

}  // namespace

TL_item_s* InsertMoveItem(TL_tree_list* list, TL_item_s* parent, TL_item_s* after, Cam::ISubop* subop) {
  TL_item_s* row = TL_insert_item(list, parent, after, "", SubopTreeItemFactory::Create(MoveSubopFactory::Create(subop)));
  if (subop) subop->SetTreeItem(row);
  return row;
}

void MoveSubop::SetMoveType(int type) {
  OM__log(this);
  SetInt(m_moveTypeAttId, type);
}

void MoveSubop::GetName(char* buffer) const {
  if (!buffer) return;
  buffer[0] = '\0';
  Cam::ISubop* subop = GetSubop();
  if (!subop) return;
  subop->AskName(buffer);
  if (buffer[0] == '\0') std::snprintf(buffer, kNameBufferSize, "%s", kNoName);
}

void MoveSubop::GetIconName(char* buffer) const {
  if (!buffer) return;
  buffer[0] = '\0';
  if (Cam::ISubop* subop = GetSubop()) subop->AskIconName(buffer);
}

bool MoveSubop::AllowInsert() const {
  Cam::ISubop* subop = GetSubop();
  return subop && subop->AllowInsert();
}
bool MoveSubop::AllowEdit() const {
  Cam::ISubop* subop = GetSubop();
  return subop && subop->AllowEdit();
}
bool MoveSubop::AllowDelete() const {
  Cam::ISubop* subop = GetSubop();
  return subop && subop->AllowDelete();
}

char* MoveSubop::GetStateIconName(int state) {
  switch (state) {
    case kStateDone: return SubopPersistentText("checkgreen");
    case kStateDeleted: return SubopPersistentText("delete");
    default: return SubopPersistentText("");
  }
}

void MoveSubop::SetFeedColumn(TL_tree_list* list, TL_item_s* item) {
  Cam::ISubop* subop = GetSubop();
  if (!subop || !subop->HasFeed()) return;
  char feed[Cam::ISubop::kTextSize];
  subop->AskFeedText(feed);
  TL_set_cell_text(list, item, 1, feed);
}

void MoveSubop::UpdateState(TL_tree_list* list, TL_item_s* item) {
  if (Cam::ISubop* subop = GetSubop()) TL_set_state_image(list, item, subop->AskState());
}

void MoveSubop::OnInsertIntoTree(TL_tree_list* list, TL_item_s* item) {
  char name[kNameBufferSize];
  GetName(name);
  TL_set_cell_text(list, item, 0, name);
  SetFeedColumn(list, item);
  char icon[kNameBufferSize];
  GetIconName(icon);
  TL_set_item_icons(list, item, icon, icon);
  UpdateState(list, item);
}

void MoveSubop::OnRemoveFromTree(TL_tree_list* /*list*/, TL_item_s* /*item*/) { OM_delete_object(this); }

int MoveSubop::CopySubop(TL_tree_list* /*list*/, TL_item_s* /*item*/, Cam::SubopList* subops) {
  if (!subops) return 0;
  subops->PushBack(GetSubop());
  return subops->Size();
}

int MoveSubop::CutSubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops) {
  if (!subops) return 0;
  Cam::ISubop* subop = GetSubop();
  subops->PushBack(subop);
  SubopTreeItem* parent = SubopTreeItemOfRow(list, TL_ask_parent(list, item));
  if (!parent) ERROR_internal(__FILE__, __LINE__, "Bad Parent Tree Item");
  // The cut sub-operation leaves its container too; a paste puts it back
  // where it goes, so it never stands in two places.
  if (Cam::ISubopContainer* container = container_shown_by(parent->GetSubopUIObject())) {
    container->RemoveSubop(subop);
  }
  const int size = subops->Size();
  TL_delete_item(list, item);  // deletes this UI object
  return size;
}

int MoveSubop::PasteSubop(TL_tree_list* list, TL_item_s* item, bool /*flag*/) {
  CamBuilder::SubopRootContainer* container = move_tree_root(list).GetRootObject();
  Cam::SubopList* waiting = container ? container->AskPasteList() : nullptr;
  if (!waiting || waiting->Size() == 0) return 0;
  Cam::ISubop* after = GetSubop();
  if (!after) ERROR_internal(__FILE__, __LINE__, "Bad Current Subop");
  TL_item_s* parent = TL_ask_parent(list, item);
  if (!SubopTreeItemOfRow(list, parent)) ERROR_internal(__FILE__, __LINE__, "Bad Parent Subop Tree Item");
  TL_item_s* after_row = item;
  for (int i = 0; i < waiting->Size(); ++i) {
    Cam::ISubop* subop = SubopPasteEntry(*container, i);
    if (!subop) continue;
    container->InsertSubopAfter(after, subop);
    after_row = InsertMoveItem(list, parent, after_row, subop);
    after = subop;
  }
  return 1;
}

MoveSubop* MoveSubopFactory::Create(Cam::ISubop* subop) {
  MoveSubop* move = CreateSchemaObject<MoveSubop>(MoveSubopClassId);
  move->InitCreate(subop);
  return move;
}

}  // namespace ZQS::CamUI
