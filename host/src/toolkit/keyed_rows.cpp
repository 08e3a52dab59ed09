/*
 * Indexes rows by key, so that a lookup walks the list only when several rows share the key. Null
 * rows are never entered.
 */
#include "host/toolkit/keyed_rows.hpp"

#include <algorithm>
#include <vector>

namespace host::tl {

void KeyedRows::add(std::uint32_t key, TL_item_s* row) {
  if (row) entries_.insert({key, row});
}

void KeyedRows::remove(std::uint32_t key, TL_item_s* row) {
  if (row) entries_.erase({key, row});
}

TL_item_s* KeyedRows::find(TL_tree_list* list, std::uint32_t key) const {
  TL_item_s* first = nullptr;
  std::vector<TL_item_s*> same;
  entries_.find_in_run(home(key), [&](const Entry& entry) {
    // Entries with other keys are passed over; the first match stays in `first`, and `same` fills
    // only from the second one on.
    if (entry.key != key) return false;
    if (first) same.push_back(entry.row);
    else first = entry.row;
    return false;
  });
  if (same.empty()) return first;
  // Several rows share the key (rare): the first of them in the list.
  same.push_back(first);
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (std::find(same.begin(), same.end(), row) != same.end()) return row;
  return nullptr;
}

}  // namespace host::tl
