// A record of what a stand-in device did, for tests and pictures to read
// back, that holds the newest entries only: a replay or an animation of
// millions of steps keeps memory flat, as the device it stands for does
// (a graphics window shows the newest state, not a copy of every step).
// The oldest half goes when the record holds twice its limit, so adding
// costs O(1) on average; the count of entries added since the last clear
// stays exact.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace host {

template <class T>
class RecentRecords {
 public:
  // Entries a record keeps at least (and at most twice as many).
  static constexpr std::size_t kDefaultLimit = std::size_t{1} << 16;

  explicit RecentRecords(std::size_t limit = kDefaultLimit) : limit_(limit > 0 ? limit : 1) {}

  void push_back(T entry) {
    if (kept_.size() >= 2 * limit_) kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(limit_));
    kept_.push_back(std::move(entry));
    ++added_;
  }
  void clear() {
    kept_.clear();
    added_ = 0;
  }
  // The newest entries, oldest first: all of them while fewer than the limit
  // were added.
  const std::vector<T>& kept() const { return kept_; }
  // Entries added since the last clear, those no longer kept included.
  std::size_t added() const { return added_; }
  std::size_t limit() const { return limit_; }
  void set_limit(std::size_t limit) { limit_ = limit > 0 ? limit : 1; }

 private:
  std::vector<T> kept_;
  std::size_t added_ = 0;
  std::size_t limit_;
};

}  // namespace host
