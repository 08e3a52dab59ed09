// The rows of a flat list keyed by a number (the simple tree-list
// application and the list box key their rows by a tag), found by their key
// without walking the list: a dialog that looks up each of n rows costs
// O(n), not O(n^2).
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/open_set.hpp"
#include "host/toolkit/treelist.hpp"

namespace host::tl {

// One flat table of (key, row) pairs (an open set, homed by the key): a
// look-up reads the key's short run of the table, no node or list per key.
class KeyedRows {
 public:
  // A row keyed by `key` joined the list, or left it.
  void add(std::uint32_t key, TL_item_s* row);
  void remove(std::uint32_t key, TL_item_s* row);
  // Forgets every row (the list is about to go with them).
  void clear() { entries_.clear(); }
  // The row with the key, the first in the list's order when several have
  // it; null when none has.
  TL_item_s* find(TL_tree_list* list, std::uint32_t key) const;
  // Every row still in the list, in no particular order.
  template <class F>
  void each(F f) const {
    entries_.for_each([&](const Entry& entry) { f(entry.row); });
  }

 private:
  struct Entry {
    std::uint32_t key = 0;
    TL_item_s* row = nullptr;  // never null in the set: {0, null} marks a free slot
    bool operator==(const Entry&) const = default;
  };
  static std::size_t home(std::uint32_t key) { return host::home_of_word(key); }
  struct EntryHome {
    std::size_t operator()(const Entry& entry) const { return home(entry.key); }
  };
  host::OpenSet<Entry, EntryHome> entries_;
};

}  // namespace host::tl
