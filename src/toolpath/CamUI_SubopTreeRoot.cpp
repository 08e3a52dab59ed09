#include "toolpath/CamUI_SubopTreeRoot.hpp"

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/pool.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"
#include "toolpath/CamUI_SubopProc.hpp"

namespace ZQS::CamUI {

void SubopTreeRoot::SetRootObject(CamBuilder::SubopRootContainer* container) {
  ZQS::OM::SetReferencedObject(this, m_rootObjectAttId, container);
}

void SubopTreeRoot::SetProcessor(SubopProc* processor) {
  ZQS::OM::SetReferencedObject(this, m_processorAttId, processor);
}

SubopTreeRoot* SubopTreeRoot::CreateRoot(int class_id, CamBuilder::SubopRootContainer* container,
                                         CAM_items_list_s* kinds) {
  SubopTreeRoot* root = CreateSchemaObject<SubopTreeRoot>(class_id);
  root->InitCreate(container, kinds);
  return root;
}

void SubopTreeRoot::InitCreate(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds) {
  OM__log(this);
  SetPointer(m_availableSubopListAttId, kinds);
  SetRootObject(container);
  PARAM* operation = container ? container->GetOperation() : nullptr;
  UI_PARAM_load_color_opts(operation, CAM_ask_motion_colour_table());
  SetProcessor(SubopProcFactory::Create(operation));
}

void SubopTreeRoot::implement_destroy() {
  if (auto* kinds = static_cast<CAM_items_list_s*>(GetPointer(m_availableSubopListAttId))) {
    SM_free(kinds->items);
    SM_free(kinds);
    OM__log(this);
    SetPointer(m_availableSubopListAttId, nullptr);
  }
  if (ZQS::OM::Object* processor = GetReferencedObject(m_processorAttId)) {
    OM_delete_object(processor);
    SetProcessor(nullptr);
  }
}

void SubopTreeRoot::cascade_destroy() {
  implement_destroy();
  ZQS::OM::MethodicObject::cascade_destroy();
}

}  // namespace ZQS::CamUI
