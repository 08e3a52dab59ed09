// The tree-list application of one sub-operation tree: it holds the tree's
// root UI object, the tree control and the six action buttons of the
// editor's dialog (insert, edit, delete, cut, copy, paste) and five allow
// flags that the editor sets.
#pragma once

#include "host/toolkit/tree_app.hpp"

namespace ZQS {
class UICOMP_tree_control;
class UICOMP_button;
}  // namespace ZQS

namespace ZQS::CamUI {

class ISubopTreeItem;

extern int SubopTreeAppClassId;

class SubopTreeApp : public ZQS::ZQTL_tree_list_application {
 public:
  static ZQS::OM::AttributeId m_rootSubopAttId, m_treeCompAttId, m_insertActionAttId, m_editActionAttId,
      m_deleteActionAttId, m_cutActionAttId, m_copyActionAttId, m_pasteActionAttId, m_allowInsertAttId,
      m_allowEditAttId, m_allowDeleteAttId, m_allowMoveAttId, m_allowPasteAttId;

  // What Notify fires: the tree control, or one of the six buttons.
  enum TreeEventType : int {
    kTreeEvent = 1,
    kInsertEvent = 3,
    kEditEvent = 4,
    kDeleteEvent = 5,
    kCutEvent = 6,
    kCopyEvent = 7,
    kPasteEvent = 8,
  };
  // Ids of the background menu.
  static constexpr int kExpandAllId = 0;
  static constexpr int kCollapseAllId = 1;

  ISubopTreeItem* GetRootSubop() const;
  UICOMP_tree_control* GetTreeComp() const;
  UICOMP_button* GetInsertComp() const;
  UICOMP_button* GetEditComp() const;
  UICOMP_button* GetDeleteComp() const;
  UICOMP_button* GetCutComp() const;
  UICOMP_button* GetCopyComp() const;
  UICOMP_button* GetPasteComp() const;
  bool IsInsertAllowed() const { return GetLogical(m_allowInsertAttId); }
  bool IsEditAllowed() const { return GetLogical(m_allowEditAttId); }
  bool IsDeleteAllowed() const { return GetLogical(m_allowDeleteAttId); }
  bool IsMoveAllowed() const { return GetLogical(m_allowMoveAttId); }
  bool IsPasteAllowed() const { return GetLogical(m_allowPasteAttId); }
  // Each logged for undo.
  void SetAllowInsert(bool allow);
  void SetAllowEdit(bool allow);
  void SetAllowDelete(bool allow);
  void SetAllowMove(bool allow);
  void SetAllowPaste(bool allow);

  // Sets the list up for the root: its columns and options, then attaches
  // this application and redraws it. Nothing for a null list.
  virtual void CreateTree(TL_tree_list* list);
  // Asks the component of the event to raise its activation event, which
  // runs the owner's handler; other codes do nothing.
  virtual void Notify(TreeEventType event);

  // The root's names (the root must be a tree root).
  const char* ShortName() override;
  const char* LongName() override;
  const char* Identifier() override;
  // A change of selection fires the tree control; other codes are the
  // list's own.
  bool OnNotify(int code, void* data) override;
  // "Expand All" and "Collapse All", a fresh copy the list frees.
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) override;
  void OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int id, void* data) override;
  void FreeMenu(TL_menu_entry_s* menu) override;

 private:
  friend struct SubopTreeAppFactory;
  // Stores the root, the control and the six buttons and refuses insert,
  // edit, delete and move until the editor allows them; paste keeps its
  // value.
  void InitCreate(ISubopTreeItem* root, UICOMP_tree_control* tree, UICOMP_button* insert, UICOMP_button* edit,
                  UICOMP_button* remove, UICOMP_button* cut, UICOMP_button* copy, UICOMP_button* paste);
  void SetRootSubop(ISubopTreeItem* root);
  void SetTreeComp(UICOMP_tree_control* tree);
  void SetInsertComp(UICOMP_button* button);
  void SetEditComp(UICOMP_button* button);
  void SetDeleteComp(UICOMP_button* button);
  void SetCutComp(UICOMP_button* button);
  void SetCopyComp(UICOMP_button* button);
  void SetPasteComp(UICOMP_button* button);
  void SetAllow(const ZQS::OM::AttributeId& id, bool allow);
  UICOMP_button* Button(const ZQS::OM::AttributeId& id) const;
};

struct SubopTreeAppFactory {
  static SubopTreeApp* Create(ISubopTreeItem* root, UICOMP_tree_control* tree, UICOMP_button* insert,
                              UICOMP_button* edit, UICOMP_button* remove, UICOMP_button* cut, UICOMP_button* copy,
                              UICOMP_button* paste);
};

}  // namespace ZQS::CamUI
