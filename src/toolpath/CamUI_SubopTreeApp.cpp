#include "toolpath/CamUI_SubopTreeApp.hpp"

#include "host/uicomp_controls.hpp"
#include "toolpath/CamUI_ISubopTreeItem.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

void SubopTreeApp::SetRootSubop(ISubopTreeItem* root) {
  ZQS::OM::SetReferencedObject(this, m_rootSubopAttId, ZQS::OM::ObjectOf(root));
}
void SubopTreeApp::SetTreeComp(UICOMP_tree_control* tree) { ZQS::OM::SetReferencedObject(this, m_treeCompAttId, tree); }
void SubopTreeApp::SetInsertComp(UICOMP_button* button) {
  ZQS::OM::SetReferencedObject(this, m_insertActionAttId, button);
}
void SubopTreeApp::SetEditComp(UICOMP_button* button) { ZQS::OM::SetReferencedObject(this, m_editActionAttId, button); }
void SubopTreeApp::SetDeleteComp(UICOMP_button* button) {
  ZQS::OM::SetReferencedObject(this, m_deleteActionAttId, button);
}
void SubopTreeApp::SetCutComp(UICOMP_button* button) { ZQS::OM::SetReferencedObject(this, m_cutActionAttId, button); }
void SubopTreeApp::SetCopyComp(UICOMP_button* button) { ZQS::OM::SetReferencedObject(this, m_copyActionAttId, button); }
void SubopTreeApp::SetPasteComp(UICOMP_button* button) {
  ZQS::OM::SetReferencedObject(this, m_pasteActionAttId, button);
}

void SubopTreeApp::InitCreate(ISubopTreeItem* root, UICOMP_tree_control* tree, UICOMP_button* insert,
                              UICOMP_button* edit, UICOMP_button* remove, UICOMP_button* cut, UICOMP_button* copy,
                              UICOMP_button* paste) {
  SetRootSubop(root);
  SetTreeComp(tree);
  SetInsertComp(insert);
  SetEditComp(edit);
  SetDeleteComp(remove);
  SetCutComp(cut);
  SetCopyComp(copy);
  SetPasteComp(paste);
  OM__log(this);
  SetLogical(m_allowInsertAttId, false);
  SetLogical(m_allowEditAttId, false);
  SetLogical(m_allowDeleteAttId, false);
  SetLogical(m_allowMoveAttId, false);
}

SubopTreeApp* SubopTreeAppFactory::Create(ISubopTreeItem* root, UICOMP_tree_control* tree, UICOMP_button* insert,
                                          UICOMP_button* edit, UICOMP_button* remove, UICOMP_button* cut,
                                          UICOMP_button* copy, UICOMP_button* paste) {
  SubopTreeApp* app = CreateSchemaObject<SubopTreeApp>(SubopTreeAppClassId);
  app->InitCreate(root, tree, insert, edit, remove, cut, copy, paste);
  return app;
}

}  // namespace ZQS::CamUI
