#include "toolpath/ui_path_sel_lookup.hpp"

#include <algorithm>
#include <utility>

namespace {

bool entry_below(const UI_PATH_SEL_lookup_s::Entry& entry, double t) { return entry.last_t < t; }

}  // namespace

void UI_PATH_SEL_lookup_s::clear() {
  std::vector<std::vector<Entry>>().swap(blocks_);
  std::vector<double>().swap(block_last_);
  size_ = 0;
}

UI_PATH_SEL_lookup_s::Place UI_PATH_SEL_lookup_s::previous(Place place) const {
  if (place.at > 0) return {place.block, place.at - 1};
  return {place.block - 1, blocks_[place.block - 1].size() - 1};
}

UI_PATH_SEL_lookup_s::Place UI_PATH_SEL_lookup_s::lower_bound(double t) const {
  const auto block = std::lower_bound(block_last_.begin(), block_last_.end(), t);
  const std::size_t b = static_cast<std::size_t>(block - block_last_.begin());
  if (b == blocks_.size()) return {b, 0};
  const std::vector<Entry>& entries = blocks_[b];
  const auto at = std::lower_bound(entries.begin(), entries.end(), t, entry_below);
  return {b, static_cast<std::size_t>(at - entries.begin())};
}

const UI_PATH_SEL_lookup_s::Entry* UI_PATH_SEL_lookup_s::find(double t) const {
  const Place place = lower_bound(t);
  if (is_end(place) || (*this)[place].last_t != t) return nullptr;
  return &(*this)[place];
}

void UI_PATH_SEL_lookup_s::insert(const Entry& entry) {
  ++size_;
  if (blocks_.empty()) {
    blocks_.emplace_back().reserve(kBlock + 1);
    blocks_.back().push_back(entry);
    block_last_.push_back(entry.last_t);
    return;
  }
  // Past every key: the last block takes it.
  const Place place = lower_bound(entry.last_t);
  const std::size_t b = is_end(place) ? blocks_.size() - 1 : place.block;
  std::vector<Entry>& entries = blocks_[b];
  entries.insert(is_end(place) ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(place.at), entry);
  block_last_[b] = entries.back().last_t;
  if (entries.size() <= kBlock) return;
  // A full block gives its upper half to a new block after it.
  std::vector<Entry> upper;
  upper.reserve(kBlock + 1);
  const auto half = entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2);
  upper.assign(half, entries.end());
  entries.erase(half, entries.end());
  block_last_[b] = entries.back().last_t;
  const double upper_last = upper.back().last_t;
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(upper));
  block_last_.insert(block_last_.begin() + static_cast<std::ptrdiff_t>(b + 1), upper_last);
}

void UI_PATH_SEL_lookup_s::erase(Place place) {
  --size_;
  std::vector<Entry>& entries = blocks_[place.block];
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(place.at));
  const auto b = static_cast<std::ptrdiff_t>(place.block);
  if (entries.empty()) {
    blocks_.erase(blocks_.begin() + b);
    block_last_.erase(block_last_.begin() + b);
    return;
  }
  block_last_[place.block] = entries.back().last_t;
}

void UI_PATH_SEL_lookup_s::rekey(Place place, double t) {
  std::vector<Entry>& entries = blocks_[place.block];
  entries[place.at].last_t = t;
  if (place.at + 1 == entries.size()) block_last_[place.block] = t;
}
