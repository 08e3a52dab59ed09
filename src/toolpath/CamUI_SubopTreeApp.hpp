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
};

struct SubopTreeAppFactory {
  static SubopTreeApp* Create(ISubopTreeItem* root, UICOMP_tree_control* tree, UICOMP_button* insert,
                              UICOMP_button* edit, UICOMP_button* remove, UICOMP_button* cut, UICOMP_button* copy,
                              UICOMP_button* paste);
};

}  // namespace ZQS::CamUI
