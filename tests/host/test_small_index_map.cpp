// The small index map answers as a std::map of the same indexes would, while
// its values fit inside it and after they outgrow it: sorted visits, finds,
// overwrites and erasures, whatever order the indexes arrive in.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "host/om/small_index_map.hpp"

namespace {

using SmallTagMap = host::SmallIndexMap<std::uint32_t, 3>;
using SmallEntries = std::vector<std::pair<int, std::uint32_t>>;

// Keeps the entries in the order visited, so comparing the result also catches wrong order,
// duplicates and leftovers.
SmallEntries visited_entries(const SmallTagMap& map) {
  SmallEntries out;
  map.for_each([&out](int index, std::uint32_t value) { out.emplace_back(index, value); });
  return out;
}

// Applies the same steps to the map under test and to a `std::map`, then compares visits,
// emptiness, finds and the first value.
TEST(SmallIndexMap, HoldsWhatAMapOfTheSameIndexesHoldsInsideItAndPastIt) {
  struct Step {
    bool erase;
    int index;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;  // a set gives the index its step number
  };
  // The map has room for three entries, so a case outgrows it on reaching a fourth index held at
  // once.
  const Case cases[] = {
      {"descending, within room", {{false, 9}, {false, 4}, {false, 1}}},
      {"an index set again keeps its place", {{false, 5}, {false, 2}, {false, 5}, {false, 8}}},
      {"erasures at the ends, in the middle and of a missing index",
       {{false, 3}, {false, 1}, {false, 7}, {true, 6}, {true, 3}, {true, 7}, {true, 1}}},
      {"outgrows its room with the new index first", {{false, 4}, {false, 6}, {false, 8}, {false, 2}}},
      {"outgrows its room with the new index between", {{false, 2}, {false, 4}, {false, 8}, {false, 6}}},
      {"outgrows its room with the new index last", {{false, 2}, {false, 4}, {false, 6}, {false, 8}}},
      {"changes, erases and grows after outgrowing its room",
       {{false, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 3}, {true, 1}, {true, 4}, {true, 2}, {true, 3},
        {false, 5}, {false, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallTagMap map;
    std::map<int, std::uint32_t> expected;
    std::uint32_t number = 0;
    for (const Step& step : c.steps) {
      // Erasures use up a number too, so each set stores a distinct value and a stale one shows.
      // In the second case index 5 gets 1, then 3, and the result is 2:2, 5:3, 8:4.
      ++number;
      if (step.erase) {
        map.erase(step.index);
        expected.erase(step.index);
      } else {
        map.set(step.index, number);
        expected[step.index] = number;
      }
    }
    // `std::map` iterates in ascending order, so equality also requires sorted visits.
    EXPECT_EQ(visited_entries(map), SmallEntries(expected.begin(), expected.end()));
    EXPECT_EQ(map.empty(), expected.empty());
    // The cases use indexes 0 to 9, so this range also probes one missing index beyond each end.
    for (int index = -1; index <= 10; ++index) {
      const auto it = expected.find(index);
      const std::uint32_t* found = map.find(index);
      if (it == expected.end()) {
        EXPECT_EQ(found, nullptr) << index;
      } else {
        ASSERT_NE(found, nullptr) << index;
        EXPECT_EQ(*found, it->second) << index;
      }
    }
    if (expected.empty()) {
      EXPECT_EQ(map.first(), nullptr);
    } else {
      ASSERT_NE(map.first(), nullptr);
      // In the last case index 0 is set at step 11, after 5 at step 10, so the first value must be
      // 11.
      EXPECT_EQ(*map.first(), expected.begin()->second) << "the value of the lowest index";
    }
  }
}

}  // namespace
