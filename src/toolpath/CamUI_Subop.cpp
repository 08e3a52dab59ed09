/*
 * Keeps the link from a UI object to its core sub-operation, and passes the question of which
 * kinds can be created up the tree, row by row.
 */
#include "toolpath/CamUI_Subop.hpp"

#include <cstring>

#include "host/cam/subop_editor.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"

namespace ZQS::CamUI {

void Subop::SetSubop(Cam::ISubop* subop) { ZQS::OM::SetReferencedObject(this, m_subopAttId, ZQS::OM::ObjectOf(subop)); }

void Subop::InitCreate(Cam::ISubop* subop) { SetSubop(subop); }

Cam::ISubop* Subop::GetSubop() const { return dynamic_cast<Cam::ISubop*>(GetReferencedObject(m_subopAttId)); }

char* Subop::GetStateIconName(int /*state*/) { return SubopPersistentText(""); }

// A row without a parent ends in the first error and a parent row holding some other node in the
// second, so a root class has to answer this itself.
CAM_items_list_s* Subop::GetAvailableSubopList(TL_tree_list* list, TL_item_s* item) const {
  TL_item_s* parent = TL_ask_parent(list, item);
  if (!parent) ERROR_internal(__FILE__, __LINE__, "Root Subop should override GetAvailableSubopList");
  SubopTreeItem* node = SubopTreeItemOfRow(list, parent);
  if (!node) ERROR_internal(__FILE__, __LINE__, "Bad Parent Subop Item");
  return node->GetAvailableSubopList(list, parent);
}

// The text must not be null. "abc" takes 4 bytes with its terminator, and a failed allocation
// answers null.
char* SubopPersistentText(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(size, __FILE__, __LINE__));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

SubopTreeItem* SubopTreeItemOfRow(TL_tree_list* list, TL_item_s* row) {
  return row ? dynamic_cast<SubopTreeItem*>(TL_ask_item_data(list, row)) : nullptr;
}

}  // namespace ZQS::CamUI
