#include "toolpath/ui_path_sel_lookup.hpp"

#include <algorithm>
#include <utility>

namespace {

// The number of keys below t in a sorted array, halving without a branch to
// mispredict: picks land anywhere, so a branching search mispredicts about
// every other step. For the array of the blocks' greatest keys, which every
// pick reads.
std::size_t count_below(const double* keys, std::size_t n, double t) {
  if (n == 0) return 0;
  const double* at = keys;
  while (n > 1) {
    const std::size_t half = n / 2;
    // Arithmetic, not a choice: the compiler turns a choice of pointers on
    // a comparison of doubles into a jump.
    at += half * static_cast<std::size_t>(at[half - 1] < t);
    n -= half;
  }
  return static_cast<std::size_t>(at - keys) + (*at < t ? 1 : 0);
}

// The same for a block's keys, in two passes of independent reads: the last
// key of every group of eight (a cache line's worth), then the keys of the
// one group the key falls in. A block is as likely as not out of the cache
// when a pick lands in it; a halving search waits for each line it probes
// in turn, where the first pass asks for all of them at once.
std::size_t count_below_in_block(const double* keys, std::size_t n, double t) {
  constexpr std::size_t kGroup = 8;
  std::size_t groups_below = 0;
  for (std::size_t last = kGroup - 1; last < n; last += kGroup) groups_below += keys[last] < t ? 1 : 0;
  const std::size_t from = groups_below * kGroup;
  const std::size_t to = std::min(n, from + kGroup);
  std::size_t below = from;
  for (std::size_t k = from; k < to; ++k) below += keys[k] < t ? 1 : 0;
  return below;
}

}  // namespace

void UI_PATH_SEL_lookup_s::clear() {
  std::vector<Block>().swap(blocks_);
  std::vector<double>().swap(block_last_);
  size_ = 0;
}

UI_PATH_SEL_lookup_s::Place UI_PATH_SEL_lookup_s::previous(Place place) const {
  if (place.at > 0) return {place.block, place.at - 1};
  return {place.block - 1, blocks_[place.block - 1].keys.size() - 1};
}

UI_PATH_SEL_lookup_s::Place UI_PATH_SEL_lookup_s::lower_bound(double t) const {
  const std::size_t b = count_below(block_last_.data(), block_last_.size(), t);
  if (b == blocks_.size()) return {b, 0};
  const std::vector<double>& keys = blocks_[b].keys;
  return {b, count_below_in_block(keys.data(), keys.size(), t)};
}

const UI_PATH_SEL_lookup_s::Entry* UI_PATH_SEL_lookup_s::find(double t) const {
  const Place place = lower_bound(t);
  if (is_end(place) || blocks_[place.block].keys[place.at] != t) return nullptr;
  return &(*this)[place];
}

void UI_PATH_SEL_lookup_s::insert(const Entry& entry) { insert(lower_bound(entry.last_key), entry); }

void UI_PATH_SEL_lookup_s::insert(Place place, const Entry& entry) {
  ++size_;
  if (blocks_.empty()) {
    Block& first = blocks_.emplace_back();
    first.keys.reserve(kBlock + 1);
    first.entries.reserve(kBlock + 1);
    first.keys.push_back(entry.last_key);
    first.entries.push_back(entry);
    block_last_.push_back(entry.last_key);
    return;
  }
  // Past every key: the last block takes it.
  const std::size_t b = is_end(place) ? blocks_.size() - 1 : place.block;
  Block& block = blocks_[b];
  const auto at = static_cast<std::ptrdiff_t>(is_end(place) ? block.keys.size() : place.at);
  block.keys.insert(block.keys.begin() + at, entry.last_key);
  block.entries.insert(block.entries.begin() + at, entry);
  block_last_[b] = block.keys.back();
  if (block.keys.size() <= kBlock) return;
  // A full block gives its upper half to a new block after it.
  Block upper;
  upper.keys.reserve(kBlock + 1);
  upper.entries.reserve(kBlock + 1);
  const auto half = static_cast<std::ptrdiff_t>(block.keys.size() / 2);
  upper.keys.assign(block.keys.begin() + half, block.keys.end());
  upper.entries.assign(block.entries.begin() + half, block.entries.end());
  block.keys.erase(block.keys.begin() + half, block.keys.end());
  block.entries.erase(block.entries.begin() + half, block.entries.end());
  block_last_[b] = block.keys.back();
  const double upper_last = upper.keys.back();
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(upper));
  block_last_.insert(block_last_.begin() + static_cast<std::ptrdiff_t>(b + 1), upper_last);
}

void UI_PATH_SEL_lookup_s::erase(Place place) {
  --size_;
  Block& block = blocks_[place.block];
  const auto at = static_cast<std::ptrdiff_t>(place.at);
  block.keys.erase(block.keys.begin() + at);
  block.entries.erase(block.entries.begin() + at);
  const auto b = static_cast<std::ptrdiff_t>(place.block);
  if (block.keys.empty()) {
    blocks_.erase(blocks_.begin() + b);
    block_last_.erase(block_last_.begin() + b);
    return;
  }
  block_last_[place.block] = block.keys.back();
}

void UI_PATH_SEL_lookup_s::rekey(Place place, double t) {
  Block& block = blocks_[place.block];
  block.keys[place.at] = t;
  block.entries[place.at].last_key = t;
  if (place.at + 1 == block.keys.size()) block_last_[place.block] = t;
}
