// The tree-list node of one item of a sub-operation tree: it holds the
// sub-operation UI object the item shows (m_subopUIObject) and hands the
// tree list's events to it.
#pragma once

#include "host/toolkit/tree_app.hpp"

namespace ZQS::CamUI {

class ISubopTreeItem;

extern int SubopTreeItemClassId;

class SubopTreeItem : public ZQS::ZQTL_node {
 public:
  static ZQS::OM::AttributeId m_subopUIObjectAttId;

 private:
  friend struct SubopTreeItemFactory;
  // Stores the UI object as the object-model object it is (null when it is
  // none), logged for undo.
  void InitCreate(ISubopTreeItem* item);
};

struct SubopTreeItemFactory {
  static SubopTreeItem* Create(ISubopTreeItem* item);
};

}  // namespace ZQS::CamUI
