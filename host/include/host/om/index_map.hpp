// Values by a small integer index (an attribute number), kept sorted by index:
// one heap block holds the indexes first and then the values at the same
// places. An object holds a few to a few dozen attributes and reads them far
// more often than it gains or loses one: a look-up searches a line or two of
// indexes and then reads the one value just after them in the same block,
// where a tree map reads a node per level scattered over the heap (and an
// array of index-value pairs, the values being wide, spreads the indexes over
// many lines). Iteration is in ascending index, as a std::map's, giving
// (index, value) pairs.
//
// Adding or removing an index moves the values after it: a reference to a
// value holds only until the next insertion or erasure.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace host {

template <class Value>
class IndexMap {
  static_assert(alignof(Value) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "values are placed in a plainly allocated block");
  static_assert(std::is_nothrow_move_constructible_v<Value> && std::is_nothrow_move_assignable_v<Value>,
                "values move within the block without a way back");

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
    reference operator*() const { return {map_->keys()[at_], map_->values()[at_]}; }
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

  IndexMap() = default;
  IndexMap(const IndexMap& other) {
    if (other.size_ == 0) return;
    Block block(other.size_);
    block.copy_from(other.keys(), other.values(), other.size_);
    adopt(block, other.size_);
  }
  IndexMap(IndexMap&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  IndexMap& operator=(const IndexMap& other) {
    if (this != &other) IndexMap(other).swap(*this);
    return *this;
  }
  IndexMap& operator=(IndexMap&& other) noexcept {
    IndexMap(std::move(other)).swap(*this);
    return *this;
  }
  ~IndexMap() { release(); }

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  iterator find(int index) { return {this, place_of(index)}; }
  const_iterator find(int index) const { return {this, place_of(index)}; }
  std::size_t count(int index) const { return place_of(index) == size_ ? 0 : 1; }

  // The value of the index, made (value-initialised) when the map has none.
  Value& operator[](int index) {
    const std::size_t at = lower(index);
    if (at == size_ || keys()[at] != index) insert_at(at, index, Value());
    return values()[at];
  }
  // Adds the index last; the caller adds indexes in ascending order (the
  // registration order of a class chain), so nothing is searched or moved.
  // An index out of order goes to its place.
  void append(int index, Value value) {
    if (size_ == 0 || keys()[size_ - 1] < index) {
      insert_at(size_, index, std::move(value));
      return;
    }
    (*this)[index] = std::move(value);
  }
  std::size_t erase(int index) {
    const std::size_t at = place_of(index);
    if (at == size_) return 0;
    int* k = keys();
    Value* v = values();
    std::memmove(k + at, k + at + 1, (size_ - at - 1) * sizeof(int));
    std::move(v + at + 1, v + size_, v + at);
    std::destroy_at(v + size_ - 1);
    --size_;
    return 1;
  }

 private:
  // The values start at the first place after the indexes fit for a value.
  static std::size_t values_offset(std::size_t capacity) {
    const std::size_t keys_bytes = capacity * sizeof(int);
    return (keys_bytes + alignof(Value) - 1) / alignof(Value) * alignof(Value);
  }

  // A block of raw storage for `capacity` entries that frees itself unless
  // adopted; values built into it are destroyed with it until then.
  struct Block {
    explicit Block(std::size_t places)
        : capacity(places),
          data(static_cast<unsigned char*>(::operator new(values_offset(places) + places * sizeof(Value)))) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() {
      if (!data) return;
      std::destroy_n(values(), built);
      ::operator delete(data);
    }
    int* keys() { return reinterpret_cast<int*>(data); }
    Value* values() { return std::launder(reinterpret_cast<Value*>(data + values_offset(capacity))); }
    void copy_from(const int* from_keys, const Value* from_values, std::size_t n) {
      std::memcpy(keys(), from_keys, n * sizeof(int));
      for (; built < n; ++built) ::new (static_cast<void*>(values() + built)) Value(from_values[built]);
    }

    std::size_t capacity;
    unsigned char* data;
    std::size_t built = 0;
  };

  int* keys() { return reinterpret_cast<int*>(data_); }
  const int* keys() const { return reinterpret_cast<const int*>(data_); }
  Value* values() { return std::launder(reinterpret_cast<Value*>(data_ + values_offset(capacity_))); }
  const Value* values() const {
    return std::launder(reinterpret_cast<const Value*>(data_ + values_offset(capacity_)));
  }

  void swap(IndexMap& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }
  void release() noexcept {
    if (!data_) return;
    std::destroy_n(values(), size_);
    ::operator delete(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
  }
  // Takes over a block whose first `size` values are built.
  void adopt(Block& block, std::size_t size) noexcept {
    release();
    data_ = std::exchange(block.data, nullptr);
    size_ = static_cast<std::uint32_t>(size);
    capacity_ = static_cast<std::uint32_t>(block.capacity);
  }

  // Puts the index and its value at place `at`, moving the later ones up.
  void insert_at(std::size_t at, int index, Value&& value) {
    if (size_ == capacity_) {
      // One growth policy for both halves: double, starting at a few entries.
      Block block(capacity_ == 0 ? 4 : 2 * static_cast<std::size_t>(capacity_));
      int* k = block.keys();
      Value* v = block.values();
      k[at] = index;
      ::new (static_cast<void*>(v + at)) Value(std::move(value));
      if (size_ != 0) {  // an empty map has no block to move from
        std::memcpy(k, keys(), at * sizeof(int));
        std::memcpy(k + at + 1, keys() + at, (size_ - at) * sizeof(int));
        Value* old = values();
        std::uninitialized_move(old, old + at, v);
        std::uninitialized_move(old + at, old + size_, v + at + 1);
      }
      block.built = size_ + 1;
      adopt(block, block.built);
      return;
    }
    int* k = keys();
    Value* v = values();
    std::memmove(k + at + 1, k + at, (size_ - at) * sizeof(int));
    k[at] = index;
    if (at == size_) {
      ::new (static_cast<void*>(v + at)) Value(std::move(value));
    } else {
      ::new (static_cast<void*>(v + size_)) Value(std::move(v[size_ - 1]));
      std::move_backward(v + at, v + size_ - 1, v + size_);
      v[at] = std::move(value);
    }
    ++size_;
  }
  std::size_t lower(int index) const {
    return static_cast<std::size_t>(std::lower_bound(keys(), keys() + size_, index) - keys());
  }
  // The place of the index; size() when the map has none.
  std::size_t place_of(int index) const {
    const std::size_t at = lower(index);
    return at != size_ && keys()[at] == index ? at : size_;
  }

  unsigned char* data_ = nullptr;  // indexes (ascending), then the values
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace host
