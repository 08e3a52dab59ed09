// The root of a sub-operation tree: the UI object of the tree's top item,
// which also answers the tree-wide questions (ISubopTree). It owns the list
// of sub-operation kinds that may be created and the tree's processor, and
// refers to the builder library's root container of the operation's
// sub-operations. The editors make one of the concrete roots
// (GMCSubopTreeRoot, TeachmodeSubopTreeRoot, ToolPathEditor); no object of
// this class itself is made.
#pragma once

#include "toolpath/CamUI_ISubopTree.hpp"
#include "toolpath/CamUI_Subop.hpp"

namespace ZQS::CamUI {

class SubopProc;

extern int SubopTreeRootClassId;

class SubopTreeRoot : public Subop, public ISubopTree {
 public:
  static ZQS::OM::AttributeId m_availableSubopListAttId, m_processorAttId, m_rootObjectAttId;

  // Stores the root container (logged for undo).
  void SetRootObject(CamBuilder::SubopRootContainer* container);

  // Destroying a root frees what it owns first (the three roots share this).
  void cascade_destroy() override;

 protected:
  void SetProcessor(SubopProc* processor);

  // Makes a root of the class through the object factory and runs its
  // creation step; the three roots' factories.
  static SubopTreeRoot* CreateRoot(int class_id, CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds);

 private:
  // The creation step of the three roots: takes over the kinds list, stores
  // the container, loads the colour options of its operation and makes the
  // processor for that operation.
  void InitCreate(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds);
  // Frees the kinds list (its array, then the list) and deletes the
  // processor, emptying both attributes.
  void implement_destroy();
};

}  // namespace ZQS::CamUI
