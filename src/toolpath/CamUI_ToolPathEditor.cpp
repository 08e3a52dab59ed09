/*
 * Lets the user list, create, delete and mass-edit the moves of a tool path in the sub-operation
 * tree. The methods reach the tool path by casting the root object, and they handle a root that is
 * something else. Creating and editing follow one pattern: a move builder is made, a dialog fills
 * it, the result goes to the tree or the tool path, and the builder is deleted.
 */
#include "toolpath/CamUI_ToolPathEditor.hpp"

#include <vector>

#include "host/cam/path_display.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/uifw.hpp"
#include "platform/guards.hpp"
#include "toolpath/CamUI_ISubopProc.hpp"
#include "toolpath/CamUI_MoveSubop.hpp"
#include "toolpath/CamUI_SubopContainer.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"

namespace ZQS::CamUI {

ISubopTree::SubopSelectionExtensionType ToolPathEditor::GetSelectionExtensionType() const {
  return kToolPathSelectionExtension;
}

CamBuilder::ToolPath* ToolPathEditor::GetToolPath() const {
  // Null when the root is missing or is no tool path; the callers test for that.
  return dynamic_cast<CamBuilder::ToolPath*>(GetRootObject());
}

void ToolPathEditor::OnExpand(TL_tree_list* list, TL_item_s* item) {
  CamBuilder::ToolPath* path = GetToolPath();
  if (!path) return;
  SubopContainer::ListChildren(list, item, path, path->FoldersCollapsed() ? TL_COLLAPSE : TL_EXPAND);
}

bool ToolPathEditor::AllowDeleteItems(int count) const { return count <= kMaxDeleteItems; }

bool ToolPathEditor::AllowDeleteSubops(Cam::SubopList* subops) const {
  // An empty selection is refused here; otherwise the loop would decide nothing.
  if (!subops || subops->Size() == 0) return false;
  CamBuilder::ToolPath* path = GetToolPath();
  bool marked_or_present = false;
  for (int i = 0; i < subops->Size(); ++i) {
    Cam::ISubop* entry = (*subops)[i];
    // Only a selection of one is asked for its permission. In a larger one, an entry that is null
    // or refuses does not block the others.
    if (subops->Size() == 1 && !(entry && entry->AllowDelete())) return false;
    PATH_event_s* event = entry ? entry->AskPathEvent() : nullptr;
    if (!event || !path) continue;
    // One hit is enough: of three entries with a single one in the path, the answer is true.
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

int ToolPathEditor::CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) {
  // Taken before new rows are inserted; it is the fallback place below.
  TL_item_s* first_item = TL_ask_first_item(list);
  auto* processor = dynamic_cast<ISubopProc*>(GetProcessor());
  if (!processor) ERROR_internal(__FILE__, __LINE__, "Bad Subop Processor Interface");
  processor->BuildPathsForAppend();
  CamBuilder::ToolPath* path = GetToolPath();
  if (!path) return 0;
  Cam::ISubop* position = nullptr;
  TL_item_s* position_item = nullptr;
  Cam::Subop* after = nullptr;
  bool item_found = false;
  if (path->AskCurrentPosition(&position, &position_item)) {
    PATH_event_s* first_event = nullptr;
    PATH_event_s* last_event = nullptr;
    if (position) position->AskEvents(&first_event, &last_event);
    // Replaces the append set-up made above once an event to insert after is known.
    if (last_event) processor->BuildPathsForInsert(last_event);
    // The remembered row may have left this list, so it is used only if still found there.
    if (position_item && TL_is_item(list, position_item)) {
      item = position_item;
      item_found = true;
    }
    after = position ? position->AskSubop() : nullptr;
  } else {
    // Without a current position the moves go to the end of the tool
    // path; a tool path without events offers no place at all.
    PATH_event_s* last_event = PATH_ENTITY_ask_last_event(path->AskCurrentPath());
    if (!last_event) return 0;
    processor->BuildPathsForInsert(last_event);
  }
  CamBuilder::SubopMoveBuilder* builder = CamBuilder::SubopMoveBuilderFactory::Create(path, after, GetProcessor());
  const int answer = RunSubopMoveDialog(CAM_CREATE_SUBOP_MOVE_DIALOG, builder, GetAvailableSubopList(list, item), tool,
                                        kCreateToolPathSubopDialog, false);
  // Without a usable row, or when the row has no parent, the moves go in at the end relative to
  // the first row.
  TL_item_s* parent = item_found ? TL_ask_parent(list, item) : nullptr;
  TL_item_s* last_row = parent ? InsertCreatedMoves(list, *builder, parent, item)
                               : InsertCreatedMoves(list, *builder, first_item, TL_ITEM_LAST);
  SelectNewMove(list, last_row);
  // Only now, because InsertCreatedMoves still reads the created moves from the builder.
  OM_delete_object(builder);
  return answer;
}

bool ToolPathEditor::EditSubops(TL_tree_list* list, Cam::SubopList* subops) const {
  if (!subops || subops->Size() == 0) return false;
  CamBuilder::ToolPath* path = GetToolPath();
  std::vector<Cam::ISubop*> entries;
  Cam::Subop* with_feed = nullptr;
  for (int i = 0; i < subops->Size(); ++i) {
    Cam::ISubop* entry = (*subops)[i];
    entries.push_back(entry);
    // The first entry with a feed provides the sub-operation from which the builder is made.
    if (!with_feed && entry && entry->HasFeed()) with_feed = entry->AskSubop();
  }
  CamBuilder::SubopMoveBuilder* builder = path && with_feed ? path->MassEditBuilder(with_feed) : nullptr;
  int answer = 0;
  {
    // The braces end the bracket right after the dialog, before the tool path is changed.
    platform::UiSpecialBracket bracket;
    answer = UIFW_edit_command(CAM_MASS_EDIT_MOVES_DIALOG, builder);
  }
  if (answer == UIFW_ANSWER_OK && path)
    path->ApplyMassEdit(static_cast<int>(entries.size()), entries.data(), builder);
  // Runs after a cancelled dialog too. An entry without a live row skips SetSubop.
  for (Cam::ISubop* entry : entries) {
    TL_item_s* row = entry ? entry->AskTreeItem() : nullptr;
    SubopTreeItem* node = row && TL_is_item(list, row) ? SubopTreeItemOfRow(list, row) : nullptr;
    if (auto* shown = node ? dynamic_cast<Subop*>(node->GetSubopUIObject()) : nullptr) shown->SetSubop(entry);
    UpdateColumn(list, 1, entry);
  }
  if (builder) OM_delete_object(builder);
  if (path) path->AfterEdit();
  return true;
}

ToolPathEditor* ToolPathEditorFactory::Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds) {
  return static_cast<ToolPathEditor*>(ToolPathEditor::CreateRoot(ToolPathEditorClassId, container, kinds));
}

}  // namespace ZQS::CamUI
