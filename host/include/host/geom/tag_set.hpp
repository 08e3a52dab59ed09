// A set of tags kept in one array (open addressing, linear probing): a
// membership test or an insertion reads one short run of slots, where a
// node-based hash set reads a bucket and then a node allocated elsewhere,
// and it allocates nothing per tag. Thousands of highlighted or selected
// objects stay a few contiguous kilobytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/geom/part.hpp"

namespace host {

class TagSet {
 public:
  // False when the set already held the tag.
  bool insert(tag_t tag) {
    if (tag == NULL_TAG) return !std::exchange(holds_null_, true);
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t i = home(tag);
    for (; slots_[i] != NULL_TAG; i = next(i))
      if (slots_[i] == tag) return false;
    slots_[i] = tag;
    ++count_;
    return true;
  }

  // False when the set did not hold the tag.
  bool erase(tag_t tag) {
    if (tag == NULL_TAG) return std::exchange(holds_null_, false);
    if (slots_.empty()) return false;
    std::size_t hole = home(tag);
    for (; slots_[hole] != tag; hole = next(hole))
      if (slots_[hole] == NULL_TAG) return false;
    // Backward shift: a tag after the hole that would no longer be found
    // from its home moves into the hole, so no run is ever broken.
    for (std::size_t i = next(hole); slots_[i] != NULL_TAG; i = next(i)) {
      const std::size_t from_home = (i - home(slots_[i])) & mask();
      const std::size_t hole_distance = (i - hole) & mask();
      if (from_home >= hole_distance) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole] = NULL_TAG;
    --count_;
    return true;
  }

  bool contains(tag_t tag) const {
    if (tag == NULL_TAG) return holds_null_;
    if (slots_.empty()) return false;
    for (std::size_t i = home(tag); slots_[i] != NULL_TAG; i = next(i))
      if (slots_[i] == tag) return true;
    return false;
  }

  std::size_t size() const { return count_ + (holds_null_ ? 1 : 0); }
  bool empty() const { return size() == 0; }

  // Empties the set and gives its memory back.
  void clear() {
    std::vector<tag_t>().swap(slots_);
    count_ = 0;
    holds_null_ = false;
  }

  // Every tag held, in no particular order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    if (holds_null_) visit(tag_t{NULL_TAG});
    for (tag_t tag : slots_)
      if (tag != NULL_TAG) visit(tag);
  }

 private:
  std::size_t mask() const { return slots_.size() - 1; }
  std::size_t next(std::size_t i) const { return (i + 1) & mask(); }
  // Tags are mostly handed out in sequence; Fibonacci hashing spreads them
  // over the table while neighbours still land in distinct slots.
  std::size_t home(tag_t tag) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * 0x9E3779B97F4A7C15ull) >> 32) & mask();
  }
  // Doubles the table (16 slots at first), keeping it at most half full.
  void grow() {
    std::vector<tag_t> old(slots_.empty() ? 16 : 2 * slots_.size(), NULL_TAG);
    old.swap(slots_);
    for (tag_t tag : old)
      if (tag != NULL_TAG) {
        std::size_t i = home(tag);
        while (slots_[i] != NULL_TAG) i = next(i);
        slots_[i] = tag;
      }
  }

  std::vector<tag_t> slots_;  // NULL_TAG marks a free slot; a power of two in size
  std::size_t count_ = 0;     // tags in slots_
  bool holds_null_ = false;   // NULL_TAG itself cannot sit in a slot
};

}  // namespace host
