// A record of what a stand-in device did, for tests and pictures to read
// back, that holds the newest entries only: a replay or an animation of
// millions of steps keeps memory flat, as the device it stands for does
// (a graphics window shows the newest state, not a copy of every step).
// Once full it is a ring: a new entry takes the place of the oldest, so
// adding costs the same at every length (no entries are moved), and the
// memory it touches stays that of its limit; reading puts the entries back
// in order. The count of entries added since the last clear stays exact.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace host {

template <class T>
class RecentRecords {
 public:
  // Entries a record keeps (the newest ones, once that many were added).
  static constexpr std::size_t kDefaultLimit = std::size_t{1} << 16;
  explicit RecentRecords(std::size_t limit = kDefaultLimit) : limit_(limit > 0 ? limit : 1) {}
  void push_back(T entry) {
    if (kept_.size() < limit_) {
      kept_.push_back(std::move(entry));
    } else {
      kept_[oldest_] = std::move(entry);
      oldest_ = oldest_ + 1 == kept_.size() ? 0 : oldest_ + 1;
    }
    ++added_;
  }
  void clear() {
    kept_.clear();
    oldest_ = 0;
    added_ = 0;
  }
  // The newest entries, oldest first: all of them while fewer than the limit
  // were added. The reference stays valid; a read after more were added
  // puts them in order again.
  const std::vector<T>& kept() const {
    if (oldest_ != 0) {
      std::rotate(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(oldest_), kept_.end());
      oldest_ = 0;
    }
    return kept_;
  }
  // Where the next entry added will be written; null when adding it takes
  // new memory. For a walk that adds an entry to each of many records, to ask
  // memory for that place a few records ahead; nothing is read there.
  const T* next_place() const {
    if (kept_.size() == limit_) return kept_.data() + oldest_;
    return kept_.size() < kept_.capacity() ? kept_.data() + kept_.size() : nullptr;
  }
  // Entries added since the last clear, those no longer kept included.
  std::size_t added() const { return added_; }
  std::size_t limit() const { return limit_; }
  // A new limit keeps the newest entries that fit it.
  void set_limit(std::size_t limit) {
    kept();
    limit_ = limit > 0 ? limit : 1;
    if (kept_.size() > limit_) kept_.erase(kept_.begin(), kept_.end() - static_cast<std::ptrdiff_t>(limit_));
  }

 private:
  // Entries in order from `oldest_` to the end, then from the start.
  mutable std::vector<T> kept_;
  mutable std::size_t oldest_ = 0;
  std::size_t added_ = 0;
  std::size_t limit_;
};

}  // namespace host
