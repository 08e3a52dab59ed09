/*
 * Supplies the teach mode variant of the sub-operation tree root: moves are created at the end of
 * the list, and an update first clears the temporary display and then runs the base class's
 * update, with errors of two modules shown to the user.
 */
#include "toolpath/CamUI_TeachmodeSubopTreeRoot.hpp"

#include <exception>

#include "host/cam/operation.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/uifw.hpp"
#include "platform/error.hpp"
#include "toolpath/CamUI_MoveSubop.hpp"

namespace ZQS::CamUI {

ISubopTree::SubopSelectionExtensionType TeachmodeSubopTreeRoot::GetSelectionExtensionType() const {
  return kNoSelectionExtension;
}

int TeachmodeSubopTreeRoot::CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) {
  return CreateAtEnd(list, item, tool, kCreateTeachmodeSubopDialog, __FILE__);
}

void TeachmodeSubopTreeRoot::OnTreeUpdate() {
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    DSS_TEMP_erase_temp_display();
    SubopTreeRoot::OnTreeUpdate();
  }, [&](const host::Error& error) {
    // Rounds the code down to its module: 1575042 less 1575042 % 100 = 42 gives 1575000, which is
    // shown, while 1575142 gives 1575100 and is thrown on.
    const int module = error.code() - error.code() % kErrorModuleSize;
    for (int shown : kShownErrorModules) {
      if (module == shown) {
        UIFW_show_message(ERROR_decode(error.code()).c_str());
        return;
      }
    }
    throw error;
  });
}

TeachmodeSubopTreeRoot* TeachmodeSubopTreeRootFactory::Create(CamBuilder::SubopRootContainer* container,
                                                              CAM_items_list_s* kinds) {
  // The cast is unchecked, so the class id must stay the one registered for this class.
  return static_cast<TeachmodeSubopTreeRoot*>(
      TeachmodeSubopTreeRoot::CreateRoot(TeachmodeSubopTreeRootClassId, container, kinds));
}

}  // namespace ZQS::CamUI
