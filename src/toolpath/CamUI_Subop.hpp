// Base of the sub-operation UI objects of a sub-operation tree: an object of
// the object model that presents one of the CAM core's sub-operations
// (m_subop) through ISubopTreeItem. No object of this class itself is made.
#pragma once

#include "host/om/object_model.hpp"
#include "toolpath/CamUI_ISubopTreeItem.hpp"

namespace ZQS::CamUI {

extern int SubopClassId;

class Subop : public ZQS::OM::MethodicObject, public ISubopTreeItem {
 public:
  static ZQS::OM::AttributeId m_subopAttId;

  Subop() = default;
  ~Subop() override = default;
  Subop(const Subop&) = delete;
  Subop& operator=(const Subop&) = delete;

  // Stores the sub-operation as the object-model object it is, null when it
  // is none (logged for undo).
  void SetSubop(Cam::ISubop* subop);
  // The sub-operation (null when the referenced object is none).
  Cam::ISubop* GetSubop() const override;
  Cam::ISubop* GetLocalSubop() const { return GetSubop(); }

  // A copy of the empty text: the plain sub-operations show no state icon.
  char* GetStateIconName(int state) override;
  // The kinds offered for creation: the parent item's answer, so that the
  // question climbs to the root.
  CAM_items_list_s* GetAvailableSubopList(TL_tree_list* list, TL_item_s* item) const override;

 protected:
  // The creation step of the move and folder items: stores the sub-operation.
  void InitCreate(Cam::ISubop* subop);
};

// A text in persistent memory (freed with SM_free), as the tree list takes
// state icon names.
char* SubopPersistentText(const char* text);

// The sub-operation tree node of a row (null when the row holds another).
class SubopTreeItem;
SubopTreeItem* SubopTreeItemOfRow(TL_tree_list* list, TL_item_s* row);

}  // namespace ZQS::CamUI
