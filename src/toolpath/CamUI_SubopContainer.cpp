#include "toolpath/CamUI_SubopContainer.hpp"

#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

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
