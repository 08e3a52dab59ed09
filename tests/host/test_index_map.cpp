// The attribute index map answers as a std::map of the same indexes would,
// whatever order the indexes arrive in: sorted iteration, finds, erasures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/om/index_map.hpp"

namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

Pairs contents(const host::IndexMap<std::string>& map) { return Pairs(map.begin(), map.end()); }

TEST(IndexMap, HoldsWhatAMapOfTheSameIndexesHoldsInAnyOrderOfArrival) {
  struct Case {
    const char* what;
    std::vector<int> appended;  // each index with its own number as text
    std::vector<int> erased;
  };
  const Case cases[] = {
      {"ascending", {1, 4, 9}, {}},
      {"descending (a base registered after its class)", {9, 4, 1}, {}},
      {"mixed, with an index given twice", {5, 2, 8, 2, 0}, {}},
      {"erasures in the middle, at the ends and of a missing index", {3, 1, 7, 5}, {5, 1, 7, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::IndexMap<std::string> map;
    std::map<int, std::string> expected;
    for (int index : c.appended) {
      map.append(index, std::to_string(index));
      expected[index] = std::to_string(index);
    }
    for (int index : c.erased) EXPECT_EQ(map.erase(index), expected.erase(index));
    EXPECT_EQ(contents(map), Pairs(expected.begin(), expected.end()));
    EXPECT_EQ(map.size(), expected.size());
    for (int index = -1; index <= 10; ++index) {
      EXPECT_EQ(map.count(index), expected.count(index)) << "index " << index;
      const auto found = map.find(index);
      if (expected.count(index)) {
        ASSERT_NE(found, map.end());
        EXPECT_EQ(found->second, expected[index]);
      } else {
        EXPECT_EQ(found, map.end());
      }
    }
  }
}

TEST(IndexMap, AskingForAMissingIndexMakesAnEmptyValueInItsPlace) {
  host::IndexMap<std::string> map;
  map.append(2, "two");
  map.append(6, "six");
  EXPECT_EQ(map[4], "");
  map[4] = "four";
  map[2] += "!";
  EXPECT_EQ(contents(map), (Pairs{{2, "two!"}, {4, "four"}, {6, "six"}}));
}

}  // namespace
