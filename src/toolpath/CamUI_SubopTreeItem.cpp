#include "toolpath/CamUI_SubopTreeItem.hpp"

#include "toolpath/CamUI_ISubopTreeItem.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

void SubopTreeItem::InitCreate(ISubopTreeItem* item) {
  ZQS::OM::SetReferencedObject(this, m_subopUIObjectAttId, ZQS::OM::ObjectOf(item));
}

SubopTreeItem* SubopTreeItemFactory::Create(ISubopTreeItem* item) {
  SubopTreeItem* node = CreateSchemaObject<SubopTreeItem>(SubopTreeItemClassId);
  node->InitCreate(item);
  return node;
}

}  // namespace ZQS::CamUI
