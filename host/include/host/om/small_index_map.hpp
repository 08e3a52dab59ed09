// Narrow values by a small integer index, sorted by index, the first few kept
// inside the map itself. A holder that has at most a few such values (an
// object's own tags: its tool, its coordinate system, its event sets) reads
// them from its own lines, where a block of their own would cost a cache
// miss per holder on a walk over thousands of them. Past `Inline` values all
// of them move to an IndexMap (host/om/index_map.hpp) and stay there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "host/om/index_map.hpp"

namespace host {

template <class Value, std::size_t Inline>
class SmallIndexMap {
  static_assert(std::is_trivially_copyable_v<Value>, "values are copied and dropped in place without more ado");
  static_assert(Inline > 0);
  using Spilled = IndexMap<Value>;

 public:
  SmallIndexMap() : held_() {}
  SmallIndexMap(const SmallIndexMap&) = delete;
  SmallIndexMap& operator=(const SmallIndexMap&) = delete;
  ~SmallIndexMap() {
    if (spilled()) held_.spilled.~Spilled();
  }

  bool empty() const { return spilled() ? held_.spilled.empty() : count_ == 0; }
  // The value of the index; null when the map has none.
  const Value* find(int index) const {
    if (spilled()) {
      const auto it = held_.spilled.find(index);
      return it == held_.spilled.end() ? nullptr : &it->second;
    }
    const std::size_t at = lower(index);
    return at < count_ && held_.near.keys[at] == index ? &held_.near.values[at] : nullptr;
  }
  void set(int index, Value value) {
    if (spilled()) {
      held_.spilled[index] = value;
      return;
    }
    const std::size_t at = lower(index);
    if (at < count_ && held_.near.keys[at] == index) {
      held_.near.values[at] = value;
      return;
    }
    if (count_ == Inline) {
      spill(at, index, value);
      return;
    }
    for (std::size_t i = count_; i > at; --i) {
      held_.near.keys[i] = held_.near.keys[i - 1];
      held_.near.values[i] = held_.near.values[i - 1];
    }
    held_.near.keys[at] = index;
    held_.near.values[at] = value;
    ++count_;
  }
  void erase(int index) {
    if (spilled()) {
      held_.spilled.erase(index);
      return;
    }
    const std::size_t at = lower(index);
    if (at == count_ || held_.near.keys[at] != index) return;
    for (std::size_t i = at + 1; i < count_; ++i) {
      held_.near.keys[i - 1] = held_.near.keys[i];
      held_.near.values[i - 1] = held_.near.values[i];
    }
    --count_;
  }
  // Calls visit(index, value) for each value, ascending by index.
  template <class Visit>
  void for_each(Visit&& visit) const {
    if (spilled()) {
      for (const auto& [index, value] : held_.spilled) visit(index, value);
      return;
    }
    for (std::size_t i = 0; i < count_; ++i) visit(held_.near.keys[i], held_.near.values[i]);
  }
  // The value of the lowest index; null for an empty map.
  const Value* first() const {
    if (spilled()) return held_.spilled.empty() ? nullptr : &held_.spilled.begin()->second;
    return count_ == 0 ? nullptr : &held_.near.values[0];
  }

 private:
  static constexpr std::uint32_t kSpilled = ~std::uint32_t{0};

  bool spilled() const { return count_ == kSpilled; }
  std::size_t lower(int index) const {
    std::size_t at = 0;
    while (at < count_ && held_.near.keys[at] < index) ++at;
    return at;
  }
  // Moves the values held inside to the spilled map, with the new one at `at`.
  void spill(std::size_t at, int index, Value value) {
    Spilled spilled;
    for (std::size_t i = 0; i < count_; ++i) {
      if (i == at) spilled.append(index, value);
      spilled.append(held_.near.keys[i], held_.near.values[i]);
    }
    if (at == count_) spilled.append(index, value);
    ::new (static_cast<void*>(&held_.spilled)) Spilled(std::move(spilled));
    count_ = kSpilled;
  }

  struct Near {
    int keys[Inline];
    Value values[Inline];
  };
  // Near while count_ counts the values; spilled once count_ is kSpilled.
  union Held {
    Near near;
    Spilled spilled;
    Held() : near() {}
    ~Held() {}
  };
  std::uint32_t count_ = 0;
  Held held_;
};

}  // namespace host
