#include "host/toolkit/keyed_rows.hpp"

#include <algorithm>

namespace host::tl {

void KeyedRows::add(std::uint32_t key, TL_item_s* row) {
  if (row) rows_[key].push_back(row);
}

void KeyedRows::remove(std::uint32_t key, TL_item_s* row) {
  auto it = rows_.find(key);
  if (it == rows_.end()) return;
  std::erase(it->second, row);
  if (it->second.empty()) rows_.erase(it);
}

TL_item_s* KeyedRows::find(TL_tree_list* list, std::uint32_t key) const {
  auto it = rows_.find(key);
  if (it == rows_.end()) return nullptr;
  const std::vector<TL_item_s*>& same = it->second;
  if (same.size() == 1) return same.front();
  // Several rows share the key (rare): the first of them in the list.
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (std::find(same.begin(), same.end(), row) != same.end()) return row;
  return nullptr;
}

}  // namespace host::tl
