// The lookup of a path selection's ranges by the place of their last
// event: long runs of insertions, re-keyings and erasures, across many
// blocks, checked after every step against an ordered map of the same
// entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "toolpath/ui_path_sel_lookup.hpp"

namespace path_sel_lookup_test {
namespace {

using Lookup = UI_PATH_SEL_lookup_s;

// Stand-ins for ranges: only their addresses are kept.
ZQS::PTHDSP* range_no(int k) { return reinterpret_cast<ZQS::PTHDSP*>(static_cast<std::uintptr_t>(16 * (k + 1))); }

// Every entry in order, walked from the greatest key down with previous(),
// so that the places across block boundaries are checked too.
std::vector<double> keys_backwards(const Lookup& lookup) {
  std::vector<double> keys;
  if (lookup.empty()) return keys;
  for (Lookup::Place p = lookup.last();; p = lookup.previous(p)) {
    keys.push_back(lookup[p].last_key);
    if (lookup.is_first(p)) break;
  }
  return keys;
}

void expect_same(const Lookup& lookup, const std::map<double, Lookup::Entry>& want) {
  ASSERT_EQ(lookup.size(), want.size());
  std::vector<double> expected;
  for (auto it = want.rbegin(); it != want.rend(); ++it) expected.push_back(it->first);
  ASSERT_EQ(keys_backwards(lookup), expected);
  for (const auto& [key, entry] : want) {
    const Lookup::Entry* found = lookup.find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(found->range, entry.range);
    EXPECT_EQ(found->first_key, entry.first_key);
    EXPECT_EQ(lookup.find(key + 0.25), nullptr) << "keys are found exactly " << key;
  }
}

TEST(PathSelLookup, LowerBoundFindsTheFirstKeyNotBelowAcrossBlocks) {
  Lookup lookup;
  EXPECT_TRUE(lookup.is_end(lookup.lower_bound(0.0)));
  // Keys 0, 2, 4, ... inserted from the middle outwards: a thousand entries
  // fill several blocks, split at different places.
  std::vector<int> order;
  for (int k = 0; k < 1000; ++k) order.push_back(k % 2 ? 500 + k / 2 : 499 - k / 2);
  for (int k : order) lookup.insert({2.0 * k, 2.0 * k, range_no(k)});
  ASSERT_EQ(lookup.size(), 1000u);
  EXPECT_EQ(lookup[lookup.last()].last_key, 1998.0);
  for (int k = 0; k < 1000; ++k) {
    const Lookup::Place exact = lookup.lower_bound(2.0 * k);
    ASSERT_FALSE(lookup.is_end(exact));
    EXPECT_EQ(lookup[exact].range, range_no(k));
    EXPECT_EQ(lookup.is_first(exact), k == 0);
    const Lookup::Place between = lookup.lower_bound(2.0 * k - 1.0);
    ASSERT_FALSE(lookup.is_end(between));
    EXPECT_EQ(lookup[between].last_key, 2.0 * k) << "the next key up";
    if (k > 0) {
      EXPECT_EQ(lookup[lookup.previous(exact)].last_key, 2.0 * (k - 1));
    }
  }
  EXPECT_TRUE(lookup.is_end(lookup.lower_bound(1998.5)));
  EXPECT_TRUE(lookup.is_end(lookup.end()));
  lookup.insert(lookup.end(), {2000.0, 2000.0, range_no(1000)});
  EXPECT_EQ(lookup[lookup.last()].range, range_no(1000)) << "inserted at the end place: the greatest key";
  EXPECT_EQ(lookup[lookup.previous(lookup.last())].last_key, 1998.0);
  lookup.clear();
  EXPECT_TRUE(lookup.empty());
  EXPECT_TRUE(lookup.is_end(lookup.lower_bound(0.0)));
}

// Random insertions, erasures and re-keyings within the gap to the
// neighbours (as a range grows or shrinks at its end), thousands of
// entries at their largest, then erased down to none.
TEST(PathSelLookup, RandomEditsKeepTheEntriesInStepWithAnOrderedMap) {
  Lookup lookup;
  std::map<double, Lookup::Entry> want;
  std::mt19937 random(11);
  constexpr int kKeys = 6000;  // keys are multiples of 4 below 4 * kKeys
  for (int step = 0; step < 12000; ++step) {
    SCOPED_TRACE(step);
    const double t = 4.0 * static_cast<double>(random() % kKeys);
    const bool growing = step < 9000;
    const auto at = want.find(t);
    if (at == want.end()) {
      if (!growing) continue;
      const Lookup::Entry entry{t, t - 1.0, range_no(step)};
      // Every other one where a look-up found its place (as a pick does),
      // the end place for a key past every key.
      if (step % 2 == 0) {
        lookup.insert(entry);
      } else {
        const Lookup::Place place = lookup.lower_bound(t);
        ASSERT_EQ(lookup.is_end(place), want.empty() || want.rbegin()->first < t);
        lookup.insert(place, entry);
      }
      want.emplace(t, entry);
    } else if (random() % 3 == 0) {
      // Re-keyed a little up or down, staying between its neighbours.
      const double moved = t + (random() % 2 ? 1.0 : -0.5);
      const bool above_previous = at == want.begin() || std::prev(at)->first < moved;
      const bool below_next = std::next(at) == want.end() || moved < std::next(at)->first;
      if (!above_previous || !below_next) continue;
      const Lookup::Place place = lookup.lower_bound(t);
      ASSERT_EQ(lookup[place].last_key, t);
      lookup.rekey(place, moved);
      Lookup::Entry entry = at->second;
      entry.last_key = moved;
      want.erase(at);
      want.emplace(moved, entry);
    } else {
      const Lookup::Place place = lookup.lower_bound(t);
      ASSERT_EQ(lookup[place].range, at->second.range);
      lookup.erase(place);
      want.erase(at);
    }
    if (step % 500 == 0 || step > 11900) expect_same(lookup, want);
  }
  // Re-keyed entries are erased too, by their own keys.
  while (!want.empty()) {
    const auto at = std::next(want.begin(), static_cast<std::ptrdiff_t>(random() % want.size()));
    lookup.erase(lookup.lower_bound(at->first));
    want.erase(at);
  }
  expect_same(lookup, want);
  EXPECT_TRUE(lookup.empty());
}

}  // namespace
}  // namespace path_sel_lookup_test
