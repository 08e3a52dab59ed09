#include "toolpath/CamUI_ToolPathEditor.hpp"

#include "host/cam/subop_editor.hpp"
#include "toolpath/CamUI_SubopContainer.hpp"

namespace ZQS::CamUI {

ISubopTree::SubopSelectionExtensionType ToolPathEditor::GetSelectionExtensionType() const {
  return kToolPathSelectionExtension;
}

CamBuilder::ToolPath* ToolPathEditor::GetToolPath() const {
  return dynamic_cast<CamBuilder::ToolPath*>(GetRootObject());
}

void ToolPathEditor::OnExpand(TL_tree_list* list, TL_item_s* item) {
  CamBuilder::ToolPath* path = GetToolPath();
  if (!path) return;
  SubopContainer::ListChildren(list, item, path, path->FoldersCollapsed() ? TL_COLLAPSE : TL_EXPAND);
}

bool ToolPathEditor::AllowDeleteItems(int count) const { return count <= kMaxDeleteItems; }

bool ToolPathEditor::AllowDeleteSubops(Cam::SubopList* subops) const {
  if (!subops || subops->Size() == 0) return false;
  CamBuilder::ToolPath* path = GetToolPath();
  bool marked_or_present = false;
  for (int i = 0; i < subops->Size(); ++i) {
    Cam::ISubop* entry = (*subops)[i];
    if (subops->Size() == 1 && !(entry && entry->AllowDelete())) return false;
    PATH_event_s* event = entry ? entry->AskPathEvent() : nullptr;
    if (!event || !path) continue;
    if (path->AskAnswerKind(event) == CAM_ANSWER_KIND_MARKED || path->ContainsEvent(event)) marked_or_present = true;
  }
  return marked_or_present;
}

bool ToolPathEditor::AllowMassEdit(Cam::SubopList* subops) const {
  if (!subops || subops->Size() == 0) return false;
  for (int i = 0; i < subops->Size(); ++i) {
    Cam::ISubop* entry = (*subops)[i];
    if (!entry || !entry->HasFeed()) return false;
  }
  return true;
}

ToolPathEditor* ToolPathEditorFactory::Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds) {
  return static_cast<ToolPathEditor*>(ToolPathEditor::CreateRoot(ToolPathEditorClassId, container, kinds));
}

}  // namespace ZQS::CamUI
