/*
 * Presents a move sub-operation as a row of the tree list and carries out the commands on that
 * row. InsertMoveItem wraps the sub-operation in a UI object and a tree item, and OnInsertIntoTree
 * fills the cells and icons from the sub-operation. Cut and copy hand sub-operations to a list,
 * and paste takes them from the root container's waiting list. Create and edit gather the tree,
 * container, events and path first, note the old end point, run a builder dialog, and then compare
 * end points to decide whether the tree must be rebuilt.
 */
#include "toolpath/CamUI_MoveSubop.hpp"

#include <cstdio>
#include <optional>

#include "framework/CamUI_CstdBuilderDataObject.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/error.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/uifw.hpp"
#include "platform/guards.hpp"
#include "tools/CamUI_ToolDisplay.hpp"
#include "toolpath/CamUI_ISubopProc.hpp"
#include "toolpath/CamUI_ISubopTree.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"
#include "toolpath/CamUI_SubopTreeRoot.hpp"

namespace ZQS::CamUI {

namespace {

constexpr const char* kMoveNoName = "NO_NAME";

// The root of the tree that holds the list's first row.
ISubopTree& move_tree_root(TL_tree_list* list) {
  // The list's first row stands for the whole tree, so its UI object has to implement ISubopTree.
  // The lines after each check use the pointer at once and count on ERROR_internal not coming
  // back.
  SubopTreeItem* root_node = SubopTreeItemOfRow(list, TL_ask_first_item(list));
  if (!root_node) ERROR_internal(__FILE__, __LINE__, "Bad Root Subop Tree Item");
  auto* tree = dynamic_cast<ISubopTree*>(root_node->GetSubopUIObject());
  if (!tree) ERROR_internal(__FILE__, __LINE__, "Bad Subop Tree Interface");
  return *tree;
}

// What creating and editing a move need of the tree: its root and the
// root's processor (errors from this file).
struct MoveCommandTree {
  ISubopTree* tree;
  ISubopProc* processor;
};
MoveCommandTree move_command_tree(TL_tree_list* list) {
  ISubopTree& tree = move_tree_root(list);
  // The processor is fetched as a general object and has to implement ISubopProc, because create
  // and edit call BuildPathsForInsert on it without a further test.
  auto* processor = dynamic_cast<ISubopProc*>(tree.GetProcessor());
  if (!processor) ERROR_internal(__FILE__, __LINE__, "Bad Subop Processor Interface");
  return {&tree, processor};
}

// What creating after a move and editing it start from: the tree, its root
// container, the move's sub-operation with its first and last events, and
// the owner's path.
struct MoveCommandStart {
  MoveCommandTree tree;
  CamBuilder::SubopRootContainer* container;
  Cam::ISubop* subop;
  PATH_event_s* first;
  PATH_event_s* last;
  ZQS::PATH_entity* path;
};
// Pointers that cannot be found stay null: no sub-operation leaves the events null, and no
// container leaves the path null. A non-null path therefore implies a non-null container, which
// the end point checks in create and edit depend on.
MoveCommandStart move_command_start(TL_tree_list* list, Cam::ISubop* subop) {
  MoveCommandStart start{move_command_tree(list), nullptr, subop, nullptr, nullptr, nullptr};
  start.container = start.tree.tree->GetRootObject();
  if (subop) subop->AskEvents(&start.first, &start.last);
  start.path = start.container ? start.container->AskCurrentPath() : nullptr;
  return start;
}

// The end point of the event when the path holds it and it is a linear
// motion.
bool linear_end_point(ZQS::PATH_entity* path, PATH_event_s* event, double end[3]) {
  // The path must hold the event before it is asked about motion and shape. `end` is written only
  // when the answer is true, so a caller's initial zeros must not be taken for a point when it is
  // false.
  if (!path || !event || !path->info(event) || !PATH_ENTITY_is_motion(path, event)) return false;
  if (PATH_ENTITY_ask_motion_shape(path, event) != PATH_MOTION_LINE) return false;
  PATH_ENTITY_ask_end_point(path, event, end);
  return true;
}

// The core container that a parent item's UI object shows: a folder's
// sub-operation, or the root's container.
Cam::ISubopContainer* container_shown_by(ISubopTreeItem* parent) {
  // The tree interface is tried first, since the root gives its container directly while a folder
  // gives it through its sub-operation. Null means that the parent shows no container, and
  // CutSubop then skips the removal.
  if (auto* tree = dynamic_cast<ISubopTree*>(parent)) return tree->GetRootObject();
  if (auto* folder = dynamic_cast<Subop*>(parent)) return dynamic_cast<Cam::ISubopContainer*>(folder->GetSubop());
  return nullptr;
}

}  // namespace

TL_item_s* InsertMoveItem(TL_tree_list* list, TL_item_s* parent, TL_item_s* after, Cam::ISubop* subop) {
  // The row goes in with an empty text because OnInsertIntoTree writes the cells from the
  // sub-operation. A null sub-operation still gets a row; there is just nothing to tell about it.
  TL_item_s* row = TL_insert_item(list, parent, after, "", SubopTreeItemFactory::Create(MoveSubopFactory::Create(subop)));
  if (subop) subop->SetTreeItem(row);
  return row;
}

void MoveSubop::SetMoveType(int type) {
  // The object is logged before the attribute is written, as in the other setter of this class.
  OM__log(this);
  SetInt(m_moveTypeAttId, type);
}

// The buffer must hold kNameBufferSize characters: the fallback is cut to that size, and AskName
// is not told any size. Clearing it first gives a caller without a sub-operation an empty string
// instead of stale text.
void MoveSubop::GetName(char* buffer) const {
  if (!buffer) return;
  buffer[0] = '\0';
  Cam::ISubop* subop = GetSubop();
  if (!subop) return;
  subop->AskName(buffer);
  if (buffer[0] == '\0') std::snprintf(buffer, kNameBufferSize, "%s", kMoveNoName);
}

void MoveSubop::GetIconName(char* buffer) const {
  if (!buffer) return;
  // Cleared first, so a move without a sub-operation yields an empty icon name that
  // OnInsertIntoTree can pass on.
  buffer[0] = '\0';
  if (Cam::ISubop* subop = GetSubop()) subop->AskIconName(buffer);
}

// This and the two answers below are false without a sub-operation, so such a row refuses insert,
// edit and delete, and through AllowDelete also move.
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
  // Without a feed the function returns before the cell is touched.
  if (!subop || !subop->HasFeed()) return;
  char feed[Cam::ISubop::kTextSize];
  subop->AskFeedText(feed);
  TL_set_cell_text(list, item, 1, feed);
}

void MoveSubop::UpdateState(TL_tree_list* list, TL_item_s* item) {
  if (Cam::ISubop* subop = GetSubop()) TL_set_state_image(list, item, subop->AskState());
}

// Column 0 takes the name and column 1 the feed. A move without a sub-operation passes through as
// well: name and icon come out empty, and the feed and state steps do nothing.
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

// The object deletes itself here, so a method that removes its own row must not touch a member
// afterwards.
void MoveSubop::OnRemoveFromTree(TL_tree_list* /*list*/, TL_item_s* /*item*/) { OM_delete_object(this); }

int MoveSubop::CopySubop(TL_tree_list* /*list*/, TL_item_s* /*item*/, Cam::SubopList* subops) {
  if (!subops) return 0;
  // The list receives the pointer to this move's own sub-operation, and neither the container nor
  // the tree is changed.
  subops->PushBack(GetSubop());
  return subops->Size();
}

int MoveSubop::CutSubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops) {
  if (!subops) return 0;
  Cam::ISubop* subop = GetSubop();
  subops->PushBack(subop);
  // The parent is looked up while the row still exists, since it leads to the container that holds
  // the sub-operation.
  SubopTreeItem* parent = SubopTreeItemOfRow(list, TL_ask_parent(list, item));
  if (!parent) ERROR_internal(__FILE__, __LINE__, "Bad Parent Tree Item");
  // The cut sub-operation leaves its container too; a paste puts it back
  // where it goes, so it never stands in two places.
  if (Cam::ISubopContainer* container = container_shown_by(parent->GetSubopUIObject())) {
    container->RemoveSubop(subop);
  }
  const int size = subops->Size();
  // This has to be the last step that involves the object; the size was taken before it, and only
  // that local value is used afterwards.
  TL_delete_item(list, item);  // deletes this UI object
  return size;
}

int MoveSubop::PasteSubop(TL_tree_list* list, TL_item_s* item, bool /*flag*/) {
  CamBuilder::SubopRootContainer* container = move_tree_root(list).GetRootObject();
  // The waiting list belongs to the root container, so a paste needs nothing from the clipboard of
  // the row itself. No container and an empty list both answer 0 and leave the tree alone.
  Cam::SubopList* waiting = container ? container->AskPasteList() : nullptr;
  if (!waiting || waiting->Size() == 0) return 0;
  Cam::ISubop* after = GetSubop();
  if (!after) ERROR_internal(__FILE__, __LINE__, "Bad Current Subop");
  TL_item_s* parent = TL_ask_parent(list, item);
  if (!SubopTreeItemOfRow(list, parent)) ERROR_internal(__FILE__, __LINE__, "Bad Parent Subop Tree Item");
  TL_item_s* after_row = item;
  // The container position and the row position advance together to keep the order. With X and Y
  // waiting and a paste on A, X goes after A and Y after X, giving A, X, Y in both places. An
  // entry that comes back null is skipped and moves neither position.
  for (int i = 0; i < waiting->Size(); ++i) {
    Cam::ISubop* subop = SubopPasteEntry(*container, i);
    if (!subop) continue;
    container->InsertSubopAfter(after, subop);
    after_row = InsertMoveItem(list, parent, after_row, subop);
    after = subop;
  }
  return 1;
}

int RunSubopMoveDialog(const char* dialog_class, CamBuilder::SubopMoveBuilder* builder, CAM_items_list_s* kinds,
                       ToolDisplay* tool, const SubopMoveDialog& how, bool edit) {
  CstdBuilderDataObject* data =
      edit ? CstdBuilderDataObjectFactory::Create(builder) : CstdBuilderDataObjectFactory::Create(builder, kinds);
  // The owner deletes the data object on return, after the dialog has given its answer.
  const OM_owned_ptr<CstdBuilderDataObject> data_owner(data);
  // A null title or cue, as in kEditMoveDialog, leaves the one the data object already has.
  if (how.title) data->SetDialogTitle(how.title);
  if (how.cue) data->SetDialogCue(how.cue);
  if (how.set_undo) data->SetUndoEnabled(true);
  data->SetToolDisplay(tool);
  if (how.set_mode) UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
  int answer = 0;
  {
    // The optional lets the bracket be opened only when the command asks for it. The inner scope
    // closes it as soon as the dialog returns, before the data object is deleted.
    std::optional<platform::UiSpecialBracket> bracket;
    if (how.bracket) bracket.emplace();
    answer = edit ? UIFW_edit_with_undo_command(dialog_class, data) : UIFW_create_command(dialog_class, data, nullptr);
  }
  return answer;
}

TL_item_s* InsertCreatedMoves(TL_tree_list* list, const CamBuilder::SubopMoveBuilder& builder, TL_item_s* parent,
                              TL_item_s* after) {
  TL_item_s* last = nullptr;
  for (Cam::ISubop* subop : builder.Created()) {
    if (!subop) continue;
    last = InsertMoveItem(list, parent, after, subop);
    // After a real row the insertion point must follow the new rows: with A given and X, Y
    // created, the result is A, X, Y, where a fixed point would give A, Y, X. TL_ITEM_LAST stays
    // as it is, because adding at the end keeps the order by itself.
    if (after != TL_ITEM_LAST) after = last;
  }
  return last;
}

void SelectNewMove(TL_tree_list* list, TL_item_s* row) {
  // A null row comes from InsertCreatedMoves when nothing was created, and the selection then
  // stays as it was.
  if (row && !TL_ask_item_state(list, row, TL_STATE_SELECTED)) TL_select_item(list, row, TL_SELECT_ONLY);
}

void MoveSubop::SetNeedToRebuildTree(bool rebuild) {
  OM__log(this);
  SetLogical(m_isNeedToRebuildTreeAttId, rebuild);
}

int MoveSubop::CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) {
  // The flag is cleared before anything else, so an early return or an unchanged end point leaves
  // no request from an earlier command.
  SetNeedToRebuildTree(false);
  const MoveCommandStart start = move_command_start(list, GetSubop());
  // A move that is itself an event of the owner's path remembers where it
  // ends, to tell afterwards whether the moves after it changed; an event
  // the path does not hold is looked up in it (its last expanded event).
  double old_end[3] = {0, 0, 0};
  PATH_event_s* own_event = start.subop ? PATH_ENTITY_ask_event(start.path, start.subop->AskPathEvent(), -1) : nullptr;
  // The end point is taken before the processor and the dialog run, so the later comparison is
  // with the position at the start of the command.
  const bool has_old_end = linear_end_point(start.path, own_event, old_end);
  if (start.last) start.tree.processor->BuildPathsForInsert(start.last);
  Cam::Subop* core = start.subop ? start.subop->AskSubop() : nullptr;
  // Leaves before the tool display is taken down and before a builder exists.
  if (!core) return 0;
  if (tool) tool->UnDisplay();
  CamBuilder::SubopMoveBuilder* builder =
      CamBuilder::SubopMoveBuilderFactory::Create(start.container, core, start.tree.tree->GetProcessor());
  // The builder is kept until the function returns because its Created list is read again after
  // the dialog, for the rows and for the end point check.
  const OM_owned_ptr<CamBuilder::SubopMoveBuilder> builder_owner(builder);
  const int answer = RunSubopMoveDialog(CAM_CREATE_SUBOP_MOVE_DIALOG, builder, GetAvailableSubopList(list, item),
                                        tool, kCreateSubopAfterMoveDialog, false);
  // The rows depend on what the builder created, not on the dialog's answer. They go under this
  // move's parent, starting right after this row.
  TL_item_s* last_row = InsertCreatedMoves(list, *builder, TL_ask_parent(list, item), item);
  // Only the last created move matters here, since the moves that follow now start from its end.
  // has_old_end also proves that the path, and with it the container, is not null, so both are
  // used below without a test.
  if (!builder->Created().empty() && has_old_end) {
    Cam::ISubop* newest = builder->Created().back();
    PATH_event_s* event = newest ? newest->AskPathEvent() : nullptr;
    if (event && start.path->info(event) &&
        start.container->CheckEndPoint(newest, old_end) == CAM_END_POINT_MOVED)
      SetNeedToRebuildTree(true);
  }
  SelectNewMove(list, last_row);
  return answer;
}

int MoveSubop::EditSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) {
  SetNeedToRebuildTree(false);
  const MoveCommandStart start = move_command_start(list, GetSubop());
  double old_end[3] = {0, 0, 0};
  // Unlike create, edit takes the move's last event directly and keeps its end point before the
  // processor and the dialog run.
  const bool has_old_end = linear_end_point(start.path, start.last, old_end);
  if (start.first) start.tree.processor->BuildPathsForInsert(start.first);
  if (start.container) start.container->BeforeEdit(1, start.subop);
  Cam::Subop* core = start.subop ? start.subop->AskSubop() : nullptr;
  if (!core) return 0;
  if (tool) tool->UnDisplay();
  CamBuilder::SubopMoveBuilder* builder =
      CamBuilder::SubopMoveBuilderFactory::ForEdit(core, start.container, start.tree.tree->GetProcessor());
  const OM_owned_ptr<CamBuilder::SubopMoveBuilder> builder_owner(builder);
  const int answer =
      RunSubopMoveDialog(core->edit_dialog_class.c_str(), builder, nullptr, tool, kEditMoveDialog, true);
  if (answer == UIFW_ANSWER_OK) {
    // From here GetSubop() may give a different sub-operation than start.subop, so the steps below
    // ask for it again.
    if (!builder->Created().empty()) SetSubop(builder->Created().back());
    if (start.container) start.container->AfterEdit();
  }
  // Runs after the possible exchange of the sub-operation, so the cell shows the feed of the one
  // now attached.
  SetFeedColumn(list, item);
  // The event was read before the dialog, so the path is asked again whether it still holds it.
  // The sub-operation compared is the current one, which after OK may be the edited result.
  if (has_old_end && start.path->info(start.last) &&
      start.container->CheckEndPoint(GetSubop(), old_end) == CAM_END_POINT_MOVED)
    SetNeedToRebuildTree(true);
  return answer;
}

MoveSubop* MoveSubopFactory::Create(Cam::ISubop* subop) {
  MoveSubop* move = CreateSchemaObject<MoveSubop>(MoveSubopClassId);
  // InitCreate attaches the sub-operation to the new object; until then the object has only its
  // schema defaults, so nothing may use it between the two calls.
  move->InitCreate(subop);
  return move;
}

}  // namespace ZQS::CamUI
