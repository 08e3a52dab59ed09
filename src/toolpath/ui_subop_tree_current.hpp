// The current sub-operations of a sub-operation tree: the sub-operations of
// the items selected in its tree list, with options for folders (group
// items), moves (leaf items) and the tree's root item.
#pragma once

#include "host/toolkit/treelist.hpp"

namespace ZQS::Cam {
class SubopList;
}

// A group item (its node has children): its own sub-operation, those of its
// children, or those of every leaf below it at any depth.
enum SUBOP_TREE_group_item_opt_t : int {
  SUBOP_TREE_GROUP_ITEM_SELF = 0,
  SUBOP_TREE_GROUP_ITEM_CHILDREN = 1,
  SUBOP_TREE_GROUP_ITEM_ALL_LEAVES = 2,
};
// A leaf item: its own sub-operation, its own and its siblings' (those
// after it, then those before it nearest first), or nothing.
enum SUBOP_TREE_leaf_item_opt_t : int {
  SUBOP_TREE_LEAF_ITEM_SELF = 0,
  SUBOP_TREE_LEAF_ITEM_SIBLINGS = 1,
  SUBOP_TREE_LEAF_ITEM_NONE = 2,
};
// The root item (the list's first item): nothing, its own sub-operation or
// that of its first child; any other value treats it as an ordinary item.
enum SUBOP_TREE_root_item_opt_t : int {
  SUBOP_TREE_ROOT_ITEM_NONE = 0,
  SUBOP_TREE_ROOT_ITEM_SELF = 1,
  SUBOP_TREE_ROOT_ITEM_FIRST_CHILD = 2,
};

// Appends the sub-operations of the selected items to `subops` in selection
// order (one reached twice is appended twice). False, with the list left
// alone, without a list or a selection; else whether the list holds any.
bool SUBOP_TREE_get_current_subops(TL_tree_list* list, SUBOP_TREE_group_item_opt_t group_option,
                                   SUBOP_TREE_leaf_item_opt_t leaf_option, SUBOP_TREE_root_item_opt_t root_option,
                                   ZQS::Cam::SubopList* subops);
