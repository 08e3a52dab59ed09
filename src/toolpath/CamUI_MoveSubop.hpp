// The sub-operation UI object of one move of a sub-operation tree.
#pragma once

#include "toolpath/CamUI_Subop.hpp"

namespace ZQS::CamBuilder {
class SubopMoveBuilder;
}  // namespace ZQS::CamBuilder

namespace ZQS::CamUI {

class ToolDisplay;

extern int MoveSubopClassId;

class MoveSubop : public Subop {
 public:
  static ZQS::OM::AttributeId m_moveTypeAttId, m_isNeedToRebuildTreeAttId;

  // State values with an icon of their own.
  static constexpr int kStateDone = 11;
  static constexpr int kStateDeleted = 12;

  int GetMoveType() const { return GetInt(m_moveTypeAttId); }
  void SetMoveType(int type);  // logged for undo

  // Writes the feed text into column 1 when the move has a feed.
  virtual void SetFeedColumn(TL_tree_list* list, TL_item_s* item);

  // Name, feed, icons and state image.
  void OnInsertIntoTree(TL_tree_list* list, TL_item_s* item) override;
  // The move's UI object goes with its item.
  void OnRemoveFromTree(TL_tree_list* list, TL_item_s* item) override;
  // 11 "checkgreen", 12 "delete", else the empty text (fresh copies).
  char* GetStateIconName(int state) override;
  bool AllowInsert() const override;
  bool NeedToRebuildTree() const override { return GetLogical(m_isNeedToRebuildTreeAttId); }
  bool AllowEdit() const override;
  // Delete and move both follow the sub-operation's delete answer.
  bool AllowDelete() const override;
  bool AllowMove() const override { return AllowDelete(); }
  // The sub-operation's name, "NO_NAME" when it gives none; empty without
  // a sub-operation.
  void GetName(char* buffer) const override;
  void GetIconName(char* buffer) const override;
  // Puts the move's sub-operation on the list and answers its size; a cut
  // also takes the sub-operation out of its parent's container and the
  // move's item out of the tree.
  int CutSubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops) override;
  int CopySubop(TL_tree_list* list, TL_item_s* item, Cam::SubopList* subops) override;
  // Inserts the waiting sub-operations right after this move, in the root
  // container and in the tree; answers 1 (0 with nothing waiting).
  int PasteSubop(TL_tree_list* list, TL_item_s* item, bool flag) override;
  // Runs the create dialog for moves after this one and inserts their
  // items after its item; sets the rebuild flag when the moves after the
  // new ones changed. Answers the dialog's answer (0: no core sub-operation).
  int CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) override;
  // Runs the move's own edit dialog with undo; on OK the move shows what
  // the edit produced. The feed cell is refreshed whatever the answer; the
  // rebuild flag tells whether the end point moved.
  int EditSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) override;
  // The sub-operation's state as the item's state image.
  void UpdateState(TL_tree_list* list, TL_item_s* item) override;

 private:
  friend struct MoveSubopFactory;
  // Sets the flag that tells the tree to rebuild after a command (logged).
  void SetNeedToRebuildTree(bool rebuild);
};

// How a command runs the move dialog: its title and cue (null: the
// builder's), whether it turns undo on, sets the framework's mode first and
// brackets the dialog.
struct SubopMoveDialog {
  const char* title;
  const char* cue;
  bool set_undo;
  bool set_mode;
  bool bracket;
};
inline constexpr SubopMoveDialog kCreateMoveSubopDialog{"Create Move Subop", "Select Move Type to Create", false, false,
                                                        false};
inline constexpr SubopMoveDialog kCreateTeachmodeSubopDialog{"Create Teachmode Subop", "Select Move Type to Create",
                                                             false, true, false};
inline constexpr SubopMoveDialog kCreateToolPathSubopDialog{"Create Move Subop", "Select Move Type to Create", true,
                                                            false, true};
inline constexpr SubopMoveDialog kCreateSubopAfterMoveDialog{"Create Subop", "Select Subop Type to Create", true, true,
                                                             true};
inline constexpr SubopMoveDialog kEditMoveDialog{nullptr, nullptr, true, true, true};

// Runs the dialog class on a builder data object (with the kinds list for
// a create, without for an edit) that receives the tool display; answers
// the dialog's answer. The data object is deleted after the dialog.
int RunSubopMoveDialog(const char* dialog_class, CamBuilder::SubopMoveBuilder* builder, CAM_items_list_s* kinds,
                       ToolDisplay* tool, const SubopMoveDialog& how, bool edit);

// Inserts an item for each sub-operation the builder created under
// `parent`, the first after `after` and each further one after the one
// before; answers the last item made (null for none).
TL_item_s* InsertCreatedMoves(TL_tree_list* list, const CamBuilder::SubopMoveBuilder& builder, TL_item_s* parent,
                              TL_item_s* after);
// Selects the row alone unless it already is selected; nothing for null.
void SelectNewMove(TL_tree_list* list, TL_item_s* row);

struct MoveSubopFactory {
  // A move item presenting the sub-operation (null for none).
  static MoveSubop* Create(Cam::ISubop* subop);
};

// Makes a move's UI object and node for the sub-operation, inserts its row
// under `parent` after `after` and tells the sub-operation its row.
TL_item_s* InsertMoveItem(TL_tree_list* list, TL_item_s* parent, TL_item_s* after, Cam::ISubop* subop);

}  // namespace ZQS::CamUI
