#include "host/toolkit/keyed_rows.hpp"

#include <algorithm>

namespace host::tl {

std::size_t KeyedRows::home(std::uint32_t key) const {
  // Fibonacci hashing: keys that count up spread over the table.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

void KeyedRows::grow() {
  std::vector<Entry> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : 2 * old.size(), Entry{});
  used_ = 0;
  for (const Entry& entry : old)
    if (entry.row) add(entry.key, entry.row);
}

void KeyedRows::add(std::uint32_t key, TL_item_s* row) {
  if (!row) return;
  if (2 * (used_ + 1) > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(key);
  while (slots_[i].row) i = (i + 1) & mask;
  slots_[i] = Entry{key, row};
  ++used_;
}

void KeyedRows::remove(std::uint32_t key, TL_item_s* row) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = home(key);
  for (; slots_[hole].row; hole = (hole + 1) & mask)
    if (slots_[hole].key == key && slots_[hole].row == row) break;
  if (!slots_[hole].row) return;
  // Entries after the hole that could not sit at their home move back
  // into it, so that every run from a home to its entries stays unbroken.
  for (std::size_t next = (hole + 1) & mask; slots_[next].row; next = (next + 1) & mask) {
    const std::size_t want = home(slots_[next].key);
    const bool stays = hole <= next ? hole < want && want <= next : hole < want || want <= next;
    if (stays) continue;
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = Entry{};
  --used_;
}

TL_item_s* KeyedRows::find(TL_tree_list* list, std::uint32_t key) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  std::vector<TL_item_s*> same;
  TL_item_s* first = nullptr;
  for (std::size_t i = home(key); slots_[i].row; i = (i + 1) & mask) {
    if (slots_[i].key != key) continue;
    if (!first) {
      first = slots_[i].row;
      continue;
    }
    if (same.empty()) same.push_back(first);
    same.push_back(slots_[i].row);
  }
  if (same.empty()) return first;
  // Several rows share the key (rare): the first of them in the list.
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (std::find(same.begin(), same.end(), row) != same.end()) return row;
  return nullptr;
}

}  // namespace host::tl
