// A set of small keys (tags, addresses) kept in one array: open addressing
// with linear probing, at most half full, deletion by backward shift (a key
// after the freed slot that would no longer be found from its home moves
// into it, so no run is broken and no marker is left). A look-up reads one
// short run of slots, where a node-based hash set reads a bucket and then a
// node allocated elsewhere, and nothing is allocated per key.
//
// Key{} (0, null) marks a free slot; the set holds it beside the slots.
// Home gives a key's place before the table's mask is applied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/ask_ahead.hpp"

namespace host {

template <class Key, class Home>
class OpenSet {
 public:
  // False when the set already held the key.
  bool insert(Key key) {
    if (key == Key{}) return !std::exchange(holds_free_key_, true);
    if (2 * (count_ + 1) > slots_.size()) grow();
    const std::size_t at = find(key);
    if (slots_[at] == key) return false;
    slots_[at] = key;
    ++count_;
    return true;
  }

  // False when the set did not hold the key.
  bool erase(Key key) {
    if (key == Key{}) return std::exchange(holds_free_key_, false);
    if (slots_.empty()) return false;
    std::size_t hole = find(key);
    if (slots_[hole] != key) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (hole + 1) & mask; slots_[next] != Key{}; next = (next + 1) & mask) {
      const std::size_t home = Home{}(slots_[next]) & mask;
      if (((next - home) & mask) >= ((next - hole) & mask)) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = Key{};
    --count_;
    return true;
  }

  bool contains(Key key) const {
    if (key == Key{}) return holds_free_key_;
    return !slots_.empty() && slots_[find(key)] == key;
  }

  // Reads the run of slots that starts at `home` (a value of Home, before the
  // mask) up to the first free slot: every key of that home lies in it, so a
  // key found by something other than equality (a row by its key, an object
  // by its name's hash) is found here. Stops at the first key `visit` answers
  // true for, and answers whether there was one.
  template <class Visit>
  bool find_in_run(std::size_t home, Visit&& visit) const {
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = home & mask; slots_[at] != Key{}; at = (at + 1) & mask)
      if (visit(slots_[at])) return true;
    return false;
  }

  // Asks memory ahead for the first slot of the run that starts at `home`
  // (a value of Home, before the mask): where a look-up or an insertion of
  // a key of that home starts reading.
  void ask_ahead(std::size_t home) const {
    if (!slots_.empty()) ask_line_ahead(&slots_[home & (slots_.size() - 1)]);
  }

  std::size_t size() const { return count_ + (holds_free_key_ ? 1 : 0); }
  bool empty() const { return size() == 0; }

  // Empties the set and gives its memory back.
  void clear() {
    std::vector<Key>().swap(slots_);
    count_ = 0;
    holds_free_key_ = false;
  }
  // Empties the set and keeps its table for the keys added next.
  void clear_keeping_room() {
    std::fill(slots_.begin(), slots_.end(), Key{});
    count_ = 0;
    holds_free_key_ = false;
  }
  // Room for `count` keys without growing.
  void reserve(std::size_t count) {
    std::size_t size = std::max<std::size_t>(16, slots_.size());
    while (size < 2 * count) size *= 2;
    if (size > slots_.size()) rebuild(size);
  }
  // Keys the table has room for without growing.
  std::size_t capacity() const { return slots_.size() / 2; }

  // Every key held, in no particular order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    if (holds_free_key_) visit(Key{});
    for (const Key& key : slots_)
      if (key != Key{}) visit(key);
  }

 private:
  // The key's slot, or the free slot where it would go.
  std::size_t find(Key key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Home{}(key) & mask;
    while (slots_[at] != Key{} && slots_[at] != key) at = (at + 1) & mask;
    return at;
  }
  // Doubles the table (16 slots at first).
  void grow() { rebuild(std::max<std::size_t>(16, 2 * slots_.size())); }
  // The keys moved into a table of `size` slots (a power of two).
  void rebuild(std::size_t size) {
    std::vector<Key> old(size, Key{});
    old.swap(slots_);
    for (const Key& key : old)
      if (key != Key{}) slots_[find(key)] = key;
  }

  std::vector<Key> slots_;  // a power of two in size once anything was added
  std::size_t count_ = 0;   // keys in slots_
  bool holds_free_key_ = false;
};

// The home of a 32-bit key (a tag, a row's key, a hash folded to 32 bits).
// Such keys are mostly handed out in sequence; Fibonacci hashing spreads
// them over the table while neighbours still land in distinct slots.
inline std::size_t home_of_word(std::uint32_t key) {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ULL) >> 32);
}

// The home of a set of 32-bit keys (tags).
struct WordHome {
  std::size_t operator()(std::uint32_t key) const { return home_of_word(key); }
};

// The home of an address. Objects near each other in memory land in
// neighbouring slots: objects made and freed mostly in address order (a
// pool's blocks) read the table a cache line at a time, not at a random
// place each (which costs a trip to memory per object once the table
// outgrows the cache). Each 64 KB stretch of memory starts at a place of
// its own in the table.
struct AddressHome {
  std::size_t operator()(const void* p) const {
    const auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    const std::uint64_t stretch = (x >> 16) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>((x >> 4) + (stretch >> 24));
  }
};

}  // namespace host
