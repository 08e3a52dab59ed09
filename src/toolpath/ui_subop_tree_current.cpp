/*
 * Collects the sub-operations behind the selected items of a tree list. The entry routine gathers
 * the selection first, treats the root by its own option and hands the other items to push_item,
 * which chooses by the group or the leaf option. Each route ends in push_own, which appends
 * nothing for an item without a sub-operation, so the result can be shorter or longer than the
 * selection.
 */
#include "toolpath/ui_subop_tree_current.hpp"

#include <vector>

#include "host/cam/subop_editor.hpp"
#include "toolpath/CamUI_Subop.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"

namespace {

using ZQS::Cam::SubopList;

// The node's answer to whether it has children; a tree item without its UI
// object has none.
bool is_group_item(TL_tree_list* list, TL_item_s* item) {
  // An item without a node counts as a leaf, so the leaf option decides what happens to it.
  ZQS::ZQTL_node* node = TL_ask_item_data(list, item);
  if (!node) return false;
  if (auto* tree_item = dynamic_cast<ZQS::CamUI::SubopTreeItem*>(node))
    if (!tree_item->GetSubopUIObject()) return false;
  return node->ItemHasChildren();
}

// The item's own sub-operation, when its node is a tree item whose UI object
// is a sub-operation object that holds one.
void push_own(TL_tree_list* list, TL_item_s* item, SubopList* subops) {
  // The cast gives null both for a missing node and for a node of another class, so one test
  // covers the two.
  auto* tree_item = dynamic_cast<ZQS::CamUI::SubopTreeItem*>(TL_ask_item_data(list, item));
  if (!tree_item) return;
  auto* subop = dynamic_cast<ZQS::CamUI::Subop*>(tree_item->GetSubopUIObject());
  if (!subop) return;
  if (ZQS::Cam::ISubop* own = subop->GetSubop()) subops->PushBack(own);
}

// Goes one level down only: a child that is itself a group gives its own sub-operation, not those
// below it.
void push_children(TL_tree_list* list, TL_item_s* item, SubopList* subops) {
  for (TL_item_s* c = TL_ask_first_child(list, item); c; c = TL_ask_next_sibling(list, c)) push_own(list, c, subops);
}

void push_leaves(TL_tree_list* list, TL_item_s* item, SubopList* subops) {
  // Depth first without recursion, so that a deep tree cannot exhaust the stack.
  std::vector<TL_item_s*> pending;
  // Children are pushed last to first so that the first is popped first. With children A (a group
  // of A1 and A2) and B, the stack holds B, A; popping A pushes A2, A1, and the order appended is
  // A1, A2, B. A group's own sub-operation is not appended.
  for (TL_item_s* c = TL_ask_last_child(list, item); c; c = TL_ask_previous_sibling(list, c)) pending.push_back(c);
  while (!pending.empty()) {
    TL_item_s* c = pending.back();
    pending.pop_back();
    if (is_group_item(list, c)) {
      for (TL_item_s* g = TL_ask_last_child(list, c); g; g = TL_ask_previous_sibling(list, g)) pending.push_back(g);
    } else {
      push_own(list, c, subops);
    }
  }
}

void push_item(TL_tree_list* list, TL_item_s* item, int group_option, int leaf_option, SubopList* subops) {
  if (is_group_item(list, item)) {
    switch (group_option) {
      case SUBOP_TREE_GROUP_ITEM_SELF:
        push_own(list, item, subops);
        break;
      case SUBOP_TREE_GROUP_ITEM_CHILDREN:
        push_children(list, item, subops);
        break;
      case SUBOP_TREE_GROUP_ITEM_ALL_LEAVES:
        push_leaves(list, item, subops);
        break;
      default:
        break;
    }
    // A group never falls through to the leaf option, even when its own option is unknown and
    // appended nothing.
    return;
  }
  switch (leaf_option) {
    case SUBOP_TREE_LEAF_ITEM_SELF:
      push_own(list, item, subops);
      break;
    case SUBOP_TREE_LEAF_ITEM_SIBLINGS:
      push_own(list, item, subops);
      // With the third of four siblings selected, the order is 3, 4, 2, 1; siblings that are
      // groups add their own sub-operation too.
      for (TL_item_s* s = TL_ask_next_sibling(list, item); s; s = TL_ask_next_sibling(list, s)) push_own(list, s, subops);
      for (TL_item_s* s = TL_ask_previous_sibling(list, item); s; s = TL_ask_previous_sibling(list, s))
        push_own(list, s, subops);
      break;
    default:
      break;
  }
}

}  // namespace

bool SUBOP_TREE_get_current_subops(TL_tree_list* list, SUBOP_TREE_group_item_opt_t group_option,
                                   SUBOP_TREE_leaf_item_opt_t leaf_option, SUBOP_TREE_root_item_opt_t root_option,
                                   SubopList* subops) {
  if (!list || !subops) return false;
  std::vector<TL_item_s*> selected;
  for (TL_item_s* item = TL_ask_first_selected_item(list); item; item = TL_ask_next_selected_item(list, item))
    selected.push_back(item);
  if (selected.empty()) return false;
  subops->SetSubopCount(static_cast<int>(selected.size()));
  TL_item_s* root = TL_ask_first_item(list);
  for (TL_item_s* item : selected) {
    // SUBOP_TREE_ROOT_ITEM_NONE passes this test but matches neither case below, so the root is
    // skipped. A value such as 3 fails it, and the root goes to push_item like the other items.
    if (item == root && root_option >= SUBOP_TREE_ROOT_ITEM_NONE && root_option <= SUBOP_TREE_ROOT_ITEM_FIRST_CHILD) {
      if (root_option == SUBOP_TREE_ROOT_ITEM_SELF) push_own(list, item, subops);
      if (root_option == SUBOP_TREE_ROOT_ITEM_FIRST_CHILD)
        if (TL_item_s* child = TL_ask_first_child(list, item)) push_own(list, child, subops);
      continue;
    }
    push_item(list, item, group_option, leaf_option, subops);
  }
  return subops->Size() > 0;
}
