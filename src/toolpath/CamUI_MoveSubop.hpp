// The sub-operation UI object of one move of a sub-operation tree.
#pragma once

#include "toolpath/CamUI_Subop.hpp"

namespace ZQS::CamUI {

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
  // The sub-operation's state as the item's state image.
  void UpdateState(TL_tree_list* list, TL_item_s* item) override;

 private:
  friend struct MoveSubopFactory;
};

struct MoveSubopFactory {
  // A move item presenting the sub-operation (null for none).
  static MoveSubop* Create(Cam::ISubop* subop);
};

// Makes a move's UI object and node for the sub-operation, inserts its row
// under `parent` after `after` and tells the sub-operation its row.
TL_item_s* InsertMoveItem(TL_tree_list* list, TL_item_s* parent, TL_item_s* after, Cam::ISubop* subop);

}  // namespace ZQS::CamUI
