// The rows of a flat list keyed by a number (the simple tree-list
// application and the list box key their rows by a tag), found by their key
// without walking the list: a dialog that looks up each of n rows costs
// O(n), not O(n^2).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/toolkit/treelist.hpp"

namespace host::tl {

class KeyedRows {
 public:
  // A row keyed by `key` joined the list, or left it.
  void add(std::uint32_t key, TL_item_s* row);
  void remove(std::uint32_t key, TL_item_s* row);
  // The row with the key, the first in the list's order when several have
  // it; null when none has.
  TL_item_s* find(TL_tree_list* list, std::uint32_t key) const;
  // Every row still in the list, in no particular order.
  template <class F>
  void each(F f) const {
    for (const auto& [key, rows] : rows_)
      for (TL_item_s* row : rows) f(row);
  }

 private:
  std::unordered_map<std::uint32_t, std::vector<TL_item_s*>> rows_;
};

}  // namespace host::tl
