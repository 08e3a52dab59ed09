// Values by a small integer index (an attribute number), kept sorted by index:
// the indexes in one array, the values in another at the same places. An
// object holds a few to a few dozen attributes and reads them far more often
// than it gains or loses one: a look-up searches a line or two of indexes and
// then reads the one value, where a tree map reads a node per level scattered
// over the heap (and an array of index-value pairs, the values being wide,
// spreads the indexes over many lines). Iteration is in ascending index, as a
// std::map's, giving (index, value) pairs.
//
// Adding or removing an index moves the values after it: a reference to a
// value holds only until the next insertion or erasure.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace host {

template <class Value>
class IndexMap {
  template <class Map, class Ref>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::pair<int, Value>;
    using difference_type = std::ptrdiff_t;
    using reference = std::pair<int, Ref>;
    struct pointer {
      reference pair;
      const reference* operator->() const { return &pair; }
    };

    Iterator() = default;
    Iterator(Map* map, std::size_t at) : map_(map), at_(at) {}
    reference operator*() const { return {map_->keys_[at_], map_->values_[at_]}; }
    pointer operator->() const { return {**this}; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    Map* map_ = nullptr;
    std::size_t at_ = 0;
  };

 public:
  using iterator = Iterator<IndexMap, Value&>;
  using const_iterator = Iterator<const IndexMap, const Value&>;

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, keys_.size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, keys_.size()}; }
  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }

  iterator find(int index) { return {this, place_of(index)}; }
  const_iterator find(int index) const { return {this, place_of(index)}; }
  std::size_t count(int index) const { return place_of(index) == keys_.size() ? 0 : 1; }

  // The value of the index, made (value-initialised) when the map has none.
  Value& operator[](int index) {
    const std::size_t at = lower(index);
    if (at == keys_.size() || keys_[at] != index) {
      keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), index);
      values_.emplace(values_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return values_[at];
  }
  // Adds the index last; the caller adds indexes in ascending order (the
  // registration order of a class chain), so nothing is searched or moved.
  // An index out of order goes to its place.
  void append(int index, Value value) {
    if (keys_.empty() || keys_.back() < index) {
      keys_.push_back(index);
      values_.push_back(std::move(value));
      return;
    }
    (*this)[index] = std::move(value);
  }
  std::size_t erase(int index) {
    const std::size_t at = place_of(index);
    if (at == keys_.size()) return 0;
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(at));
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
    return 1;
  }

 private:
  std::size_t lower(int index) const {
    return static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), index) - keys_.begin());
  }
  // The place of the index; size() when the map has none.
  std::size_t place_of(int index) const {
    const std::size_t at = lower(index);
    return at != keys_.size() && keys_[at] == index ? at : keys_.size();
  }

  std::vector<int> keys_;  // ascending
  std::vector<Value> values_;
};

}  // namespace host
