// The rows of a flat list keyed by a number (the simple tree-list
// application and the list box key their rows by a tag), found by their key
// without walking the list: a dialog that looks up each of n rows costs
// O(n), not O(n^2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/toolkit/treelist.hpp"

namespace host::tl {

// One flat table of (key, row) pairs, open addressing with linear probing:
// a look-up reads one short run of the table, no node or list per key.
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
    for (const Entry& entry : slots_)
      if (entry.row) f(entry.row);
  }

 private:
  struct Entry {
    std::uint32_t key = 0;
    TL_item_s* row = nullptr;  // null: a free slot
  };
  std::size_t home(std::uint32_t key) const;
  void grow();

  std::vector<Entry> slots_;  // a power of two of them, at most half used
  std::size_t used_ = 0;
};

}  // namespace host::tl
